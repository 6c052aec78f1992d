#include "state/durable_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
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

// A rename or a new entry lasts only once the folder holding it is on disk too.
bool SyncFolder(const fs::path& folder, std::string* error) {
    FileDescriptor fd(OpenRetrying(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!fd.valid()) return Fail(error, Reason("cannot open folder", folder, errno));
    if (::fsync(fd.get()) != 0) return Fail(error, Reason("cannot flush folder", folder, errno));
    return true;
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

bool WriteAndSync(const fs::path& path, std::span<const std::uint8_t> bytes, std::string* error) {
    // O_NOFOLLOW: a link planted at the temporary name is refused, never written through.
    FileDescriptor fd(OpenRetrying(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0644));
    if (!fd.valid()) return Fail(error, Reason("cannot create", path, errno));
    int errorNumber = 0;
    if (!WriteAll(fd.get(), bytes, &errorNumber)) return Fail(error, Reason("cannot write", path, errorNumber));
    if (::fsync(fd.get()) != 0) return Fail(error, Reason("cannot flush", path, errno));
    if (const int closeError = fd.Close(); closeError != 0) return Fail(error, Reason("cannot close", path, closeError));
    return true;
}

}  // namespace

bool IsPlainName(std::string_view name) {
    if (name.find_first_not_of(" \t") == std::string_view::npos) return false;
    if (name.find("..") != std::string_view::npos) return false;
    for (const char c : name)
        if (c == '/' || c == '\\' || static_cast<unsigned char>(c) < 0x20) return false;
    return name != ".";
}

bool ReplaceFileDurably(const fs::path& path, std::span<const std::uint8_t> bytes, std::string* error) {
    if (!EnsureFolder(FolderOf(path), error)) return false;
    // A name sync tools leave alone: Syncthing never scans a name that begins ".syncthing.",
    // so a synced folder never carries a half-written file to another computer. The
    // ".bakehouse" keeps it apart from the name Syncthing itself writes this file under.
    const fs::path temporary = FolderOf(path) / (".syncthing." + path.filename().string() + ".bakehouse.tmp");
    if (!WriteAndSync(temporary, bytes, error)) {
        ::unlink(temporary.c_str());
        return false;
    }
    if (::rename(temporary.c_str(), path.c_str()) != 0) {
        Fail(error, Reason("cannot replace", path, errno));
        ::unlink(temporary.c_str());
        return false;
    }
    return SyncFolder(FolderOf(path), error);
}

FileContent ReadWholeFile(const fs::path& path, std::size_t maxBytes) {
    FileContent content;
    const auto fail = [&content](std::string reason) {
        content.outcome = FileContent::Outcome::Failed;
        content.error = std::move(reason);
        content.bytes.clear();
        return content;
    };
    const auto tooLarge = [&] { return fail(path.string() + " is larger than " + std::to_string(maxBytes) + " bytes"); };
    FileDescriptor fd(OpenRetrying(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (!fd.valid()) return errno == ENOENT ? content : fail(Reason("cannot open", path, errno));
    struct stat status {};
    if (::fstat(fd.get(), &status) != 0) return fail(Reason("cannot examine", path, errno));
    if (!S_ISREG(status.st_mode)) return fail(path.string() + " is not a regular file");
    if (static_cast<std::uintmax_t>(status.st_size) > maxBytes) return tooLarge();
    content.bytes.reserve(static_cast<std::size_t>(status.st_size));
    std::uint8_t chunk[64 * 1024];
    for (;;) {
        const ssize_t got = ::read(fd.get(), chunk, sizeof chunk);
        if (got < 0) {
            if (errno == EINTR) continue;
            return fail(Reason("cannot read", path, errno));
        }
        if (got == 0) break;
        content.bytes.insert(content.bytes.end(), chunk, chunk + got);
        if (content.bytes.size() > maxBytes) return tooLarge();  // it grew since it was examined
    }
    content.outcome = FileContent::Outcome::Read;
    return content;
}

std::optional<fs::path> MoveAside(const fs::path& path, const std::string& tag, std::string* error) {
    for (int number = 1; number <= 10000; ++number) {
        fs::path aside = path.parent_path() / (path.stem().string() + "." + tag + "-" + std::to_string(number) +
                                               path.extension().string());
        struct stat existing {};
        if (::lstat(aside.c_str(), &existing) == 0) continue;
        if (::rename(path.c_str(), aside.c_str()) != 0) {
            Fail(error, Reason("cannot move aside", path, errno));
            return std::nullopt;
        }
        // The file is aside either way; a lost folder flush only brings the old name back
        // after a power cut, where the next attempt moves it again.
        SyncFolder(FolderOf(path), nullptr);
        return aside;
    }
    Fail(error, "no free name to move " + path.string() + " aside");
    return std::nullopt;
}

}  // namespace bakehouse
