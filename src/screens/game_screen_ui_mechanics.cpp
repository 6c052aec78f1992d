/*
 * Turns taps and time into cookies, dough and experience in the save record, and runs the
 * animations that go with them. A tap is credited at once and then starts its animation routines,
 * while a separate routine credits production pass by pass until the game quits. The level check
 * is not part of either path: it runs when it is called and looks at the experience gathered so
 * far. The floating text is more than decoration, since its routine also draws and credits the
 * lucky extra. Object references are tested again after each wait that precedes their use, because
 * the object may be gone by then.
 */
#include "screens/game_screen_ui_mechanics.hpp"

#include <string>

#include "economy/formulas.hpp"
#include "economy/power_up.hpp"
#include "economy/prestige_screen_ui.hpp"
#include "engine/gcc_restrict.hpp"
#include "engine/clock.hpp"
#include "engine/motion.hpp"
#include "engine/scene.hpp"
#include "progress/achievement_screen_ui_mechanics.hpp"
#include "progress/event_screen_ui_mechanics.hpp"
#include "state/application_start.hpp"
#include "state/playable_ranges.hpp"
#include "state/player_properties.hpp"
#include "state/save_data.hpp"

namespace bakehouse {
namespace {

// Production is counted in passes: each credits a tenth of the rates per second.
constexpr double kPassSeconds = 0.1;
// The inverse of kPassSeconds, and the two must change together: one sets the wait, the other
// divides the rates. A rate of 50 per second gives 5 per pass.
constexpr double kPassesPerSecond = 10;

// These values are the ids handed to the achievement statistics, so reordering them would count
// into the wrong entries.
enum Statistic { CookiesClicked = 0, CookiesMade = 1, DoughMade = 2, DoughBaked = 3, ClickPower = 4, DoughClickPower = 5 };
// Ids of the event objectives: the first counts taps, the second dough baked by producers, the
// third dough made by mixers.
enum Event { FingersTraining = 0, OvenSuperheating = 1, HandsTraining = 2 };
// Positions in the record's upgrade list. Finger and ChipMarket feed the yield of a tap, the other
// four feed the lucky tiers.
enum Upgrade { Finger = 0, ChipMarket = 1, Accuracy = 2, Precision = 3, TimedBake = 4, LuckyBake = 5 };

constexpr double kAnimationStep = 0.01;
constexpr engine::Vec3 kCookieRest{0, 30, 0};
constexpr int kFloatingTextSteps = 100;
constexpr int kRainChanceBelow = 30;  // of draws 1 to 99
constexpr int kRainTop = 266;
constexpr int kRainBottom = -265;
// Going down from 266 in steps of 5, the last height drawn is -264, which makes 107 steps.
constexpr int kRainStep = 5;
constexpr engine::Vec3 kStarSpawn{0, 150, 0};
constexpr engine::Vec3 kStarShrinkStart{0, 135, 0};
constexpr engine::Vec3 kStarDrift{-3, 5, 10};
constexpr int kStarSpinStep = 4;
constexpr int kStarShrinkSteps = 19;  // scales 1.0 down to 0.1
constexpr double kStarShrinkPerStep = 0.05;

void Count(Statistic statistic, double value, bool setValue = false) {
    AchievementScreenUIMechanics::UpdateStatisticsById(statistic, value, setValue);
}

// A list that is absent or too short, or an empty entry, counts as level 0, so callers can use the
// result without checks of their own.
double LevelOf(const OptionalArray<ShopElementPtr>& catalogue, Upgrade upgrade) {
    const auto position = static_cast<std::size_t>(upgrade);
    if (!catalogue || position >= catalogue->size() || !(*catalogue)[position]) return 0;
    return (*catalogue)[position]->Level;
}

// The shown factor is one more than the extra factor in each tier, because the tap itself has
// already credited the plain amount once. Keep that difference when changing a tier, or the text
// and the credit drift apart.
struct LuckyTier {
    engine::Color color;
    int fontSize;
    double shownTimes;  // the text shows clickPower times this
    double extraTimes;  // extra cookies credited: clickPower times this
};

// Draw m (0 to 99) against thresholds that the lucky-tap upgrades lower; orange first.
LuckyTier PickTier(int m, const OptionalArray<ShopElementPtr>& upgrades) {
    const double accuracy = LevelOf(upgrades, Accuracy);
    const double precision = LevelOf(upgrades, Precision);
    const double timedBake = LevelOf(upgrades, TimedBake);
    const double luckyBake = LevelOf(upgrades, LuckyBake);
    // Tested before the yellow tier, whose range would otherwise take these draws too. With
    // precision at 0 only a draw of 99 passes, 1 in 100, and at 100 the threshold is 98. With
    // luckyBake at 0 the text shows 4 times the tap and 3 times is added.
    if (m >= 99 - precision / 100) return {{1, 0.5f, 0, 1}, 34, 4 + 4 * luckyBake, 3 + 4 * luckyBake};
    // With both lowering upgrades at 0, draws 92 to 98 land here, 7 in 100. Accuracy 10 lowers the
    // start to 90. With timedBake at 3 the text shows 8 times the tap and 7 times is added.
    if (m >= 92 - accuracy / 5)
        return {{1, 0.92156863f, 0.015686275f, 1}, 20, 2 * timedBake + 2, 2 * timedBake + 1};
    return {{1, 1, 1, 1}, 10, 1, 0};
}

// Deactivating first takes the object off the screen without depending on when the scene removes
// it. The caller must already have checked its reference.
void HideAndDestroy(engine::Scene& scene, engine::GameObject& object) {
    object.SetActive(false);
    scene.Destroy(&object);
}

}  // namespace

// The id is kept so that OnApplicationQuit can stop exactly this routine.
void GameScreenUIMechanics::Start() { production_ = StartCoroutine(UpdateCookieAndCPSAndMPS()); }

void GameScreenUIMechanics::OnApplicationQuit() { StopCoroutine(production_); }

void GameScreenUIMechanics::MakeCookieOnClick() {
    if (ButtonChime) ButtonChime->Play();
    SaveData& record = SaveData::current();
    const double fingerLevel = LevelOf(record.upgradeElements, Finger);
    const double chipLevel = LevelOf(record.upgradeElements, ChipMarket);
    const double fingerUnits = TapUpgradeUnits(fingerLevel);
    const double chipUnits = TapUpgradeUnits(chipLevel);
    const double multiplier = PrestigeScreenUI::GetMultiplier();
    // The multiplier applies to the upgrade's yield only, not to the level. At level 5, with a
    // yield of 20 and a multiplier of 2, a tap gives 5 + 40 = 45.
    const double cookies = record.Level + TapUpgradeYield(fingerLevel) * multiplier;
    const double dough = record.Level + TapUpgradeYield(chipLevel) * multiplier;

    // The bonus credits the yield once more on top of the normal credit below. The statistics and
    // the floating text work with the single yield.
    if (record.PowerUp == ClickBonus) {
        record.CookieCount += cookies;
        record.CookieDoughCount += dough;
    }
    record.CookieCount += cookies;
    Count(ClickPower, cookies, true);
    record.CookieDoughCount += dough;
    Count(DoughClickPower, dough, true);

    // Units of 3 and 2 give 5, doubled to 10 when added below, or 20 under the experience bonus.
    // Only the total grows here; the level itself waits for the next UpdateLevel call.
    double experience = fingerUnits + chipUnits;
    if (record.PowerUp == ExperienceBonus) experience *= 2;
    record.LevelExp += experience * 2;

    Count(CookiesClicked, 1);
    Count(CookiesMade, cookies);
    Count(DoughMade, dough);
    EventScreenUIMechanics::UpdateEventById(FingersTraining, 1);

    StartCoroutine(AnimateText(cookies));
    if (engine::MotionReduced()) {
        // Nothing falls or jiggles, but the same chances are drawn, so the lucky taps that
        // follow fall on the same taps whatever the motion setting.
        engine::Random::Range(1, 100);
        // These draws mirror MakeItRain (chance, then x) and WiggleTheCookie (dx, then dy), with
        // the same ranges and order. A draw added or moved there must be matched here, or the
        // random sequence would differ between the motion settings.
        engine::Random::Range(-135, 135);
        engine::Random::Range(-5, 5);
        engine::Random::Range(-5, 5);
        return;
    }
    StartCoroutine(MakeItRain());
    StartCoroutine(WiggleTheCookie());
}

// Raises one level at most per call, and since the experience restarts at 0, a large gain does not
// run through several levels.
void GameScreenUIMechanics::UpdateLevel() {
    SaveData& record = SaveData::current();
    // Written as a negated comparison so that a NaN, which compares false with everything, leaves
    // the level alone.
    if (!(record.LevelExp >= LevelUpExperience(record.Level))) return;
    record.Level += 1;
    record.LevelExp = 0;  // experience beyond the threshold is not carried over
    if (engine::GameObject* holder = scene().Find("LevelUp"))
        if (auto* sound = holder->GetComponent<engine::AudioSource>()) sound->Play();
    StartCoroutine(AnimateTheStar(record.Level));
}

// Producers run before mixers, so they bake from the dough left by earlier passes and taps, and
// dough mixed now is available from the next pass. The amounts are limited last, after both have
// added to them.
engine::Routine GameScreenUIMechanics::UpdateCookieAndCPSAndMPS() {
    for (;;) {
        if (ApplicationStart::isApplicationStarted) {
            UpdateCookiePerSecond();
            UpdateDoughPerSecond();
            SaturateAmounts(SaveData::current());
        }
        // Outside the check above, so play time also counts while the game is still starting. It
        // adds the nominal pass length, not a measured time.
        SaveData::current().playTimeLocal += kPassSeconds;
        co_await engine::Wait{kPassSeconds};
    }
}

// Producers turn dough into cookies, in position order; one that the dough cannot cover
// bakes nothing on this pass, and the ones after it are still served.
void GameScreenUIMechanics::UpdateCookiePerSecond() {
    SaveData& record = SaveData::current();
    // The displayed rate is rebuilt from zero on each pass. Nothing is awaited before the sum is
    // complete, so the screen's refresh does not read a partial value.
    record.CookiePerSecond = 0;
    if (!record.shopElements) return;
    for (const ShopElementPtr& producer : *record.shopElements) {
        if (!producer || !(producer->Level > 0)) continue;
        const double rate =
            ProductionRate(PrestigeScreenUI::GetMultiplier(), producer->Level, producer->StartingProduce);
        const double pass = rate / kPassesPerSecond;
        // With 12 dough and producers needing 10, 5 and 2, the first bakes and leaves 2, the
        // second is passed over and the third bakes the rest. A producer passed over also adds
        // nothing to the displayed rate.
        if (!(record.CookieDoughCount >= pass)) continue;
        // The bonus doubles the cookies but not the dough used: a pass of 5 adds 10 cookies, takes
        // 5 dough and counts 5 in the statistics.
        if (record.PowerUp == ProductionBonus) {
            record.CookiePerSecond += rate;
            record.CookieCount += pass;
        }
        record.CookiePerSecond += rate;
        record.CookieCount += pass;
        record.CookieDoughCount -= pass;
        Count(CookiesMade, pass);
        Count(DoughBaked, pass);
        EventScreenUIMechanics::UpdateEventById(OvenSuperheating, pass);
    }
}

// Works like the producers' pass but uses nothing up, so each mixer with a level above 0
// contributes.
void GameScreenUIMechanics::UpdateDoughPerSecond() {
    SaveData& record = SaveData::current();
    record.CookieDoughPerSecond = 0;
    if (!record.managerElements) return;
    for (const ShopElementPtr& mixer : *record.managerElements) {
        if (!mixer || !(mixer->Level > 0)) continue;
        const double rate = ProductionRate(PrestigeScreenUI::GetMultiplier(), mixer->Level, mixer->StartingProduce);
        const double pass = rate / kPassesPerSecond;
        if (record.PowerUp == DoughBonus) {
            record.CookieDoughPerSecond += rate;
            record.CookieDoughCount += pass;
        }
        record.CookieDoughPerSecond += rate;
        record.CookieDoughCount += pass;
        Count(DoughMade, pass);
        EventScreenUIMechanics::UpdateEventById(HandsTraining, pass);
    }
}

// The floating "+" of a tap, where the pointer is; a lucky tap shows and credits more.
engine::Routine GameScreenUIMechanics::AnimateText(double clickPower) {
    const engine::Vec2 pointer = scene().input().position();
    const engine::Vec3 start =
        camera ? camera->ScreenToWorldPoint({pointer.x, pointer.y, camera->nearClipPlane}) : engine::Vec3{};
    engine::GameObject* floating = scene().Instantiate("Prefab/PlusCookie", start, 0, scene().Find("MakeCookieButton"));

    // A thousand equally likely draws divided by ten give 0 to 99, each with the same chance.
    const int m = engine::Random::Range(0, 1000) / 10;
    const LuckyTier tier = PickTier(m, SaveData::current().upgradeElements);
    // Credited before the object is tested, so a lucky tap pays even if its text could not be
    // created.
    if (tier.extraTimes > 0) SaveData::current().CookieCount += clickPower * tier.extraTimes;

    if (floating) {
        const auto texts = floating->GetComponentsInChildren<engine::Text>();
        if (!texts.empty()) {
            BAKEHOUSE_STRING_PREFIX_BEGIN
            texts.front()->text = "+" + PlayerProperties::ParseDoubleToString(clickPower * tier.shownTimes);
            BAKEHOUSE_STRING_PREFIX_END
            texts.front()->color = tier.color;
            texts.front()->fontSize = tier.fontSize;
        }
        // With reduced motion the text stays where the finger was for as long as it would rise.
        if (!engine::MotionReduced()) StartCoroutine(AnimateMoreText(start, floating));
    }
    // A reference, not the raw pointer, is held across the wait, because with full motion
    // AnimateMoreText destroys the text in the meantime.
    const engine::Ref<engine::GameObject> shown = floating;
    co_await engine::Wait{1};
    if (engine::MotionReduced() && shown) HideAndDestroy(scene(), *shown);
}

// Rises 100 steps of one unit, 0.01 s apart, so it takes about a second, and then removes the text
// itself.
engine::Routine GameScreenUIMechanics::AnimateMoreText(engine::Vec3 mousePointerPosition,
                                                       engine::Ref<engine::GameObject> plusCookieText) {
    for (int step = 1; step <= kFloatingTextSteps; ++step) {
        if (!plusCookieText) co_return;
        plusCookieText->SetPosition(
            {mousePointerPosition.x, mousePointerPosition.y + static_cast<float>(step), mousePointerPosition.z});
        co_await engine::Wait{kAnimationStep};
    }
    if (plusCookieText) HideAndDestroy(scene(), *plusCookieText);
}

engine::Routine GameScreenUIMechanics::WiggleTheCookie() {
    const engine::Ref<engine::GameObject> cookie = scene().Find("MakeCookieButton");
    const int dx = engine::Random::Range(-5, 5);
    const int dy = engine::Random::Range(-5, 5);
    if (cookie) cookie->SetPosition({kCookieRest.x + static_cast<float>(dx), kCookieRest.y + static_cast<float>(dy), 0});
    co_await engine::Wait{kAnimationStep};
    // Goes back to a fixed rest position rather than undoing the offset, so overlapping jiggles
    // from quick taps cannot make the cookie wander.
    if (cookie) cookie->SetPosition(kCookieRest);
}

// Both numbers are drawn before the chance is tested, so a tap uses up the same count of draws
// whether or not a cookie falls. Draws 1 to 29 of the 99 let one fall.
engine::Routine GameScreenUIMechanics::MakeItRain() {
    const int chance = engine::Random::Range(1, 100);
    const int x = engine::Random::Range(-135, 135);
    if (chance < kRainChanceBelow) {
        const engine::Vec3 top{static_cast<float>(x), kRainTop, 0};
        engine::GameObject* falling =
            scene().Instantiate("Prefab/MakeCookieButtonImage", top, 0, scene().Find("BGCanvasImageMiddle"));
        if (falling) StartCoroutine(MakeItRainMoveDown(top, falling));
    }
    co_await engine::NextFrame{};
}

// A falling cookie turns as it drops: its angle follows its height.
engine::Routine GameScreenUIMechanics::MakeItRainMoveDown(engine::Vec3 topOfScreenPosition,
                                                          engine::Ref<engine::GameObject> makeCookieButtonImage) {
    for (int y = kRainTop; y >= kRainBottom; y -= kRainStep) {
        if (!makeCookieButtonImage) co_return;
        makeCookieButtonImage->SetPosition({topOfScreenPosition.x, static_cast<float>(y), topOfScreenPosition.z});
        makeCookieButtonImage->transform.localEulerAngles.z = static_cast<float>(y);
        co_await engine::Wait{kAnimationStep};
    }
    if (makeCookieButtonImage) scene().Destroy(makeCookieButtonImage.get());
}

// The level comes by value, so the star keeps the number it was raised for. The spin runs as its
// own routine and takes care of removing the star.
engine::Routine GameScreenUIMechanics::AnimateTheStar(double level) {
    engine::GameObject* star = scene().Instantiate("Prefab/StarLevelUpImage", kStarSpawn, 0, scene().Find("GameCanvas"));
    if (star) {
        // The template's second text shows the level.
        const auto texts = star->GetComponentsInChildren<engine::Text>();
        if (texts.size() > 1) texts[1]->text = PlayerProperties::ParseDoubleToString(level);
        StartCoroutine(SpinTheStar(star));
    }
    co_await engine::NextFrame{};
}

engine::Routine GameScreenUIMechanics::SpinTheStar(engine::Ref<engine::GameObject> StarLevelUpImage) {
    if (engine::MotionReduced()) {
        // Shown still for as long as it would spin and rest, then gone.
        co_await engine::Wait{360 / kStarSpinStep * kAnimationStep + 0.5};
        if (StarLevelUpImage) HideAndDestroy(scene(), *StarLevelUpImage);
        co_return;
    }
    for (int angle = 0; angle < 360; angle += kStarSpinStep) {
        if (!StarLevelUpImage) co_return;
        StarLevelUpImage->transform.localEulerAngles.z = static_cast<float>(angle);
        co_await engine::Wait{kAnimationStep};
    }
    if (!StarLevelUpImage) co_return;
    // The last angle drawn is 356, so it is set back to 0 for the star to rest upright.
    StarLevelUpImage->transform.localEulerAngles.z = 0;
    co_await engine::Wait{0.5};

    // The star shrinks while drifting from here. The drift is added after each drawing, so the
    // 19th and last position is (-54, 225, 180).
    engine::Vec3 position = kStarShrinkStart;
    for (int step = 0; step < kStarShrinkSteps; ++step) {
        if (!StarLevelUpImage) co_return;
        const auto scale = static_cast<float>(1.0 - kStarShrinkPerStep * step);
        StarLevelUpImage->SetPosition(position);
        StarLevelUpImage->transform.localScale = {scale, scale, scale};
        position = {position.x + kStarDrift.x, position.y + kStarDrift.y, position.z + kStarDrift.z};
        co_await engine::Wait{kAnimationStep};
    }
    if (StarLevelUpImage) HideAndDestroy(scene(), *StarLevelUpImage);
}

}  // namespace bakehouse
