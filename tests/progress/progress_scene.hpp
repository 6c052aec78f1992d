/*
 * Gives the progress tests one object, ProgressScene, whose constructor resets the process state,
 * installs the fake time and random sources and connects the screens, and whose destructor resets
 * the state again. The clock, the random source and SaveData are process-wide, so two scenes must
 * not be alive together. A test changes the date, draws or record as it needs, calls StartUp to
 * build the tables and run the first refresh, then presses buttons and looks rows up by position.
 * The row templates come from builder functions that the scene registers as prefabs.
 */
#pragma once
// A small scene with the progress screens wired as the game wires them: the logic on
// "UIMechanicsObject", the achievement screen with its two pages, the daily screen with
// its two pages, the banner, and row templates. Engine time is fake; the wall clock is a
// fake set to UTC dates by the test, in a time zone nine hours ahead of UTC, so a local
// date that differs from the UTC one shows up.

#include <chrono>
#include <initializer_list>
#include <memory>

#include "engine/animation.hpp"
#include "engine/audio.hpp"
#include "engine/clock.hpp"
#include "engine/platform.hpp"
#include "engine/scene.hpp"
#include "engine/widgets.hpp"
#include "progress/achievement_element_controller.hpp"
#include "progress/achievement_element_item_controller.hpp"
#include "progress/achievement_screen_ui.hpp"
#include "progress/achievement_screen_ui_mechanics.hpp"
#include "progress/event_element_controller.hpp"
#include "progress/event_element_item_controller.hpp"
#include "progress/event_screen_ui.hpp"
#include "progress/event_screen_ui_mechanics.hpp"
#include "progress/statistic_element_controller.hpp"
#include "progress/statistic_element_item_controller.hpp"
#include "state/date_time.hpp"
#include "state/save_data.hpp"
#include "support/fake_clocks.hpp"

namespace bakehouse::testing {

// Seconds since 1970 of a UTC date and time.
inline double Utc(int year, int month, int day, int hour = 12, int minute = 0, int second = 0) {
    // The hour defaults to noon, so a test that gives only a date is far from UTC midnight; noon
    // is 21:00 local time on the same date.
    const DateTime at(year, month, day, hour, minute, second, DateTimeKind::Utc);
    // Seconds as a double, so tests can add fractions such as 0.75.
    return std::chrono::duration<double>(at - DateTime::UnixEpoch()).count();
}

// In seconds: 20:00 UTC becomes 05:00 on the next local day.
inline constexpr int kNineHoursAhead = 9 * 3600;

// Builds an achievement or an objective row, with each label, slider and button on its own child
// object, and hands ownership to the caller.
template <typename View>
std::unique_ptr<engine::GameObject> MakeRow(const char* name) {
    auto row = std::make_unique<engine::GameObject>(name);
    auto& view = row->AddComponent<View>();
    auto text = [&](const char* child) { return &row->AddChild(child).AddComponent<engine::Text>(); };
    // Decided at compile time by whether the view has an AchievementName field. The branch not
    // taken is never instantiated, so neither view needs the other's fields. A third kind of row
    // would land in the else branch and fail to compile without the Event fields.
    if constexpr (requires { view.AchievementName; }) {
        view.AchievementName = text("Name");
        view.AchievementDescription = text("Description");
        view.AchievementProgressText = text("ProgressText");
        view.AchievementButtonText = text("ButtonText");
        view.AchievementProgress = &row->AddChild("Progress").AddComponent<engine::Slider>();
    } else {
        view.EventName = text("Name");
        view.EventDescription = text("Description");
        view.EventProgressText = text("ProgressText");
        view.EventButtonText = text("ButtonText");
        view.EventProgress = &row->AddChild("Progress").AddComponent<engine::Slider>();
    }
    view.GetButton = &row->AddChild("Button").AddComponent<engine::Button>();
    return row;
}

// Statistic rows have two labels and no slider or button, so they get their own builder. It takes
// no arguments and can be registered as it is, while MakeRow needs a lambda to pass the name.
inline std::unique_ptr<engine::GameObject> MakeStatisticRow() {
    auto row = std::make_unique<engine::GameObject>("StatisticsPanel");
    auto& view = row->AddComponent<StatisticElementItemController>();
    view.StatisticName = &row->AddChild("Name").AddComponent<engine::Text>();
    view.StatisticProgressText = &row->AddChild("Progress").AddComponent<engine::Text>();
    return row;
}

// Scripted draws first, then seeded ones, so a test that scripts too few cannot loop.
class ScriptedThenSeeded final : public engine::RandomSource {
public:
    explicit ScriptedThenSeeded(std::initializer_list<int> draws) {
        for (int draw : draws) scripted_.Push(draw);
    }
    int Range(int min, int maxExclusive) override {
        // Checked on each call, so the switch comes right after the last scripted number. The
        // fixed seed keeps the later draws repeatable.
        return scripted_.remaining() > 0 ? scripted_.Range(min, maxExclusive) : seeded_.Range(min, maxExclusive);
    }

private:
    engine::ScriptedRandom scripted_;
    engine::SeededRandom seeded_{7};
};

// A press as the pointer makes it: only an interactable button answers.
inline void Press(engine::Button& button) {
    // A disabled button never reaches its handler; tests that want to check the handler's own
    // refusal call it directly.
    if (button.interactable) button.Click();
}

// Members are initialised in the order they are declared, and later ones use earlier ones: the
// scene takes the clock, and the references point at objects the scene has just created. Keep that
// order when adding a field.
struct ProgressScene {
    // Shared with the engine, so a test that sets this clock later changes the time the engine
    // reads.
    std::shared_ptr<engine::FakeWallClock> wall =
        std::make_shared<engine::FakeWallClock>(Utc(2026, 12, 23, 20, 0, 0), kNineHoursAhead);
    engine::FakeEngineClock clock;
    engine::Scene scene{clock};

    engine::GameObject& mechanicsObject = scene.AddRoot("UIMechanicsObject");
    engine::AudioSource& claimSound = mechanicsObject.AddComponent<engine::AudioSource>();
    StatisticElementController& statisticController = mechanicsObject.AddComponent<StatisticElementController>();
    AchievementElementController& achievementController = mechanicsObject.AddComponent<AchievementElementController>();
    AchievementScreenUIMechanics& achievementMechanics = mechanicsObject.AddComponent<AchievementScreenUIMechanics>();
    EventElementController& eventController = mechanicsObject.AddComponent<EventElementController>();
    EventScreenUIMechanics& eventMechanics = mechanicsObject.AddComponent<EventScreenUIMechanics>();

    engine::GameObject& achievementCanvas = scene.AddRoot("AchievementCanvas");
    AchievementScreenUI& achievementScreen = achievementCanvas.AddComponent<AchievementScreenUI>();
    engine::GameObject& achievementPage = achievementCanvas.AddChild("AchievementPage");
    engine::GameObject& statisticsPage = achievementCanvas.AddChild("StatisticsPage");
    engine::GameObject& achievementContent = achievementPage.AddChild("AchievementContent");
    engine::GameObject& statisticContent = statisticsPage.AddChild("StatisticContent");

    engine::GameObject& dailyCanvas = scene.AddRoot("DailyCanvas");
    EventScreenUI& dailyScreen = dailyCanvas.AddComponent<EventScreenUI>();
    engine::GameObject& loginPage = dailyCanvas.AddChild("LoginPage");
    engine::GameObject& objectivesPage = dailyCanvas.AddChild("ObjectivesPage");
    engine::GameObject& dailyQuestContent = objectivesPage.AddChild("DailyQuestContent");
    engine::Button& cookieButton = loginPage.AddChild("CookieButton").AddComponent<engine::Button>();
    engine::Button& doughButton = loginPage.AddChild("DoughButton").AddComponent<engine::Button>();
    engine::Text& timer = dailyCanvas.AddChild("Timer").AddComponent<engine::Text>();
    engine::Image& dot = dailyCanvas.AddChild("Dot").AddComponent<engine::Image>();

    engine::Text& banner = scene.AddRoot("AchievementText").AddComponent<engine::Text>();
    engine::Animator& bannerMotion = scene.AddRoot("GameNotification").AddComponent<engine::Animator>();
    engine::AudioSource& bannerSound = scene.AddRoot("Notification").AddComponent<engine::AudioSource>();

    ProgressScene() {
        // The scene and its components already exist here, because member initialisers run before
        // this body. The reset comes before the two sources are installed so that it cannot undo
        // them.
        engine::ResetProcessState();
        engine::Time::UseWallClock(wall);
        // A repeatable default for tests that do not care about the draws; ScriptDraws replaces
        // it.
        engine::Random::UseSource(std::make_shared<engine::SeededRandom>(42));

        achievementMechanics.MenuSounds = &claimSound;
        achievementMechanics.achievementScreenUI = &achievementScreen;
        achievementScreen.achievementScreenUIMechanics = &achievementMechanics;
        for (engine::GameObject* page : {&achievementPage, &statisticsPage})
            achievementScreen.menuTabs.emplace_back(page);

        eventMechanics.MenuSounds = &claimSound;
        eventMechanics.eventScreenUI = &dailyScreen;
        eventMechanics.eventElementController = &eventController;
        dailyScreen.dailyScreenUIMechanics = &eventMechanics;
        // The order gives the tab numbers: 0 is the login page, 1 the objectives page that
        // ShowTab(1) opens.
        for (engine::GameObject* page : {&loginPage, &objectivesPage}) dailyScreen.menuTabs.emplace_back(page);
        // The objectives start hidden, so tests that follow their rows through later refreshes
        // show the page first.
        objectivesPage.SetActive(false);
        // This order fixes the indexes in menuTexts: streak 0, cookie reward 1, dough reward 2.
        for (const char* name : {"Streak", "CookieReward", "DoughReward"})
            dailyScreen.menuTexts.emplace_back(&loginPage.AddChild(name).AddComponent<engine::Text>());
        dailyScreen.LoginStreakRewardButtons = {&cookieButton, &doughButton};
        // The listeners hold this, so the ProgressScene must stay at one address for as long as
        // its buttons can be pressed.
        cookieButton.AddListener([this] { eventMechanics.LoginCookie(); });
        doughButton.AddListener([this] { eventMechanics.LoginDough(); });
        // Both start closed, so a test that finds them open knows UpdateLogin opened them.
        cookieButton.interactable = doughButton.interactable = false;
        dailyScreen.DailyTimer = &timer;
        dailyScreen.RedNotificationImage = &dot;
        dot.enabled = false;

        scene.RegisterPrefab("Prefab/Achievement1Panel",
                             [] { return MakeRow<AchievementElementItemController>("Achievement1Panel"); });
        scene.RegisterPrefab("Prefab/DailyQuest1Panel",
                             [] { return MakeRow<EventElementItemController>("DailyQuest1Panel"); });
        scene.RegisterPrefab("Prefab/StatisticsPanel", MakeStatisticRow);
        scene.RegisterClip({"NotificationMove", 1.0, {}});
        // Comes last, when the references, prefabs and the clip are all in place for whatever
        // starts with the scene.
        scene.Begin();
    }
    ~ProgressScene() {
        // Runs before the members are destroyed, so the scene still exists during this reset.
        engine::ResetProcessState();
    }

    // What the start-up does once the record is final: the tables, then the first
    // notification pass.
    void StartUp() {
        // The tables come before the passes that read them, and the statistics before the
        // achievements tied to them. On a new game UpdateEvents replaces the set that
        // StartEventController has just drawn, so scripts need six numbers.
        statisticController.StartStatisticElementController();
        achievementController.StartAchievementController();
        eventController.StartEventController();
        achievementMechanics.UpdateAchievements();
        eventMechanics.UpdateEvents();
        eventMechanics.UpdateLogin();
    }
    void Advance(double seconds) {
        // Time moves first, so the update sees the new moment.
        clock.Advance(seconds);
        scene.Update();
    }
    // The next draws of the objectives, in order.
    void ScriptDraws(std::initializer_list<int> draws) {
        // Replaces the whole source: numbers left from an earlier script are lost. Call it before
        // StartUp if the first sets matter.
        engine::Random::UseSource(std::make_shared<ScriptedThenSeeded>(draws));
    }

    AchievementElementItemController& AchievementRow(std::size_t position) const {
        // Looked up again on each call, so it follows the rows as they are now; at() rejects a
        // position with no row.
        return *achievementContent.GetComponentsInChildren<AchievementElementItemController>().at(position);
    }
    EventElementItemController& EventRow(std::size_t position) const {
        return *dailyQuestContent.GetComponentsInChildren<EventElementItemController>().at(position);
    }
    // Takes an id, not a row position, and needs the table to be in the record already, from
    // StartEventController or from the test.
    static EventElement& Event(int id) { return *SaveData::current().eventElements->at(static_cast<std::size_t>(id)); }
};

}  // namespace bakehouse::testing
