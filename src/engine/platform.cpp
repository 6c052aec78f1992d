/*
 * Keeps the process-wide state in function-local statics, each built on first use, so code that
 * runs during static initialisation can reach it in any order. A log line is stamped once and then
 * goes to stderr, to every live Capture and to the log file. Until DataFolder::Set has opened that
 * file, lines reach only the first two.
 */
#include "engine/platform.hpp"

#include <cxxabi.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <memory>

namespace engine {
namespace {

std::vector<Log::Capture*>& captures() {
    static std::vector<Log::Capture*> list;
    return list;
}

// A long session, or years of them, keep at most two files of this size: the log and the
// one before it.
constexpr std::uintmax_t LogFileLimit = 1 << 20;

struct LogFile {
    std::filesystem::path path;
    std::ofstream stream;
    std::uintmax_t size = 0;

    // Measures what an earlier run left, so the limit holds across runs. A file at the limit is
    // renamed to end in .1, and append mode then creates a fresh one.
    void Open() {
        std::error_code error;
        size = std::filesystem::file_size(path, error);
        if (error) size = 0;
        if (size >= LogFileLimit) {
            std::filesystem::rename(path, std::filesystem::path(path) += ".1", error);
            size = 0;
        }
        stream.open(path, std::ios::app);
    }
    void Append(std::string_view text) {
        if (!stream.is_open()) return;
        stream << text;
        stream.flush();
        size += text.size();
        // Open measures the closed file again, finds it full and moves it aside. The line that
        // crossed the limit stays whole in the old file.
        if (size < LogFileLimit) return;
        stream.close();
        Open();
    }
};

LogFile& logFile() {
    static LogFile file;
    return file;
}

UserFolders& userFolders() {
    static UserFolders folders;
    return folders;
}

std::vector<std::function<void()>>& resets() {
    static std::vector<std::function<void()>> list;
    return list;
}

const char* LevelTag(LogLevel level) {
    switch (level) {
        case LogLevel::Info: return "";
        case LogLevel::Warning: return "warning: ";
        case LogLevel::Error: return "error: ";
    }
    return "";
}

// UTC, to the millisecond: "2026-12-24T23:05:09.042Z ".
std::string Timestamp() {
    const auto now = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    const auto millis =
        std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char text[32];
    const std::size_t length = std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &utc);
    // The date and time take 19 characters, so the milliseconds land right after them; 42 is
    // padded to 042.
    std::snprintf(text + length, sizeof text - length, ".%03dZ ", static_cast<int>(millis));
    return text;
}

}  // namespace

namespace Log {

void Write(LogLevel level, std::string_view line) {
    const std::string text = Timestamp() + LevelTag(level) + std::string(line) + '\n';
    std::fputs(text.c_str(), stderr);
    // Captures keep the bare line, without stamp or tag, so that Count can compare it exactly.
    for (Capture* capture : captures()) capture->entries_.push_back({level, std::string(line)});
    logFile().Append(text);
}

void Info(std::string_view line) { Write(LogLevel::Info, line); }
void Warning(std::string_view line) { Write(LogLevel::Warning, line); }
void Error(std::string_view line) { Write(LogLevel::Error, line); }

Capture::Capture() { captures().push_back(this); }
Capture::~Capture() { std::erase(captures(), this); }

int Capture::Count(std::string_view line) const {
    int count = 0;
    for (const Entry& entry : entries_) count += entry.line == line ? 1 : 0;
    return count;
}

}  // namespace Log

namespace DataFolder {

const std::filesystem::path& Path() { return userFolders().data; }
const UserFolders& Folders() { return userFolders(); }

void Set(const UserFolders& folders) {
    userFolders() = folders;
    for (const auto* folder : {&folders.data, &folders.settings, &folders.log}) {
        // A failure here does not throw. If the log cannot be opened either, Append drops its
        // text.
        std::error_code ignored;
        std::filesystem::create_directories(*folder, ignored);
    }
    LogFile& file = logFile();
    // A stream that is still open would refuse to open again, so a repeated Set closes it first.
    file.stream.close();
    file.path = folders.log / "bakehouse.log";
    file.Open();
}

void Set(const std::filesystem::path& folder) { Set(UserFolders{folder, folder, folder}); }

}  // namespace DataFolder

void RegisterProcessReset(std::function<void()> reset) { resets().push_back(std::move(reset)); }

void ResetProcessState() {
    for (const auto& reset : resets()) reset();
}

std::string DemangledName(const char* mangled) {
    int status = 0;
    // __cxa_demangle returns memory from malloc, hence the std::free deleter.
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                                     std::free);
    std::string name = status == 0 && demangled ? demangled.get() : mangled;
    // In engine::ScrollView the last colons are at 6, so the plain name starts at 8.
    const auto lastColon = name.rfind("::");
    return lastColon == std::string::npos ? name : name.substr(lastColon + 2);
}

}  // namespace engine
