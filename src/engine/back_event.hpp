#pragma once
// The player's "back": Escape on a keyboard, the back key of a phone. The back-end reports
// it; the scene hands it to the components that listen, which decide what it closes.

namespace engine {

class Scene;

// Components that answer "back" derive from this too.
class BackListener {
public:
    virtual ~BackListener() = default;
    virtual void OnBack() = 0;
};

// Tells every active listener of the scene, in scene order.
void SendBack(Scene& scene);

}  // namespace engine
