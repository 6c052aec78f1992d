#pragma once
// A browser page must hand control back to the browser after every frame, so there the
// game's frames are driven from the browser's callbacks instead of a loop that waits:
// an animation frame while the picture moves or input came in, a timer for the next
// routine that is due, nothing at all while the game waits for the player, and nothing
// while the page is hidden. What the page keeps (the data folder) is written through to
// the browser's storage after every save and when the page is hidden.

#include <filesystem>

namespace engine::web {

// What the loop drives: the same frame the desktop's loop runs.
class FrameSource {
public:
    virtual ~FrameSource() = default;
    // In the source's own seconds.
    virtual double Now() const = 0;
    // When the next frame is due (infinity: only at the next input), and whether it is due
    // to be drawn (a changed picture or a moving animation) or only to run routines.
    struct Wake {
        double due;
        bool draws;
    };
    // Takes the waiting input and runs one frame.
    virtual Wake Step() = 0;
    // How many frames have been drawn so far.
    virtual long framesDrawn() const = 0;
    // The page was hidden (the player switched away, or the page is going): the game goes
    // to the background and saves. Shown again, it comes back, and after a hold hears how
    // long the hold lasted.
    virtual void SetHidden(bool hidden) = 0;
    // Once the hidden page's last frame has run: the source's time stands still until the
    // page is shown, since the browser may throttle or freeze a hidden page at any moment.
    virtual void Hold() = 0;
};

// Starts driving `source` and returns at once; the source lives as long as the page.
// `savedFile` is the file whose every new version is written through to storage.
void RunFromBrowser(FrameSource& source, std::filesystem::path savedFile);

}  // namespace engine::web
