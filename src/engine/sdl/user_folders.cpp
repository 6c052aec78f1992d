#include "engine/sdl/user_folders.hpp"

#include <string_view>
#include <system_error>

namespace engine::sdl {
namespace {

namespace fs = std::filesystem;

// $NAME when it holds an absolute path (the XDG rule: a relative one is ignored), else
// $HOME/`fallback`; nothing without either.
std::optional<fs::path> BaseFolder(const Environment& environment, const char* name, std::string_view fallback) {
    const char* value = environment(name);
    if (value && fs::path(value).is_absolute()) return fs::path(value);
    const char* home = environment("HOME");
    if (!home || !*home) return std::nullopt;
    return fs::path(home) / fallback;
}

// The same folder, also by another name (a link); taken as the same when that cannot be told,
// so that nothing moves on a guess.
bool SameFolder(const fs::path& a, const fs::path& b) {
    std::error_code errorA, errorB;
    const fs::path canonicalA = fs::weakly_canonical(a, errorA), canonicalB = fs::weakly_canonical(b, errorB);
    return errorA || errorB || canonicalA == canonicalB;
}

// Renames `from` to `to`, or copies and removes it where they are on different disks.
std::error_code Move(const fs::path& from, const fs::path& to) {
    std::error_code error;
    fs::rename(from, to, error);
    if (error != std::errc::cross_device_link) return error;
    error.clear();
    if (fs::copy_file(from, to, error)) fs::remove(from, error);
    if (error) {
        std::error_code ignored;
        if (fs::exists(from, ignored)) fs::remove(to, ignored);
    }
    return error;
}

}  // namespace

std::optional<UserFolders> XdgUserFolders(const Environment& environment, std::string* error) {
    const auto data = BaseFolder(environment, "XDG_DATA_HOME", ".local/share");
    const auto settings = BaseFolder(environment, "XDG_CONFIG_HOME", ".config");
    const auto log = BaseFolder(environment, "XDG_STATE_HOME", ".local/state");
    if (!data || !settings || !log) {
        if (error) *error = "HOME is not set";
        return std::nullopt;
    }
    return UserFolders{*data / "bakehouse", *settings / "bakehouse", *log / "bakehouse"};
}

std::vector<Log::Entry> MoveFromOldPlaces(const UserFolders& folders) {
    struct File {
        const char* name;
        const fs::path& folder;
    };
    std::vector<Log::Entry> lines;
    for (const File& file : {File{"settings.ini", folders.settings}, File{"bakehouse.log", folders.log},
                             File{"bakehouse.log.1", folders.log}}) {
        const fs::path from = folders.data / file.name, to = file.folder / file.name;
        std::error_code error;
        if (!fs::is_regular_file(from, error) || SameFolder(folders.data, file.folder)) continue;
        const std::string name = file.name, places = " from " + from.string() + " to " + to.string();
        if (fs::exists(to, error)) {
            lines.push_back({LogLevel::Warning, "An older " + name + " is left in " + folders.data.string() + ": " +
                                                    to.string() + " is the one in use."});
            continue;
        }
        fs::create_directories(file.folder, error);
        error = Move(from, to);
        if (error)
            lines.push_back({LogLevel::Warning, name + " could not be moved" + places + " (" + error.message() +
                                                    "); it stays where it was."});
        else
            lines.push_back({LogLevel::Info, "Moved " + name + places + "."});
    }
    return lines;
}

}  // namespace engine::sdl
