#pragma once
// The numbers behind the catalogues: milestone factors, production rates and prices.
// Every formula is evaluated in double precision in the order written here, because the
// shop shows its results digit for digit.

#include <optional>
#include <string>

#include "state/save_data.hpp"

namespace bakehouse {

// Producers and mixers double at every 25th level, the two tap upgrades quadruple.
inline constexpr double kProducerMilestoneBase = 2;
inline constexpr double kTapUpgradeMilestoneBase = 4;

// base^(level / 25) with the exponent truncated, as a 32-bit whole number that stays at
// 2147483647 once the power passes it (and at 0 for levels below -25).
int MilestoneFactor(double level, double base);

// Cookies (producers) or dough (mixers) per second of one entry before the prestige
// multiplier: ((level x startingProduce) x 2) x milestone factor; 0 until one is bought.
double BaseProductionRate(double level, double startingProduce);

// A catalogue entry's rate with the prestige multiplier; held at the largest double
// rather than overflowing, however many chips the multiplier comes from.
double ProductionRate(double multiplier, double level, double startingProduce);

// The tap upgrades 0 and 1 count one unit until the first is bought; a tap takes their
// units times their milestone factor (base 4), before the prestige multiplier.
double TapUpgradeUnits(double level);
double TapUpgradeYield(double level);

// Experience that level `level` needs to rise: 1.1^(level + 1) x 100.
double LevelUpExperience(double level);

// The sum of startingPrice x 1.1^n for n from level to level + batch - 1, as
// startingPrice x (1.1^(level + batch) - 1.1^level) / 0.1.
double GeometricPrice(double startingPrice, double level, double batch);
// The price of the lucky-tap upgrades: 100^(level + batch).
double PowerPrice(double level, double batch);

// Units bought per press for a buy multiplier text: "x1" 1, "x10" 10, "x100" 100. Any
// other text (a damaged save) buys one unit, the multiplier the shop cycles it back to.
int BatchSize(const Text& multiplier);

// The upgrades 2 to 5 drive the lucky taps: "Accuracy" and "Precision" their chances,
// "Timed bake" and "Lucky bake" their yields. Their shop line names the effect of a
// batch, e.g. "+0.2% crit chance"; the tap upgrades 0 and 1 have none.
std::optional<std::string> LuckyUpgradeEffect(int upgradeId, int batch);
std::optional<int> LuckyUpgradeId(const Text& name);

}  // namespace bakehouse
