/*
 * Keeps one process-wide set of player choices and moves such sets to and from a small text file.
 * Load reads the file under a size cap and hands it to Decode, which splits it into lines and
 * gives each key and value to ReadLine; Save goes the other way through Encode and a durable
 * replace. Neither of them touches the set in force. That is the work of UsePreferences, which
 * also passes the notation and the motion flag on to the modules that act on them.
 */
#include "state/preferences.hpp"

#include <vector>

#include "engine/motion.hpp"
#include "engine/platform.hpp"
#include "state/durable_file.hpp"

namespace bakehouse {
namespace {

// A settings file is a few lines; anything much larger is not one.
constexpr std::size_t kLargestFileBytes = 64 * 1024;

// The initializer runs once, on the first call, and registers the reset at that moment. The reset
// must not run before the static is built, since it calls this function again and would re-enter
// the initialization.
Preferences& preferencesInForce() {
    static Preferences preferences = [] {
        engine::RegisterProcessReset([] { preferencesInForce() = Preferences{}; });
        return Preferences{};
    }();
    return preferences;
}

// The result is a view into the argument, so the text behind it must outlive it. Stripping "\r"
// lets a file with Windows line ends read the same.
std::string_view Trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(" \t\r");
    if (first == std::string_view::npos) return {};
    const auto last = text.find_last_not_of(" \t\r");
    return text.substr(first, last - first + 1);
}

// Keys and values are read whatever their case: "Music = Off" is what its writer meant.
std::string Lower(std::string_view text) {
    std::string lower(text);
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return lower;
}

// Expects lower-case input, which ReadLine provides. Other spellings such as "yes" or "1" give
// nothing, and the line then counts as skipped.
std::optional<bool> Switch(std::string_view value) {
    if (value == "on") return true;
    if (value == "off") return false;
    return std::nullopt;
}

const char* SwitchText(bool on) { return on ? "on" : "off"; }

// Only the notation's name is lowered here, so `value` must arrive in lower case. The names come
// from the same NotationName that Encode writes with, which keeps the two directions in step.
std::optional<NumberNotation> NotationOf(std::string_view value) {
    for (const NumberNotation notation : kNotations)
        if (Lower(NotationName(notation)) == value) return notation;
    return std::nullopt;
}

// Reads one "key = value" line into `preferences`; false when it is not one of ours.
bool ReadLine(std::string_view key, std::string_view value, Preferences& preferences) {
    const std::string lowerKey = Lower(key);
    const std::string lowerValue = Lower(value);
    if (lowerKey == "notation") {
        const auto notation = NotationOf(lowerValue);
        if (notation) preferences.notation = *notation;
        return notation.has_value();
    }
    // The key selects a member of Preferences rather than a value, so one check and one assignment
    // serve all four switches. A new switch needs a row here and a line in Encode.
    bool Preferences::*flag = lowerKey == "reduce_motion" ? &Preferences::reduceMotion
                              : lowerKey == "music"       ? &Preferences::music
                              : lowerKey == "effects"     ? &Preferences::effects
                              : lowerKey == "fullscreen"  ? &Preferences::fullscreen
                                                          : nullptr;
    const auto on = Switch(lowerValue);
    // Both halves are checked before anything is written: "music = loud" has a known key but no
    // usable value, so the flag keeps what it had.
    if (!flag || !on) return false;
    preferences.*flag = *on;
    return true;
}

}  // namespace

const Preferences& CurrentPreferences() { return preferencesInForce(); }

void UsePreferences(const Preferences& preferences) {
    preferencesInForce() = preferences;
    UseNotation(preferences.notation);
    engine::ReduceMotion(preferences.reduceMotion);
}

namespace PreferencesFile {

std::filesystem::path Path() { return engine::DataFolder::Folders().settings / "settings.ini"; }

std::string Encode(const Preferences& preferences) {
    std::string text = "# Bakehouse settings, written by the game's settings page.\n";
    text += "notation = " + std::string(NotationName(preferences.notation)) + "\n";
    text += std::string("reduce_motion = ") + SwitchText(preferences.reduceMotion) + "\n";
    text += std::string("music = ") + SwitchText(preferences.music) + "\n";
    text += std::string("effects = ") + SwitchText(preferences.effects) + "\n";
    text += std::string("fullscreen = ") + SwitchText(preferences.fullscreen) + "\n";
    return text;
}

// Lines count from 1 and include blanks and comments, so the numbers match what a text editor
// shows. When a key appears twice, the later valid line wins.
Preferences Decode(std::string_view text, std::vector<int>* skipped) {
    Preferences preferences;
    int number = 0;
    while (!text.empty()) {
        const auto end = text.find('\n');
        const std::string_view line = Trimmed(text.substr(0, end));
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        ++number;
        if (line.empty() || line.front() == '#') continue;
        const auto equals = line.find('=');
        // The first "=" splits the line, so anything after a second one belongs to the value. The
        // test for npos must come first, because the substr calls rely on a real position.
        const bool read = equals != std::string_view::npos &&
                          ReadLine(Trimmed(line.substr(0, equals)), Trimmed(line.substr(equals + 1)), preferences);
        if (!read && skipped) skipped->push_back(number);
    }
    return preferences;
}

Preferences Load() {
    // Without this check Path() would be a bare "settings.ini", resolved against the working
    // directory.
    if (engine::DataFolder::Folders().settings.empty()) {
        engine::Log::Info("No data folder; the default settings are used.");
        return {};
    }
    const FileContent content = ReadWholeFile(Path(), kLargestFileBytes);
    if (content.outcome == FileContent::Outcome::Missing) {
        engine::Log::Info("No settings.ini yet; the default settings are used.");
        return {};
    }
    if (content.outcome != FileContent::Outcome::Read) {
        engine::Log::Warning("settings.ini cannot be read (" + content.error + "); the default settings are used.");
        return {};
    }
    // The view borrows the bytes of `content`, which stays alive until Decode has returned; the
    // decoded choices hold no reference to them.
    const std::string_view text(reinterpret_cast<const char*>(content.bytes.data()), content.bytes.size());
    std::vector<int> skipped;
    const Preferences preferences = Decode(text, &skipped);
    if (!skipped.empty()) {
        std::string lines;
        for (const int line : skipped) lines += (lines.empty() ? "" : ", ") + std::to_string(line);
        engine::Log::Warning("settings.ini: line" + std::string(skipped.size() > 1 ? "s " : " ") + lines +
                             (skipped.size() > 1 ? " are" : " is") +
                             " not a setting of the game and skipped; the next change writes the file clean.");
    }
    return preferences;
}

bool Save(const Preferences& preferences) {
    if (engine::DataFolder::Folders().settings.empty()) {
        engine::Log::Error("The settings could not be saved: there is no data folder.");
        return false;
    }
    const std::string text = Encode(preferences);
    std::string error;
    if (ReplaceFileDurably(Path(), std::vector<std::uint8_t>(text.begin(), text.end()), &error)) return true;
    engine::Log::Error("The settings could not be saved: " + error);
    return false;
}

}  // namespace PreferencesFile

}  // namespace bakehouse
