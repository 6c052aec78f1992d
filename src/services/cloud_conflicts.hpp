#pragma once
// Copies of the cloud saved game that a sync tool leaves beside it when two computers
// changed it while apart: Syncthing's "Dunkary.sync-conflict-20261224-183000-ABCDEFG.save",
// Nextcloud's "Dunkary (conflicted copy 2026-12-24 183000).save", Dropbox's
// "Dunkary (Ann's conflicted copy 2026-12-24).save", each with its description beside it
// under the same pattern, in whatever language the tool wrote it ("Dunkary (Konfliktkopie
// von ...).save"). Opening the saved game settles them: the winning game becomes the saved
// game, and every other game, the saved game it replaced included, is kept in the
// "conflicts" folder inside the cloud folder (KeptGames), where the player can still find
// it; copies are read one at a time, and identical ones are kept once.

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "services/game_services_client.hpp"

namespace bakehouse {

// A saved game "<name>" is the file "<name>.save" with its description in "<name>.description".
inline constexpr std::string_view kSavedGameExtension = ".save";
inline constexpr std::string_view kDescriptionExtension = ".description";
// Inside the cloud folder: the copies that lost.
inline constexpr std::string_view kConflictsFolder = "conflicts";
inline constexpr std::size_t kLargestDescriptionBytes = 64 * 1024;

// When `fileName` may be a sync tool's conflict copy of "<name><extension>" (it begins
// with the name and ends with the extension, is not that file itself and is no temporary
// file of the game), what the tool put between the two (".sync-conflict-20261224-183000-
// ABCDEFG", " (conflicted copy ...)", " (Konfliktkopie von ...)").
std::optional<std::string> ConflictCopyMarker(std::string_view fileName, std::string_view name,
                                              std::string_view extension);

// The conflict copies of saved game `name` among the files `fileNames` of its folder, by
// the rule above: the marker of each save copy, in sorted order, with the marker of the
// description that belongs to it (the same marker, or else Syncthing's stamp of the same
// device closest in time, as Syncthing stamps the two files apart), and the markers of the
// descriptions that no save copy claims.
struct ConflictCopyMarkers {
    std::vector<std::pair<std::string, std::optional<std::string>>> saves;
    std::vector<std::string> strayDescriptions;
};
ConflictCopyMarkers MatchConflictCopies(const std::vector<std::string>& fileNames, std::string_view name);

// Settles the conflict copies of saved game `name` in `folder`. Under UseLongestPlaytime
// the game with the longest play time wins, ties going to the newest save; under
// UseMostRecentlySaved the newest save wins, ties going to the longest play. A copy that
// is not a regular file or does not read as a save takes no part and stays where it is,
// with a log line. Other strategies leave the copies where they are.
void ResolveConflictCopies(const std::filesystem::path& folder, const std::string& name,
                           ConflictResolutionStrategy strategy);

}  // namespace bakehouse
