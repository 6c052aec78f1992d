#pragma once
// The offline-gains dialog: once per start it credits what the producers and mixers made
// while the game was closed, and shows the period and the two amounts. A new game's
// first start credits and shows nothing. A game that the browser held in the background
// (a hidden page runs nothing) is credited the same way when it returns.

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
    // Credits the time away since the last save and opens the dialog on it, with its sound:
    // at the start of a game played before, and when a game held in the background returns
    // after a while.
    void ToggleOfflineCanvas();
    // A game held in the background has returned: the time away since the save on the way
    // there is credited as at a start. The dialog opens on it only for a minute or more
    // away, so that a glance at another app brings up no dialog. When the dialog is still
    // up with its double untaken (`doubleUntaken`), the time away joins the credit it
    // shows, so that the earlier credit keeps its double. Answers whether it opened.
    bool CreditReturnFromHold(bool doubleUntaken);
    // The dialog's close button.
    void CloseOfflineCanvas();

    // Text 0: the period in whole seconds; texts 1 and 2: the cookies and dough gained.
    void SetOfflineTimeText(int value);
    void SetOfflineGained(double value);
    void SetOfflineMoneyGained(double value);

private:
    void OpenDialog();
};

}  // namespace bakehouse
