#pragma once
// Base of the secondary screens laid over the main screen (achievements, market, daily
// objectives, offline gains, prestige, sign-in). A screen is a canvas that the same toggle
// opens and closes; while it is open its refresh routine keeps it current. Its pages are
// scene objects of which one is shown, and its numbers go to text widgets by index.

#include <string_view>
#include <vector>

#include "engine/audio.hpp"
#include "engine/object.hpp"
#include "engine/widgets.hpp"

namespace bakehouse {

class ScreenUI : public engine::Component {
public:
    engine::Ref<engine::Canvas> screenCanvas;                // drawn while enabled; disabled at scene start
    engine::Ref<engine::AudioSource> soundOnOpen;            // played when opening and closing alike
    std::vector<engine::Ref<engine::GameObject>> menuTabs;   // the pages; may be empty
    std::vector<engine::Ref<engine::Text>> menuTexts;        // written by SetTextValue
    bool isCanvasCurrentlyViewed = false;                    // the refresh routines run while set
    float screenRefreshRate = 0.1f;                          // seconds between passes, where a screen uses it

    // Opens a closed screen, closes an open one; it reopens on the page it closed on.
    void ToggleCanvas();
    // Opens (or closes) and shows page `index`.
    void ToggleCanvasWithTab(int index);
    // The screen's refresh routine, started by every toggle. The base waits once and ends.
    virtual engine::Routine UpdateScreenUI();

    // Keeps exactly one page shown: the first shown one, or page 0 when none is.
    void ChangeTab();
    // Hides every page, then shows page `index` (none when out of range).
    void ShowTab(int index);
    // The first shown page, 0 when none is.
    int GetActiveTab() const;
    bool IsScreenCanvasEnabled() const;

    // Writes `message` with "{0}" replaced by `value` to text `index`; an empty message
    // shows the value alone. An index without a text changes nothing.
    void SetTextValue(int index, std::string_view message, std::string_view value);
};

}  // namespace bakehouse
