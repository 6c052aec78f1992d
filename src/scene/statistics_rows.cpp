/*
 * Registers a factory that builds one statistics row each time the list asks for its prefab, and
 * hands the two texts to the row's controller to fill in.
 */
#include "scene/statistics_rows.hpp"

#include <memory>
#include <string>

#include "progress/statistic_element_controller.hpp"
#include "progress/statistic_element_item_controller.hpp"
#include "scene/ui.hpp"

namespace bakehouse {

void RegisterStatisticRowTemplate(engine::Scene& scene) {
    scene.RegisterPrefab(std::string(StatisticElementController::PREFAB_NAME), [] {
        auto row = std::make_unique<engine::GameObject>("StatisticRow");
        row->transform.sizeDelta = {508, kStatisticRowHeight};
        ui::AddPanel(*row, ui::palette::Paper, 14);
        auto& view = row->AddComponent<StatisticElementItemController>();
        // The x offset is the margin of 16 plus half the width of 300, which puts the left edge 16
        // inside the row.
        view.StatisticName = &ui::AddText(*row, "StatisticName", "", 17, {16 + 150, 0}, {300, 30},
                                          ui::palette::Chocolate, engine::TextAlign::Left, {0, 0.5f});
        // Mirrored from the right: 16 plus half of 160.
        view.StatisticProgressText = &ui::AddText(*row, "StatisticProgressText", "0", 19, {-(16 + 80), 0}, {160, 30},
                                                  ui::palette::Dough, engine::TextAlign::Right, {1, 0.5f});
        view.StatisticProgressText->bold = true;
        return row;
    });
}

}  // namespace bakehouse
