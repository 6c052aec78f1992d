#pragma once
// Whole-file storage that survives crashes: a file is replaced by writing a temporary
// file beside it (a dot-file that sync tools ignore), flushing it to disk, renaming it
// over the old one and flushing the folder, so a crash, a kill or a full disk at any
// moment leaves either the old or the new content whole. The local save and the local
// cloud copy both keep their files so.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace bakehouse {

// A name that stays inside its folder when it becomes a file name: not blank, no folder
// separators, no "..", no control characters.
bool IsPlainName(std::string_view name);

// Replaces the content of `path`, creating its folder when missing. On failure the old
// content is untouched, the temporary file is removed, and `error` says why.
bool ReplaceFileDurably(const std::filesystem::path& path, std::span<const std::uint8_t> bytes,
                        std::string* error = nullptr);

struct FileContent {
    enum class Outcome { Read, Missing, Failed };
    Outcome outcome = Outcome::Missing;
    std::vector<std::uint8_t> bytes;
    std::string error;  // why it failed
};

// Reads a whole regular file of at most `maxBytes`; anything larger or of another kind
// fails rather than filling memory.
FileContent ReadWholeFile(const std::filesystem::path& path, std::size_t maxBytes);

// Renames the file to "<stem>.<tag>-<n><extension>" with the first number that replaces
// nothing, and returns the new path; nothing on failure, with `error` saying why.
std::optional<std::filesystem::path> MoveAside(const std::filesystem::path& path, const std::string& tag,
                                               std::string* error = nullptr);

}  // namespace bakehouse
