// The menu, the shop and their sounds as a player meets them: the whole built scene on
// the fake clocks, every press a tap through the pointer path.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/audio.hpp"
#include "engine/back_event.hpp"
#include "engine/clock.hpp"
#include "engine/platform.hpp"
#include "progress/achievement_element_item_controller.hpp"
#include "progress/achievement_screen_ui.hpp"
#include "progress/achievement_screen_ui_mechanics.hpp"
#include "progress/event_screen_ui.hpp"
#include "progress/event_screen_ui_mechanics.hpp"
#include "screens/menu_screen_ui_mechanics.hpp"
#include "screens/shop_screen_ui.hpp"
#include "state/save_data.hpp"
#include "state/serialization_manager.hpp"
#include "support/played_scene.hpp"

namespace bakehouse {
namespace {

using MenuPlay = testing::PlayedScene;

// Pairs a menu tile with the canvas that it opens.
struct ItemLook {
    const char* tile;
    const char* canvas;
};
// The order matters: the random test below reads menu->MenuImage with the same index, so an entry
// here must stand where its tile's image stands there.
constexpr std::array<ItemLook, 5> Items{{{"MarketItem", "CookieMarketCanvas"},
                                         {"PrestigeItem", "PrestigeCanvas"},
                                         {"AchievementsItem", "AchievementCanvas"},
                                         {"DailyItem", "DailyCanvas"},
                                         {"InformationItem", "InformationCanvas"}}};

// The height is relative to the sheet's parent, and a smaller value is lower on the screen.
float SheetY(const engine::Scene& scene) { return scene.Find("MenuSheet")->transform.localPosition.y; }

TEST_F(MenuPlay, TheSheetSlidesInAndTheShopLetsItSlideAwayWithItsTilesAtRest) {
    // Read before the menu first opens, when the sheet still stands where it was built; the end of
    // the rise is compared with this.
    const float rest = SheetY(*scene);
    Tap("MenuButton");
    const float below = SheetY(*scene);
    EXPECT_LT(below, rest - 500) << "the rise starts below the screen's middle";
    // About half of the clip. The margins of 100 show that the sheet is on its way without fixing
    // the curve it follows; the further 0.15 seconds take it past the end.
    Step(0.125);
    EXPECT_GT(SheetY(*scene), below + 100);
    EXPECT_LT(SheetY(*scene), rest - 100);
    Step(0.15);
    EXPECT_FLOAT_EQ(SheetY(*scene), rest);

    Tap("ShopButton");
    EXPECT_TRUE(Shown("ShopCanvas"));
    Step(0.125);
    // The shop is up at once, while the menu's canvas has to stay on for the sheet to be seen
    // sliding down.
    EXPECT_TRUE(Shown("MenuCanvas"));
    EXPECT_LT(SheetY(*scene), rest - 100) << "halfway down";
    // A tile of the sheet on its way out takes no press.
    Tap("MarketItem");
    EXPECT_FALSE(Shown("CookieMarketCanvas"));
    Step(0.15);
    EXPECT_FALSE(Shown("MenuCanvas"));
    EXPECT_FALSE(menu->isMenuBeingViewed);
    EXPECT_TRUE(Shown("ShopCanvas"));
}

TEST_F(MenuPlay, TheShopOverAnOpenItemLetsItsScreenSlideOutWithItsClip) {
    Tap("MenuButton");
    Tap("MarketItem");
    Run(0.3);
    const engine::GameObject& window = *scene->Find("CookieMarketCanvas")->FindChild("Window");
    // An open window rests at x 0 and leaves towards positive x, so a larger x below means that it
    // is sliding out.
    ASSERT_FLOAT_EQ(window.transform.localPosition.x, 0);
    Tap("ShopButton");
    Step(0.125);
    EXPECT_TRUE(Shown("CookieMarketCanvas"));
    EXPECT_GT(window.transform.localPosition.x, 100);
    Step(0.15);
    EXPECT_FALSE(Shown("CookieMarketCanvas"));
    EXPECT_FALSE(Shown("MenuCanvas"));
}

TEST_F(MenuPlay, TheMenuAndShopButtonsAnswerWhileAnItemsScreenIsOpen) {
    for (const ItemLook& item : Items) {
        Tap("MenuButton");
        Tap(item.tile);
        Run(0.3);
        ASSERT_TRUE(Shown(item.canvas)) << item.canvas;
        // The menu button: the menu goes at once, the screen with its clip.
        Tap("MenuButton");
        EXPECT_FALSE(Shown("MenuCanvas")) << item.canvas;
        Run(0.3);
        EXPECT_FALSE(Shown(item.canvas)) << item.canvas;

        // The same item is opened anew, because the shop button has to be tried from the same
        // state as the menu button was.
        Tap("MenuButton");
        Tap(item.tile);
        Run(0.3);
        Tap("ShopButton");
        EXPECT_TRUE(Shown("ShopCanvas")) << item.canvas;
        Run(0.3);
        EXPECT_FALSE(Shown(item.canvas)) << item.canvas;
        EXPECT_FALSE(Shown("MenuCanvas")) << item.canvas;
        // Leaves neither the shop nor the menu open, so the next item starts from the bare game.
        Tap("ShopCloseButton");
        EXPECT_FALSE(Shown("ShopCanvas")) << item.canvas;
    }
}

// Quick taps in every order over the menu, the shop, the items and their close buttons,
// and presses of the back key: whatever the order and the gaps, the menu's flag, its canvas, the shop and the items
// stay in step, and once the taps stop the menu's dots follow the flags again.
TEST_F(MenuPlay, RandomQuickTapsNeverPutTheMenuAndTheShopOutOfStep) {
    auto* shop = scene->FindObjectOfType<ShopScreenUI>();
    ASSERT_NE(shop, nullptr);
    // Where the player's fingers land: the buttons' places with the sheet and the windows
    // at rest, whatever is drawn there at the moment of the tap.
    std::vector<engine::Vec2> places;
    for (const char* name : {"MenuButton", "ShopButton"})
        places.push_back(testing::ScreenCentreOf(*scene, *scene->Find(name)));
    // The tiles and close buttons can only be measured at rest, so the menu is opened and each
    // item is shown, measured and closed in turn.
    Tap("MenuButton");
    Run(0.3);
    for (const ItemLook& item : Items) {
        places.push_back(testing::ScreenCentreOf(*scene, *scene->Find(item.tile)));
        Tap(item.tile);
        Run(0.3);
        ASSERT_TRUE(Shown(item.canvas)) << item.canvas;
        // Looked up within the item's own canvas, since each of the canvases has a child of this
        // name.
        const engine::GameObject& close = *scene->Find(item.canvas)->FindChild("CloseButton");
        places.push_back(testing::ScreenCentreOf(*scene, close));
        testing::TapCentreOf(*scene, close);
        Run(0.3);
        ASSERT_FALSE(Shown(item.canvas)) << item.canvas;
    }
    Tap("ShopButton");
    Run(0.3);
    places.push_back(testing::ScreenCentreOf(*scene, *scene->Find("ShopCloseButton")));
    Tap("ShopCloseButton");
    Run(0.5);
    ASSERT_FALSE(Shown("ShopCanvas"));
    ASSERT_FALSE(Shown("MenuCanvas"));
    // One past the last place. The two buttons, five tiles, five close buttons and the shop's
    // close button make 13 places, 0 to 12, so 13 means the back key. In a failure's story 0 is
    // the menu, 1 the shop, 2 and 3 the market tile and its close button, and so on in pairs up to
    // 12, the shop's close button.
    const std::size_t backKey = places.size();

    const auto canvasOn = [this](const char* name) { return Shown(name); };
    // A failed ASSERT in here leaves only this lambda, so the callers wrap it in
    // ASSERT_NO_FATAL_FAILURE to end the test as well.
    const auto checkInStep = [&](const std::string& story) {
        ASSERT_EQ(shop->isShopBeingViewed, canvasOn("ShopCanvas")) << story;
        ASSERT_FALSE(shop->isShopBeingViewed && menu->isMenuBeingViewed) << story;
        // The canvas is up while the menu is viewed, or for its close clip after.
        ASSERT_TRUE(!menu->isMenuBeingViewed || canvasOn("MenuCanvas")) << story;
        // The other direction: a canvas that is up without the menu being viewed is allowed only
        // while a clip runs.
        ASSERT_TRUE(!canvasOn("MenuCanvas") || menu->isMenuBeingViewed || menu->isAnimRunning) << story;
        int selected = 0;
        for (std::size_t i = 0; i < Items.size(); ++i) {
            // A sprite name ending in "_on" marks the tile of the open item. Such a tile needs its
            // canvas up, but a canvas may be up without it, as a closing screen stays visible
            // until its clip ends.
            if (!menu->MenuImage[i]->sprite.ends_with("_on")) continue;
            ++selected;
            ASSERT_TRUE(canvasOn(Items[i].canvas) && menu->isMenuBeingViewed) << story << Items[i].canvas;
        }
        ASSERT_LE(selected, 1) << story;
    };

    // The seed is fixed and the standard defines the generator's numbers, so each run plays the
    // same taps. Taking remainders instead of a library distribution keeps them the same across
    // standard libraries. The scene is not rebuilt between sequences, so a sequence starts from
    // what the ones before it left open.
    std::mt19937 chance(13);
    // The sheet's clip is halfway at 0.125 seconds and over by 0.275, so a gap of 0.3 lets it end
    // and the shorter ones land the next tap in the middle of it.
    const std::array<double, 6> gaps{0, 0.02, 0.05, 0.1, 0.2, 0.3};
    for (int sequence = 0; sequence < 2000; ++sequence) {
        std::string story = "sequence " + std::to_string(sequence) + ":";
        // Two to six taps.
        const int taps = 2 + static_cast<int>(chance() % 5);
        for (int tap = 0; tap < taps; ++tap) {
            const std::size_t place = chance() % (places.size() + 1);
            story += " " + std::to_string(place);
            if (place == backKey)
                engine::SendBack(*scene);
            else
                testing::TapAt(*scene, places[place]);
            // Checked right after the tap, when flags and canvases have just changed, and again
            // after the gap, when clips may have moved on or ended.
            ASSERT_NO_FATAL_FAILURE(checkInStep(story));
            Step(gaps[chance() % gaps.size()]);
            ASSERT_NO_FATAL_FAILURE(checkInStep(story));
        }
        // The taps stop: every clip ends and the state settles.
        AchievementScreenUI::isNotifying = chance() % 2 == 1;
        // Both flags are set directly, without telling the menu, so its dots are right below only
        // if it reads the flags again during the wait.
        EventScreenUI::isDailyScreenNotifying = chance() % 2 == 1;
        Run(0.4);
        ASSERT_NO_FATAL_FAILURE(checkInStep(story));
        // With no clip running, the canvas and the flag must agree both ways, which the check
        // between taps could not demand.
        ASSERT_EQ(canvasOn("MenuCanvas"), menu->isMenuBeingViewed) << story;
        for (std::size_t i = 0; i < Items.size(); ++i)
            ASSERT_EQ(canvasOn(Items[i].canvas), menu->MenuImage[i]->sprite.ends_with("_on")) << story;
        // The dots are compared only while the menu is up, where the player can see them.
        if (menu->isMenuBeingViewed) {
            ASSERT_EQ(menu->AchievementNotification[0]->enabled, AchievementScreenUI::isNotifying) << story;
            ASSERT_EQ(menu->EventNotification[0]->enabled, EventScreenUI::isDailyScreenNotifying) << story;
        }
    }
}

// Loudness of each of the game's sources at full level, by the name of its object.
const std::map<std::string, float> FullVolume{
    {"OpenAudio", 1.0f},  {"BuyAudio", 1.0f},    {"SellCookieAudio", 0.2f}, {"BGMAudio", 0.05f},
    {"CookieAudio", 1.0f}, {"ButtonBuy1", 1.0f}, {"ButtonBuy2", 1.0f},      {"ButtonBuy3", 1.0f},
    {"ChangeTab", 1.0f},  {"LevelUp", 0.1f},     {"Notification", 0.1f},    {"OpenWindow", 0.15f}};

// Collects the sources from the scene's roots instead of from a list of names, so a source added
// to the scene later is found too. The pointers belong to the scene and are good only while it
// lives.
std::vector<engine::AudioSource*> EverySource(const engine::Scene& scene) {
    std::vector<engine::AudioSource*> sources;
    for (const auto& root : scene.roots())
        for (engine::AudioSource* source : root->GetComponentsInChildren<engine::AudioSource>())
            sources.push_back(source);
    return sources;
}

TEST_F(MenuPlay, EverySoundSourceOfTheSceneFollowsEachStepOfTheSoundLevel) {
    Tap("MenuButton");
    const std::vector<engine::AudioSource*> sources = EverySource(*scene);
    ASSERT_GE(sources.size(), FullVolume.size());
    // The first tap mutes and the next two give half and full level; LevelUp, for example, goes 0,
    // 0.05, 0.1.
    for (const float share : {0.0f, 0.5f, 1.0f}) {
        Tap("SoundItem");
        for (const engine::AudioSource* source : sources) {
            const std::string& name = source->gameObject().name();
            // An ASSERT, because at() on the next line would throw for a name that the table
            // lacks.
            ASSERT_TRUE(FullVolume.contains(name)) << name << " is a source the sound level does not set";
            EXPECT_FLOAT_EQ(source->volume(), FullVolume.at(name) * share) << name << " at " << share;
        }
    }
}

// Remembers the loudest a source was heard: when it starts, and when a looping one
// changes its volume while it plays.
class LoudnessMeter final : public engine::AudioOutput {
public:
    void Play(const engine::AudioSource& source) override {
        Hear(source);
        // Only looping sources are remembered, so a change of volume on a source that plays once
        // is not counted as heard.
        if (source.loop) looping_.push_back(&source);
    }
    void Stop(const engine::AudioSource&) override {}
    void VolumeChanged(const engine::AudioSource& source) override {
        if (std::ranges::find(looping_, &source) != looping_.end()) Hear(source);
    }
    // A name that was never heard gives 0, the same as one heard in silence; plays() tells whether
    // there was anything to hear.
    float loudest(const std::string& name) const { return loudest_.contains(name) ? loudest_.at(name) : 0; }
    float loudestOfAll() const {
        float loudest = 0;
        for (const auto& [name, volume] : loudest_) loudest = std::max(loudest, volume);
        return loudest;
    }
    int plays() const { return plays_; }

private:
    void Hear(const engine::AudioSource& source) {
        // Counts starts and the volume changes of looping sources alike.
        ++plays_;
        // The first hearing of a name creates its entry at 0, so the maximum starts from silence.
        float& loudest = loudest_[source.gameObject().name()];
        loudest = std::max(loudest, source.volume());
    }
    // The addresses are only compared, never followed.
    std::vector<const engine::AudioSource*> looping_;
    std::map<std::string, float> loudest_;
    int plays_ = 0;
};

class SoundAtStart : public testing::SceneFixture {
protected:
    // Shared with the scene, so that the test can still read the meter after handing it over.
    std::shared_ptr<LoudnessMeter> meter = std::make_shared<LoudnessMeter>();

    // The order counts: the save is on disk before the game starts and reads it, and the meter is
    // in place before Begin, so that the sounds of the first frame are heard by it.
    void StartWithSavedLevel(int level) {
        SaveData saved;
        saved.volume = level;
        ASSERT_TRUE(SerializationManager::Save("Save", saved));
        BuildScene(*scene);
        scene->UseAudio(meter);
        scene->Begin();
        Run(5);
        ASSERT_TRUE(ApplicationStart::isApplicationStarted);
    }
};

TEST_F(SoundAtStart, AMutedPlayerHearsNothingFromTheFirstFrameOn) {
    StartWithSavedLevel(0);
    // The meter keeps the maximum, so a single moment at a louder level before the saved one is
    // applied would fail this.
    EXPECT_EQ(meter->loudestOfAll(), 0);
    EXPECT_GE(meter->plays(), 1) << "the music started, silent";
}

TEST_F(SoundAtStart, AtHalfLevelTheMusicNeverSoundsLouderThanHalf) {
    StartWithSavedLevel(1);
    // Half of the music's full 0.05.
    EXPECT_FLOAT_EQ(meter->loudest("BGMAudio"), 0.025f);
}

TEST_F(MenuPlay, AClaimAtMuteIsSilent) {
    Tap("MenuButton");
    Tap("SoundItem");  // full to mute
    ASSERT_EQ(SaveData::current().volume, 0);
    // Put in after the mute, so it hears only what comes from here on.
    auto meter = std::make_shared<LoudnessMeter>();
    scene->UseAudio(meter);
    // Brings the first achievement to a tier that can be claimed before its screen is opened.
    AchievementScreenUIMechanics::UpdateStatisticsById(0, 1000, false);
    Tap("AchievementsItem");
    Run(0.3);
    const auto rows = scene->Find("AchievementContent")->GetComponentsInChildren<AchievementElementItemController>();
    ASSERT_FALSE(rows.empty());
    ASSERT_TRUE(rows[0]->GetButton->interactable);
    // The claim has to pay, or the silence below would prove nothing.
    const double cookies = SaveData::current().CookieCount;
    testing::TapCentreOf(*scene, rows[0]->GetButton->gameObject());
    ASSERT_GT(SaveData::current().CookieCount, cookies) << "the tier was claimed";
    EXPECT_GE(meter->plays(), 1);
    EXPECT_EQ(meter->loudestOfAll(), 0);
}

TEST_F(MenuPlay, ANewDayThatReplacesAnUncollectedObjectivePutsTheDailyDotsOut) {
    // Copied before the day turns, as the assigned set may then hold other objectives; the number
    // also serves as the index into eventElements below.
    const int first = SaveData::current().eventsAssigned->at(0);
    // A progress so large that the objective counts as completed, which lights the dots until the
    // reward is collected.
    EventScreenUIMechanics::UpdateEventById(first, 1e12);
    Tap("MenuButton");
    Run(0.2);
    ASSERT_TRUE(EventScreenUI::isDailyScreenNotifying);
    ASSERT_TRUE(menu->EventNotification[0]->enabled);
    ASSERT_TRUE(scene->Find("MenuNotificationDot")->GetComponent<engine::Image>()->enabled);

    Step(12 * 3600.0);  // past the next UTC midnight
    Tap("DailyItem");
    Run(0.3);
    Tap("ObjectivesTab");
    Run(0.3);
    // Compares the progress, not the assignment, so the check also holds if the new day draws the
    // same objective again.
    ASSERT_NE(SaveData::current().eventElements->at(static_cast<std::size_t>(first))->EventProgress, 1e12)
        << "the new day's set started over";
    // The shared flag and the dots that show it must go out together, although the reward was
    // never collected.
    EXPECT_FALSE(EventScreenUI::isDailyScreenNotifying);
    EXPECT_FALSE(menu->EventNotification[0]->enabled);
    EXPECT_FALSE(scene->Find("MenuNotificationDot")->GetComponent<engine::Image>()->enabled);
    EXPECT_FALSE(scene->Find("NotificationDot")->GetComponent<engine::Image>()->enabled);
}

TEST_F(MenuPlay, ABonusRunningAcrossARestartShowsItsCountdownFromTheFirstRefresh) {
    Run(5);  // the first offer pass shows the bonus button
    Tap("AdTimedPowerUpPanel");
    // Copied now, because the restart replaces the record it is read from.
    const int kind = SaveData::current().PowerUp;
    ASSERT_NE(kind, 4);
    Run(300);  // five minutes of bonus, saved every five seconds
    BeginAfresh();
    while (!ApplicationStart::isApplicationStarted) Step(0.1);
    Run(1);  // the offers wait half a second for the start
    EXPECT_EQ(SaveData::current().PowerUp, kind);
    EXPECT_TRUE(scene->Find("AdTimedPowerUpPanel")->activeSelf());
    EXPECT_TRUE(scene->Find("AdTimedPowerUpText")->GetComponent<engine::Text>()->enabled);
    const std::string timer = scene->Find("AdTimedPowerUpText")->GetComponent<engine::Text>()->text;
    // Fifteen minutes less the 300 seconds played leaves 10:00, and the seconds of the start take
    // the countdown into 09. The seconds themselves are left open, since they depend on how long
    // the start took.
    EXPECT_NE(timer.find("\nx2 Bonus: 09:"), std::string::npos) << timer;
}

TEST_F(MenuPlay, AReturningPlayerSeesTheSavedTotalsTheMomentTheGameShows) {
    // A copy, so it outlives the reset of the process state below.
    SaveData saved = SaveData::current();
    saved.CookieCount = 4321;
    saved.CookieDoughCount = 765;
    saved.Level = 7;
    // Stamped with the present, so the start finds no long time away to pay on top of these
    // totals.
    saved.LastSavedTime = static_cast<int>(wall->UtcNowSeconds());
    // The scene goes before the reset, so that nothing of it runs on against the fresh state.
    scene.reset();
    engine::ResetProcessState();
    engine::DataFolder::Set(dataFolder.path());
    engine::Time::UseWallClock(wall);
    // Saved only after the folder is set again, because this is where the new start looks for it.
    ASSERT_TRUE(SerializationManager::Save("Save", saved));

    scene = std::make_unique<engine::Scene>(clock);
    BuildScene(*scene);
    scene->Begin();
    while (!Shown("GameCanvas")) Step(0.1);
    // Read in the very step in which the canvas appears, so totals filled in later would fail.
    // Only the first four characters of the cookie text are compared.
    EXPECT_EQ(scene->Find("CookieCountText")->GetComponent<engine::Text>()->text.substr(0, 4), "4321");
    EXPECT_EQ(scene->Find("DoughCountText")->GetComponent<engine::Text>()->text, "765");
    EXPECT_EQ(scene->Find("LevelText")->GetComponent<engine::Text>()->text, "Lv. 7");
}

TEST_F(MenuPlay, TheCookieBakesInsideItsCircleAndNotInTheCornersOfItsSquare) {
    const engine::GameObject& cookie = *scene->Find("MakeCookieButton");
    const engine::Vec2 centre = testing::ScreenCentreOf(*scene, cookie);
    const float radius = cookie.WorldRect().width / 2;
    // The first statistic counts the taps on the cookie, so it tells whether a tap was taken.
    const double taps = SaveData::current().statisticElements->at(0)->StatisticProgress;
    // An offset of 0.9 of the radius on both axes lies about 1.27 radii from the centre, and one
    // of 0.8 about 1.13: both are inside the square but outside the circle.
    testing::TapAt(*scene, {centre.x + radius * 0.9f, centre.y + radius * 0.9f});
    testing::TapAt(*scene, {centre.x - radius * 0.8f, centre.y - radius * 0.8f});
    EXPECT_EQ(SaveData::current().statisticElements->at(0)->StatisticProgress, taps);
    // At 0.95 of the radius along one axis the tap is just inside the circle.
    testing::TapAt(*scene, {centre.x, centre.y + radius * 0.95f});
    testing::TapAt(*scene, centre);
    EXPECT_EQ(SaveData::current().statisticElements->at(0)->StatisticProgress, taps + 2);
}

TEST_F(MenuPlay, BannersThatArriveTogetherAreEachSeenAndLeaveTheTotalsInSight) {
    const engine::Text& message = *scene->Find("AchievementText")->GetComponent<engine::Text>();
    // Both banners are raised before a frame runs, so the second has to wait its turn and the text
    // is still that of the first.
    AchievementScreenUIMechanics::UpdateStatisticsById(0, 1000, false);  // a tier of taps
    EventScreenUIMechanics::UpdateEventById(SaveData::current().eventsAssigned->at(0), 1e12);
    EXPECT_EQ(message.text, "Congratulations! You unlocked an achievement!");

    const engine::GameObject& banner = *scene->Find("GameNotification");
    const engine::Rect cookies = scene->Find("CookiePanel")->WorldRect();
    const engine::Rect dough = scene->Find("DoughPanel")->WorldRect();
    const engine::Rect level = scene->Find("LevelText")->WorldRect();
    // The comparisons are strict, so rectangles that only touch do not overlap.
    const auto overlaps = [](const engine::Rect& a, const engine::Rect& b) {
        return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
    };
    bool secondSeen = false;
    // Eight seconds in steps of a tenth, which must be enough for the second banner to appear.
    for (int frame = 0; frame < 80; ++frame) {
        Step(0.1);
        // Taken anew in each frame, as the banner moves; the panels are measured once.
        const engine::Rect shown = banner.WorldRect();
        EXPECT_FALSE(overlaps(shown, cookies) || overlaps(shown, dough) || overlaps(shown, level)) << frame;
        if (message.text == "Congratulations! You completed an objective!") {
            secondSeen = true;
            // Frame 0 is checked after the first step, so frame 25 is 2.6 seconds in, the earliest
            // that the second text may show.
            EXPECT_GE(frame, 25) << "the first banner stays for its whole clip";
        }
    }
    // Without this the loop would also pass if the second banner never came.
    EXPECT_TRUE(secondSeen);
}

}  // namespace
}  // namespace bakehouse
