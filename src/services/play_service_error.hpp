#pragma once
// What stood in the way of opening the cloud save, as bit flags.

namespace bakehouse {

enum class PlayServiceError : int {
    None = 0,
    Timeout = 1,
    NotAuthenticated = 2,
    SaveGameNotEnabled = 4,
    CloudSaveNameNotSet = 8,
};

constexpr PlayServiceError operator|(PlayServiceError a, PlayServiceError b) {
    return static_cast<PlayServiceError>(static_cast<int>(a) | static_cast<int>(b));
}
constexpr PlayServiceError& operator|=(PlayServiceError& a, PlayServiceError b) { return a = a | b; }

}  // namespace bakehouse
