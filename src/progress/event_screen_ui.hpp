#pragma once
// The daily screen: the login streak and the daily objectives.

#include "screens/screen_ui.hpp"

namespace bakehouse {

class EventScreenUI : public ScreenUI {
public:
    // Set while a daily reward waits to be claimed; the dots of the main screen and the
    // menu follow it. Kept in memory only.
    static bool isDailyScreenNotifying;
};

}  // namespace bakehouse
