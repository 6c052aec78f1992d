#pragma once
// The player's own choices, kept apart from the save: "settings.ini" in the settings folder,
// replaced crash-safely as the save is. They change nothing of the game's rules; at
// their defaults the game looks and sounds as it always has.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "state/number_notation.hpp"

namespace bakehouse {

struct Preferences {
    NumberNotation notation = NumberNotation::Standard;  // how amounts are written
    bool reduceMotion = false;                           // slides, spins and drifts become instant
    bool music = true;                                   // the background music plays at the sound level
    bool effects = true;                                 // every other sound plays at the sound level
    bool fullscreen = false;                             // the window opens fullscreen (F11 switches it)

    bool operator==(const Preferences&) const = default;
};

// The choices in force; the defaults until a file is read or a choice is made.
const Preferences& CurrentPreferences();
// Puts the choices in force: the notation and reduced motion at once; sound is applied by
// the menu's sound level, which reads them.
void UsePreferences(const Preferences& preferences);

namespace PreferencesFile {

std::filesystem::path Path();

// The file's text: one "key = value" line per choice, "#" comments, blank lines.
std::string Encode(const Preferences& preferences);
// The choices the text names, keys and values in any case; every other line (unknown,
// malformed, a value that is none of the key's) is skipped on its own, its number in
// `skipped`, and the choices it would have made keep their defaults.
Preferences Decode(std::string_view text, std::vector<int>* skipped = nullptr);

// The choices in the file; a missing or unreadable file gives the defaults, and skipped
// lines a log line. Saving writes the whole file anew, without them.
Preferences Load();
// False, with the reason in the log, when the file could not be written.
bool Save(const Preferences& preferences);

}  // namespace PreferencesFile

}  // namespace bakehouse
