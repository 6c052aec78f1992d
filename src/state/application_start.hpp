#pragma once
// Brings the game from a cold start to a playable screen and keeps the state saved.
// The start-up flags are process-wide: each starts false, is only ever set, and is polled
// by the routines that must wait for it.

#include "engine/object.hpp"

namespace bakehouse {

class ApplicationStart : public engine::Component {
public:
    static bool isSignIn;
    static bool isLoadingSaveFile;
    static bool isCloudFileReady;
    static bool isFileCompareReady;
    static bool isApplicationInitializing;
    static bool isApplicationStarted;
    static bool isNotified;

    // Clears every flag (test fixtures, through engine::ResetProcessState).
    static void ResetFlags();
};

}  // namespace bakehouse
