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

    void UpdateCookieOffline();
    void UpdateMoneyOffline();
    // The same two credits, over the same period and stamped the same way, for a return
    // too short for the dialog: the totals take them, and the dialog's amounts (and what
    // its double pays) stay those of the credit it shows.
    void UpdateOfflineWithoutDialog();
};

}  // namespace bakehouse
