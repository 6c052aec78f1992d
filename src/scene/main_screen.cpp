#include "scene/main_screen.hpp"

#include <string>

#include "scene/screen_layout.hpp"
#include "scene/ui.hpp"
#include "screens/game_screen_ui_mechanics.hpp"
#include "screens/shop_screen_ui.hpp"

namespace bakehouse {
namespace {

using ui::Box;
namespace palette = ui::palette;

constexpr engine::Color BarTrack = engine::Color::Hex(0xf1dfc4);
constexpr engine::Color TipPlate = engine::Color::Hex(0x5a3a22);
constexpr engine::Color LinkText = engine::Color::Hex(0xf3dcc0);

struct Total {
    engine::Text* amount;
    engine::Text* rate;
};

// A card at the top: the currency's icon, its total and its rate per second.
Total AddTotalCard(engine::GameObject& canvas, std::string name, Box box, const char* icon, engine::Color frame) {
    engine::GameObject& card = ui::AddCard(canvas, name + "Panel", box, palette::Paper, frame, 3, 18);
    ui::AddImage(ui::Place(card, name + "Icon", {14, 22, 54, 54}), icon);
    engine::Text& amount = ui::AddLabel(card, name + "Text", "0", 30, {80, 12, 164, 46}, palette::Chocolate,
                                        engine::TextAlign::Left, true);
    engine::Text& rate = ui::AddLabel(card, name + "PerSecondText", "(0/s)", 18, {80, 58, 164, 28}, palette::Crust);
    return {&amount, &rate};
}

void AddLevelBar(engine::GameObject& canvas, GameScreenUI& screen) {
    screen.LevelText = &ui::AddLabel(canvas, "LevelText", "Lv. 1", 22, {22, 127, 86, 32}, palette::Chocolate,
                                     engine::TextAlign::Left, true);
    ui::AddPanel(ui::Place(canvas, "LevelUpFrame", {108, 131, 410, 24}), palette::Crust, 12);
    engine::GameObject& bar = ui::Place(canvas, "LevelUpSlider", {110, 133, 406, 20});
    auto& slider = bar.AddComponent<engine::Slider>();
    slider.background = BarTrack;
    slider.fill = palette::Dough;
    slider.cornerRadius = 10;
    screen.LevelUpSlider = &slider;
}

void AddTipLine(engine::GameObject& canvas, GameScreenUI& screen) {
    engine::GameObject& plate = ui::Place(canvas, "TipsPanel", {16, 740, 508, 56});
    ui::AddPanel(plate, TipPlate, 12).raycastTarget = false;
    // Centred in its plate, so the slide of "ScrollableTips" ends at x = 0.
    engine::GameObject& line = ui::Add(plate, "TipsText", {0, 0}, {472, 56});
    auto& text = line.AddComponent<engine::Text>();
    text.fontSize = 17;
    text.color = palette::Paper;
    text.alignment = engine::TextAlign::Left;
    screen.tipsText = &text;
    screen.scrollAnimation = &line.AddComponent<engine::Animator>();
}

// The timed bonus's offer: a pill with the bonus icon and its timer text, hidden until
// the bonus shows it.
void AddBonusOffer(engine::GameObject& canvas, GameScreenUI& screen) {
    engine::GameObject* place = canvas.FindChild("AdTimedPowerUpPanel");
    if (!place) place = &ui::Place(canvas, "AdTimedPowerUpPanel", {350, 650, 176, 64});
    engine::GameObject& offer = ui::AddFill(*place, "AdBonusButton");
    auto& pill = ui::AddPanel(offer, palette::Dough, 32);
    ui::AddPanel(ui::AddFill(offer, "Fill", 3), palette::Paper, 29);
    screen.AdBonusButton = &offer;
    screen.AdBonusButtonImg = &pill;
    screen.AdBonusButtonButton = &offer.AddComponent<engine::Button>();
    screen.AdImage = {"bonus_production", "bonus_dough", "bonus_click", "bonus_experience", "bonus_ready"};
    screen.Colors.assign(screen.AdImage.size(), palette::White);
    screen.AdTimedPowerUpImage = &ui::AddImage(ui::Place(offer, "AdTimedPowerUpImage", {10, 10, 44, 44}),
                                               screen.AdImage.back());
    screen.AdTimer = &ui::AddLabel(offer, "AdTimer", "x2 Bonus Ready!", 15, {60, 0, 112, 64}, palette::Chocolate,
                                   engine::TextAlign::Left, true);
    offer.SetActive(false);
}

// The red dot on the menu button's corner.
void AddNotificationDot(engine::GameObject& canvas, GameScreenUI& screen) {
    engine::GameObject* menu = canvas.FindChild("MenuButton");
    engine::GameObject& dot = menu ? ui::Add(*menu, "NotificationDot", {-14, -2}, {30, 30}, {1, 1})
                                   : ui::Place(canvas, "NotificationDot", {226, 838, 30, 30});
    auto& image = ui::AddImage(dot, "notification_dot");
    image.enabled = false;
    screen.Notifications = {&image};
}

// A quiet text link under the bottom buttons.
void AddSignOut(engine::GameObject& canvas, GameScreenUI& screen) {
    engine::GameObject& link = ui::Place(canvas, "SignOutButton", {195, 934, 150, 24});
    link.AddComponent<engine::Button>().AddListener([&screen] { screen.logout(); });
    ui::AddLabel(link, "Text", "Sign out", 13, {0, 0, 150, 24}, LinkText, engine::TextAlign::Center);
}

void Bind(engine::GameObject& canvas, std::string_view buttonName, std::function<void()> onClick) {
    if (engine::GameObject* object = canvas.FindChild(buttonName))
        if (auto* button = object->GetComponent<engine::Button>()) button->AddListener(std::move(onClick));
}

}  // namespace

GameScreenUI& BuildMainScreen(engine::Scene& scene, engine::GameObject& gameCanvas, GameScreenUIMechanics& mechanics,
                              ShopScreenUI& shop) {
    auto& screen = gameCanvas.AddComponent<GameScreenUI>();
    screen.gameScreenUIMechanics = &mechanics;
    screen.shopScreenUI = &shop;

    const Total cookies = AddTotalCard(gameCanvas, "Cookie", {15, 15, 252, 98}, "icon_cookie", palette::Crust);
    const Total dough = AddTotalCard(gameCanvas, "CookieDough", {273, 15, 252, 98}, "icon_dough", palette::Dough);
    screen.CookieText = cookies.amount;
    screen.CookiePerSecondText = cookies.rate;
    screen.CookieDoughText = dough.amount;
    screen.CookieDoughPerSecondText = dough.rate;
    AddLevelBar(gameCanvas, screen);
    AddTipLine(gameCanvas, screen);
    AddBonusOffer(gameCanvas, screen);
    AddNotificationDot(gameCanvas, screen);
    AddSignOut(gameCanvas, screen);

    Bind(gameCanvas, "MakeCookieButton", [&screen] { screen.BakeCookie(); });
    Bind(gameCanvas, "ShopButton", [&screen] { screen.ToggleShopScreenCanvas(); });
    ui::SceneSound(scene, "LevelUp", "levelup");
    return screen;
}

void RegisterMainScreenTemplates(engine::Scene& scene) {
    scene.RegisterPrefab("Prefab/PlusCookie", [] {
        auto text = std::make_unique<engine::GameObject>("PlusCookie");
        text->transform.sizeDelta = {240, 48};
        auto& label = text->AddComponent<engine::Text>();
        label.bold = true;
        label.fontSize = 10;
        label.color = palette::White;
        return text;
    });
    scene.RegisterPrefab("Prefab/StarLevelUpImage", [] {
        auto star = std::make_unique<engine::GameObject>("StarLevelUpImage");
        star->transform.sizeDelta = {230, 230};
        ui::AddImage(*star, "star_level_up");
        ui::AddText(*star, "Title", "LEVEL UP", 20, {0, 22}, {150, 28}, palette::Chocolate).bold = true;
        ui::AddText(*star, "Level", "", 40, {0, -14}, {150, 48}, palette::Chocolate).bold = true;
        return star;
    });
    scene.RegisterPrefab("Prefab/MakeCookieButtonImage", [] {
        auto cookie = std::make_unique<engine::GameObject>("MakeCookieButtonImage");
        cookie->transform.sizeDelta = {58, 58};
        ui::AddImage(*cookie, "icon_cookie");
        return cookie;
    });
    // Each new tip slides in from the right as it fades in.
    scene.RegisterClip({"ScrollableTips",
                        0.45,
                        {{"", engine::AnimatedProperty::PositionX, {{0, 60}, {0.45, 0}}},
                         {"", engine::AnimatedProperty::Alpha, {{0, 0}, {0.45, 1}}}}});
}

}  // namespace bakehouse
