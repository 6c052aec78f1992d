#pragma once
// The desktop's places for the game's files, after the XDG base directories: settings.ini in
// $XDG_CONFIG_HOME/bakehouse, the log in $XDG_STATE_HOME/bakehouse, the saves, exports and
// cloud folder in $XDG_DATA_HOME/bakehouse (by default under ~/.config, ~/.local/state and
// ~/.local/share).

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/platform.hpp"

namespace engine::sdl {

// The value of an environment variable, or null when it is not set.
using Environment = std::function<const char*(const char*)>;

// Nothing when there is no home to put them in; `error` then says what is missing.
std::optional<UserFolders> XdgUserFolders(const Environment& environment, std::string* error);

// Earlier versions kept settings.ini and the log in the data folder: moves each to its own
// folder, never over a file already there, so nothing is lost. The lines to log say what
// happened (nothing when there was nothing to move).
std::vector<Log::Entry> MoveFromOldPlaces(const UserFolders& folders);

}  // namespace engine::sdl
