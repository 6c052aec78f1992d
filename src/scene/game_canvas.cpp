#include "scene/canvases.hpp"

#include "engine/input.hpp"
#include "scene/menu_screens.hpp"
#include "scene/screen_layout.hpp"
#include "scene/ui.hpp"

namespace bakehouse {
namespace {

using engine::Vec2;
using namespace ui;

// Anchors are fractions of the parent, with y = 1 at its top. Offsets from Top therefore go
// negative to move into the screen, and offsets from Bottom go positive.
constexpr Vec2 Top{0.5f, 1};
constexpr Vec2 Bottom{0.5f, 0};
constexpr Vec2 Left{0, 0.5f};
constexpr engine::Color TipInk = palette::Paper;
constexpr engine::Color TipPanel = engine::Color::Hex(0x5a3a22);
constexpr engine::Color RateInk = engine::Color::Hex(0x9a6a3a);
constexpr engine::Color BarTrack = engine::Color::Hex(0xf3e2c6);
constexpr engine::Color MenuLip = engine::Color::Hex(0xd4bd98);
constexpr engine::Color ShopLip = engine::Color::Hex(0xb5611a);
constexpr engine::Color Shadow = engine::Color::Hex(0x4a2c17, 0.14f);
constexpr float ShadowDrop = 4;

// A soft shadow under a card or button, so it sits on the page; added before it, drawn beneath.
void AddShadow(engine::GameObject& parent, const std::string& under, Vec2 position, Vec2 size, Vec2 anchor,
               float radius, engine::Color color = Shadow, float drop = ShadowDrop) {
    AddPanel(Add(parent, under + "Shadow", {position.x, position.y - drop}, size, anchor), color, radius)
        .raycastTarget = false;
}

// A card with a coloured frame: the frame is the object's image, the paper sits inside.
engine::GameObject& AddFramedCard(engine::GameObject& parent, std::string name, Vec2 position, Vec2 size,
                                  engine::Color frame, Vec2 anchor, float radius) {
    // The shadow needs `name` before the next line moves it away, and being added first also keeps
    // it beneath the card.
    AddShadow(parent, name, position, size, anchor, radius);
    engine::GameObject& card = Add(parent, std::move(name), position, size, anchor);
    AddPanel(card, frame, radius);
    // The paper's radius shrinks by the same 3 as its inset, so the frame keeps an even width
    // round the corners: 18 outside gives 15 inside.
    AddPanel(AddFill(card, "Paper", 3), palette::Paper, radius - 3);
    return card;
}

// A total at the top: the currency's icon, its amount and its rate per second, left
// empty for the main screen to fill.
void AddTotalCard(engine::GameObject& canvas, const std::string& currency, const char* icon, float x,
                  engine::Color frame) {
    // Object names are built from `currency`, so "Cookie" yields "CookiePanel", "CookieCountText"
    // and so on. Changing the prefix renames the whole group. At x = -129 and 129, cards 252 wide
    // leave a gap of 6.
    engine::GameObject& card = AddFramedCard(canvas, currency + "Panel", {x, -62}, {252, 96}, frame, Top, 18);
    AddImage(Add(card, currency + "Icon", {44, 0}, {56, 56}, Left), icon);
    AddText(card, currency + "CountText", "", 30, {162, 14}, {160, 38}, palette::Chocolate, engine::TextAlign::Left,
            Left)
        .bold = true;
    AddImage(Add(card, currency + "PerSecondIcon", {92, -20}, {20, 20}, Left), "per_second");
    // Centred at 174 and 136 wide, the rate ends at 242, the same right edge as the amount above
    // it (162 plus half of 160).
    AddText(card, currency + "PerSecondText", "", 18, {174, -20}, {136, 26}, RateInk, engine::TextAlign::Left, Left);
}

void AddLevelRow(engine::GameObject& canvas) {
    AddImage(Add(canvas, "LevelStar", {-238, -143}, {44, 44}, Top), "star");
    AddText(canvas, "LevelText", "", 22, {-172, -143}, {84, 30}, palette::Chocolate, engine::TextAlign::Left, Top)
        .bold = true;
    // The frame is 6 larger than the slider in both directions and shares its centre, which leaves
    // a rim of 3. It has to come first, or it would cover the slider.
    AddPanel(Add(canvas, "LevelSliderFrame", {66, -143}, {370, 26}, Top), palette::Crust, 13).raycastTarget = false;
    engine::Slider& level = AddSlider(canvas, "LevelSlider", {66, -143}, {364, 20}, Top);
    level.background = BarTrack;
    level.fill = palette::Dough;
}

void AddCookie(engine::GameObject& canvas) {
    // Shares the cookie's centre and reaches 100 beyond it on each side; added first so that it
    // lies underneath.
    AddImage(Add(canvas, "CookieGlow", {0, 30}, {540, 540}), "cookie_glow");
    engine::GameObject& cookie = Add(canvas, "MakeCookieButton", {0, 30}, {340, 340});
    AddImage(cookie, "cookie");
    cookie.AddComponent<engine::Button>();
    cookie.AddComponent<engine::RoundHitArea>();
}

// The timed bonus offer: a pill with the bonus badge and a line for the offer.
void AddBonusOffer(engine::GameObject& canvas) {
    engine::GameObject& offer =
        AddFramedCard(canvas, "AdTimedPowerUpPanel", {158, -202}, {200, 64}, palette::Dough, {0.5f, 0.5f}, 32);
    offer.AddComponent<engine::Button>().interactable = false;
    AddImage(Add(offer, "AdTimedPowerUpIcon", {34, 0}, {50, 50}, Left), "bonus");
    // Two lines: what the bonus doubles, and its countdown.
    AddText(offer, "AdTimedPowerUpText", "", 14, {126, 0}, {128, 52}, palette::Chocolate, engine::TextAlign::Left, Left)
        .wrap = true;
}

void AddTipLine(engine::GameObject& canvas) {
    AddShadow(canvas, "TipPanel", {0, 192}, {508, 56}, Bottom, 14);
    engine::GameObject& tip = Add(canvas, "TipPanel", {0, 192}, {508, 56}, Bottom);
    AddPanel(tip, TipPanel, 14).raycastTarget = false;
    AddImage(Add(tip, "TipIcon", {30, 0}, {34, 34}, Left), "tip");
    // The text runs from -194 to 238 within the panel, clear of the icon, which ends at -207.
    engine::Text& line = AddText(tip, "TipText", "", 18, {22, 0}, {432, 48}, TipInk, engine::TextAlign::Left);
    line.wrap = true;
}

engine::Button& AddBottomButton(engine::GameObject& bar, std::string name, std::string label, float x,
                                engine::Color color, engine::Color lip, engine::Color ink, const char* icon) {
    // The button stands on a darker lip, like a key that can be pressed.
    AddShadow(bar, name, {x, 0}, {230, 88}, {0.5f, 0.5f}, 18, lip, 6);
    engine::Button& button = AddButton(bar, name, std::move(label), {x, 0}, {230, 88}, nullptr, color);
    button.interactable = false;
    engine::GameObject& object = button.gameObject();
    // The shop's and the menu's sheets and the menu's screens slide across the bar: it
    // keeps its presses under them; the dialogs above them hold it off.
    object.AddComponent<engine::TakesPressesOver>().belowOrder = scene::SIGN_IN_SORT_ORDER;
    engine::Text& caption = ButtonLabel(button);
    caption.color = ink;
    caption.fontSize = 32;
    caption.gameObject().transform.localPosition.x = 22;
    AddImage(Add(object, name + "Icon", {46, 0}, {40, 40}, Left), icon, ink);
    return button;
}

void AddBottomBar(engine::GameObject& canvas) {
    // Half its own height above the bottom anchor, the bar sits flush with the screen's lower
    // edge.
    engine::GameObject& bar =
        Add(canvas, "BGCanvasImageBottom", {0, BOTTOM_BAR_HEIGHT / 2}, {540, BOTTOM_BAR_HEIGHT}, Bottom);
    AddImage(bar, "bar_wood").backdrop = true;

    engine::Button& menu =
        AddBottomButton(bar, "MenuButton", "Menu", -131, palette::Paper, MenuLip, palette::Chocolate, "icon_menu");
    engine::GameObject& dot = Add(menu.gameObject(), "MenuNotificationDot", {-12, -8}, {30, 30}, {1, 1});
    AddImage(dot, "notification_dot");
    // The whole object is switched off, so showing the dot takes SetActive(true); enabling its
    // image alone isn't enough.
    dot.SetActive(false);
    AddBottomButton(bar, "ShopButton", "Shop", 131, palette::Dough, ShopLip, palette::White, "icon_shop");
}

}  // namespace

// The name "GameCanvas" is what BuildGameLogicAndScreens looks up, so this has to run before it
// and the two names must match.
void BuildGameCanvas(engine::Scene& scene) {
    engine::GameObject& canvas = AddCanvas(scene, "GameCanvas", 0);
    canvas.GetComponent<engine::Canvas>()->enabled = false;
    AddImage(AddFill(canvas, "BGCanvasImageMiddle"), "background").backdrop = true;
    AddTotalCard(canvas, "Cookie", "cookie_small", -129, palette::Crust);
    AddTotalCard(canvas, "Dough", "dough", 129, palette::Dough);
    AddLevelRow(canvas);
    AddCookie(canvas);
    AddBonusOffer(canvas);
    AddTipLine(canvas);
    AddBottomBar(canvas);
}

}  // namespace bakehouse
