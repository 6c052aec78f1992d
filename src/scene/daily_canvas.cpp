/*
 * Builds the daily screen and connects it to the logic behind it. BuildDailyCanvas registers the
 * objective row factory, puts the controller and mechanics on the logic object and hands them to
 * the start-up, then creates the canvas and its tabbed frame. The helpers fill that frame and
 * leave pointers to single widgets, such as the streak, the reward amounts and the timer, in the
 * screen component. Most content is placed by its distance from the top edge, which becomes a
 * negative y offset.
 */
#include "scene/daily_canvas.hpp"

#include <memory>
#include <string>

#include "progress/event_element_controller.hpp"
#include "progress/event_element_item_controller.hpp"
#include "progress/event_screen_ui_mechanics.hpp"
#include "scene/progress_row.hpp"
#include "scene/screen_layout.hpp"
#include "scene/tabbed_screen.hpp"
#include "scene/ui.hpp"
#include "screens/tab_groups.hpp"
#include "state/application_start.hpp"

namespace bakehouse {

namespace {

namespace palette = ui::palette;

// One above the achievement screen's 20, so this screen is drawn over it if both are open.
constexpr int SCREEN_SORT_ORDER = 21;
constexpr float ROW_HEIGHT = 150;
constexpr engine::Vec2 TOP{0.5f, 1};

std::unique_ptr<engine::GameObject> MakeObjectiveRow() {
    ProgressRow row = MakeProgressRow("DailyQuest1Panel", ROW_HEIGHT, "objective", "Reward");
    auto& view = row.root->AddComponent<EventElementItemController>();
    view.EventName = row.name;
    view.EventDescription = row.description;
    view.EventProgressText = row.progressText;
    view.EventButtonText = row.buttonText;
    view.EventProgress = row.progress;
    view.GetButton = row.button;
    return std::move(row.root);
}

// An object whose centre lies `top` + half its height below the top of `parent`.
engine::GameObject& AddFromTop(engine::GameObject& parent, std::string name, float x, float top, engine::Vec2 size) {
    // The streak card, with top 6 and height 262, lands at y = -6 - 131 = -137.
    return ui::Add(parent, std::move(name), {x, -top - size.y / 2}, size, TOP);
}

// Measures from the top like AddFromTop, but with x fixed at 0 and the text centred; a text off
// the middle, such as the streak number, has to call ui::AddText itself.
engine::Text& AddTextFromTop(engine::GameObject& parent, std::string name, std::string text, int fontSize, float top,
                             engine::Vec2 size, engine::Color color, bool bold = false) {
    engine::Text& label = ui::AddText(parent, std::move(name), std::move(text), fontSize, {0, -top - size.y / 2}, size,
                                      color, engine::TextAlign::Center, TOP);
    label.bold = bold;
    return label;
}

// One of the two reward choices: a card that is the button, its icon, the amount (a text
// of the screen) and what it is paid in.
engine::Button& AddRewardChoice(engine::GameObject& page, std::string name, float x, const std::string& icon,
                                const std::string& currency, EventScreenUI& screen) {
    // At x = -119 and 119 the two cards span 8 to 230 on either side of the middle, 16 apart; from
    // top 372 they end at 568, above the hint that starts at 586.
    constexpr engine::Vec2 size{222, 196};
    engine::GameObject& card = AddFromTop(page, std::move(name), x, 372, size);
    ui::AddPanel(card, palette::Dough, 26);
    // The face covers most of the card, so it must not take taps: they belong to the card, which
    // carries the button.
    ui::AddPanel(ui::AddFill(card, "Face", 5), palette::Paper, 22).raycastTarget = false;
    ui::AddImage(AddFromTop(card, "Icon", 0, 18, {76, 76}), icon);
    // Appended in call order after the streak number: if the list starts empty, 0 is the streak, 1
    // the cookies and 2 the dough. Reordering the calls in BuildLoginPage changes which text sits
    // at which index.
    screen.menuTexts.emplace_back(
        &AddTextFromTop(card, "Amount", "0", 30, 100, {200, 40}, palette::Chocolate, true));
    AddTextFromTop(card, "Currency", currency, 18, 142, {200, 26}, palette::Crust);
    engine::Button& button = card.AddComponent<engine::Button>();
    ui::UseTints(button, palette::Dough);
    return button;
}

void BuildLoginPage(engine::GameObject& page, EventScreenUI& screen, EventScreenUIMechanics& mechanics) {
    engine::GameObject& streakCard = AddFromTop(page, "StreakCard", 0, 6, {TAB_PAGE_SIZE.x, 262});
    ui::AddPanel(streakCard, palette::Paper, 24).raycastTarget = false;
    AddTextFromTop(streakCard, "Caption", "Your login streak", 22, 18, {400, 30}, palette::Chocolate, true);
    ui::AddImage(AddFromTop(streakCard, "Flame", -78, 62, {112, 112}), "streak_flame");
    // Level with the flame, whose top of 62 plus half its height of 112 puts both centres at 118.
    engine::Text& streak = ui::AddText(streakCard, "Streak", "0", 84, {56, -62 - 56}, {170, 100}, palette::Dough,
                                       engine::TextAlign::Left, TOP);
    streak.bold = true;
    AddTextFromTop(streakCard, "Days", "days in a row", 20, 180, {400, 28}, palette::Crust);
    AddTextFromTop(streakCard, "Hint", "Come back every day to keep it growing!", 16, 218, {440, 24},
                   palette::Crust);
    screen.menuTexts.emplace_back(&streak);

    AddTextFromTop(page, "RewardTitle", "Today's reward", 26, 296, {440, 34}, palette::Chocolate, true);
    screen.LoginRewardHint =
        &AddTextFromTop(page, "RewardHint", "Take it as cookies or as dough", 17, 334, {440, 24}, palette::Crust);
    engine::Button& cookies = AddRewardChoice(page, "LoginCookieButton", -119, "icon_cookie", "cookies", screen);
    engine::Button& dough = AddRewardChoice(page, "LoginDoughButton", 119, "icon_dough", "dough", screen);
    // The listeners hold a reference to the mechanics component, not a copy, so it has to exist
    // for as long as the buttons can be pressed.
    cookies.AddListener([&mechanics] { mechanics.LoginCookie(); });
    dough.AddListener([&mechanics] { mechanics.LoginDough(); });
    screen.LoginStreakRewardButtons = {&cookies, &dough};
    AddTextFromTop(page, "ChoiceHint", "A new reward arrives with every new day.", 16, 586, {460, 24},
                   palette::Crust);
}

void BuildObjectivesPage(engine::GameObject& page) {
    AddPageList(page, "DailyQuestList", std::string(EventElementController::CONTENT_PANEL_NAME), TAB_PAGE_SIZE.y - 120, 12);
    // The hint's centre ends up 50 - 12 = 38 above the page's bottom, the same height as the hint
    // on the achievement screen.
    AddTextFromTop(page, "Hint", "Three new objectives arrive with every new day.", 16, TAB_PAGE_SIZE.y - 50,
                   {460, 24}, palette::Crust);
}

// The title moves up to make room for the countdown, a pill under it.
void AddCountdown(const TabbedScreen& frame, EventScreenUI& screen) {
    engine::GameObject& header = *frame.header;
    // Found by name, so the tabbed frame has to keep calling this child "Title".
    header.FindChild("Title")->transform.localPosition.y = 14;
    engine::GameObject& pill = ui::Add(header, "Countdown", {0, -26}, {236, 30});
    ui::AddPanel(pill, engine::Color::Hex(0x4a2c17, 0.45f), 15).raycastTarget = false;
    // The label's box ends at -52 + 58 = 6, aligned right, and the timer's starts at 62 - 48 = 14,
    // aligned left, so the gap of 8 stays put whatever the digits.
    ui::AddText(pill, "NextDayLabel", "New day in", 16, {-52, 0}, {116, 24}, palette::Cream,
                engine::TextAlign::Right);
    engine::Text& timer =
        ui::AddText(pill, "DailyTimer", "24:00:00", 17, {62, 0}, {96, 24}, palette::Cream, engine::TextAlign::Left);
    timer.bold = true;
    screen.DailyTimer = &timer;
}

}  // namespace

EventScreenUI& BuildDailyCanvas(engine::Scene& scene) {
    scene.RegisterPrefab(std::string(EventElementController::PREFAB_NAME), MakeObjectiveRow);

    engine::GameObject& logic = ui::FindOrAddRoot(scene, std::string(EventElementController::UI_MECHANICS_NAME));
    auto& controller = logic.AddComponent<EventElementController>();
    auto& mechanics = logic.AddComponent<EventScreenUIMechanics>();
    // The claim chime is one of the sources the sound level sets.
    mechanics.MenuSounds = &ui::SceneSound(scene, "ButtonBuy1", "chime");
    mechanics.eventElementController = &controller;
    // The links are set only when the start-up component is already in the scene, so it has to be
    // added before this runs.
    if (auto* start = scene.FindObjectOfType<ApplicationStart>()) {
        start->eventElementController = &controller;
        start->eventScreenUIMechanics = &mechanics;
    }

    engine::GameObject& canvas = AddScreenCanvas(scene, "DailyCanvas", SCREEN_SORT_ORDER);
    auto& screen = canvas.AddComponent<EventScreenUI>();
    screen.dailyScreenUIMechanics = &mechanics;
    mechanics.eventScreenUI = &screen;
    const TabbedScreen frame = AddTabbedFrame(canvas, screen, "Daily rewards",
                                              {{"Login streak", "tab_calendar"}, {"Objectives", "tab_objectives"}});
    AddTabGroup(frame, &EventButton::EventGroup);
    AddCountdown(frame, screen);
    BuildLoginPage(*frame.pages[0], screen, mechanics);
    BuildObjectivesPage(*frame.pages[1]);

    engine::Image& dot = ui::AddImage(ui::Add(*frame.tabs[1], "NotificationDot", {-10, -8}, {24, 24}, {1, 1}),
                                      "notification_dot");
    // Hidden by switching off the image, not the object, so the screen can show it through the
    // image pointer alone.
    dot.enabled = false;
    screen.RedNotificationImage = &dot;
    return screen;
}

}  // namespace bakehouse
