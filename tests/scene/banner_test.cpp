// The banner of an unlocked tier or a finished objective never covers the controls of an
// open screen or dialog: it waits for the main screen, and one in view when a screen opens
// leaves at once and comes back whole once the screen has closed.

#include <gtest/gtest.h>

#include "engine/widgets.hpp"
#include "progress/notification_banner.hpp"
#include "support/played_scene.hpp"

namespace bakehouse {
namespace {

class BannerTest : public testing::PlayedScene {
protected:
    // Some of the banner lies on the screen.
    bool InView() const {
        const engine::Rect banner = scene->Find("GameNotification")->WorldRect();
        return banner.x < 270 && banner.x + banner.width > -270;
    }
    std::string Said() const { return scene->Find("AchievementText")->GetComponent<engine::Text>()->text; }
};

TEST_F(BannerTest, WaitsForTheMainScreenAndComesBackWholeAfterAScreenOpenedUnderIt) {
    Tap("ShopButton");
    Run(0.5);
    ShowNotificationBanner("A tier unlocked", false);
    for (int frame = 0; frame < 50; ++frame) {
        Step(0.1);
        ASSERT_FALSE(InView()) << "over the open shop, after " << frame + 1 << " frames";
    }
    Tap("ShopButton");
    Run(0.6);
    EXPECT_TRUE(InView()) << "the shop closed: the banner slides in";
    EXPECT_EQ(Said(), "A tier unlocked");

    // A screen opens under the banner: it leaves within a frame, then is shown in full.
    Tap("MenuButton");
    Step(0.1);
    EXPECT_FALSE(InView());
    Run(5);
    EXPECT_FALSE(InView());
    Tap("MenuButton");
    Run(1);
    EXPECT_TRUE(InView());
    Run(1.2);
    EXPECT_TRUE(InView()) << "shown for its whole time again";
    Run(1.5);
    EXPECT_FALSE(InView()) << "and then gone";
}

TEST_F(BannerTest, OnTheMainScreenItShowsAtOnce) {
    ShowNotificationBanner("An objective done", false);
    Run(0.4);
    EXPECT_TRUE(InView());
}

}  // namespace
}  // namespace bakehouse
