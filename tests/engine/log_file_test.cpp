// The log file in the data folder: every line stamped with the time, and its size kept
// bounded over a long session (the one before kept beside it).

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "engine/platform.hpp"
#include "support/temp_folder.hpp"

namespace engine {
namespace {

namespace fs = std::filesystem;

std::string FirstLine(const fs::path& file) {
    std::ifstream in(file);
    std::string line;
    std::getline(in, line);
    return line;
}

// True when `text` has the shape of `pattern`, where each '9' stands for any digit.
bool HasShape(std::string_view text, std::string_view pattern) {
    if (text.size() != pattern.size()) return false;
    for (std::size_t i = 0; i < text.size(); ++i)
        if (pattern[i] == '9' ? text[i] < '0' || text[i] > '9' : text[i] != pattern[i]) return false;
    return true;
}

TEST(LogFileTest, EachLineCarriesItsUtcTimeAndItsLevel) {
    const bakehouse::testing::TempFolder data;
    DataFolder::Set(data.path());
    Log::Warning("The oven is cold.");
    const std::string line = FirstLine(data.path() / "bakehouse.log");
    EXPECT_TRUE(HasShape(line, "9999-99-99T99:99:99.999Z warning: The oven is cold.")) << line;
}

TEST(LogFileTest, PastOneMebibyteTheLogStartsAfreshAndKeepsOnlyTheOneBefore) {
    const bakehouse::testing::TempFolder data;
    const fs::path log = data.path() / "bakehouse.log", before = data.path() / "bakehouse.log.1";
    DataFolder::Set(data.path());
    const std::string line(1000, 'x');
    for (int i = 0; i < 3500; ++i) Log::Info(line + std::to_string(i));
    EXPECT_LT(fs::file_size(log), 1u << 20);
    EXPECT_LT(fs::file_size(before), (1u << 20) + 2000);
    EXPECT_FALSE(fs::exists(data.path() / "bakehouse.log.2"));
    EXPECT_NE(FirstLine(before).find(line + "2"), std::string::npos) << "the older lines went first";

    // A start over a full log from an earlier session moves it aside, too.
    fs::remove(log);
    std::ofstream(log) << std::string(1 << 20, 'y') << '\n';
    DataFolder::Set(data.path());
    Log::Info("A new session.");
    EXPECT_NE(FirstLine(log).find("A new session."), std::string::npos);
    EXPECT_EQ(FirstLine(before).front(), 'y');
}

}  // namespace
}  // namespace engine
