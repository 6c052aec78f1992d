// Every text of every screen fits its box with the real font, at every stage of a game, in
// every notation and on the smallest and the largest screens: the font shrinks where needed,
// an amount that still cannot fit is written with an exponent, and two amounts never read
// the same.

#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "economy/offline_screen_ui.hpp"
#include "economy/offline_screen_ui_mechanics.hpp"
#include "economy/prestige_screen_ui.hpp"
#include "economy/shop_element_item_controller.hpp"
#include "engine/desktop.hpp"
#include "engine/sdl/fonts.hpp"
#include "engine/text_fit.hpp"
#include "engine/widgets.hpp"
#include "scene/build_scene.hpp"
#include "scene/ui.hpp"
#include "screens/menu_screen_ui.hpp"
#include "screens/screen_ui.hpp"
#include "screens/settings_screen_ui.hpp"
#include "screens/settings_screen_ui_mechanics.hpp"
#include "state/application_start.hpp"
#include "state/number_notation.hpp"
#include "state/player_properties.hpp"
#include "state/save_codec.hpp"
#include "state/save_data.hpp"
#include "state/save_text.hpp"
#include "support/scene_fixture.hpp"
#include "support/tap.hpp"

namespace bakehouse {
namespace {

bool Elided(const std::string& text) { return text.find(engine::kElisionMark) != std::string::npos; }

class TextsFitTest : public testing::SceneFixture {
protected:
    std::unique_ptr<engine::sdl::Fonts> fonts;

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
    void ExpectFits(const engine::Text& text, const std::string& where) { Fitted(text, 1, where); }
    void ExpectAllFit(const char* root, const std::string& where) {
        for (const engine::Text* text : scene->Find(root)->GetComponentsInChildren<engine::Text>())
            ExpectFits(*text, where);
    }

    // What the painter draws for a shown text on a screen `scale` times the 540 x 960 one,
    // checked to stay inside its box: a line fits its width, a wrapped text its height and
    // every word its lines. Nothing for a text not drawn.
    std::optional<std::string> Fitted(const engine::Text& text, float scale, const std::string& where) {
        if (!text.enabled || text.text.empty() || !text.gameObject().activeInHierarchy()) return std::nullopt;
        const engine::Rect rect = text.gameObject().WorldRect();
        const int box = std::max(1, static_cast<int>(std::lround(rect.width * scale)));
        const int pixelSize = static_cast<int>(std::lround(static_cast<float>(text.fontSize) * scale));
        const std::string context = where + " " + text.gameObject().name() + " \"" + text.text + "\"";
        if (text.wrap) {
            const std::string words = engine::FitWords(text.text, pixelSize, text.bold, box, *fonts);
            // Every amount fits a line; another long word (a path) breaks across lines.
            const std::vector<std::string> written = Words(text.text), drawn = Words(words);
            for (std::size_t i = 0; i < written.size() && i < drawn.size(); ++i) {
                if (WithExponents(written[i]) == written[i]) continue;
                EXPECT_LE(fonts->Width(drawn[i], pixelSize, text.bold), box) << context << ": \"" << drawn[i] << "\"";
            }
            const int height = static_cast<int>(std::lround(rect.height * scale));
            EXPECT_LE(WrappedLines(words, pixelSize, text.bold, box) * fonts->LineHeight(pixelSize, text.bold), height)
                << context;
            ExpectShortenedIntoTheExponentForm(text.text, words, context);
            return words;
        }
        const engine::FittedText fitted = engine::FitText(text.text, pixelSize, text.bold, box, *fonts);
        EXPECT_LE(fonts->Width(fitted.text, fitted.pixelSize, text.bold), box) << context;
        ExpectShortenedIntoTheExponentForm(text.text, fitted.text, context);
        if (fitted.text != text.text) ++shortened;
        return fitted.text;
    }

    // Words as the back-end breaks lines: at spaces and line breaks.
    static std::vector<std::string> Words(const std::string& text) {
        std::vector<std::string> words;
        std::string word;
        for (const char c : text) {
            if (c == ' ' || c == '\n') {
                words.push_back(std::exchange(word, {}));
            } else {
                word += c;
            }
        }
        words.push_back(word);
        return words;
    }

    // The lines a wrapped text breaks into at `width`, a word at a time as the back-end breaks it.
    int WrappedLines(const std::string& text, int pixelSize, bool bold, int width) {
        int lines = 0;
        std::size_t start = 0;
        while (start <= text.size()) {
            std::size_t end = text.find('\n', start);
            if (end == std::string::npos) end = text.size();
            ++lines;
            std::string line;
            for (const std::string& word : Words(text.substr(start, end - start))) {
                const std::string longer = line.empty() ? word : line + " " + word;
                if (!line.empty() && fonts->Width(longer, pixelSize, bold) > width) {
                    ++lines;
                    line = word;
                } else {
                    line = longer;
                }
            }
            start = end + 1;
        }
        return lines;
    }

    // A text that could not fit as written shows its amounts in the exponent form, which
    // keeps every digit that tells two amounts apart; only a text without amounts loses some.
    static void ExpectShortenedIntoTheExponentForm(const std::string& shown, const std::string& drawn,
                                                   const std::string& context) {
        if (drawn == shown || !Elided(drawn)) return;
        EXPECT_EQ(WithExponents(shown), shown) << "an amount lost digits: " << context << " drawn \"" << drawn << "\"";
    }

    int shortened = 0;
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
    EXPECT_GT(shortened, 0) << "the lucky upgrades' prices at x100 pass 10^200";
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

TEST_F(TextsFitTest, TheInformationPageSectionsHoldTheirText) {
    int paragraphs = 0;
    for (const engine::Text* text : scene->Find("InformationCanvas")->GetComponentsInChildren<engine::Text>()) {
        if (!text->wrap) {
            ExpectFits(*text, "information");
            continue;
        }
        const engine::Rect box = text->gameObject().WorldRect();
        const int lines = WrappedLines(text->text, text->fontSize, text->bold, static_cast<int>(box.width));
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

// The amounts a game meets from its start to the largest double, each more than 0.1% from
// the next: a text that tells them apart as written must tell them apart as drawn.
constexpr double kAmounts[] = {0, 999999, 1e6, 1e36, 5.4e53, 1e100, 1e300, std::numeric_limits<double>::max()};
// The smallest (360 x 640) and the largest (1080 x 1920) window sizes drawn at, as scales of
// the 540 x 960 screen.
constexpr float kScales[] = {640.0f / 960.0f, 2.0f};

// Every amount of the record, and every statistic, at `amount`; the offline dialog gains
// three quarters of it over one second away.
void PlayWithAmounts(double amount) {
    SaveData& record = SaveData::current();
    record.CookieCount = record.CookieDoughCount = amount;
    record.CookiePerSecond = record.CookieDoughPerSecond = amount / 2;
    record.LastOfflineCookie = record.LastOfflineCookieDough = amount;
    record.CookieSpent = record.CookieSpentInCookieMarket = amount;
    record.StockPrice = record.NumberOfShare = amount;
    record.prestigeChips = amount;
    record.LevelExp = amount;
    for (const StatisticElementPtr& statistic : *record.statisticElements) statistic->StatisticProgress = amount;
    for (auto* catalogue : {&record.shopElements, &record.managerElements, &record.upgradeElements})
        for (const ShopElementPtr& entry : **catalogue) entry->Level = std::min(amount, 5000.0);
}

class EveryScreenFitsTest : public TextsFitTest {
protected:
    // What each drawn text reads, by screen, text and scale, for every amount.
    std::map<std::string, std::map<double, std::pair<std::string, std::string>>> readings;

    // Every text under `root` at both scales, kept as `screen`'s readings at `amount`.
    void CheckScreen(const std::string& screen, const char* root, double amount) {
        int index = 0;
        for (const engine::Text* text : scene->Find(root)->GetComponentsInChildren<engine::Text>()) {
            const std::string key = screen + "/" + text->gameObject().name() + "#" + std::to_string(index++);
            for (const float scale : kScales) {
                const std::string where = screen + " at " + std::to_string(amount) + " x" + std::to_string(scale);
                if (const auto drawn = Fitted(*text, scale, where))
                    readings[key + "@" + std::to_string(scale)][amount] = {text->text, *drawn};
            }
        }
    }

    // Opens a screen, lets its refresh run, checks it with the main screen under it, closes it.
    void CheckScreenUI(ScreenUI& screen, const std::string& name, double amount) {
        screen.ToggleCanvas();
        Step(1.1);
        const std::size_t pages = std::max<std::size_t>(1, screen.menuTabs.size());
        for (std::size_t page = 0; page < pages; ++page) {
            if (!screen.menuTabs.empty()) screen.ShowTab(static_cast<int>(page));
            Step(1.1);
            CheckScreen(name + " page " + std::to_string(page), screen.gameObject().name().c_str(), amount);
        }
        screen.ToggleCanvas();
        Step(1.1);
    }

    // Two amounts that read differently as written read differently as drawn.
    void ExpectEveryAmountTold() {
        for (const auto& [text, byAmount] : readings)
            for (auto a = byAmount.begin(); a != byAmount.end(); ++a)
                for (auto b = std::next(a); b != byAmount.end(); ++b) {
                    if (a->second.first == b->second.first) continue;
                    EXPECT_NE(a->second.second, b->second.second) << text << ": " << a->first << " and " << b->first
                                                                  << " both read \"" << a->second.second << "\"";
                }
    }
};

TEST_F(EveryScreenFitsTest, EveryTextOfEveryScreenFitsAndTellsEveryAmountApart) {
    std::vector<ScreenUI*> screens;
    for (const auto& root : scene->roots())
        for (ScreenUI* screen : root->GetComponentsInChildren<ScreenUI>()) screens.push_back(screen);
    ASSERT_GE(screens.size(), 7u) << "achievements, daily, market, offline, prestige, sign-in, settings";
    auto& settings = *scene->FindObjectOfType<SettingsScreenUIMechanics>();
    auto& offline = *scene->FindObjectOfType<OfflineScreenUIMechanics>();

    for (const NumberNotation notation : kNotations) {
        readings.clear();
        UseNotation(notation);
        const std::string written(NotationName(notation));
        for (const double amount : kAmounts) {
            PlayWithAmounts(amount);
            Step(0.2);
            CheckScreen(written + " main", "GameCanvas", amount);
            Tap("ShopButton");
            for (const char* tab : {"ProduceTab", "UpgradeTab", "ManageTab"}) {
                Tap(tab);
                Step(0.2);
                CheckScreen(written + " shop " + tab, "ShopCanvas", amount);
            }
            Tap("ShopButton");
            Tap("MenuButton");
            Step(1.1);
            CheckScreen(written + " menu", "MenuCanvas", amount);
            Tap("MenuButton");
            Step(1.1);
            for (ScreenUI* screen : screens) CheckScreenUI(*screen, written + " " + screen->gameObject().name(), amount);

            // The welcome back of a player away for a second, and an import waiting for its
            // confirmation, with the record's amounts.
            SaveData::current().LastSavedTime = PlayerProperties::GetCurrentTimeInSeconds() - 1;
            PlayWithAmounts(amount);
            auto& dialog = *scene->FindObjectOfType<OfflineScreenUI>();
            dialog.ToggleCanvas();
            offline.UpdateCookieOffline();
            offline.UpdateMoneyOffline();
            Step(0.2);
            CheckScreen(written + " offline", "OfflineCanvas", amount);
            dialog.CloseOfflineCanvas();
            PlayWithAmounts(amount);
            auto& page = *scene->FindObjectOfType<SettingsScreenUI>();
            page.ToggleCanvas();
            settings.OnDrop({std::nullopt, EncodeSaveText(EncodeSaveData(SaveData::current()))});
            Step(0.2);
            CheckScreen(written + " import", "SettingsCanvas", amount);
            page.ToggleCanvas();
            Step(1.1);
        }
        ExpectEveryAmountTold();
    }
}

// The Information page, and the settings page's lines of a browser, where the export is
// offered as a download and an import with no save on the clipboard opens a file picker.
TEST_F(EveryScreenFitsTest, TheInformationPageAndTheSettingsLinesOfABrowserFitAtBothEnds) {
    scene->FindObjectOfType<MenuScreenUI>()->ToggleInfoScreenCanvas();
    Step(1.1);
    CheckScreen("information", "InformationCanvas", 0);
    scene->FindObjectOfType<MenuScreenUI>()->ToggleInfoScreenCanvas();

    engine::Desktop::UseFiles({[](const std::filesystem::path&) { return true; }, [](std::uintmax_t) { return true; }});
    auto& page = *scene->FindObjectOfType<SettingsScreenUI>();
    auto& settings = *scene->FindObjectOfType<SettingsScreenUIMechanics>();
    page.ToggleCanvas();
    settings.OnClick_Export();
    Step(0.2);
    EXPECT_TRUE(page.StatusText->text.starts_with("Copied to the clipboard and offered as the download bakehouse-"))
        << page.StatusText->text;
    CheckScreen("export", "SettingsCanvas", 0);
    engine::Desktop::SetClipboardText("a shopping list");
    settings.OnClick_Import();
    Step(0.2);
    EXPECT_EQ(page.StatusText->text, "The clipboard holds no save text, so choose a save file.");
    CheckScreen("import", "SettingsCanvas", 0);
}

}  // namespace
}  // namespace bakehouse
