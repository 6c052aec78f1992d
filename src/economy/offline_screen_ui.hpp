#pragma once
// The offline-gains dialog: once per start it credits what the producers and mixers made
// while the game was closed, and shows the period and the two amounts. A new game's
// first start credits and shows nothing.

#include "engine/audio.hpp"
#include "engine/widgets.hpp"
#include "screens/screen_ui.hpp"

namespace bakehouse {

class OfflineScreenUIMechanics;

class OfflineScreenUI : public ScreenUI {
public:
    engine::Ref<OfflineScreenUIMechanics> offlineScreenUIMechanics;
    engine::Ref<engine::Canvas> OfflineScreenCanvas;
    engine::Ref<engine::AudioSource> MenuSounds;  // played when the dialog opens

    // Called once per start, before the catalogues are merged, so the credit uses the
    // rates stored in the record.
    void ToggleOfflineCanvasFirstTime();
    // The dialog's close button.
    void CloseOfflineCanvas();

    // Text 0: the period in whole seconds; texts 1 and 2: the cookies and dough gained.
    void SetOfflineTimeText(int value);
    void SetOfflineGained(double value);
    void SetOfflineMoneyGained(double value);
};

}  // namespace bakehouse
