// The desktop's clipboard and files as the game asks for them: at once from a clipboard
// that answers at once (the in-memory one here, SDL's on the desktop), in a later frame
// from one that must ask first (a browser's), and no downloads or pickers without a
// back-end that has them.

#include "engine/desktop.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>

#include "engine/platform.hpp"

namespace engine {
namespace {

class DesktopTest : public ::testing::Test {
protected:
    void SetUp() override { ResetProcessState(); }
    void TearDown() override { ResetProcessState(); }
};

TEST_F(DesktopTest, TheInMemoryClipboardAnswersAtOnceAndThereIsNoDownloadOrPicker) {
    std::optional<bool> copied;
    Desktop::CopyToClipboard("BAKEHOUSE1:QUJD:00000000", [&](bool taken) { copied = taken; });
    EXPECT_EQ(copied, true);
    std::optional<std::optional<std::string>> pasted;
    Desktop::PasteFromClipboard([&](std::optional<std::string> text) { pasted = std::move(text); });
    ASSERT_TRUE(pasted);
    EXPECT_EQ(*pasted, "BAKEHOUSE1:QUJD:00000000");
    EXPECT_FALSE(Desktop::OfferFile("exports/bakehouse.txt"));
    EXPECT_FALSE(Desktop::PickFile(1000));
}

TEST_F(DesktopTest, AClipboardThatAsksFirstAnswersWhenTheBackEndDoes) {
    Desktop::CopyAnswer copyAnswer;
    Desktop::PasteAnswer pasteAnswer;
    std::string asked;
    Desktop::Clipboard page;
    page.copyLater = [&](const std::string& text, Desktop::CopyAnswer answer) {
        asked = text;
        copyAnswer = std::move(answer);
    };
    page.pasteLater = [&](Desktop::PasteAnswer answer) { pasteAnswer = std::move(answer); };
    Desktop::UseClipboard(std::move(page));

    std::optional<bool> copied;
    Desktop::CopyToClipboard("the export", [&](bool taken) { copied = taken; });
    EXPECT_EQ(asked, "the export");
    EXPECT_FALSE(copied) << "no answer before the back-end's";
    copyAnswer(false);
    EXPECT_EQ(copied, false);

    std::optional<std::optional<std::string>> pasted;
    Desktop::PasteFromClipboard([&](std::optional<std::string> text) { pasted = std::move(text); });
    EXPECT_FALSE(pasted);
    pasteAnswer("a text");
    ASSERT_TRUE(pasted);
    EXPECT_EQ(*pasted, "a text");

    // Asked at once, it has nothing to say, and keeps nothing in memory either.
    EXPECT_FALSE(Desktop::SetClipboardText("held"));
    EXPECT_EQ(Desktop::ClipboardText(), std::nullopt);
}

TEST_F(DesktopTest, DownloadsAndPickersGoToTheBackEnd) {
    std::filesystem::path offered;
    std::uintmax_t largest = 0;
    Desktop::UseFiles({[&](const std::filesystem::path& file) {
                           offered = file;
                           return true;
                       },
                       [&](std::uintmax_t bound) {
                           largest = bound;
                           return false;  // the browser opened none
                       }});
    EXPECT_TRUE(Desktop::OfferFile("/data/exports/bakehouse.txt"));
    EXPECT_EQ(offered, "/data/exports/bakehouse.txt");
    EXPECT_FALSE(Desktop::PickFile(4096));
    EXPECT_EQ(largest, 4096u);
}

}  // namespace
}  // namespace engine
