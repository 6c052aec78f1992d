// The desktop's clipboard and drops through SDL (the offscreen driver keeps a clipboard of
// its own), and a save carried by hand between two data folders through it.

#include "engine/sdl/desktop.hpp"

#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "engine/desktop.hpp"
#include "scene/build_scene.hpp"
#include "screens/settings_screen_ui_mechanics.hpp"
#include "state/application_start.hpp"
#include "state/durable_file.hpp"
#include "state/save_codec.hpp"
#include "state/save_data.hpp"
#include "state/save_text.hpp"
#include "state/save_writer.hpp"
#include "state/serialization_manager.hpp"
#include "support/sample_record.hpp"
#include "support/scene_fixture.hpp"
#include "support/save_bytes.hpp"
#include "support/temp_folder.hpp"

namespace bakehouse {
namespace {

class SdlDesktopTest : public testing::SceneFixture {
protected:
    // The driver hint must come before the video subsystem starts, since SDL picks its driver
    // then; the clipboard needs that subsystem running.
    void SetUp() override {
        SceneFixture::SetUp();
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
        engine::sdl::UseSdlDesktop();
    }
    // The scene goes first, while SDL's video subsystem is still up.
    void TearDown() override {
        SceneFixture::TearDown();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    // A game started in `folder`, past start-up.
    SettingsScreenUIMechanics& StartIn(const std::filesystem::path& folder) {
        // Ends the previous game before its process-wide state is reset, then sets folder, wall
        // clock and desktop again for the new one. The returned reference belongs to the new
        // scene, so the next call leaves it dangling. SDL itself keeps running, which is how
        // clipboard text passes from one game to the next.
        scene.reset();
        engine::ResetProcessState();
        engine::DataFolder::Set(folder);
        engine::Time::UseWallClock(wall);
        engine::sdl::UseSdlDesktop();
        scene = std::make_unique<engine::Scene>(clock);
        BuildScene(*scene);
        scene->Begin();
        Run(6);
        EXPECT_TRUE(ApplicationStart::isApplicationStarted);
        return *scene->FindObjectOfType<SettingsScreenUIMechanics>();
    }
};

TEST_F(SdlDesktopTest, TheClipboardIsSdlsOwn) {
    ASSERT_TRUE(engine::Desktop::SetClipboardText("BAKEHOUSE1:QUJD:00000000"));
    // SDL hands out an allocated copy that the caller must release with SDL_free.
    const std::unique_ptr<char, decltype(&SDL_free)> held(SDL_GetClipboardText(), SDL_free);
    EXPECT_STREQ(held.get(), "BAKEHOUSE1:QUJD:00000000");
    SDL_SetClipboardText("from another program");
    EXPECT_EQ(engine::Desktop::ClipboardText(), "from another program");
}

TEST_F(SdlDesktopTest, ADroppedFileOrTextReachesTheListener) {
    std::optional<engine::Desktop::Drop> heard;
    engine::Desktop::ListenForDrops(this, [&heard](const engine::Desktop::Drop& drop) { heard = drop; });
    for (const Uint32 type : {Uint32{SDL_DROPFILE}, Uint32{SDL_DROPTEXT}}) {
        SDL_Event event{};
        event.type = type;
        // The string of a drop event is the receiver's to release with SDL_free, so it has to come
        // from SDL's allocator and can't be a literal.
        event.drop.file = SDL_strdup("/tmp/friend.save");
        ASSERT_EQ(SDL_PushEvent(&event), 1);
        SDL_Event got{};
        // Drains the queue but feeds only the drop, as SDL may have queued events of its own.
        while (SDL_PollEvent(&got))
            if (got.type == type) engine::sdl::FeedDesktopEvent(got);
        ASSERT_TRUE(heard);
        EXPECT_EQ(heard->file.has_value(), type == SDL_DROPFILE);
        // Takes the file if there is one, else the text, so a single check serves both kinds of
        // drop.
        EXPECT_EQ(heard->file.value_or(heard->text.value_or("")), "/tmp/friend.save");
        // Cleared so that the second kind can't pass on the first one's drop.
        heard.reset();
    }
    // The listener holds a reference to the local above, so it has to go before the test returns.
    engine::Desktop::StopListeningForDrops(this);
}

// Export on one machine, import on another: the record arrives member for member.
TEST_F(SdlDesktopTest, ExportThenImportOnAnotherDataFolderKeepsEveryMember) {
    const testing::TempFolder other;
    SettingsScreenUIMechanics& home = StartIn(dataFolder.path());
    SaveData::current().CookieCount = 987654321;
    SaveData::current().Level = 17;
    SaveData::current().prestigeChips = 3.5;
    home.OnClick_Export();
    const std::optional<std::string> text = engine::Desktop::ClipboardText();
    ASSERT_TRUE(text);
    const auto exported = ReadSaveText(*text).record;
    ASSERT_TRUE(exported);

    // From here on home refers to a destroyed scene; only the clipboard and the parsed record
    // carry over.
    SettingsScreenUIMechanics& away = StartIn(other.path());
    // Shows that the new folder starts without the exported count, so a match later can only come
    // from the import.
    ASSERT_NE(SaveData::current().CookieCount, 987654321);
    // The first click leaves the import waiting; the second carries it out.
    away.OnClick_Import();
    ASSERT_TRUE(away.IsImportWaiting());
    away.OnClick_Import();
    ASSERT_TRUE(SaveWriter::WaitUntilWritten(60));  // the save's write is on its own thread
    const auto arrived = testing::ReadSave(other.path() / "saves" / "Save.save");
    ASSERT_TRUE(arrived);
    // Saved at once on arrival, so only its save stamps are new.
    exported->LastSavedTime = arrived->LastSavedTime;
    // Both stamps are copied across so that SameContent compares everything else.
    exported->LastSavedTimeCloud = arrived->LastSavedTimeCloud;
    EXPECT_TRUE(SameContent(*arrived, *exported));
}

}  // namespace
}  // namespace bakehouse
