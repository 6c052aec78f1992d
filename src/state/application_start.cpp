#include "state/application_start.hpp"

#include "engine/platform.hpp"

namespace bakehouse {

// Defined here rather than inline so that any use links this file and its reset.
bool ApplicationStart::isSignIn = false;
bool ApplicationStart::isLoadingSaveFile = false;
bool ApplicationStart::isCloudFileReady = false;
bool ApplicationStart::isFileCompareReady = false;
bool ApplicationStart::isApplicationInitializing = false;
bool ApplicationStart::isApplicationStarted = false;
bool ApplicationStart::isNotified = false;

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
