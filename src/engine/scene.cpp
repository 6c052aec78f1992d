/*
 * Owns the tree of objects and drives their components through their lives. What is added after
 * Begin is awoken at once; what was there before is awoken by Begin. Each Update then runs the
 * waiting Start hooks, the due routines, the Start hooks of what those created, the queued
 * destruction and last the layout of scroll views. Destroy only queues, so hooks and routines can
 * go on using an object until the step ends, whereas DestroyImmediate detaches a component at once
 * and frees it later.
 */
#include "engine/scene.hpp"

#include <algorithm>

#include "engine/platform.hpp"
#include "engine/widgets.hpp"

namespace engine {
namespace {

Scene*& activeScene() {
    static Scene* scene = nullptr;
    return scene;
}

GameObject* FindIn(const std::vector<std::unique_ptr<GameObject>>& objects, std::string_view name) {
    for (const auto& object : objects) {
        if (object->name() == name) return object.get();
        if (GameObject* found = object->FindChild(name)) return found;
    }
    return nullptr;
}

// An inactive object or a disabled canvas cuts off its whole subtree. Parents come before their
// children in the result.
void CollectDrawn(GameObject& object, std::vector<GameObject*>& order) {
    if (!object.activeSelf()) return;
    if (const Canvas* canvas = object.GetComponent<Canvas>(); canvas && !canvas->enabled) return;
    order.push_back(&object);
    for (const auto& child : object.children()) CollectDrawn(*child, order);
}

template <typename Visit>
void ForEachComponent(GameObject& object, const Visit& visit) {
    // A hook may add or destroy components and children: walk a snapshot that notices
    // what was destroyed meanwhile.
    std::vector<Ref<Component>> components(object.components().begin(), object.components().end());
    for (const Ref<Component>& component : components)
        if (component) visit(*component);
    std::vector<Ref<GameObject>> children(object.children().begin(), object.children().end());
    for (const Ref<GameObject>& child : children)
        if (child) ForEachComponent(*child, visit);
}

// Indexed, because a hook may add roots that are visited in the same round.
template <typename Visit>
void ForEachComponentOfRoots(const std::vector<std::unique_ptr<GameObject>>& roots, const Visit& visit) {
    for (std::size_t i = 0; i < roots.size(); ++i) ForEachComponent(*roots[i], visit);
}

}  // namespace

Scene::Scene(const EngineClock& clock, Vec2 screenSize)
    : clock_(clock), screenSize_(screenSize), input_(*this), audio_(std::make_shared<SilentAudio>()) {
    activeScene() = this;
}

Scene::~Scene() {
    roots_.clear();
    destroyedThisStep_.clear();
    if (activeScene() == this) activeScene() = nullptr;
}

Scene* Scene::Active() { return activeScene(); }

void Scene::UseAudio(std::shared_ptr<AudioOutput> output) {
    audio_ = output ? std::move(output) : std::make_shared<SilentAudio>();
}

GameObject& Scene::AddRoot(std::unique_ptr<GameObject> root) {
    GameObject& ref = *root;
    // Listed before Adopt, so that Awake hooks run from there can already find the new root by
    // name.
    roots_.push_back(std::move(root));
    Adopt(ref);
    return ref;
}

GameObject& Scene::AddRoot(std::string name) { return AddRoot(std::make_unique<GameObject>(std::move(name))); }

void Scene::Adopt(GameObject& object) {
    object.SetScene(this);
    StructureChanged();
    if (begun_) ForEachComponent(object, [this](Component& component) { Awaken(component); });
}

void Scene::Attached(Component& component) {
    StructureChanged();
    Awaken(component);
}

void Scene::Awaken(Component& component) {
    // The mark makes a second visit harmless: a root added by an Awake hook during Begin is awoken
    // through Adopt, then met again by the loop over the roots.
    if (!begun_ || component.awoken_) return;
    component.awoken_ = true;
    // Queued before the hook runs, so that DestroyImmediate can take the component out of toStart_
    // again if it removes itself in Awake.
    toStart_.push_back(&component);
    component.Awake();
}

void Scene::Begin() {
    if (begun_) return;
    begun_ = true;
    // Brings the scheduler to the clock before any hook starts a routine. With the clock at 5 s, a
    // one-second wait begun in Awake is due at 6 s; counted from the scheduler's initial 0 it
    // would be due at 1 s.
    scheduler_.RunDue(clock_.Now());
    ForEachComponentOfRoots(roots_, [this](Component& component) { Awaken(component); });
    RunStartHooks();
    FlushDestroyed();
    LayoutScrollViews();
}

void Scene::RunStartHooks() {
    // A start hook may create objects whose components start in this same round.
    for (std::size_t i = 0; i < toStart_.size(); ++i) {
        Component* component = toStart_[i];
        if (component->started_) continue;
        component->started_ = true;
        component->Start();
    }
    toStart_.clear();
}

void Scene::Update(double caughtUpTo) {
    RunStartHooks();
    scheduler_.RunDue(clock_.Now(), caughtUpTo);
    // Components that the routines added start now, ahead of this step's destruction and layout.
    RunStartHooks();
    FlushDestroyed();
    LayoutScrollViews();
}

void Scene::Quit() {
    ForEachComponentOfRoots(roots_, [](Component& component) { component.OnApplicationQuit(); });
}

void Scene::Pause(bool paused) {
    ForEachComponentOfRoots(roots_, [paused](Component& component) { component.OnApplicationPause(paused); });
}

void Scene::ReturnFromHold(double seconds) {
    ForEachComponentOfRoots(roots_, [seconds](Component& component) { component.OnApplicationHeld(seconds); });
}

GameObject* Scene::Find(std::string_view name) const { return FindIn(roots_, name); }

void Scene::RegisterPrefab(std::string path, PrefabFactory factory) { prefabs_[std::move(path)] = std::move(factory); }

bool Scene::HasPrefab(std::string_view path) const { return prefabs_.find(path) != prefabs_.end(); }

GameObject* Scene::Instantiate(std::string_view path, Vec3 position, float rotationZ, GameObject* parent) {
    const auto it = prefabs_.find(path);
    if (it == prefabs_.end()) {
        Log::Error("No template at " + std::string(path));
        return nullptr;
    }
    std::unique_ptr<GameObject> tree = it->second();
    tree->transform.localEulerAngles.z = rotationZ;
    GameObject& placed = parent ? parent->AddChild(std::move(tree)) : AddRoot(std::move(tree));
    // Placed after it has its parent, because the position is a world one. In a scene that has
    // begun, the Awake hooks of a new root have run by now and saw the rotation but not this
    // position.
    placed.SetPosition(position);
    return &placed;
}

void Scene::RegisterClip(AnimationClip clip) {
    // Copied, because moving clip.name into the key would leave the stored clip without its own
    // name.
    std::string name = clip.name;
    clips_[std::move(name)] = std::move(clip);
}

const AnimationClip* Scene::FindClip(std::string_view name) const {
    const auto it = clips_.find(name);
    return it == clips_.end() ? nullptr : &it->second;
}

void Scene::Destroy(GameObject* object) {
    // Held as a Ref, so an object queued twice, or freed earlier with its parent, reads as null
    // when its turn comes.
    if (object) destroyObjects_.emplace_back(object);
}

void Scene::Destroy(Component* component) {
    if (component) destroyComponents_.emplace_back(component);
}

void Scene::DestroyImmediate(Component* component) {
    if (!component || !component->token_) return;  // none, or destroyed already this step
    GameObject& owner = component->gameObject();
    component->StopAllCoroutines();
    component->OnDestroy();
    std::erase(toStart_, component);
    auto& list = owner.components_;
    const auto held = std::find_if(list.begin(), list.end(),
                                   [component](const std::unique_ptr<Component>& entry) { return entry.get() == component; });
    if (held == list.end()) return;
    component->token_.reset();  // references read as missing from now on
    // Kept until FlushDestroyed ends, so a component that removes itself inside its own hook is
    // not freed while that hook still runs.
    destroyedThisStep_.push_back(std::move(*held));
    list.erase(held);
    StructureChanged();
}

void Scene::TearDown(GameObject& object) {
    // Two walks, so that the routines of the whole tree are stopped before the first OnDestroy
    // hook runs. The tree is freed only by the caller afterwards, so hooks can still reach their
    // neighbours.
    ForEachComponent(object, [this](Component& component) {
        component.StopAllCoroutines();
        std::erase(toStart_, &component);
    });
    ForEachComponent(object, [](Component& component) { component.OnDestroy(); });
}

void Scene::FlushDestroyed() {
    // Moved out first, so a hook that queues another component fills a new list for the next flush
    // instead of growing the one walked here. Objects queued by these hooks still go in this call,
    // as their list is taken only below.
    auto components = std::move(destroyComponents_);
    destroyComponents_.clear();
    for (const Ref<Component>& component : components) DestroyImmediate(component.get());

    auto objects = std::move(destroyObjects_);
    destroyObjects_.clear();
    for (const Ref<GameObject>& ref : objects) {
        GameObject* object = ref.get();
        if (!object) continue;  // already gone with a destroyed parent
        TearDown(*object);
        auto& siblings = object->parent() ? object->parent()->children_ : roots_;
        std::erase_if(siblings, [object](const std::unique_ptr<GameObject>& held) { return held.get() == object; });
        StructureChanged();
    }
    destroyedThisStep_.clear();
}

void Scene::LayoutScrollViews() {
    // The tree is searched again only when its structure version has moved; otherwise the
    // remembered lists serve.
    if (scrollViewsVersion_ != structureVersion_) {
        scrollViews_.clear();
        for (const auto& root : roots_)
            for (ScrollView* list : root->GetComponentsInChildren<ScrollView>()) scrollViews_.emplace_back(list);
        scrollViewsVersion_ = structureVersion_;
    }
    // A hidden list is laid out in the step that shows it, before it is drawn or hit.
    for (const Ref<ScrollView>& list : scrollViews_)
        if (list && list->gameObject().activeInHierarchy()) list->Layout();
}

std::vector<GameObject*> Scene::DrawOrder() const {
    struct Root {
        int sortOrder;
        GameObject* object;
    };
    std::vector<Root> rootsInOrder;
    for (const auto& root : roots_) {
        const Canvas* canvas = root->GetComponent<Canvas>();
        rootsInOrder.push_back({canvas ? canvas->sortOrder : 0, root.get()});
    }
    // Only a root's own canvas sets its place, and a root without one counts as 0. The stable sort
    // keeps equal roots in scene order: 0, 5, 0 gives first, third, second.
    std::stable_sort(rootsInOrder.begin(), rootsInOrder.end(),
                     [](const Root& a, const Root& b) { return a.sortOrder < b.sortOrder; });
    std::vector<GameObject*> order;
    for (const Root& root : rootsInOrder) CollectDrawn(*root.object, order);
    return order;
}

}  // namespace engine
