#pragma once
// The shop's prices and buying: keeps the rows of the shown catalogue page current
// (price, affordability, level, progress to the next milestone, the gain of a batch)
// and sells batches of 1, 10 or 100 units. Lives on the scene object "UIMechanicsObject".

#include <array>
#include <string>

#include "engine/audio.hpp"
#include "engine/math.hpp"
#include "engine/object.hpp"
#include "engine/widgets.hpp"

namespace bakehouse {

// What the pricing reads from the shop screen: the multiplier label and the page shown.
// The shop screen component implements it.
class ShopScreenView {
public:
    virtual ~ShopScreenView() = default;
    virtual const engine::Text* GetMultiplierText() const = 0;
    virtual bool IsProduceTabActive() const = 0;
    virtual bool IsUpgradeTabActive() const = 0;
    virtual bool IsManageTabActive() const = 0;
};

class ShopScreenUIMechanics : public engine::Component {
public:
    // The shop screen; a component that is also a ShopScreenView. Without it the rows
    // take the batch size from the record and the producers' page counts as shown.
    engine::Ref<engine::Component> shopScreenUI;
    engine::Ref<engine::AudioSource> MenuSounds;  // played on every buy
    // Icons (sprite names) and their tints: cookie icons take White, dough icons Orange.
    std::string Cookie = "icon_cookie";
    std::string Dough = "icon_dough";
    std::string PerSecond = "per_second";
    engine::Color White{1, 1, 1, 1};
    engine::Color Orange{1, 0.95f, 0.88f, 1};

    static constexpr const char* X1 = "x1";
    static constexpr const char* X10 = "x10";
    static constexpr const char* X100 = "x100";

    // Advances the record's buy multiplier "x1" -> "x10" -> "x100" -> "x1" (any other text
    // becomes "x1") and returns it.
    std::string ChangeMultiplierText();

    // Refreshes the rows of the page the shop shows.
    void UpdatePricing();
    void UpdateShopPricing();
    void UpdateUpgradePricing();
    void UpdateManagerPricing();

    // Buy a batch of the entry at `ShopElementId`; a batch the balance cannot pay is
    // refused whole. Each refreshes the rows of its catalogue.
    void BuyFromShop(int ShopElementId, double ShopElementStartingPrice);
    void BuyFromUpgrade(int ShopElementId, double ShopElementStartingPrice);
    void BuyFromManager(int ShopElementId, double ShopElementStartingPrice);

private:
    int ShownBatchSize() const;
    engine::GameObject* ContentPanel(int catalogueIndex);
    void Buy(int catalogueIndex, int id, double startingPrice);

    // The lists are found by name once; the scene keeps them for its whole life.
    std::array<engine::Ref<engine::GameObject>, 3> contentPanels_;
};

}  // namespace bakehouse
