// The main of every test program: each test starts with a data folder of its own, so no
// test writes a save or a log where another test, or a player's game, keeps one.

#include <gtest/gtest.h>

#include <memory>

#include "engine/platform.hpp"
#include "support/temp_folder.hpp"

namespace {

class OwnDataFolder final : public ::testing::EmptyTestEventListener {
public:
    void OnTestStart(const ::testing::TestInfo&) override {
        folder_ = std::make_unique<bakehouse::testing::TempFolder>();
        engine::DataFolder::Set(folder_->path());
    }
    void OnTestEnd(const ::testing::TestInfo&) override { folder_.reset(); }

private:
    std::unique_ptr<bakehouse::testing::TempFolder> folder_;
};

}  // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new OwnDataFolder);
    return RUN_ALL_TESTS();
}
