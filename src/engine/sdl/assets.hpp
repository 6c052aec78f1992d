#pragma once
// Where the game's pictures are, found from where the program itself is on disk, so that
// a copy in the build folder and an installed one both work, started from any folder:
//   installed:   <prefix>/bin/bakehouse  ->  <prefix>/share/bakehouse
//   build tree:  <build>/bakehouse       ->  <build>/assets
// The folder holds sprites/ and the game's icon, bakehouse.svg.

#include <filesystem>
#include <optional>
#include <vector>

namespace engine::sdl {

// The folders looked in, in order, for a program in `programFolder`.
std::vector<std::filesystem::path> AssetFolderCandidates(const std::filesystem::path& programFolder);
// The first of them that holds the sprites; none (and an error in the log that names the
// folders looked in) when the game's files are missing.
std::optional<std::filesystem::path> FindAssetFolder();

}  // namespace engine::sdl
