// The names a folder beside the cloud copy "Dunkary.save" may hold, one per line of the
// input (a first line starting "name:" names the cloud copy instead). Whatever the names,
// the conflict copies found are exactly the folder's files that begin with the copy's name
// and end in ".save" or ".description", other than the copy itself and the game's own
// temporary files; each is named once, only as the folder lists it, so nothing outside the
// folder is ever touched; and a save copy's description is the one of its own marker when
// there is one, and else only a Syncthing stamp beside a Syncthing stamp.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_checks.hpp"
#include "services/cloud_conflicts.hpp"
#include "state/durable_file.hpp"

using fuzz_checks::Fail;

namespace {

constexpr std::string_view kSyncthingMark = ".sync-conflict-";

// What a folder can list: no separators, no NUL, neither "." nor "..", each once.
std::set<std::string> FolderNames(std::string_view input, std::string& name) {
    std::set<std::string> names;
    name = "Dunkary";
    bool first = true;
    for (std::size_t start = 0; start <= input.size();) {
        std::size_t end = std::min(input.find('\n', start), input.size());
        std::string line(input.substr(start, end - start));
        start = end + 1;
        if (first && line.starts_with("name:")) {
            name = line.substr(5);
            if (name.empty() || name.find_first_of(std::string_view("/\0", 2)) != std::string::npos) name = "Dunkary";
        } else if (!line.empty() && line != "." && line != ".." &&
                   line.find_first_of(std::string_view("/\0", 2)) == std::string::npos) {
            names.insert(std::move(line));
        }
        first = false;
    }
    return names;
}

// Whether the folder lists `stem` + `extension` and the rule takes it as a copy.
bool IsListedCopy(const std::set<std::string>& names, const std::string& name, const std::string& stem,
                  std::string_view extension) {
    const std::string file = stem + std::string(extension);
    return names.contains(file) && stem.size() > name.size() && stem.compare(0, name.size(), name) == 0 &&
           file.find(bakehouse::kTemporaryFileMark) == std::string::npos;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string name;
    const std::set<std::string> names = FolderNames(std::string_view(reinterpret_cast<const char*>(data), size), name);
    const std::vector<std::string> listed(names.begin(), names.end());
    const bakehouse::ConflictCopyMarkers found = bakehouse::MatchConflictCopies(listed, name);

    std::set<std::string> saves, descriptions;
    std::string previous;
    for (const auto& [marker, described] : found.saves) {
        if (!IsListedCopy(names, name, name + marker, bakehouse::kSavedGameExtension))
            Fail("a save copy is no listed file the rule takes\n");
        if (!saves.insert(marker).second) Fail("a save copy is named twice\n");
        if (marker < previous) Fail("the save copies are out of order\n");
        previous = marker;
        const bool ownListed = names.contains(name + marker + std::string(bakehouse::kDescriptionExtension));
        if (ownListed && described != marker) Fail("a save copy's own description is passed over\n");
        if (!described) continue;
        if (!IsListedCopy(names, name, name + *described, bakehouse::kDescriptionExtension))
            Fail("a description is no listed file the rule takes\n");
        if (!descriptions.insert(*described).second) Fail("a description is named twice\n");
        if (*described != marker && (!marker.starts_with(kSyncthingMark) || !described->starts_with(kSyncthingMark)))
            Fail("a description of another marker is taken outside Syncthing's stamps\n");
    }
    for (const std::string& marker : found.strayDescriptions) {
        if (!IsListedCopy(names, name, name + marker, bakehouse::kDescriptionExtension))
            Fail("a stray description is no listed file the rule takes\n");
        if (!descriptions.insert(marker).second) Fail("a description is named twice\n");
    }

    // Nothing the rule takes is missed.
    const auto extensions = {bakehouse::kSavedGameExtension, bakehouse::kDescriptionExtension};
    for (const std::string& file : names) {
        for (const std::string_view extension : extensions) {
            if (!file.ends_with(extension)) continue;
            const std::string stem = file.substr(0, file.size() - extension.size());
            if (!IsListedCopy(names, name, stem, extension)) continue;
            const std::string marker = stem.substr(name.size());
            const auto& taken = extension == bakehouse::kSavedGameExtension ? saves : descriptions;
            if (!taken.contains(marker)) Fail("a conflict copy is missed\n");
        }
    }
    return 0;
}
