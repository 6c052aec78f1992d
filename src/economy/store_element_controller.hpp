#pragma once
// The three shop catalogues: producers (bought with dough, they bake cookies), upgrades
// and mixers (bought with cookies). Each controller holds its catalogue's default table,
// merges a saved catalogue with it, and builds the catalogue's list rows once per run.

#include <string_view>

#include "engine/object.hpp"
#include "state/element_tables.hpp"
#include "state/save_data.hpp"

namespace bakehouse {

using ShopElementTable = ElementTable<ShopElement>;

class StoreElementController : public engine::Component {
public:
    bool isControllerInitialized = false;  // the list rows have been built

    virtual std::string_view CONTENT_PANEL_NAME() const = 0;  // scene object holding the rows
    virtual std::string_view PREFAB_NAME() const = 0;         // resource path of the row template
    virtual std::string_view UI_MECHANICS_NAME() const = 0;   // scene object with the shop's logic
    virtual std::string_view DEFAULT_LEVEL() const = 0;       // level text of a new row
    virtual ShopElementTable InitializeDefaultArray() const = 0;

    // Catalogue index of the buy operation a row calls.
    static constexpr int kProducers = 0;
    static constexpr int kUpgrades = 1;
    static constexpr int kMixers = 2;

    // The first call merges the saved catalogue with the default table, builds one row per
    // entry under the content panel, and returns the merged catalogue for the caller to
    // store; later calls return `saveDataElements` unchanged.
    OptionalArray<ShopElementPtr> StartElementController(const OptionalArray<ShopElementPtr>& saveDataElements,
                                                         int index);
    // Names, starting prices and yields come from the default table; levels, last prices
    // and the multiplier field from the save. Entry i always sits at position i.
    ShopElementTable CompareSavedToDefaultArray(const OptionalArray<ShopElementPtr>& saveDataElements) const;
    ShopElementTable InitializeArray(const OptionalArray<ShopElementPtr>& saveDataElements) const;

private:
    void BuildRow(engine::GameObject* contentPanel, const ShopElement& entry, int index);
};

// The constants of a catalogue come from its class: kContentPanel, kRowTemplate and its
// default table.
template <typename Catalogue>
class CatalogueController : public StoreElementController {
public:
    std::string_view CONTENT_PANEL_NAME() const final { return Catalogue::kContentPanel; }
    std::string_view PREFAB_NAME() const final { return Catalogue::kRowTemplate; }
    std::string_view UI_MECHANICS_NAME() const final { return "UIMechanicsObject"; }
    std::string_view DEFAULT_LEVEL() const final { return "0"; }
    ShopElementTable InitializeDefaultArray() const final { return Catalogue::InitializeDefaultArrayStatic(); }
};

class ShopElementController final : public CatalogueController<ShopElementController> {
public:
    static constexpr std::string_view kContentPanel = "Content";
    static constexpr std::string_view kRowTemplate = "Prefab/BuyShop1Panel";
    static ShopElementTable InitializeDefaultArrayStatic();
};

class UpgradeElementController final : public CatalogueController<UpgradeElementController> {
public:
    static constexpr std::string_view kContentPanel = "UpgradeContent";
    static constexpr std::string_view kRowTemplate = "Prefab/ShopUpgradePanel";
    static ShopElementTable InitializeDefaultArrayStatic();
};

class ManagerElementController final : public CatalogueController<ManagerElementController> {
public:
    static constexpr std::string_view kContentPanel = "ManagerContent";
    static constexpr std::string_view kRowTemplate = "Prefab/ShopManagePanel";
    static ShopElementTable InitializeDefaultArrayStatic();
};

}  // namespace bakehouse
