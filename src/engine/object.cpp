/*
 * Computes the size and placement of scene objects and maintains the tree that owns them. Nothing
 * is cached: Size and WorldMatrix climb to the root on each call, so a changed transform shows in
 * the next query, and deep trees cost more. Objects own their children and components; adding
 * either sets its back pointer, stores it, and only then tells the scene, if there is one.
 */
#include "engine/object.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/scene.hpp"

namespace engine {
namespace {

// Scale applies first, then rotation, then the offset. At 90 degrees and scale 2, the point (1, 0)
// lands at (0, 2) from the offset, so positive angles turn counterclockwise.
Affine2D TranslateRotateScale(Vec2 offset, float degrees, Vec3 scale) {
    const float radians = degrees * std::numbers::pi_v<float> / 180.0f;
    const float cosine = std::cos(radians), sine = std::sin(radians);
    return {cosine * scale.x, sine * scale.x, -sine * scale.y, cosine * scale.y, offset.x, offset.y};
}

// Where the child's pivot sits in the parent's own frame (origin at the parent's pivot)
// before its local position is added.
Vec2 AnchorPoint(const Transform& child, Vec2 parentSize, Vec2 parentPivot) {
    // The child's own pivot picks the point between its two anchors. With both anchors at x = 1, a
    // parent 200 wide and its pivot at 0.5, the result is 100, the parent's right edge.
    const float u = child.anchorMin.x + (child.anchorMax.x - child.anchorMin.x) * child.pivot.x;
    const float v = child.anchorMin.y + (child.anchorMax.y - child.anchorMin.y) * child.pivot.y;
    return {(u - parentPivot.x) * parentSize.x, (v - parentPivot.y) * parentSize.y};
}

}  // namespace

void Transform::Stretch(float inset) {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    // The anchors span the whole parent, so the size delta is what gets taken off: an inset of 10
    // in a parent 200 wide leaves 180.
    sizeDelta = {-2 * inset, -2 * inset};
    localPosition = {};
}

// Needs a component that is attached to an object in a scene; neither pointer is checked, and
// starting or stopping a single routine relies on this too.
Scene& Component::scene() const { return *gameObject_->scene(); }

RoutineId Component::StartCoroutine(Routine routine) { return scene().scheduler().Start(std::move(routine), this); }
void Component::StopCoroutine(RoutineId id) { scene().scheduler().Stop(id); }
void Component::StopAllCoroutines() {
    // Checked because the destructor of an object calls this for its components even when the
    // object never joined a scene.
    if (gameObject_ && gameObject_->scene()) scene().scheduler().StopAll(this);
}

GameObject::GameObject(std::string name) : name_(std::move(name)) {}

GameObject::~GameObject() {
    // Children first, then own components, so no component outlives what it may reach.
    children_.clear();
    // A pass of its own, so the routines of all the components have stopped before the first
    // component is freed.
    for (auto& component : components_) component->StopAllCoroutines();
    components_.clear();
}

bool GameObject::activeInHierarchy() const {
    for (const GameObject* object = this; object; object = object->parent_)
        if (!object->active_) return false;
    return true;
}

Vec2 GameObject::SizeIn(Vec2 parentSize) const {
    return {parentSize.x * (transform.anchorMax.x - transform.anchorMin.x) + transform.sizeDelta.x,
            parentSize.y * (transform.anchorMax.y - transform.anchorMin.y) + transform.sizeDelta.y};
}

Vec2 GameObject::Size() const {
    // A root measures against the screen; outside a scene the parent size is zero, which leaves
    // just the size delta.
    return SizeIn(parent_ ? parent_->Size() : (scene_ ? scene_->screenSize() : Vec2{}));
}

Affine2D GameObject::MatrixIn(Vec2 parentSize, Vec2 parentPivot) const {
    const Vec2 anchor = AnchorPoint(transform, parentSize, parentPivot);
    const Vec2 offset{anchor.x + transform.localPosition.x, anchor.y + transform.localPosition.y};
    return TranslateRotateScale(offset, transform.localEulerAngles.z, transform.localScale);
}

Affine2D GameObject::WorldMatrix() const {
    if (parent_) return parent_->WorldMatrix().Then(MatrixIn(parent_->Size(), parent_->transform.pivot));
    // Root objects hang from the screen, whose centre is the scene origin.
    return Affine2D{}.Then(MatrixIn(scene_ ? scene_->screenSize() : Vec2{}, {0.5f, 0.5f}));
}

Vec3 GameObject::position() const {
    const Vec2 p = WorldMatrix().Apply({0, 0});
    float z = 0;
    // Depth is a plain sum up the parents; rotation and scale do not touch it.
    for (const GameObject* object = this; object; object = object->parent_) z += object->transform.localPosition.z;
    return {p.x, p.y, z};
}

// Both points go through the parent's inverse and only their difference is added, so anchors and
// the parent's offset cancel out. Under a parent scaled by 2, a world move of 10 changes the local
// position by 5. A parent scaled to zero has no inverse; Inverse then yields the identity and the
// world difference is added as it is.
void GameObject::SetPosition(Vec3 world) {
    const Vec3 now = position();
    Affine2D parentMatrix = parent_ ? parent_->WorldMatrix() : Affine2D{};
    const Affine2D inverse = parentMatrix.Inverse();
    const Vec2 target = inverse.Apply({world.x, world.y});
    const Vec2 current = inverse.Apply({now.x, now.y});
    transform.localPosition.x += target.x - current.x;
    transform.localPosition.y += target.y - current.y;
    transform.localPosition.z += world.z - now.z;
}

Rect GameObject::WorldRect() const { return BoundsThrough(WorldMatrix(), Size()); }

// All four corners are transformed because rotation or a negative scale can make any of them the
// extreme one. A 100 by 40 rectangle turned by 90 degrees gives bounds of 40 by 100.
Rect GameObject::BoundsThrough(const Affine2D& toWorld, Vec2 size) const {
    const float left = -transform.pivot.x * size.x, bottom = -transform.pivot.y * size.y;
    const Vec2 corners[] = {toWorld.Apply({left, bottom}), toWorld.Apply({left + size.x, bottom}),
                            toWorld.Apply({left, bottom + size.y}), toWorld.Apply({left + size.x, bottom + size.y})};
    float minX = corners[0].x, maxX = corners[0].x, minY = corners[0].y, maxY = corners[0].y;
    for (const Vec2& corner : corners) {
        minX = std::min(minX, corner.x);
        maxX = std::max(maxX, corner.x);
        minY = std::min(minY, corner.y);
        maxY = std::max(maxY, corner.y);
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

GameObject& GameObject::AddChild(std::unique_ptr<GameObject> child) {
    child->parent_ = this;
    GameObject& ref = *child;
    children_.push_back(std::move(child));
    // Told last, so the scene meets a child that is already linked to its parent and stored in the
    // list.
    if (scene_) scene_->Adopt(ref);
    return ref;
}

GameObject& GameObject::AddChild(std::string name) { return AddChild(std::make_unique<GameObject>(std::move(name))); }

GameObject* GameObject::FindChild(std::string_view name) const {
    for (const auto& child : children_) {
        if (child->name_ == name) return child.get();
        if (GameObject* found = child->FindChild(name)) return found;
    }
    return nullptr;
}

// Zero stands for a root as well as for a first child, so the result alone does not tell them
// apart.
int GameObject::SiblingIndex() const {
    if (!parent_) return 0;
    const auto& siblings = parent_->children_;
    for (std::size_t i = 0; i < siblings.size(); ++i)
        if (siblings[i].get() == this) return static_cast<int>(i);
    return 0;
}

void GameObject::Attach(std::unique_ptr<Component> component) {
    component->gameObject_ = this;
    Component& ref = *component;
    components_.push_back(std::move(component));
    // The component is already stored here, so a creation hook run by this call can find it
    // through GetComponent.
    if (scene_) scene_->Attached(ref);
}

// Each object holds its own scene pointer, so the whole subtree has to be updated together.
void GameObject::SetScene(Scene* scene) {
    scene_ = scene;
    for (auto& child : children_) child->SetScene(scene);
}

}  // namespace engine
