#pragma once
// The two offline credits: 1.5 times what the stored rates would have made over the time
// since the last save, cookies first, then dough, which also stamps the save time so the
// same period is never paid twice.

#include "engine/object.hpp"

namespace bakehouse {

class OfflineScreenUI;

class OfflineScreenUIMechanics : public engine::Component {
public:
    engine::Ref<OfflineScreenUI> offlineScreenUI;

    // The credit of a time away, shown on its own: the dialog's amounts (and what its
    // double pays) become those of this credit.
    void UpdateCookieOffline();
    void UpdateMoneyOffline();
    // The same two credits, for a time away that joins the credit the dialog shows (a game
    // held in the background returned while the dialog was up with its double untaken):
    // the dialog then shows, and its double pays, the whole of the time away it covers.
    void AddOfflineToShown();
    // The same two credits, over the same period and stamped the same way, for a return
    // too short for the dialog: the totals take them, and the dialog's amounts (and what
    // its double pays) stay those of the credit it shows.
    void UpdateOfflineWithoutDialog();

private:
    // Each adds its credit to the totals and to the amount already shown (`shownBefore`),
    // and shows the sum over the time away already shown and this one.
    void CreditCookies(double shownBefore, int shownSecondsBefore);
    void CreditDough(double shownBefore, int shownSecondsBefore);
    void ShowPeriod(int shownSecondsBefore, int period);

    int shownSeconds_ = 0;  // the time away the dialog's amounts cover
};

}  // namespace bakehouse
