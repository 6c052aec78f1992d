#include "state/durable_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <system_error>
#include <utility>

namespace bakehouse {
namespace {

namespace fs = std::filesystem;

std::string Reason(const std::string& what, const fs::path& path, int errorNumber) {
    return what + " " + path.string() + ": " + std::strerror(errorNumber);
}

bool Fail(std::string* error, std::string reason) {
    if (error) *error = std::move(reason);
    return false;
}

// Closes on scope exit; Close() reports the error of an explicit close.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    ~FileDescriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    int get() const { return fd_; }
    bool valid() const { return fd_ >= 0; }
    int Close() {
        const int result = ::close(std::exchange(fd_, -1));
        return result == 0 ? 0 : errno;
    }

private:
    int fd_;
};

int OpenRetrying(const char* path, int flags, mode_t mode = 0) {
    int fd;
    do fd = ::open(path, flags, mode);
    while (fd < 0 && errno == EINTR);
    return fd;
}

fs::path FolderOf(const fs::path& path) { return path.has_parent_path() ? path.parent_path() : fs::path("."); }

DurabilityCalls& calls() {
    static DurabilityCalls inUse;
    return inUse;
}

int FlushToDisk(int fd, const fs::path& path) { return calls().flush ? calls().flush(fd, path) : ::fsync(fd); }

int Rename(const fs::path& from, const fs::path& to) {
    return calls().rename ? calls().rename(from, to) : ::rename(from.c_str(), to.c_str());
}

// A rename or a new entry lasts only once the folder holding it is on disk too.
bool SyncFolder(const fs::path& folder, std::string* error) {
    FileDescriptor fd(OpenRetrying(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!fd.valid()) return Fail(error, Reason("cannot open folder", folder, errno));
    if (FlushToDisk(fd.get(), folder) != 0) return Fail(error, Reason("cannot flush folder", folder, errno));
    return true;
}

// Each folder once, in the order first met.
std::vector<fs::path> FoldersOf(std::span<const fs::path> files) {
    std::vector<fs::path> folders;
    for (const fs::path& file : files)
        if (const fs::path folder = FolderOf(file); std::find(folders.begin(), folders.end(), folder) == folders.end())
            folders.push_back(folder);
    return folders;
}

bool EnsureFolder(const fs::path& folder, std::string* error) {
    std::error_code code;
    if (fs::is_directory(folder, code)) return true;
    if (folder.has_parent_path() && folder.parent_path() != folder && !EnsureFolder(folder.parent_path(), error))
        return false;
    if (::mkdir(folder.c_str(), 0755) != 0 && errno != EEXIST)
        return Fail(error, Reason("cannot create folder", folder, errno));
    return SyncFolder(FolderOf(folder), error);
}

bool WriteAll(int fd, std::span<const std::uint8_t> bytes, int* errorNumber) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) continue;
            *errorNumber = errno;
            return false;
        }
        bytes = bytes.subspan(static_cast<std::size_t>(written));
    }
    return true;
}

constexpr std::string_view kTemporaryPrefix = ".syncthing.";
constexpr std::string_view kTemporaryOwner = ".bakehouse";

// Every write of every running copy has a name of its own, so one copy's write can never
// truncate or rename another's half-written file. It is also a name sync tools leave alone: Syncthing never scans a name that begins ".syncthing.", so a
// synced folder never carries a half-written file to another computer; ".bakehouse" keeps
// it apart from the name Syncthing itself writes this file under.
fs::path TemporaryNameFor(const fs::path& path) {
    static std::atomic<unsigned long> writes{0};
    return FolderOf(path) / (std::string(kTemporaryPrefix) + path.filename().string() + std::string(kTemporaryOwner) +
                             std::string(kTemporaryFileMark) +
                             std::to_string(::getpid()) + "-" + std::to_string(++writes));
}

bool WriteAndSync(const fs::path& path, std::span<const std::uint8_t> bytes, Flush flush, std::string* error) {
    // O_EXCL with O_NOFOLLOW: whatever already has this name (a link, a folder, a stale
    // file) is refused, never written through.
    FileDescriptor fd(OpenRetrying(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0644));
    if (!fd.valid()) return Fail(error, Reason("cannot create", path, errno));
    int errorNumber = 0;
    if (!WriteAll(fd.get(), bytes, &errorNumber)) return Fail(error, Reason("cannot write", path, errorNumber));
    if (flush == Flush::Now && FlushToDisk(fd.get(), path) != 0) return Fail(error, Reason("cannot flush", path, errno));
    if (const int closeError = fd.Close(); closeError != 0) return Fail(error, Reason("cannot close", path, closeError));
    return true;
}

// Errors that a moment may mend: a flaky medium, a sync tool or a scanner holding the
// file, a signal.
bool MayPass(int errorNumber) {
    return errorNumber == EIO || errorNumber == EACCES || errorNumber == EINTR || errorNumber == EAGAIN ||
           errorNumber == EBUSY;
}

constexpr int kReadAttempts = 3;
constexpr useconds_t kFirstReadPauseMicros = 50'000;  // then twice as long each time

struct Attempt : FileContent {
    int errorNumber = 0;  // of a failed attempt
};

Attempt ReadWholeFileOnce(const fs::path& path, std::size_t maxBytes) {
    Attempt content;
    const auto end = [&content](FileContent::Outcome outcome, std::string reason, int errorNumber = 0) {
        content.outcome = outcome;
        content.error = std::move(reason);
        content.errorNumber = errorNumber;
        content.bytes.clear();
        return content;
    };
    const auto fail = [&](const char* what, int errorNumber) {
        return end(FileContent::Outcome::Failed, Reason(what, path, errorNumber), errorNumber);
    };
    const auto refuse = [&](std::string reason) { return end(FileContent::Outcome::Refused, std::move(reason)); };
    const auto tooLarge = [&] { return refuse(path.string() + " is larger than " + std::to_string(maxBytes) + " bytes"); };
    // Without blocking: opening a FIFO would otherwise wait for a writer, and no signal
    // could end the wait.
    FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
    if (!fd.valid()) return errno == ENOENT ? content : fail("cannot open", errno);
    struct stat status {};
    if (::fstat(fd.get(), &status) != 0) return fail("cannot examine", errno);
    if (!S_ISREG(status.st_mode)) return refuse(path.string() + " is not a regular file");
    if (static_cast<std::uintmax_t>(status.st_size) > maxBytes) return tooLarge();
    content.bytes.reserve(static_cast<std::size_t>(status.st_size));
    std::uint8_t chunk[64 * 1024];
    for (;;) {
        const ssize_t got = ::read(fd.get(), chunk, sizeof chunk);
        if (got < 0) return fail("cannot read", errno);
        if (got == 0) break;
        content.bytes.insert(content.bytes.end(), chunk, chunk + got);
        if (content.bytes.size() > maxBytes) return tooLarge();  // it grew since it was examined
    }
    content.outcome = FileContent::Outcome::Read;
    return content;
}

}  // namespace

bool IsPlainName(std::string_view name) {
    if (name.find_first_not_of(" \t") == std::string_view::npos) return false;
    if (name.find("..") != std::string_view::npos) return false;
    for (const char c : name)
        if (c == '/' || c == '\\' || static_cast<unsigned char>(c) < 0x20) return false;
    return name != ".";
}

void UseDurabilityCalls(DurabilityCalls replacement) { calls() = std::move(replacement); }

bool ReplaceFilesDurably(std::span<const FileReplacement> files, std::string* error, Flush flush) {
    std::vector<fs::path> temporaries;
    const auto removeTemporaries = [&temporaries](std::size_t from) {
        for (std::size_t i = from; i < temporaries.size(); ++i) ::unlink(temporaries[i].c_str());
    };
    for (const FileReplacement& file : files) {
        if (!EnsureFolder(FolderOf(file.path), error)) {
            removeTemporaries(0);
            return false;
        }
        temporaries.push_back(TemporaryNameFor(file.path));
        if (!WriteAndSync(temporaries.back(), file.bytes, flush, error)) {
            removeTemporaries(0);
            return false;
        }
    }
    std::vector<fs::path> paths;
    for (std::size_t i = 0; i < files.size(); ++i) {
        if (Rename(temporaries[i], files[i].path) != 0) {
            Fail(error, Reason("cannot replace", files[i].path, errno));
            removeTemporaries(i);
            return false;
        }
        paths.push_back(files[i].path);
    }
    if (flush == Flush::Later) return true;
    // One flush of each folder makes all of its renames last.
    for (const fs::path& folder : FoldersOf(paths))
        if (!SyncFolder(folder, error)) return false;
    return true;
}

bool FlushFilesDurably(std::span<const fs::path> files, std::string* error) {
    for (const fs::path& file : files) {
        FileDescriptor fd(OpenRetrying(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW));
        if (!fd.valid()) return Fail(error, Reason("cannot open", file, errno));
        if (FlushToDisk(fd.get(), file) != 0) return Fail(error, Reason("cannot flush", file, errno));
    }
    for (const fs::path& folder : FoldersOf(files))
        if (!SyncFolder(folder, error)) return false;
    return true;
}

bool ReplaceFileDurably(const fs::path& path, std::span<const std::uint8_t> bytes, std::string* error) {
    const FileReplacement file{path, bytes};
    return ReplaceFilesDurably({&file, 1}, error);
}

FileContent ReadWholeFile(const fs::path& path, std::size_t maxBytes) {
    Attempt content = ReadWholeFileOnce(path, maxBytes);
    int attempts = 1;
    for (; attempts < kReadAttempts && content.outcome == FileContent::Outcome::Failed && MayPass(content.errorNumber);
         ++attempts) {
        ::usleep(kFirstReadPauseMicros << (attempts - 1));
        content = ReadWholeFileOnce(path, maxBytes);
    }
    if (content.outcome == FileContent::Outcome::Failed && attempts > 1)
        content.error += " (" + std::to_string(attempts) + " attempts)";
    return content;
}

namespace {

// The first "<stem>.<tag>-<n><extension>" beside `path` that names nothing yet.
std::optional<fs::path> FreeAsideName(const fs::path& path, const std::string& tag, std::string* error) {
    for (int number = 1; number <= 10000; ++number) {
        fs::path aside = path.parent_path() / (path.stem().string() + "." + tag + "-" + std::to_string(number) +
                                               path.extension().string());
        struct stat existing {};
        if (::lstat(aside.c_str(), &existing) != 0) return aside;
    }
    Fail(error, "no free name to keep " + path.string() + " aside");
    return std::nullopt;
}

}  // namespace

std::optional<fs::path> MoveAside(const fs::path& path, const std::string& tag, std::string* error) {
    auto aside = FreeAsideName(path, tag, error);
    if (!aside) return std::nullopt;
    if (::rename(path.c_str(), aside->c_str()) != 0) {
        Fail(error, Reason("cannot move aside", path, errno));
        return std::nullopt;
    }
    // The file is aside either way; a lost folder flush only brings the old name back
    // after a power cut, where the next attempt moves it again.
    SyncFolder(FolderOf(path), nullptr);
    return aside;
}

std::optional<fs::path> KeepCopyAside(const fs::path& path, std::span<const std::uint8_t> bytes,
                                      const std::string& tag, std::string* error) {
    auto aside = FreeAsideName(path, tag, error);
    if (!aside || !ReplaceFileDurably(*aside, bytes, error)) return std::nullopt;
    return aside;
}

int RemoveStaleTemporaries(const fs::path& folder) {
    std::error_code code;
    int removed = 0;
    for (const auto& entry : fs::directory_iterator(folder, code)) {
        const std::string name = entry.path().filename().string();
        // Ours ("<file>.tmp-<process>-<write>"), and the one shared name of older builds.
        const bool temporary = name.find(kTemporaryFileMark) != std::string::npos ||
                               (name.size() > 4 && name.compare(name.size() - 4, 4, ".tmp") == 0);
        if (!temporary) continue;
        // Files and links only: anything else at such a name is not ours to remove.
        struct stat status {};
        if (::lstat(entry.path().c_str(), &status) != 0 || !(S_ISREG(status.st_mode) || S_ISLNK(status.st_mode)))
            continue;
        if (::unlink(entry.path().c_str()) == 0) ++removed;
    }
    return removed;
}

}  // namespace bakehouse

namespace bakehouse {

int RemoveOwnStaleTemporaries(const fs::path& folder, int minimumAgeSeconds) {
    const std::string ownMark = std::string(kTemporaryOwner) + std::string(kTemporaryFileMark);
    const std::time_t now = std::time(nullptr);
    std::error_code code;
    int removed = 0;
    for (const auto& entry : fs::directory_iterator(folder, code)) {
        const std::string name = entry.path().filename().string();
        if (!name.starts_with(kTemporaryPrefix) || name.find(ownMark) == std::string::npos) continue;
        struct stat status {};
        if (::lstat(entry.path().c_str(), &status) != 0 || !S_ISREG(status.st_mode) ||
            now - status.st_mtime < minimumAgeSeconds)
            continue;
        if (::unlink(entry.path().c_str()) == 0) ++removed;
    }
    return removed;
}

}  // namespace bakehouse
