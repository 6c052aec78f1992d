#pragma once
// What a test reads back from a file the game wrote: its whole text, and how often a line
// or part of one is in it.

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace bakehouse::testing {

// Empty when the file is not there (yet).
inline std::string TextOf(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

inline int Occurrences(const std::string& text, const std::string& part) {
    int count = 0;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
    return count;
}

}  // namespace bakehouse::testing
