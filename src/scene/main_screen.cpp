#include "scene/main_screen.hpp"

#include <functional>
#include <string>
#include <string_view>

#include "scene/screen_layout.hpp"
#include "scene/ui.hpp"
#include "screens/game_screen_ui_mechanics.hpp"
#include "screens/shop_screen_ui.hpp"
#include "services/sign_in_link.hpp"
#include "state/application_start.hpp"

namespace bakehouse {
namespace {

namespace palette = ui::palette;

constexpr engine::Color LinkText = engine::Color::Hex(0xf3dcc0);
constexpr engine::Color FloatingTextOutline = engine::Color::Hex(0x2e1c10);
constexpr float kFloatingTextScale = 2;

template <typename Widget>
Widget* WidgetOn(const engine::GameObject& canvas, std::string_view name) {
    const engine::GameObject* object = canvas.FindChild(name);
    return object ? object->GetComponent<Widget>() : nullptr;
}

// The timed bonus drives the offer's pill: its button, its frame, the kind's badge and the
// timer line. The pill stays hidden until the bonus shows it.
void WireBonusOffer(engine::GameObject& canvas, GameScreenUI& screen) {
    engine::GameObject* offer = canvas.FindChild("AdTimedPowerUpPanel");
    if (!offer) return;
    screen.AdBonusButton = offer;
    screen.AdBonusButtonButton = offer->GetComponent<engine::Button>();
    screen.AdBonusButtonImg = offer->GetComponent<engine::Image>();
    screen.AdTimedPowerUpImage = WidgetOn<engine::Image>(*offer, "AdTimedPowerUpIcon");
    screen.AdTimer = WidgetOn<engine::Text>(*offer, "AdTimedPowerUpText");
    screen.AdImage = {"bonus_production", "bonus_dough", "bonus_click", "bonus_experience", "bonus"};
    screen.Colors.assign(screen.AdImage.size(), palette::White);
    if (screen.AdTimer) screen.AdTimer->text = "x2 Bonus Ready!";
    offer->SetActive(false);
    // The pill's soft shadow is a sibling that nothing shows or hides with it.
    if (engine::GameObject* shadow = canvas.FindChild("AdTimedPowerUpPanelShadow")) shadow->SetActive(false);
}

// The dot on the menu button shows by its image, so the object itself stays active.
void WireNotificationDot(engine::GameObject& canvas, GameScreenUI& screen) {
    engine::GameObject* dot = canvas.FindChild("MenuNotificationDot");
    engine::Image* image = dot ? dot->GetComponent<engine::Image>() : nullptr;
    if (!image) return;
    dot->SetActive(true);
    image->enabled = false;
    screen.Notifications = {image};
}

// A quiet text link under the bottom buttons: the sign-in state, and what a press does.
void AddSignOut(engine::GameObject& canvas, GameScreenUI& screen) {
    engine::GameObject& link = ui::Place(canvas, "SignOutButton", {120, 934, 300, 24});
    auto& state = link.AddComponent<SignInLink>();
    state.gameScreenUI = &screen;
    state.button = &link.AddComponent<engine::Button>();
    state.button->AddListener([&state] { state.OnClick(); });
    state.label = &ui::AddLabel(link, "Text", "", 13, {0, 0, 300, 24}, LinkText, engine::TextAlign::Center);
}

// Each new tip slides in from the right as it fades in, to where the tip line rests. Kept
// short: every frame of it is drawn, on a screen that otherwise rests.
void RegisterTipClip(engine::Scene& scene, float restX) {
    constexpr double Seconds = 0.3;
    scene.RegisterClip({"ScrollableTips",
                        Seconds,
                        {{"", engine::AnimatedProperty::PositionX, {{0, restX + 48}, {Seconds, restX}}},
                         {"", engine::AnimatedProperty::Alpha, {{0, 0}, {Seconds, 1}}}}});
}

void Bind(const engine::GameObject& canvas, std::string_view buttonName, std::function<void()> onClick) {
    if (auto* button = WidgetOn<engine::Button>(canvas, buttonName)) button->AddListener(std::move(onClick));
}

}  // namespace

GameScreenUI& BuildMainScreen(engine::Scene& scene, engine::GameObject& gameCanvas, GameScreenUIMechanics& mechanics,
                              ShopScreenUI& shop) {
    auto& screen = gameCanvas.AddComponent<GameScreenUI>();
    screen.gameScreenUIMechanics = &mechanics;
    screen.shopScreenUI = &shop;
    screen.CookieText = WidgetOn<engine::Text>(gameCanvas, "CookieCountText");
    screen.CookiePerSecondText = WidgetOn<engine::Text>(gameCanvas, "CookiePerSecondText");
    screen.CookieDoughText = WidgetOn<engine::Text>(gameCanvas, "DoughCountText");
    screen.CookieDoughPerSecondText = WidgetOn<engine::Text>(gameCanvas, "DoughPerSecondText");
    screen.LevelText = WidgetOn<engine::Text>(gameCanvas, "LevelText");
    screen.LevelUpSlider = WidgetOn<engine::Slider>(gameCanvas, "LevelSlider");
    screen.tipsText = WidgetOn<engine::Text>(gameCanvas, "TipText");
    if (auto* start = scene.FindObjectOfType<ApplicationStart>()) start->gameScreenUI = &screen;
    // What the scene holds until the start-up's end fills it from the record.
    for (const auto* amount : {&screen.CookieText, &screen.CookieDoughText})
        if (*amount) (*amount)->text = "0";
    for (const auto* rate : {&screen.CookiePerSecondText, &screen.CookieDoughPerSecondText})
        if (*rate) (*rate)->text = "(0/s)";
    if (screen.LevelText) screen.LevelText->text = "Lv. 1";
    if (screen.tipsText) {
        screen.scrollAnimation = &screen.tipsText->gameObject().AddComponent<engine::Animator>();
        RegisterTipClip(scene, screen.tipsText->gameObject().transform.localPosition.x);
    }
    WireBonusOffer(gameCanvas, screen);
    WireNotificationDot(gameCanvas, screen);
    AddSignOut(gameCanvas, screen);

    Bind(gameCanvas, "MakeCookieButton", [&screen] { screen.BakeCookie(); });
    Bind(gameCanvas, "ShopButton", [&screen] { screen.ToggleShopScreenCanvas(); });
    ui::SceneSound(scene, "LevelUp", "levelup");
    return screen;
}

void RegisterMainScreenTemplates(engine::Scene& scene) {
    scene.RegisterPrefab("Prefab/PlusCookie", [] {
        auto text = std::make_unique<engine::GameObject>("PlusCookie");
        // The tiers' font sizes (10, 20, 34) are set at twice their size on screen, and ringed
        // in dark crust, so even the smallest reads on the cookie's light and dark spots.
        text->transform.localScale = {kFloatingTextScale, kFloatingTextScale, 1};
        text->transform.sizeDelta = {240 / kFloatingTextScale, 48 / kFloatingTextScale};
        auto& label = text->AddComponent<engine::Text>();
        label.bold = true;
        label.fontSize = 10;
        label.color = palette::White;
        label.outline = FloatingTextOutline;
        label.outlineWidth = 1;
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
        ui::AddImage(*cookie, "cookie_small");
        return cookie;
    });
}

}  // namespace bakehouse
