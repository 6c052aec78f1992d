/*
 * Prices, refreshes and sells the entries of the three shop catalogues. A refresh reads the batch
 * size from the shop screen's label, walks the entries of one catalogue in the current record and
 * writes prices, gains and button states into the row at each entry's position. A purchase goes
 * through one shared routine, which looks up the catalogue's entries, balance, event and refresh
 * in a table, charges the balance, raises the level and then refreshes that catalogue's rows.
 * Everything shown comes from the record, and the rows hold no state that a purchase relies on.
 * Prices come from the entry's level before the batch, so the cost has to be computed before the
 * level is raised.
 */
#include "economy/shop_screen_ui_mechanics.hpp"

#include <cmath>
#include <string_view>

#include "economy/formulas.hpp"
#include "economy/prestige_screen_ui.hpp"
#include "economy/shop_element_item_controller.hpp"
#include "economy/store_element_controller.hpp"
#include "engine/gcc_restrict.hpp"
#include "engine/scene.hpp"
#include "progress/event_screen_ui_mechanics.hpp"
#include "state/element_tables.hpp"
#include "state/player_properties.hpp"

namespace bakehouse {
namespace {

// A double because the level is divided by it with std::fmod and the bar needs a fraction, not a
// whole quotient.
constexpr double kMilestoneLevels = 25;
// The events a purchase counts toward, one per catalogue; Buy passes the matching id on together
// with the batch size.
constexpr int kShopkeeperEvent = 3;
constexpr int kMasterUpgraderEvent = 4;
constexpr int kSpeedMixerEvent = 5;

std::string Shown(double amount) { return PlayerProperties::ParseDoubleToString(amount); }

// Disables the widget without clearing its text. No refresh enables it again, which works because
// each catalogue has its own list and a row never changes catalogue.
void Hide(const engine::Ref<engine::Text>& widget) {
    if (widget) widget->enabled = false;
}

void SetIcon(const engine::Ref<engine::Image>& image, const std::string& sprite, engine::Color tint) {
    if (!image) return;
    image->sprite = sprite;
    image->color = tint;
}

// Leaves the tint alone, unlike SetIcon: the method images keep the colour their template gave
// them.
void SetSprite(const engine::Ref<engine::Image>& image, const std::string& sprite) {
    if (image) image->sprite = sprite;
}

void SetPressable(const engine::Ref<engine::Button>& button, bool pressable) {
    if (button) button->interactable = pressable;
}

// Level, next milestone, milestone bar, price and multiplier: alike in every catalogue.
void WriteLevelAndPrice(ShopElementItemController& row, double level, double price, const char* multiplier) {
    // Levels gained since the last multiple of 25. Level 30 gives 5, so the next milestone reads
    // 30 - 5 + 25 = 50 and the bar fills to 5 / 25 = 0.2. Exactly at level 25 the remainder is 0:
    // the bar is empty and the next milestone is already 50.
    const double intoMilestone = std::fmod(level, kMilestoneLevels);
    engine::SetText(row.Multiplier, multiplier);
    engine::SetText(row.Level, Shown(level));
    engine::SetText(row.NextLevel, Shown(level - intoMilestone + kMilestoneLevels));
    if (row.LevelSlider) row.LevelSlider->fillAmount = static_cast<float>(intoMilestone / kMilestoneLevels);
    engine::SetText(row.Price, Shown(price));
}

// Price, affordability, level and milestone of a baker's or a mixer's row; the price is
// kept in the entry, for the row to show until the next refresh. The price is the exact
// one, never the shorter figure the row reads: 100 dough does not pay 100.00000000000009.
void WriteRateEntry(ShopElement& entry, ShopElementItemController& row, int batch, double balance) {
    const double price = GeometricPrice(entry.StartingPrice, entry.Level, batch);
    // A balance equal to the price is enough, the same comparison Buy makes.
    SetPressable(row.BuyButton, balance >= price);
    entry.Price = price;
    WriteLevelAndPrice(row, entry.Level, price, "x2");
}

// How much a batch raises the entry's rate per second, milestone included.
double RateGain(const ShopElement& entry, int batch) {
    // Both ends are evaluated in full and subtracted, so a milestone inside the batch counts for
    // every unit owned: 10 units at level 20 end at 30 and cross 25. The prestige multiplier
    // scales the difference, as it applies to both rates alike.
    const double before = BaseProductionRate(entry.Level, entry.StartingProduce);
    const double after = BaseProductionRate(entry.Level + batch, entry.StartingProduce);
    return PrestigeScreenUI::GetMultiplier() * (after - before);
}

// Writes each shown row of a catalogue's list from the entry at the row's position.
template <typename WriteRow>
void ForEachShownRow(const engine::GameObject* contentPanel, const OptionalArray<ShopElementPtr>& catalogue,
                     const WriteRow& write) {
    // A record without this catalogue leaves the rows as they are.
    if (!catalogue) return;
    const auto rows = ShownRowViews<ShopElementItemController>(contentPanel);
    for (const ShopElementPtr& entry : *catalogue) {
        // The Id serves as the row index, so it must match the order in which the rows were built.
        // Negative ids are rejected before the cast, which would turn them into huge indices; an
        // entry without a row is skipped.
        if (!entry || entry->Id < 0 || static_cast<std::size_t>(entry->Id) >= rows.size()) continue;
        write(*entry, *rows[static_cast<std::size_t>(entry->Id)]);
    }
}

}  // namespace

// Writes through a reference into the record, but touches neither the label nor the rows. With a
// shop screen attached, the rows take the new batch only once the label holds the returned text
// and a refresh runs.
std::string ShopScreenUIMechanics::ChangeMultiplierText() {
    Text& multiplier = SaveData::current().ShopMultiplier;
    if (multiplier == X1)
        multiplier = X10;
    else if (multiplier == X10)
        multiplier = X100;
    else
        multiplier = X1;
    return *multiplier;
}

// The label wins over the record whenever the screen offers one. Buy charges by the record's
// multiplier, so the two must hold the same text for the price shown to be the price paid.
int ShopScreenUIMechanics::ShownBatchSize() const {
    const auto* view = dynamic_cast<const ShopScreenView*>(shopScreenUI.get());
    const engine::Text* label = view ? view->GetMultiplierText() : nullptr;
    return BatchSize(label ? Text(label->text) : SaveData::current().ShopMultiplier);
}

// Looks the list up on first use and keeps the reference; a failed lookup stays null and is tried
// again on the next call. The index is not checked and must be one of the three catalogue
// constants.
engine::GameObject* ShopScreenUIMechanics::ContentPanel(int catalogueIndex) {
    // In the order of kProducers, kUpgrades and kMixers, since the catalogue index selects the
    // name.
    static constexpr std::string_view kNames[] = {ShopElementController::kContentPanel,
                                                  UpgradeElementController::kContentPanel,
                                                  ManagerElementController::kContentPanel};
    engine::Ref<engine::GameObject>& panel = contentPanels_[static_cast<std::size_t>(catalogueIndex)];
    if (!panel) panel = scene().Find(kNames[catalogueIndex]);
    return panel.get();
}

void ShopScreenUIMechanics::UpdatePricing() {
    const auto* view = dynamic_cast<const ShopScreenView*>(shopScreenUI.get());
    // Without a view, or when no tab reports itself active, the producers' rows are refreshed.
    if (!view || view->IsProduceTabActive())
        UpdateShopPricing();
    else if (view->IsUpgradeTabActive())
        UpdateUpgradePricing();
    else if (view->IsManageTabActive())
        UpdateManagerPricing();
    else
        UpdateShopPricing();
}

void ShopScreenUIMechanics::UpdateShopPricing() {
    const int batch = ShownBatchSize();
    const SaveData& record = SaveData::current();
    ForEachShownRow(ContentPanel(StoreElementController::kProducers), record.shopElements,
                    [&](ShopElement& entry, ShopElementItemController& row) {
                        // Bakers are paid for in dough, so affordability is tested against the
                        // dough count.
                        WriteRateEntry(entry, row, batch, record.CookieDoughCount);
                        SetIcon(row.BuyType, Dough, Orange);
                        // One figure serves both lines: the batch is shown consuming as much dough
                        // per second as it adds in cookies.
                        const double gain = RateGain(entry, batch);
                        BAKEHOUSE_STRING_PREFIX_BEGIN
                        engine::SetText(row.ProduceTopText, "+" + Shown(gain));
                        BAKEHOUSE_STRING_PREFIX_END
                        SetIcon(row.ProduceTopCurrencyImage, Cookie, White);
                        SetSprite(row.ProduceTopMethodImage, PerSecond);
                        BAKEHOUSE_STRING_PREFIX_BEGIN
                        engine::SetText(row.ProduceBottomText, "-" + Shown(gain));
                        BAKEHOUSE_STRING_PREFIX_END
                        SetIcon(row.ProduceBottomCurrencyImage, Dough, Orange);
                        SetSprite(row.ProduceBottomMethodImage, PerSecond);
                    });
}

void ShopScreenUIMechanics::UpdateManagerPricing() {
    const int batch = ShownBatchSize();
    const SaveData& record = SaveData::current();
    ForEachShownRow(ContentPanel(StoreElementController::kMixers), record.managerElements,
                    [&](ShopElement& entry, ShopElementItemController& row) {
                        WriteRateEntry(entry, row, batch, record.CookieCount);
                        SetIcon(row.BuyType, Cookie, White);
                        BAKEHOUSE_STRING_PREFIX_BEGIN
                        engine::SetText(row.ProduceTopText, "+" + Shown(RateGain(entry, batch)));
                        BAKEHOUSE_STRING_PREFIX_END
                        SetIcon(row.ProduceTopCurrencyImage, Dough, Orange);
                        SetSprite(row.ProduceTopMethodImage, PerSecond);
                        // Mixers show no consumption, so the lower line goes.
                        Hide(row.ProduceBottomText);
                    });
}

void ShopScreenUIMechanics::UpdateUpgradePricing() {
    const int batch = ShownBatchSize();
    const SaveData& record = SaveData::current();
    ForEachShownRow(
        ContentPanel(StoreElementController::kUpgrades), record.upgradeElements,
        [&](const ShopElement& entry, ShopElementItemController& row) {
            // The entry is const here: unlike WriteRateEntry, this refresh writes the price to the
            // row alone and leaves the entry's stored price as it was.
            const double price = GeometricPrice(entry.StartingPrice, entry.Level, batch);
            SetPressable(row.BuyButton, record.CookieCount >= price);
            WriteLevelAndPrice(row, entry.Level, price, "x4");
            // What the batch adds to a tap: the first unit replaces the one a tap counts
            // while none is bought, so it adds nothing until its milestone.
            const double tapGain = PrestigeScreenUI::GetMultiplier() *
                                   (TapUpgradeYield(entry.Level + batch) - TapUpgradeYield(entry.Level));

            // The name decides what the row shows, while Buy decides the price by position. An
            // entry matching neither branch keeps the geometric price and the "x4" written above.
            if (entry.Name == "Finger" || entry.Name == "Chip Market") {
                BAKEHOUSE_STRING_PREFIX_BEGIN
                engine::SetText(row.ProduceTopText, "+" + Shown(tapGain));
                BAKEHOUSE_STRING_PREFIX_END
                if (entry.Name == "Finger")
                    SetIcon(row.ProduceTopCurrencyImage, Cookie, White);
                else
                    SetIcon(row.ProduceTopCurrencyImage, Dough, Orange);
                Hide(row.ProduceBottomText);
                // Both are paid in cookies, so both show the cookie as their currency.
                SetIcon(row.BuyType, Cookie, White);
            } else if (const auto lucky = LuckyUpgradeId(entry.Name)) {
                // These entries follow another price curve, so the price, multiplier and button
                // state written above are replaced here; the order of the writes matters. Buy uses
                // this curve from id 2 on, so the entries have to stand at those positions for the
                // row and the charge to agree.
                const double powerPrice = PowerPrice(entry.Level, batch);
                engine::SetText(row.ProduceTopText, *LuckyUpgradeEffect(*lucky, batch));
                engine::SetText(row.Price, Shown(powerPrice));
                SetIcon(row.ProduceTopCurrencyImage, Cookie, White);
                SetIcon(row.ProduceBottomCurrencyImage, Dough, Orange);
                Hide(row.ProduceBottomText);
                engine::SetText(row.Multiplier, "x1");
                SetIcon(row.BuyType, Cookie, White);
                SetPressable(row.BuyButton, record.CookieCount >= powerPrice);
            }
        });
}

// The starting price comes from the caller, while the rows are priced from the entry's own
// StartingPrice; both must be equal for the charge to match the row.
void ShopScreenUIMechanics::BuyFromShop(int ShopElementId, double ShopElementStartingPrice) {
    Buy(StoreElementController::kProducers, ShopElementId, ShopElementStartingPrice);
}

void ShopScreenUIMechanics::BuyFromUpgrade(int ShopElementId, double ShopElementStartingPrice) {
    Buy(StoreElementController::kUpgrades, ShopElementId, ShopElementStartingPrice);
}

void ShopScreenUIMechanics::BuyFromManager(int ShopElementId, double ShopElementStartingPrice) {
    Buy(StoreElementController::kMixers, ShopElementId, ShopElementStartingPrice);
}

void ShopScreenUIMechanics::Buy(int catalogueIndex, int id, double startingPrice) {
    // Pointers to members let one routine serve all catalogues: they name a field or method, and
    // are applied to the current record or this object only when used.
    struct Catalogue {
        OptionalArray<ShopElementPtr> SaveData::*entries;
        double SaveData::*paidFrom;
        int eventId;
        void (ShopScreenUIMechanics::*refresh)();
    };
    // Indexed by the catalogue constants, so the rows must stay in the order producers, upgrades,
    // mixers.
    static constexpr Catalogue kCatalogues[] = {
        {&SaveData::shopElements, &SaveData::CookieDoughCount, kShopkeeperEvent,
         &ShopScreenUIMechanics::UpdateShopPricing},
        {&SaveData::upgradeElements, &SaveData::CookieCount, kMasterUpgraderEvent,
         &ShopScreenUIMechanics::UpdateUpgradePricing},
        {&SaveData::managerElements, &SaveData::CookieCount, kSpeedMixerEvent,
         &ShopScreenUIMechanics::UpdateManagerPricing},
    };
    const Catalogue& catalogue = kCatalogues[catalogueIndex];
    SaveData& record = SaveData::current();
    const auto& entries = record.*catalogue.entries;
    // A missing catalogue, an id out of range or an empty slot ends the call before anything is
    // charged, played or refreshed.
    if (!entries || id < 0 || static_cast<std::size_t>(id) >= entries->size() || !(*entries)[static_cast<std::size_t>(id)])
        return;
    ShopElement& entry = *(*entries)[static_cast<std::size_t>(id)];

    const int batch = BatchSize(record.ShopMultiplier);
    // In the upgrades, positions 0 and 1 are priced geometrically and the later ones by power; for
    // those the caller's starting price goes unused.
    const bool powerPriced = catalogueIndex == StoreElementController::kUpgrades && id >= 2;
    const double cost = powerPriced ? PowerPrice(entry.Level, batch) : GeometricPrice(startingPrice, entry.Level, batch);
    // A reference, so the subtraction below lands in the record itself.
    double& balance = record.*catalogue.paidFrom;
    // A press can land between a drop of the balance and the next refresh; it buys
    // nothing then, and the refresh greys the row at once.
    if (balance >= cost) {
        // The sound is optional; without a source the purchase goes through silently.
        if (MenuSounds) MenuSounds->Play();
        balance -= cost;
        // Raised only after the cost was taken from the old level. A batch of 10 at level 20 is
        // priced from 20 and leaves 30, and the refresh then moves the bar from 0.8 toward 25 to
        // 0.2 toward 50.
        entry.Level += batch;
        // Passes on units, not presses: one "x10" purchase reports 10.
        EventScreenUIMechanics::UpdateEventById(catalogue.eventId, batch);
    }
    (this->*catalogue.refresh)();
}

}  // namespace bakehouse
