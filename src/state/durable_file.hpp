#pragma once
// Whole-file storage that survives crashes: a file is replaced by writing a temporary
// file beside it (a dot-file that sync tools ignore), flushing it to disk, renaming it
// over the old one and flushing the folder, so a crash, a kill or a full disk at any
// moment leaves either the old or the new content whole. The local save and the local
// cloud copy both keep their files so.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace bakehouse {

// A name that stays inside its folder when it becomes a file name: not blank, no folder
// separators, no "..", no control characters.
bool IsPlainName(std::string_view name);

// In the name of every temporary file a write makes (".syncthing.<file>.bakehouse.tmp-<process>-<write>").
inline constexpr std::string_view kTemporaryFileMark = ".tmp-";

// Replaces the content of `path`, creating its folder when missing. Each write goes
// through a temporary file of its own name, so writers never share one. On failure the
// old content is untouched, the temporary file is removed, and `error` says why.
bool ReplaceFileDurably(const std::filesystem::path& path, std::span<const std::uint8_t> bytes,
                        std::string* error = nullptr);

struct FileReplacement {
    std::filesystem::path path;
    std::span<const std::uint8_t> bytes;
};

// Now: each file is on disk before it is renamed, and the folder after. Later: the files
// are written and renamed without waiting on the disk, and FlushFilesDurably makes them
// last afterwards; a crash meanwhile may leave any of them torn. Only for a copy the game
// survives finding torn (the cloud copy), to wait on the disk less often.
enum class Flush { Now, Later };

// Replaces several files in their order, each as ReplaceFileDurably does, waiting on each
// folder once for all of its renames. A failed write replaces none of them; a failed
// rename leaves the earlier ones replaced.
bool ReplaceFilesDurably(std::span<const FileReplacement> files, std::string* error = nullptr,
                         Flush flush = Flush::Now);

// Makes files replaced with Flush::Later last: each file, then each of their folders.
bool FlushFilesDurably(std::span<const std::filesystem::path> files, std::string* error = nullptr);

// The calls that make a replace last: a flush of a file or a folder (as fsync: 0, or -1
// with errno set) and a rename (as rename). Tests watch their order or make one fail
// through them; empty members are the system's own. Set while no write is on its way.
struct DurabilityCalls {
    std::function<int(int fd, const std::filesystem::path& path)> flush;
    std::function<int(const std::filesystem::path& from, const std::filesystem::path& to)> rename;
};
void UseDurabilityCalls(DurabilityCalls calls);

struct FileContent {
    // Refused: something is there, but not a regular file of at most the size asked for.
    // Failed: the file could not be opened or read.
    enum class Outcome { Read, Missing, Refused, Failed };
    Outcome outcome = Outcome::Missing;
    std::vector<std::uint8_t> bytes;
    std::string error;  // why it was refused or failed
};

// Reads a whole regular file of at most `maxBytes`. A FIFO, a device or a folder is
// refused without waiting on it, and a larger file rather than filling memory. An error
// that may pass (an input-output error, a refused access, an interruption) is tried again
// a few times, a fraction of a second in all, before the read fails.
FileContent ReadWholeFile(const std::filesystem::path& path, std::size_t maxBytes);

// Renames the file to "<stem>.<tag>-<n><extension>" with the first number that replaces
// nothing, and returns the new path; nothing on failure, with `error` saying why.
std::optional<std::filesystem::path> MoveAside(const std::filesystem::path& path, const std::string& tag,
                                               std::string* error = nullptr);

// Writes `bytes` durably under the first such free name beside `path`, leaving `path` as it is.
std::optional<std::filesystem::path> KeepCopyAside(const std::filesystem::path& path,
                                                   std::span<const std::uint8_t> bytes, const std::string& tag,
                                                   std::string* error = nullptr);

// Removes the temporary files that writes into `folder` left behind when they never
// finished (a kill, a crash, a power cut); answers how many. Only for a folder this
// process owns: another running writer's temporary file would go too.
int RemoveStaleTemporaries(const std::filesystem::path& folder);

// For a folder that other copies of the game may write into at the same time (the cloud
// folder): removes only this game's own temporary files, and only those untouched for
// `minimumAgeSeconds`, longer than any write takes.
int RemoveOwnStaleTemporaries(const std::filesystem::path& folder, int minimumAgeSeconds);

}  // namespace bakehouse
