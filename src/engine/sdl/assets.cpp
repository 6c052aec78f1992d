/*
 * Lists the folders that may hold the pictures, worked out from the program's own place, and
 * settles on the first with a sprites folder inside, or logs why there is none.
 */
#include "engine/sdl/assets.hpp"

#include <SDL.h>

#include <string>
#include <system_error>

#include "engine/platform.hpp"

namespace engine::sdl {

std::vector<std::filesystem::path> AssetFolderCandidates(const std::filesystem::path& programFolder) {
    // BAKEHOUSE_ASSETS_FROM_PROGRAM: the installed data folder relative to the installed
    // program, so the install prefix is never built into the program.
    return {(programFolder / BAKEHOUSE_ASSETS_FROM_PROGRAM).lexically_normal(), programFolder / "assets"};
}

std::optional<std::filesystem::path> FindAssetFolder() {
    char* base = SDL_GetBasePath();
    if (!base) {
        Log::Error(std::string("The game cannot tell where it is installed (") + SDL_GetError() +
                   "), so it cannot find its pictures.");
        return std::nullopt;
    }
    const std::filesystem::path programFolder(base);
    // SDL hands over ownership of the string; it can be freed here because the path above holds
    // its own copy.
    SDL_free(base);
    std::string lookedIn;
    for (const std::filesystem::path& folder : AssetFolderCandidates(programFolder)) {
        // With an error code the check does not throw: a folder that is missing or unreadable
        // counts as a miss, and the next is tried.
        std::error_code ignored;
        if (std::filesystem::is_directory(folder / "sprites", ignored)) return folder;
        lookedIn += (lookedIn.empty() ? "" : " and ") + folder.string();
    }
    Log::Error("The game's pictures are missing: no sprites folder in " + lookedIn +
               ". Install the game again, or start it from its build folder.");
    return std::nullopt;
}

}  // namespace engine::sdl
