#pragma once
// Brings the game from a cold start to a playable screen and keeps the state saved.
// The start-up flags are process-wide: each starts false, is only ever set, and is polled
// by the routines that must wait for it.

#include "engine/object.hpp"

namespace bakehouse {

class ApplicationStart : public engine::Component {
public:
    static inline bool isSignIn = false;
    static inline bool isLoadingSaveFile = false;
    static inline bool isCloudFileReady = false;
    static inline bool isFileCompareReady = false;
    static inline bool isApplicationInitializing = false;
    static inline bool isApplicationStarted = false;
    static inline bool isNotified = false;

    // Clears every flag (test fixtures, through engine::ResetProcessState).
    static void ResetFlags();
};

}  // namespace bakehouse
