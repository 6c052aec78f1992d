#pragma once
// The one scene: it owns the root objects, the routine scheduler, the prefab templates
// and animation clips, and the pointer dispatch. The host (the SDL back-end, or a test)
// pushes time in by calling Update(); nothing here reads a clock of its own.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation.hpp"
#include "engine/audio.hpp"
#include "engine/clock.hpp"
#include "engine/input.hpp"
#include "engine/object.hpp"
#include "engine/routine.hpp"

namespace engine {

class ScrollView;

// Builds a fresh object tree each time, so every instance is independent.
using PrefabFactory = std::function<std::unique_ptr<GameObject>()>;

class Scene {
public:
    explicit Scene(const EngineClock& clock, Vec2 screenSize = {540, 960});
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;
    ~Scene();

    // The scene that is loaded, for code that finds objects without a reference.
    static Scene* Active();

    Vec2 screenSize() const { return screenSize_; }
    Scheduler& scheduler() { return scheduler_; }
    const EngineClock& clock() const { return clock_; }
    PointerInput& input() { return input_; }
    AudioOutput& audio() { return *audio_; }
    void UseAudio(std::shared_ptr<AudioOutput> output);

    GameObject& AddRoot(std::unique_ptr<GameObject> root);
    GameObject& AddRoot(std::string name);
    const std::vector<std::unique_ptr<GameObject>>& roots() const { return roots_; }

    // Loads the scene: creation hooks of every component in scene order, then start hooks.
    void Begin();
    // One frame: start hooks of new components, due routines, deferred destruction, layout.
    // The routines' wake-ups due by `caughtUpTo`, put off to this one, run every pass (see
    // Scheduler::RunDue).
    void Update(double caughtUpTo = -1);
    // The application quits: every component's quit hook.
    void Quit();
    // The application goes to the background or returns: every component's pause hook.
    void Pause(bool paused);
    // After Pause(false), when the background held everything for `seconds`: every
    // component's hold hook.
    void ReturnFromHold(double seconds);

    // The first object of that name, searching roots depth first (inactive ones too).
    GameObject* Find(std::string_view name) const;
    template <typename T>
    T* FindObjectOfType() const {  // the first active component of that type
        for (const auto& root : roots_)
            for (T* found : root->GetComponentsInChildren<T>())
                if (found->gameObject().activeInHierarchy()) return found;
        return nullptr;
    }

    void RegisterPrefab(std::string path, PrefabFactory factory);
    bool HasPrefab(std::string_view path) const;
    // A new tree from the template at `path`, placed at world `position` with z rotation
    // `rotationZ`, as the last child of `parent` (a root when parent is null).
    GameObject* Instantiate(std::string_view path, Vec3 position, float rotationZ, GameObject* parent);

    void RegisterClip(AnimationClip clip);
    const AnimationClip* FindClip(std::string_view name) const;

    // Destroyed at the end of the current step, as engines do.
    void Destroy(GameObject* object);
    void Destroy(Component* component);
    // Destroyed now: its hooks run and it leaves its object at once, for code that must not
    // see it again in this step. Its memory lasts to the end of the step, so the caller
    // (the component itself, in its creation hook) may still return through it.
    void DestroyImmediate(Component* component);

    // Every active object in drawing order (canvases by order, children after parents).
    std::vector<GameObject*> DrawOrder() const;
    // Bumped whenever objects or components come or go, so a back-end can drop its caches.
    std::uint64_t structureVersion() const { return structureVersion_; }

private:
    friend class GameObject;
    void Adopt(GameObject& object);
    void Attached(Component& component);
    void Awaken(Component& component);
    void RunStartHooks();
    void FlushDestroyed();
    void TearDown(GameObject& object);
    void LayoutScrollViews();
    // Objects or components came or went: caches of the structure and the picture are stale.
    void StructureChanged() {
        ++structureVersion_;
        MarkDrawnChanged();
    }

    const EngineClock& clock_;
    Vec2 screenSize_;
    Scheduler scheduler_;
    PointerInput input_;
    std::shared_ptr<AudioOutput> audio_;
    std::vector<std::unique_ptr<GameObject>> roots_;
    std::map<std::string, PrefabFactory, std::less<>> prefabs_;
    std::map<std::string, AnimationClip, std::less<>> clips_;
    std::vector<Component*> toStart_;
    std::vector<Ref<GameObject>> destroyObjects_;
    std::vector<Ref<Component>> destroyComponents_;
    std::vector<std::unique_ptr<Component>> destroyedThisStep_;
    bool begun_ = false;
    std::uint64_t structureVersion_ = 0;
    // Every step lays out the lists; finding them means searching every object, so they
    // are found again only when the scene's structure has changed.
    std::vector<Ref<ScrollView>> scrollViews_;
    std::uint64_t scrollViewsVersion_ = ~std::uint64_t{0};
};

}  // namespace engine
