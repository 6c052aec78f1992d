#pragma once
// Scene objects, their components, and references that notice destruction.

#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/drawn.hpp"
#include "engine/math.hpp"
#include "engine/routine.hpp"

namespace engine {

class Scene;
class GameObject;

// Base of everything a Ref can point at. Its token dies with it, so references read as
// missing once the target is destroyed: the engine's "missing object" test.
class Object {
public:
    Object() = default;
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object() = default;

private:
    template <typename T>
    friend class Ref;
    friend class Scene;
    std::shared_ptr<char> token_ = std::make_shared<char>();
};

// Thrown on reaching through a reference whose target is gone (or was never set): a
// routine that does it stops with a logged error instead of touching freed memory.
class MissingObjectError : public std::logic_error {
public:
    MissingObjectError() : std::logic_error("A reference to a missing object was followed.") {}
};

template <typename T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : target_(target), token_(target ? target->token_ : nullptr) {}
    template <typename U, typename = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const std::unique_ptr<U>& owned) : Ref(owned.get()) {}
    template <typename U, typename = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : Ref(other.get()) {}

    T* get() const { return token_.expired() ? nullptr : target_; }
    // Both throw MissingObjectError when the target is gone; test the reference first.
    T* operator->() const { return &**this; }
    T& operator*() const {
        T* target = get();
        if (!target) throw MissingObjectError();
        return *target;
    }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Ref& other) const { return get() == other.get(); }

private:
    T* target_ = nullptr;
    std::weak_ptr<char> token_;
};

// The target of entry `index` of `refs`; null past the end or once the target is gone.
template <typename T>
T* RefAt(const std::vector<Ref<T>>& refs, std::size_t index) {
    return index < refs.size() ? refs[index].get() : nullptr;
}

// Where an object sits: its pivot lands at its anchor point in the parent's rectangle
// plus the local position; rotation (degrees about z) and scale turn about the pivot
// and apply to the children too. Scene units are logical pixels, y up. Every field is
// drawn, so it counts its changes (engine/drawn.hpp).
struct Transform {
    DrawnVec3 localPosition;
    DrawnVec3 localEulerAngles;
    DrawnVec3 localScale{Vec3{1, 1, 1}};
    DrawnVec2 anchorMin{Vec2{0.5f, 0.5f}};
    DrawnVec2 anchorMax{Vec2{0.5f, 0.5f}};
    DrawnVec2 pivot{Vec2{0.5f, 0.5f}};
    // Size added to the anchored span (the whole size when both anchors meet).
    DrawnVec2 sizeDelta{Vec2{100, 100}};

    // Fills the parent, less `inset` on every side.
    void Stretch(float inset = 0);
};

namespace detail {
// One per component type; its address tells the types apart without run-time type look-ups.
template <typename T>
inline constexpr char TypeTag = 0;
}  // namespace detail

class Component : public Object {
public:
    GameObject& gameObject() const { return *gameObject_; }
    Scene& scene() const;

    // Creation hook: right after the component exists in the scene (scene order at load).
    virtual void Awake() {}
    // Before the first frame that the component lives through.
    virtual void Start() {}
    // When the component or its object is destroyed; its routines are already stopped.
    virtual void OnDestroy() {}
    virtual void OnApplicationQuit() {}
    // The application goes to the background (true) or comes back (false); on a phone
    // it may be ended without another word while in the background.
    virtual void OnApplicationPause(bool /*paused*/) {}
    // Right after the return from a background in which nothing of the game ran for
    // `seconds` (a browser's hidden page): the routines go on from where they were, and the
    // time away is the game's to pay. A desktop's background is not held; there this never
    // comes.
    virtual void OnApplicationHeld(double /*seconds*/) {}

    RoutineId StartCoroutine(Routine routine);
    void StopCoroutine(RoutineId id);
    void StopAllCoroutines();

private:
    friend class GameObject;
    friend class Scene;
    GameObject* gameObject_ = nullptr;
    const void* exactType_ = nullptr;  // the TypeTag of the class it was made as
    bool awoken_ = false;
    bool started_ = false;
};

class GameObject final : public Object {
public:
    explicit GameObject(std::string name);
    ~GameObject() override;

    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }

    bool activeSelf() const { return active_; }
    bool activeInHierarchy() const;
    void SetActive(bool active) {
        if (active_ == active) return;
        active_ = active;
        MarkDrawnChanged();
    }
    // Kept when scenes change; the game has one scene, so this is a mark only.
    void MarkDontDestroyOnLoad() { dontDestroyOnLoad_ = true; }
    bool dontDestroyOnLoad() const { return dontDestroyOnLoad_; }

    Transform transform;
    // World position of the pivot, in scene units; setting it keeps the parent.
    Vec3 position() const;
    void SetPosition(Vec3 world);
    // World rectangle after layout, ignoring rotation.
    Rect WorldRect() const;
    Vec2 Size() const;
    // Object frame (origin at the pivot) to scene units.
    Affine2D WorldMatrix() const;
    // One level of the three above, for a walk down the tree that knows its parents:
    // the size within a parent of `parentSize`, the object frame to the frame of a parent
    // of that size and `parentPivot`, and the upright bounds of a rectangle of `size`
    // about the pivot through `toWorld`.
    Vec2 SizeIn(Vec2 parentSize) const;
    Affine2D MatrixIn(Vec2 parentSize, Vec2 parentPivot) const;
    Rect BoundsThrough(const Affine2D& toWorld, Vec2 size) const;

    GameObject* parent() const { return parent_; }
    Scene* scene() const { return scene_; }
    const std::vector<std::unique_ptr<GameObject>>& children() const { return children_; }
    GameObject& AddChild(std::unique_ptr<GameObject> child);
    GameObject& AddChild(std::string name);
    // The first descendant with this name, depth first.
    GameObject* FindChild(std::string_view name) const;
    int SiblingIndex() const;

    // Adds a component; in a scene that has begun, its creation hook runs inside the call.
    // A component that removes itself in that hook (a second singleton) is gone from the
    // object and its references read as missing, but the one returned here stays valid
    // to the end of the step; Ref<T>(&added) tells which happened.
    template <typename T, typename... Args>
    T& AddComponent(Args&&... args) {
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        component->exactType_ = &detail::TypeTag<T>;
        T& ref = *component;
        Attach(std::move(component));
        return ref;
    }
    // A final type (the engine's widgets) is found by its tag alone, which is cheap enough
    // for the per-frame walks of the back-end; other types by their class hierarchy.
    template <typename T>
    T* GetComponent() const {
        for (const auto& component : components_)
            if (T* found = As<T>(component.get())) return found;
        return nullptr;
    }
    template <typename T>
    std::vector<T*> GetComponentsInChildren() const {
        std::vector<T*> found;
        CollectInChildren(found);
        return found;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

private:
    friend class Scene;
    void Attach(std::unique_ptr<Component> component);
    void SetScene(Scene* scene);
    template <typename T>
    static T* As(Component* component) {
        if constexpr (std::is_final_v<T>)
            return component->exactType_ == &detail::TypeTag<std::remove_cv_t<T>> ? static_cast<T*>(component)
                                                                                   : nullptr;
        else
            return dynamic_cast<T*>(component);
    }
    template <typename T>
    void CollectInChildren(std::vector<T*>& found) const {
        for (const auto& component : components_)
            if (T* match = As<T>(component.get())) found.push_back(match);
        for (const auto& child : children_) child->CollectInChildren(found);
    }

    std::string name_;
    bool active_ = true;
    bool dontDestroyOnLoad_ = false;
    GameObject* parent_ = nullptr;
    Scene* scene_ = nullptr;
    std::vector<std::unique_ptr<GameObject>> children_;
    std::vector<std::unique_ptr<Component>> components_;
};

}  // namespace engine
