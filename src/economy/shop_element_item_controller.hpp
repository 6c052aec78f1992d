#pragma once
// One row of a shop list: the view of one catalogue entry. The row template sets every
// widget reference; the shop's refresh writes them.

#include "engine/object.hpp"
#include "engine/widgets.hpp"

namespace bakehouse {

class ShopElementItemController : public engine::Component {
public:
    int Id = 0;                                         // the entry shown, by position
    engine::Ref<engine::Image> LevelSlider;             // fill bar toward the next 25-level milestone
    engine::Ref<engine::Text> Name;
    engine::Ref<engine::Text> Price;
    engine::Ref<engine::Text> Level;
    engine::Ref<engine::Text> NextLevel;                // the next milestone level
    engine::Ref<engine::Text> Multiplier;               // "x2", "x4" or "x1": what a milestone does
    engine::Ref<engine::Text> ProduceTopText;           // the gain of a batch
    engine::Ref<engine::Text> ProduceBottomText;        // the dough a producer batch consumes
    engine::Ref<engine::Image> BuyType;                 // currency of the price
    engine::Ref<engine::Image> ProduceTopCurrencyImage;
    engine::Ref<engine::Image> ProduceTopMethodImage;   // per second, or per tap
    engine::Ref<engine::Image> ProduceBottomCurrencyImage;
    engine::Ref<engine::Image> ProduceBottomMethodImage;
    engine::Ref<engine::Button> BuyButton;
};

}  // namespace bakehouse
