/*
 * Supplies the default tables of the three shop catalogues, merges saved progress into them and
 * builds their list rows. The first StartElementController call finds the panel and template,
 * merges, and has BuildRow add a row for each merged entry. A press on a row's button then looks
 * up ShopScreenUIMechanics in the scene and calls the buy method chosen by the catalogue index.
 * Rows start with provisional texts that the shop's refreshes overwrite.
 */
#include "economy/store_element_controller.hpp"

#include <string>

#include "economy/formulas.hpp"
#include "economy/shop_element_item_controller.hpp"
#include "economy/shop_screen_ui_mechanics.hpp"
#include "engine/platform.hpp"
#include "engine/scene.hpp"
#include "state/player_properties.hpp"

namespace bakehouse {
namespace {

// Holds only what differs between entries; ids come from the position in the table.
struct DefaultEntry {
    const char* name;
    double startingPrice;
    double startingProduce;
};

template <std::size_t N>
ShopElementTable BuildTable(const DefaultEntry (&entries)[N]) {
    ShopElementTable table;
    table.reserve(N);
    for (std::size_t i = 0; i < N; ++i) {
        // The position becomes the identity of the entry. Saved levels stay with their position
        // while names come from the table, so new entries belong at the end: one inserted in the
        // middle would hand saved levels to different goods.
        const int id = static_cast<int>(i);
        table.push_back(
            std::make_shared<ShopElement>(id, id, entries[i].name, entries[i].startingPrice, entries[i].startingProduce));
    }
    return table;
}

// What a new row shows as its gain until the shop's first refresh.
std::string NewRowGain(const ShopElement& entry, int index) {
    // Only consulted for the upgrades catalogue; producers and mixers with Id 0 or 1 show their
    // plain yield.
    const bool tapUpgrade = entry.Id == 0 || entry.Id == 1;
    if (index == StoreElementController::kUpgrades) {
        if (auto effect = LuckyUpgradeEffect(entry.Id, 1)) return *effect;
        // The tap upgrades are listed with a yield of 0, so a new row shows 1 instead.
        if (tapUpgrade) return PlayerProperties::ParseDoubleToString(entry.StartingProduce == 0 ? 1 : entry.StartingProduce);
    }
    return PlayerProperties::ParseDoubleToString(entry.StartingProduce);
}

}  // namespace

ShopElementTable ShopElementController::InitializeDefaultArrayStatic() {
    // Up to "Elf" each price is the one before times a factor that grows by one: 100 x 11 = 1100,
    // 1100 x 12 = 13200, and so on to 23.
    static constexpr DefaultEntry kProducers[] = {
        {"Homebaked", 100, 1},
        {"Friend", 1100, 6},
        {"Family", 13200, 33},
        {"Employee", 171600, 215},
        {"Intern Baker", 2402400, 1502},
        {"Assist. Baker", 36036000, 11262},
        {"Baker", 576576000, 90090},
        {"Head Baker", 9801792000, 765765},
        {"Bakery Sup.", 176432256000, 6891885},
        {"Bakery Mgr.", 3352212864000, 65472908},
        {"Exec. Baker", 67044257280000, 654729075},
        {"Bakery R&D", 1407929402880000, 6874655288},
        {"Bakery Lab", 30974446863360000, 75621208163},
        {"Elf", 712412277857280000, 869643893869},
        // As listed, not 24 times the price of "Elf".
        {"House of Elves", 1.70978946685747e19, 10435726726425},
    };
    return BuildTable(kProducers);
}

ShopElementTable UpgradeElementController::InitializeDefaultArrayStatic() {
    // Yields are 0 because the gain of an upgrade is computed elsewhere, by tap yield or lucky
    // effect. Order matters: Buy applies the power price from the third entry on, so the 100
    // listed there never enters the cost.
    static constexpr DefaultEntry kUpgrades[] = {
        {"Finger", 100, 0},   {"Chip Market", 1000, 0}, {"Accuracy", 100, 0},
        {"Precision", 100, 0}, {"Timed bake", 100, 0},  {"Lucky bake", 100, 0},
    };
    return BuildTable(kUpgrades);
}

ShopElementTable ManagerElementController::InitializeDefaultArrayStatic() {
    // Prices rise tenfold per entry. Yields do so from "Whisk" on; the first step is fivefold,
    // from 1 to 5.
    static constexpr DefaultEntry kMixers[] = {
        {"Hands", 100, 1},          {"Whisk", 1000, 5},           {"Hand Mixer", 10000, 50},
        {"Stand Mixer", 100000, 500}, {"Commercial", 1000000, 5000}, {"Blender", 10000000, 50000},
        {"Static", 100000000, 500000}, {"Agitator", 1e9, 5e6},     {"Emulsifier", 1e10, 5e7},
        {"Homogenizer", 1e11, 5e8}, {"Wind Mill", 1e12, 5e9},     {"Propeller", 1e13, 5e10},
        {"Jet Engine", 1e14, 5e11}, {"Tornano", 1e15, 5e12},      {"Rocket", 1e16, 5e13},
        {"Ion Thruster", 1e17, 5e14}, {"Black Hole", 1e18, 5e15},
    };
    return BuildTable(kMixers);
}

ShopElementTable StoreElementController::InitializeArray(const OptionalArray<ShopElementPtr>& saveDataElements) const {
    return FitToDefaultLength(saveDataElements, InitializeDefaultArray());
}

ShopElementTable StoreElementController::CompareSavedToDefaultArray(
    const OptionalArray<ShopElementPtr>& saveDataElements) const {
    // Fields the callback does not assign keep their saved value. A new starting price in the
    // table therefore reaches existing saves, while their levels stay.
    return MergeByPositionAndId(InitializeArray(saveDataElements), InitializeDefaultArray(),
                                [](ShopElement& saved, const ShopElement& fresh) {
                                    saved.SortId = fresh.SortId;
                                    saved.Name = fresh.Name;
                                    saved.StartingPrice = fresh.StartingPrice;
                                    saved.StartingProduce = fresh.StartingProduce;
                                });
}

OptionalArray<ShopElementPtr> StoreElementController::StartElementController(
    const OptionalArray<ShopElementPtr>& saveDataElements, int index) {
    if (isControllerInitialized) return saveDataElements;
    // Set before the lookup, so a call that finds the panel or template missing still counts as
    // the first and later calls do not try again.
    isControllerInitialized = true;

    engine::GameObject* contentPanel = scene().Find(CONTENT_PANEL_NAME());
    const bool canBuildRows = contentPanel && scene().HasPrefab(PREFAB_NAME());
    if (!canBuildRows)
        engine::Log::Warning("The shop list " + std::string(CONTENT_PANEL_NAME()) + " or its row template " +
                             std::string(PREFAB_NAME()) + " is missing; the catalogue has no rows.");

    // Merging does not depend on the rows: without a panel the caller still gets a complete
    // catalogue to store.
    ShopElementTable merged = CompareSavedToDefaultArray(saveDataElements);
    if (canBuildRows)
        for (const ShopElementPtr& entry : merged) BuildRow(contentPanel, *entry, index);
    return merged;
}

void StoreElementController::BuildRow(engine::GameObject* contentPanel, const ShopElement& entry, int index) {
    auto* row = AddRowView<ShopElementItemController>(scene(), PREFAB_NAME(), *contentPanel);
    if (!row) return;

    if (row->BuyButton) {
        // Pressable until the first refresh decides; Buy checks the balance itself, so an early
        // press cannot overspend.
        row->BuyButton->interactable = true;
        // The row keeps the entry's Id and starting price, not the entry: prestige replaces
        // the catalogue with new records and the row must keep buying the right one.
        row->BuyButton->AddListener([&scene = scene(), mechanicsName = std::string(UI_MECHANICS_NAME()),
                                     id = entry.Id, startingPrice = entry.StartingPrice, index] {
            // Looked up on each press, so the mechanics object need not exist when the row is
            // built. The scene is captured by reference and has to outlive the button.
            engine::GameObject* holder = scene.Find(mechanicsName);
            auto* mechanics = holder ? holder->GetComponent<ShopScreenUIMechanics>() : nullptr;
            if (!mechanics) return;
            // The index is the one given to StartElementController; a value outside the three
            // constants makes the button do nothing.
            switch (index) {
                case kProducers: mechanics->BuyFromShop(id, startingPrice); break;
                case kUpgrades: mechanics->BuyFromUpgrade(id, startingPrice); break;
                case kMixers: mechanics->BuyFromManager(id, startingPrice); break;
                default: break;
            }
        });
    }

    row->Id = entry.Id;
    engine::SetText(row->Name, entry.Name.value_or(""));
    // For producers and mixers this is the price their last refresh stored in the entry.
    engine::SetText(row->Price, PlayerProperties::ParseDoubleToString(entry.Price));
    engine::SetText(row->ProduceTopText, NewRowGain(entry, index));
    // Provisional for saved entries too: one at level 30 also reads "0" until a refresh writes its
    // level.
    engine::SetText(row->Level, std::string(DEFAULT_LEVEL()));
}

}  // namespace bakehouse
