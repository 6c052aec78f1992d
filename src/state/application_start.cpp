#include "state/application_start.hpp"

#include "engine/platform.hpp"

namespace bakehouse {
namespace {
const bool registered = [] {
    engine::RegisterProcessReset(&ApplicationStart::ResetFlags);
    return true;
}();
}  // namespace

void ApplicationStart::ResetFlags() {
    isSignIn = isLoadingSaveFile = isCloudFileReady = isFileCompareReady = false;
    isApplicationInitializing = isApplicationStarted = isNotified = false;
}

}  // namespace bakehouse
