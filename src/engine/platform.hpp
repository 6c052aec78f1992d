#pragma once
// Process-wide services the game reaches without a scene reference: the log, the
// persistent data folder, and one reset for every piece of static state (test fixtures).

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

namespace Log {
void Info(std::string_view line);
void Warning(std::string_view line);
void Error(std::string_view line);
void Write(LogLevel level, std::string_view line);

struct Entry {
    LogLevel level;
    std::string line;
    bool operator==(const Entry&) const = default;
};

// Keeps every line written while it lives, for tests that read the log.
class Capture {
public:
    Capture();
    ~Capture();
    Capture(const Capture&) = delete;
    Capture& operator=(const Capture&) = delete;
    const std::vector<Entry>& entries() const { return entries_; }
    // How many times exactly this line was written.
    int Count(std::string_view line) const;

private:
    friend void Write(LogLevel, std::string_view);
    std::vector<Entry> entries_;
};
}  // namespace Log

// Where the game keeps its files; the platform sets them once at start (the desktop after
// the XDG base directories, or all in the one folder --data-dir names).
struct UserFolders {
    std::filesystem::path data;      // the saves, exports, the cloud folder and the lock
    std::filesystem::path settings;  // settings.ini
    std::filesystem::path log;       // bakehouse.log and the one before it
    bool operator==(const UserFolders&) const = default;
};

namespace DataFolder {
// The application's persistent data folder, empty until set.
const std::filesystem::path& Path();
const UserFolders& Folders();
// Creates the folders and opens the log file "bakehouse.log" in its folder (past 1 MiB it
// becomes "bakehouse.log.1" and a new one starts).
void Set(const UserFolders& folders);
// Everything in one folder.
void Set(const std::filesystem::path& folder);
}  // namespace DataFolder

// Static state registers how to reset itself; ResetProcessState() runs every reset, so
// tests never depend on their order.
void RegisterProcessReset(std::function<void()> reset);
void ResetProcessState();

// Plain class name of a type, without namespaces ("SaveManager").
std::string DemangledName(const char* mangled);
template <typename T>
std::string TypeName() {
    return DemangledName(typeid(T).name());
}

}  // namespace engine
