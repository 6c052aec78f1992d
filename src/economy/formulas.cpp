/*
 * Pure arithmetic with no state of its own: callers pass in levels, multipliers and batch sizes
 * and get back rates, yields, prices or effect texts. Production and tap yields both scale through
 * the milestone factor, which is held to the int range before it is multiplied back in as a
 * double. The lucky upgrades are driven by one small table, which serves both the lookup by id and
 * the lookup by name.
 */
#include "economy/formulas.hpp"

#include <array>
#include <charconv>
#include <climits>
#include <cmath>
#include <string_view>

#include "engine/gcc_restrict.hpp"
#include "state/playable_ranges.hpp"

namespace bakehouse {
namespace {

constexpr int kMilestoneLevels = 25;
constexpr double kProductionFactor = 2;
// Prices grow by a tenth per unit bought, and so does the experience a level needs.
constexpr double kPriceGrowth = 1.1;

// A saturating truncation, so that no level read from a save can overflow the conversion.
int TruncateToInt(double value) {
    // NaN fails both comparisons below, and converting it to int is undefined, so it has to be
    // caught first.
    if (std::isnan(value)) return 0;
    if (value >= static_cast<double>(INT_MAX)) return INT_MAX;
    if (value <= static_cast<double>(INT_MIN)) return INT_MIN;
    return static_cast<int>(value);
}

struct LuckyUpgrade {
    std::string_view name;
    std::string_view effect;  // follows "+", the number and "%"
    double perLevel;          // percentage points per level
};

// Slot 0 of the table is upgrade 2, so table order fixes the ids; reordering the rows would change
// which upgrade an id means.
constexpr int kFirstLuckyUpgrade = 2;
constexpr std::array<LuckyUpgrade, 4> kLuckyUpgrades{{{"Accuracy", " crit chance", 0.2},
                                                      {"Precision", " mega crit chance", 0.01},
                                                      {"Timed bake", " crit damage", 200},
                                                      {"Lucky bake", " mega crit damage", 400}}};

// Plain decimal form, shortest that reads back the same: 0.2, 2, 20000.
std::string PlainDecimal(double value) {
    // 64 characters are enough: even 400 times the largest int batch has only 12 digits before the
    // point.
    std::array<char, 64> buffer{};
    const auto end = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, std::chars_format::fixed);
    return std::string(buffer.data(), end.ptr);
}

}  // namespace

int MilestoneFactor(double level, double base) {
    const int milestones = TruncateToInt(level / kMilestoneLevels);
    // Level 60 with base 2 gives 2.4, cut to 2 milestones, so a factor of 4. With base 4 the
    // factor saturates from level 400, where 4^16 passes the int range.
    return TruncateToInt(std::pow(base, milestones));
}

double BaseProductionRate(double level, double startingProduce) {
    // Written as a negated test so that a NaN level also produces 0.
    if (!(level > 0)) return 0;
    return ((level * startingProduce) * kProductionFactor) * MilestoneFactor(level, kProducerMilestoneBase);
}

double ProductionRate(double multiplier, double level, double startingProduce) {
    return Saturated(multiplier * BaseProductionRate(level, startingProduce));
}

double TapUpgradeUnits(double level) { return level == 0 ? 1 : level; }

double TapUpgradeYield(double level) { return TapUpgradeUnits(level) * MilestoneFactor(level, kTapUpgradeMilestoneBase); }

double LevelUpExperience(double level) { return std::pow(kPriceGrowth, level + 1) * 100; }

double GeometricPrice(double startingPrice, double level, double batch) {
    // With a starting price of 10, level 0 and batch 2: 10 x (1.21 - 1) / 0.1 = 21, which is 10 +
    // 11.
    return startingPrice * (std::pow(kPriceGrowth, level + batch) - std::pow(kPriceGrowth, level)) / 0.1;
}

double PowerPrice(double level, double batch) { return std::pow(100.0, level + batch); }

std::optional<std::string> LuckyUpgradeEffect(int upgradeId, int batch) {
    const int slot = upgradeId - kFirstLuckyUpgrade;
    // Ids 0 and 1 give negative slots, so this check must come before the cast to an unsigned
    // index.
    if (slot < 0 || slot >= static_cast<int>(kLuckyUpgrades.size())) return std::nullopt;
    const LuckyUpgrade& upgrade = kLuckyUpgrades[static_cast<std::size_t>(slot)];
    BAKEHOUSE_STRING_PREFIX_BEGIN
    return "+" + PlainDecimal(upgrade.perLevel * batch) + "%" + std::string(upgrade.effect);
    BAKEHOUSE_STRING_PREFIX_END
}

std::optional<int> LuckyUpgradeId(const Text& name) {
    if (!name) return std::nullopt;
    for (std::size_t slot = 0; slot < kLuckyUpgrades.size(); ++slot)
        if (kLuckyUpgrades[slot].name == *name) return kFirstLuckyUpgrade + static_cast<int>(slot);
    return std::nullopt;
}

int BatchSize(const Text& multiplier) {
    if (multiplier == "x10") return 10;
    if (multiplier == "x100") return 100;
    return 1;
}

}  // namespace bakehouse
