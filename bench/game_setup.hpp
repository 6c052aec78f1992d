#pragma once
// The game as the window benchmarks play it: straight on the game canvas, and once the game
// has started either as it is, muted with the game's own button, or a bakery at work.

#include <cstddef>

#include "engine/scene.hpp"
#include "engine/widgets.hpp"
#include "screens/menu_screen_ui_mechanics.hpp"
#include "state/application_start.hpp"
#include "state/save_data.hpp"

namespace bench {

// Start-up switches to the game canvas once the save has loaded; a benchmark does what
// start-up does at once (game canvas on, loading canvas off, the three buttons pressable),
// so the whole time is spent on the game canvas.
inline void ShowGameCanvas(engine::Scene& scene) {
    scene.Find("GameCanvas")->GetComponent<engine::Canvas>()->enabled = true;
    scene.Find("LoadingCanvas")->GetComponent<engine::Canvas>()->enabled = false;
    for (const char* name : {"ShopButton", "MenuButton", "AdTimedPowerUpPanel"})
        scene.Find(name)->GetComponent<engine::Button>()->interactable = true;
}

enum class Play { Rest, RestMuted, Producing };

// Once the game has started: the sound muted with the game's own button, or a bakery at
// work (bakers turning dough into cookies, mixers making dough, a stock of both): the
// totals then change ten times a second.
class BenchSetUp final : public engine::Component {
public:
    Play play = Play::Rest;
    void Start() override { StartCoroutine(Run()); }

private:
    engine::Routine Run() {
        while (!bakehouse::ApplicationStart::isApplicationStarted) co_await engine::Wait{0.1};
        if (play == Play::RestMuted) scene().FindObjectOfType<bakehouse::MenuScreenUIMechanics>()->ToggleVolumeOnClick();
        if (play == Play::Producing) {
            bakehouse::SaveData& record = bakehouse::SaveData::current();
            for (auto* table : {&record.shopElements, &record.managerElements})
                if (*table)
                    for (std::size_t i = 0; i < 3 && i < (*table)->size(); ++i) (**table)[i]->Level = 10;
            record.CookieDoughCount = 1e6;
        }
    }
};

}  // namespace bench
