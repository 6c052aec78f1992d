/*
 * Builds the information page: a fixed head with an introduction and two buttons, a scrolling list
 * of help sections, and the version line at the foot. The help texts sit in one constant table,
 * and each entry becomes a banded row whose height is worked out from the length of its text
 * before the row is laid out. The caller decides what closing and signing in do, while the
 * settings canvas is built here because the page's second button toggles it. Offsets run downwards
 * from the window's top edge, so they are negative.
 */
#include <algorithm>
#include <cmath>
#include <string>

#include "scene/dialog_frame.hpp"
#include "scene/menu_screens.hpp"
#include "scene/ui.hpp"

namespace bakehouse::scene {
namespace {

namespace palette = ui::palette;

constexpr engine::Color SectionBand = engine::Color::Hex(0xf3e2c6);
constexpr float ListInset = 16;
constexpr int TitleSize = 19;
constexpr int BodySize = 16;
constexpr float TitleHeight = 30;
// A generous line of DejaVu Sans at BodySize: its width per character and its height.
constexpr float CharacterWidth = 0.58f * BodySize;
// At BodySize 16 this gives 19.2 for a line, and the width above 9.28 for a character.
constexpr float LineHeight = 1.2f * BodySize;

// The page is a list of sections read top to bottom; each adds its own row.
struct Section {
    // The body text gets this name as it is; the row and the title get it with a suffix, so
    // HowToPlay yields HowToPlaySection, HowToPlayTitle and HowToPlay.
    const char* name;
    const char* title;
    const char* text;
};

// The order here is the order on the page, and a new entry needs no other change, since its row is
// sized from its text. BAKEHOUSE_VERSION has to be a string literal, because it is joined to the
// title at compile time.
constexpr Section Sections[] = {
    {"HowToPlay", "How to play",
     "Tap the big cookie: every tap bakes cookies and dough and earns experience, and now and then a crit, "
     "a lucky tap, pays several times over. Spend what you bake in the shop, and your bakery keeps baking while you "
     "look on, and even while the game is closed."},
    {"Currencies", "Cookies and dough",
     "Cookies buy mixers and upgrades; dough buys bakers. Bakers turn dough into cookies every second, and "
     "mixers make dough. Your level adds to every tap: it rises with the experience your taps earn."},
    {"ShopHelp", "The shop",
     "Bakers, Upgrades and Mixers have a page each, and the x1 button buys 1, 10 or 100 at a time. Every 25 "
     "levels a baker or a mixer doubles its output, and Finger and Chip Market make a tap worth four times "
     "more. Accuracy and Precision make crits likelier; Timed bake and Lucky bake make them pay more. "
     "A grey button waits until you can pay its price."},
    {"MenuHelp", "The menu",
     "Market: buy shares with cookies and sell them when their price is up; it follows your wealth. "
     "Prestige: start over for prestige chips, each worth 0.2 % more baking for good. Achievements: tiers "
     "to claim as your statistics grow. Daily: three objectives a day and a reward for every day in a row "
     "you play. A dot on the menu tells you something waits to be claimed."},
    {"BonusHelp", "Bonuses",
     "When the x2 pill beside the cookie is ready, tap it for fifteen minutes of double production, dough, "
     "taps or experience, drawn at random. Back from a break, you find half of what the bakery would have "
     "made while you were away, and you may double it once."},
    {"MoveHelp", "Moving to another device",
     "Export save on the Settings page copies your bakery to the clipboard as a line of text and keeps it as a "
     "file (in a browser, a download). On the other device, Import save reads it from the clipboard, or from "
     "that file dropped on the window or picked, and Confirm import plays it there."},
    {"CloudFolderHelp", "Playing on several computers",
     "Point --cloud-dir, or the cloud folder in the game's data folder, at a folder that a sync tool such "
     "as Syncthing shares between them. When the sync tool keeps two copies after a clash, the game plays "
     "on with the one played longest and moves the other into the cloud folder's conflicts folder."},
    {"WhatsNew", "What's new in version " BAKEHOUSE_VERSION,
     "A price is charged to its last fraction, and its button wakes up once you have all of it. A number "
     "too long for its box is written with an exponent there. Escape closes only the screen on top, the "
     "Menu and Shop buttons always answer, and banners wait until you are back on the main screen."},
};

// Estimates the height of wrapped text without measuring glyphs. At a width of 444 a line holds
// floor(444 / 9.28) = 47 characters, so 200 characters need 5 lines, and 5 * 19.2 + 8 gives 104.
// The floor of one character per line keeps a very narrow width from dividing by zero. The size
// counts bytes, so a character outside ASCII counts more than once.
float ParagraphHeight(const std::string& text, float width) {
    const float perLine = std::max(1.0f, std::floor(width / CharacterWidth));
    return std::ceil(static_cast<float>(text.size()) / perLine) * LineHeight + 8;
}

// A row of the list with a title and its wrapped text.
void AddSection(engine::GameObject& content, const Section& section, float width) {
    // Leaves 12 units free on both the left and the right.
    const float textWidth = width - 24;
    const float bodyHeight = ParagraphHeight(section.text, textWidth);
    engine::GameObject& row = content.AddChild(std::string(section.name) + "Section");
    // The extra 12 are 6 above the title and 6 below the body. With a body of 104 the row is 146
    // high: the title covers 6 to 36 and the body 36 to 140 from the top.
    row.transform.sizeDelta = {0, TitleHeight + bodyHeight + 12};
    // The band is only a background, so it takes no pointer hits.
    ui::AddPanel(row, SectionBand, 14).raycastTarget = false;
    engine::Text& title = ui::AddText(row, std::string(section.name) + "Title", section.title, TitleSize,
                                      {12, -6 - TitleHeight / 2}, {textWidth, TitleHeight}, palette::Crust,
                                      engine::TextAlign::Left, {0, 1});
    title.bold = true;
    // The offset is the body's centre, hence half its height below the title's lower edge; the
    // pivot set below keeps y centred and moves only x to the left edge.
    engine::Text& body = ui::AddText(row, section.name, section.text, BodySize,
                                     {12, -6 - TitleHeight - bodyHeight / 2}, {textWidth, bodyHeight},
                                     palette::Chocolate, engine::TextAlign::Left, {0, 1});
    // The row's height was estimated for several lines, which only holds when the text wraps.
    body.wrap = true;
    // Both placed from the row's left edge.
    for (engine::Text* text : {&title, &body}) text->gameObject().transform.pivot = {0, 0.5f};
}

}  // namespace

// Also creates the settings canvas, so a second call would build that one again. Both callbacks
// are moved into their buttons and must stay callable for as long as the page exists.
engine::Canvas& BuildInformationCanvas(engine::Scene& scene, std::function<void()> onClose,
                                       std::function<void()> onSignIn) {
    const Dialog dialog = AddDialog(scene, "InformationCanvas", ITEM_SCREEN_SORT_ORDER, "Information", {500, 720},
                                    std::move(onClose), true);
    engine::GameObject& window = *dialog.window;
    AddParagraph(window, "About",
                 "Bakehouse is a little bakery that grows while you tap. Tap the big cookie to bake cookies and "
                 "dough.",
                 -DIALOG_HEADER_HEIGHT - 12, 66, 18);
    AddParagraph(window, "SignInHelp",
                 "Sign in to keep a copy in the cloud. Export and Import in Settings move a game to another device.",
                 -DIALOG_HEADER_HEIGHT - 82, 44, 16);
    AddWideButton(window, "OpenSignInButton", "Sign in or out", {-118, -DIALOG_HEADER_HEIGHT - 162}, 220,
                  std::move(onSignIn), palette::Dough);
    // The button's callback holds a reference to this screen, so the settings canvas has to live
    // as long as the information page.
    SettingsScreenUI& settings = BuildSettingsCanvas(scene);
    AddWideButton(window, "OpenSettingsButton", "Settings", {118, -DIALOG_HEADER_HEIGHT - 162}, 220,
                  [&settings] { settings.ToggleCanvas(); }, palette::Crust);

    // Everything else scrolls, one section after another.
    const float listTop = DIALOG_HEADER_HEIGHT + 206;
    // The list takes what is left between the fixed head and the 48 units kept for the version
    // line. Changing the head's paragraphs or buttons means changing the 206 in listTop too.
    const float listHeight = window.transform.sizeDelta.y - listTop - 48;
    const float listWidth = window.transform.sizeDelta.x - 2 * ListInset;
    // The position is the list's centre, measured from the middle of the window's top edge, hence
    // half the height below listTop.
    engine::ScrollView& list = ui::AddList(window, "InformationSections", "InformationContent",
                                           {0, -listTop - listHeight / 2}, {listWidth, listHeight}, {0.5f, 1});
    list.padding = 0;
    list.spacing = 10;
    for (const Section& section : Sections) AddSection(*list.content, section, listWidth);
    // Starts 44 units above the window's bottom edge, inside the 48 that the list leaves free.
    AddParagraph(window, "Version", "Version " BAKEHOUSE_VERSION, -window.transform.sizeDelta.y + 44, 30, 15);
    return *dialog.canvas->GetComponent<engine::Canvas>();
}

}  // namespace bakehouse::scene
