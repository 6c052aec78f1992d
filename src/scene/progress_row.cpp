/*
 * Builds one list row as a detached object tree and returns it together with pointers to the parts
 * that change later. The badge and texts hang from the left edge and the claim button from the
 * right, so a row narrower than 456 (320 for the text, 136 for the button) would make them
 * overlap.
 */
#include "scene/progress_row.hpp"

#include "scene/ui.hpp"

namespace bakehouse {

namespace {

constexpr float TEXT_LEFT = 92;
constexpr float TEXT_WIDTH = 228;
constexpr engine::Vec2 BUTTON_SIZE{124, 54};
constexpr engine::Vec2 LEFT_TOP{0, 1};
constexpr engine::Vec2 LEFT_BOTTOM{0, 0};

}  // namespace

ProgressRow MakeProgressRow(const std::string& name, float height, const std::string& badge,
                            const std::string& rewardCaption) {
    // The row owns its tree through `root`; the other pointers look into that tree. They stay
    // valid when the struct is moved, but not once the root is destroyed.
    ProgressRow row{std::make_unique<engine::GameObject>(name), nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};
    engine::GameObject& root = *row.root;
    root.transform.sizeDelta = {0, height};
    ui::AddPanel(root, ui::palette::Paper, 20).raycastTarget = false;

    engine::GameObject& ring = ui::Add(root, "Badge", {46, 0}, {68, 68}, {0, 0.5f});
    ui::AddPanel(ring, engine::Color::Hex(0xf6d9a8), 34).raycastTarget = false;
    ui::AddImage(ui::AddFill(ring, "Icon", 10), badge);

    const float centre = TEXT_LEFT + TEXT_WIDTH / 2;
    row.name = &ui::AddText(root, "Name", "", 21, {centre, -26}, {TEXT_WIDTH, 28}, ui::palette::Chocolate,
                            engine::TextAlign::Left, LEFT_TOP);
    row.name->bold = true;
    // The title takes the top 42 and the progress bar with its figures the bottom 58, so `height`
    // must exceed 100. At 150 the description gets 50, from 42 to 92 below the top.
    const float descriptionHeight = height - 100;
    row.description = &ui::AddText(root, "Description", "", 16, {centre, -42 - descriptionHeight / 2},
                                   {TEXT_WIDTH, descriptionHeight}, ui::palette::Crust, engine::TextAlign::Left,
                                   LEFT_TOP);
    row.description->wrap = true;

    row.progress = &ui::AddSlider(root, "Progress", {centre, 42}, {TEXT_WIDTH, 14}, LEFT_BOTTOM);
    row.progressText = &ui::AddText(root, "ProgressText", "", 15, {centre, 18}, {TEXT_WIDTH, 20}, ui::palette::Crust,
                                    engine::TextAlign::Left, LEFT_BOTTOM);

    // With a caption the button drops by 10, so its top is at 17 and the caption covers 22 to 42
    // above the middle.
    const float buttonY = rewardCaption.empty() ? 0 : -10;
    row.button = &ui::AddButton(root, "GetButton", " ", {-12 - BUTTON_SIZE.x / 2, buttonY}, BUTTON_SIZE, {},
                                ui::palette::Dough, {1, 0.5f});
    ui::UseTints(*row.button, ui::palette::Dough);
    row.buttonText = &ui::ButtonLabel(*row.button);
    row.buttonText->fontSize = 19;
    if (!rewardCaption.empty())
        ui::AddText(root, "RewardCaption", rewardCaption, 14, {-12 - BUTTON_SIZE.x / 2, buttonY + 42},
                    {BUTTON_SIZE.x, 20}, ui::palette::Crust, engine::TextAlign::Center, {1, 0.5f});
    return row;
}

}  // namespace bakehouse
