// Every text of the shop, the main screen and the prestige screen fits its box with the
// real font, late in a game: the font shrinks where needed, and only amounts past the
// display form's last suffix (10^36 and more) lose digits, with the mark showing it.

#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "economy/prestige_screen_ui.hpp"
#include "economy/shop_element_item_controller.hpp"
#include "engine/sdl/fonts.hpp"
#include "engine/text_fit.hpp"
#include "engine/widgets.hpp"
#include "scene/build_scene.hpp"
#include "scene/ui.hpp"
#include "state/application_start.hpp"
#include "state/save_data.hpp"
#include "support/scene_fixture.hpp"
#include "support/tap.hpp"

namespace bakehouse {
namespace {

bool Elided(const std::string& text) { return text.find(engine::kElisionMark) != std::string::npos; }

// An amount of 10^36 or more: the display form's digits before "Dec" stop being bounded.
bool BeyondTheLastSuffix(const std::string& text) {
    const std::size_t first = text.find_first_of("0123456789");
    const std::size_t point = text.find(".", first);
    return point != std::string::npos && point - first >= 4 && text.find("Dec", point) != std::string::npos;
}

class TextsFitTest : public testing::SceneFixture {
protected:
    std::unique_ptr<engine::sdl::Fonts> fonts;
    int elisions = 0;

    void SetUp() override {
        SceneFixture::SetUp();
        ASSERT_EQ(TTF_Init(), 0);
        fonts = std::make_unique<engine::sdl::Fonts>();
        BuildScene(*scene);
        scene->Begin();
        Run(5);
        ASSERT_TRUE(ApplicationStart::isApplicationStarted);
    }
    void TearDown() override {
        fonts.reset();
        TTF_Quit();
        SceneFixture::TearDown();
    }

    void Tap(const char* name) { testing::TapCentreOf(*scene, *scene->Find(name)); }

    // Checks one shown line as the painter sets it on the 540 x 960 screen.
    void ExpectFits(const engine::Text& text, const std::string& where) {
        if (!text.enabled || text.wrap || text.text.empty() || !text.gameObject().activeInHierarchy()) return;
        const int box = static_cast<int>(text.gameObject().WorldRect().width);
        const engine::FittedText fitted = engine::FitText(text.text, text.fontSize, text.bold, box, *fonts);
        const std::string context = where + " " + text.gameObject().name() + " \"" + text.text + "\"";
        EXPECT_LE(fonts->Width(fitted.text, fitted.pixelSize, text.bold), box) << context;
        if (!Elided(fitted.text)) return;
        ++elisions;
        EXPECT_TRUE(BeyondTheLastSuffix(text.text)) << "only amounts past the last suffix lose digits: " << context;
        // The first digit and everything from the decimal point on stay.
        const std::string& shown = text.text;
        const std::size_t first = shown.find_first_of("0123456789");
        const std::string tail = shown.substr(shown.find('.', first));
        EXPECT_EQ(fitted.text.substr(0, first + 1), shown.substr(0, first + 1)) << context;
        EXPECT_TRUE(fitted.text.ends_with(tail)) << context;
    }
    void ExpectAllFit(const char* root, const std::string& where) {
        for (const engine::Text* text : scene->Find(root)->GetComponentsInChildren<engine::Text>())
            ExpectFits(*text, where);
    }
};

TEST_F(TextsFitTest, EveryShopRowFitsAtEveryMultiplier) {
    SaveData& record = SaveData::current();
    for (auto* catalogue : {&record.shopElements, &record.managerElements})
        for (const ShopElementPtr& entry : **catalogue) entry->Level = 700;
    for (const ShopElementPtr& entry : *record.upgradeElements) entry->Level = 390;
    record.prestigeChips = 1e12;
    record.CookieCount = record.CookieDoughCount = 1e35;
    Tap("ShopButton");
    for (const char* tab : {"ProduceTab", "UpgradeTab", "ManageTab"}) {
        Tap(tab);
        for (const char* multiplier : {"x1", "x10", "x100"}) {
            Step(0.1);
            ExpectAllFit("ShopCanvas", std::string(tab) + " " + multiplier);
            ExpectAllFit("GameCanvas", std::string(tab) + " " + multiplier);
            Tap("MultiplierButton");
        }
    }
    EXPECT_GT(elisions, 0) << "the lucky upgrades' prices at x100 pass 10^200";
}

TEST_F(TextsFitTest, TheTotalsAndThePrestigeScreenFitAtAnySize) {
    auto& prestige = *scene->FindObjectOfType<PrestigeScreenUI>();
    prestige.ToggleCanvas();
    for (const double amount : {1e35, 1.5e35, 1e40, 1e45, 1e300}) {
        SaveData& record = SaveData::current();
        record.CookieCount = record.CookieDoughCount = amount;
        record.CookiePerSecond = record.CookieDoughPerSecond = amount;
        (*record.statisticElements)[1]->StatisticProgress = amount;
        record.prestigeChips = amount;
        Step(0.1);
        ExpectAllFit("GameCanvas", "main screen");
        ExpectAllFit("PrestigeCanvas", "prestige");
        const engine::Rect value = prestige.CookiesMade->gameObject().WorldRect();
        const engine::Rect label = scene->Find("CookiesMadeLabel")->WorldRect();
        EXPECT_LE(label.x + label.width, value.x) << "the value's box is clear of its label";
    }
}

// The lines a wrapped text breaks into at `width`, a word at a time as the back-end breaks it.
int WrappedLines(const std::string& text, int pixelSize, bool bold, int width, engine::sdl::Fonts& fonts) {
    int lines = 1;
    std::string line;
    for (std::size_t start = 0; start < text.size();) {
        std::size_t end = text.find(' ', start);
        if (end == std::string::npos) end = text.size();
        const std::string word = text.substr(start, end - start);
        const std::string longer = line.empty() ? word : line + " " + word;
        if (!line.empty() && fonts.Width(longer, pixelSize, bold) > width) {
            ++lines;
            line = word;
        } else {
            line = longer;
        }
        start = end + 1;
    }
    return lines;
}

TEST_F(TextsFitTest, TheInformationPageSectionsHoldTheirText) {
    int paragraphs = 0;
    for (const engine::Text* text : scene->Find("InformationCanvas")->GetComponentsInChildren<engine::Text>()) {
        if (!text->wrap) {
            ExpectFits(*text, "information");
            continue;
        }
        const engine::Rect box = text->gameObject().WorldRect();
        const int lines = WrappedLines(text->text, text->fontSize, text->bold, static_cast<int>(box.width), *fonts);
        EXPECT_LE(lines * fonts->LineHeight(text->fontSize, text->bold), static_cast<int>(box.height))
            << text->gameObject().name() << ": " << lines << " lines";
        ++paragraphs;
    }
    EXPECT_GE(paragraphs, 6) << "how to play, the currencies, shop, menu, bonuses and what's new";
}

// The shop as the mock-up shows it: the selected tab a light pill, unaffordable buttons grey.
TEST_F(TextsFitTest, TheSelectedTabIsALightPillAndUnaffordableButtonsAreGrey) {
    Tap("ShopButton");
    Tap("UpgradeTab");
    const auto plate = [this](const char* tab) { return scene->Find(tab)->GetComponent<engine::Image>()->color; };
    EXPECT_EQ(plate("UpgradeTab"), ui::palette::Paper);
    EXPECT_NE(plate("ProduceTab"), ui::palette::Paper);
    EXPECT_NE(plate("ManageTab"), ui::palette::Paper);
    Tap("ProduceTab");
    EXPECT_EQ(plate("ProduceTab"), ui::palette::Paper);
    EXPECT_NE(plate("UpgradeTab"), ui::palette::Paper);

    SaveData::current().CookieDoughCount = 101;
    Step(0.1);
    const auto rows = scene->Find("Content")->GetComponentsInChildren<ShopElementItemController>();
    const engine::Button& affordable = *rows[0]->BuyButton;
    const engine::Button& greyed = *rows[1]->BuyButton;
    ASSERT_TRUE(affordable.interactable);
    ASSERT_FALSE(greyed.interactable);
    // The back-end tints a button's image with these: the image itself is white.
    EXPECT_EQ(greyed.gameObject().GetComponent<engine::Image>()->color, ui::palette::White);
    EXPECT_EQ(affordable.normalColor, ui::palette::Dough);
    EXPECT_EQ(greyed.disabledColor, ui::palette::Greyed);
}

// What the back-end lays over a button's face: its image's colour times its tint.
engine::Color DrawnColour(const engine::Button& button) {
    const engine::Image* face = button.gameObject().GetComponent<engine::Image>();
    const engine::Color image = face ? engine::Color(face->color) : ui::palette::White;
    const engine::Color tint = button.interactable ? button.normalColor : button.disabledColor;
    return {image.r * tint.r, image.g * tint.g, image.b * tint.b, image.a * tint.a};
}

// Not only the shop's: any button that waits (the prestige before it pays, the offline
// double before its offer, a claimed reward) is drawn in the palette's grey, and turns
// back to its colour once it can be pressed.
TEST_F(TextsFitTest, EveryButtonThatCannotBePressedIsDrawnGrey) {
    engine::Button& prestige = *scene->Find("PrestigeButton")->GetComponent<engine::Button>();
    ASSERT_FALSE(prestige.interactable) << "nothing baked yet";
    int waiting = 0;
    for (const auto& root : scene->roots())
        for (const engine::Button* button : root->GetComponentsInChildren<engine::Button>()) {
            if (button->interactable) continue;
            ++waiting;
            EXPECT_EQ(DrawnColour(*button), ui::palette::Greyed) << button->gameObject().name();
        }
    EXPECT_GT(waiting, 0) << "the prestige button waits, at least";

    // Enough lifetime cookies for a chip: the open screen wakes its button up.
    (*SaveData::current().statisticElements)[1]->StatisticProgress = 111111111111;
    scene->FindObjectOfType<PrestigeScreenUI>()->ToggleCanvas();
    Step(0.1);
    ASSERT_TRUE(prestige.interactable);
    EXPECT_EQ(DrawnColour(prestige), ui::palette::Dough);
}

}  // namespace
}  // namespace bakehouse
