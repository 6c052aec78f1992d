// The real launcher in a virtual display: the shop sells a batch for its exact price. A new
// baker costs 100.00000000000009 dough, so 100 dough in hand, which reads the same "100",
// does not buy it; ten of them cost 1593.7424601000023, all of it charged. Needs Xvfb and
// xdotool; skipped where they are missing.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include "state/save_data.hpp"
#include "support/save_bytes.hpp"
#include "support/temp_folder.hpp"
#include "support/window_game.hpp"

namespace bakehouse {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using testing::WaitFor;

using Point = testing::WindowPoint;
constexpr Point kShopButton{401, 890};
constexpr Point kMultiplierButton{475, 188};
constexpr Point kFirstBakerBuyButton{427, 347};

// A first game with `dough` in hand and nothing bought; no welcome back covers the shop.
std::shared_ptr<SaveData> FirstGame(double dough, const char* multiplier) {
    auto record = std::make_shared<SaveData>();
    record->IsNewUser = true;
    record->CookieDoughCount = dough;
    record->ShopMultiplier = multiplier;
    return record;
}

double Homebaked(const SaveData& saved) {
    return saved.shopElements && !saved.shopElements->empty() && saved.shopElements->front()
               ? saved.shopElements->front()->Level
               : -1;
}

// The first save that `done` accepts, waited for with a generous bound; null if none came.
template <typename Done>
std::shared_ptr<SaveData> SaveWhen(const fs::path& data, const Done& done) {
    std::shared_ptr<SaveData> saved;
    const bool came = WaitFor(
        [&] {
            saved = testing::ReadSave(data / "saves" / "Save.save");
            return saved && done(*saved);
        },
        40s);
    return came ? saved : nullptr;
}

using ExactPrice = testing::WindowTest;

TEST_F(ExactPrice, AHundredDoughDoesNotBuyTheFirstBakerAndTenCostTheirExactPrice) {
    {
        const testing::TempFolder data;
        ASSERT_TRUE(testing::PlantSave(data.path(), *FirstGame(100, "x1")));
        testing::WindowGame game(data.path());
        ASSERT_TRUE(game.Start());
        ASSERT_TRUE(game.Click(kShopButton));
        ASSERT_TRUE(game.Click(kFirstBakerBuyButton));
        // The multiplier's press follows the buy's, so a save that holds it has seen both.
        ASSERT_TRUE(game.Click(kMultiplierButton));
        const auto saved = SaveWhen(data.path(), [](const SaveData& s) { return s.ShopMultiplier == "x10"; });
        EXPECT_EQ(game.Stop(), 0);
        ASSERT_TRUE(saved) << "a save after the multiplier's press";
        EXPECT_EQ(Homebaked(*saved), 0) << "100 dough does not pay 100.00000000000009";
        EXPECT_EQ(saved->CookieDoughCount, 100);
    }
    {
        const testing::TempFolder data;
        ASSERT_TRUE(testing::PlantSave(data.path(), *FirstGame(1593.7424601000023 + 0.25, "x10")));
        testing::WindowGame game(data.path());
        ASSERT_TRUE(game.Start());
        ASSERT_TRUE(game.Click(kShopButton));
        ASSERT_TRUE(game.Click(kFirstBakerBuyButton));
        const auto saved = SaveWhen(data.path(), [](const SaveData& s) { return Homebaked(s) == 10; });
        EXPECT_EQ(game.Stop(), 0);
        ASSERT_TRUE(saved) << "a save with ten bakers";
        // Ten bakers need 2 dough a pass, more than the quarter left: they bake nothing.
        EXPECT_EQ(saved->CookieDoughCount, 1593.7424601000023 + 0.25 - 1593.7424601000023)
            << "the exact price is charged, not the 1593 the button reads";
    }
}

}  // namespace
}  // namespace bakehouse
