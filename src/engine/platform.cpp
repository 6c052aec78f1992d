#include "engine/platform.hpp"

#include <cxxabi.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>

namespace engine {
namespace {

std::vector<Log::Capture*>& captures() {
    static std::vector<Log::Capture*> list;
    return list;
}

struct LogFile {
    std::filesystem::path path;
    std::ofstream stream;
};

LogFile& logFile() {
    static LogFile file;
    return file;
}

std::filesystem::path& dataFolder() {
    static std::filesystem::path folder = std::filesystem::temp_directory_path() / "bakehouse";
    return folder;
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

}  // namespace

namespace Log {

void Write(LogLevel level, std::string_view line) {
    std::fprintf(stderr, "%s%.*s\n", LevelTag(level), static_cast<int>(line.size()), line.data());
    for (Capture* capture : captures()) capture->entries_.push_back({level, std::string(line)});
    LogFile& file = logFile();
    if (file.stream.is_open()) {
        file.stream << LevelTag(level) << line << '\n';
        file.stream.flush();
    }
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

const std::filesystem::path& Path() { return dataFolder(); }

void Set(std::filesystem::path folder) {
    dataFolder() = std::move(folder);
    std::error_code ignored;
    std::filesystem::create_directories(dataFolder(), ignored);
    LogFile& file = logFile();
    file.stream.close();
    file.path = dataFolder() / "bakehouse.log";
    file.stream.open(file.path, std::ios::app);
}

}  // namespace DataFolder

void RegisterProcessReset(std::function<void()> reset) { resets().push_back(std::move(reset)); }

void ResetProcessState() {
    for (const auto& reset : resets()) reset();
}

std::string DemangledName(const char* mangled) {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                                     std::free);
    std::string name = status == 0 && demangled ? demangled.get() : mangled;
    const auto lastColon = name.rfind("::");
    return lastColon == std::string::npos ? name : name.substr(lastColon + 2);
}

}  // namespace engine
