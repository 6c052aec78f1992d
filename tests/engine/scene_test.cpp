/*
 * Checks the scene's object tree: the order of component hooks, deferred destruction, references
 * that notice a destroyed target, the counter of drawn changes, prefabs, lookup, transforms and
 * list layout. Much of it turns on one sequence: Destroy() only marks an object or component, and
 * the next scene.Update() removes it, so the tests call Update before they expect anything to be
 * gone. Hook calls are recorded as strings in a log that the fixture owns and the components reach
 * through a file-wide pointer.
 */
#include "engine/scene.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/widgets.hpp"
#include "support/fake_clocks.hpp"

namespace engine {
namespace {

// Points to the running test's log between SetUp and TearDown and is null outside them. The hooks
// follow it without a check, so none may run on a Hooked component beyond that span.
std::vector<std::string>* hooks = nullptr;

// Writes each hook call as a word and its label, so a single comparison of the log covers which
// hooks ran, on whom and in what order.
class Hooked : public Component {
public:
    explicit Hooked(std::string label) : label_(std::move(label)) {}
    void Awake() override { hooks->push_back("awake " + label_); }
    void Start() override { hooks->push_back("start " + label_); }
    void OnDestroy() override { hooks->push_back("destroy " + label_); }
    void OnApplicationQuit() override { hooks->push_back("quit " + label_); }
    void OnApplicationPause(bool paused) override { hooks->push_back((paused ? "pause " : "resume ") + label_); }
    void OnApplicationHeld(double seconds) override {
        // The seconds are cut to a whole number, so 600 reads as "held 600 c".
        hooks->push_back("held " + std::to_string(static_cast<int>(seconds)) + " " + label_);
    }

private:
    std::string label_;
};

struct SceneTest : ::testing::Test {
    // Declared before the scene and so destroyed after it.
    std::vector<std::string> log;
    FakeEngineClock clock;
    Scene scene{clock};
    void SetUp() override { hooks = &log; }
    void TearDown() override { hooks = nullptr; }
};

TEST_F(SceneTest, HooksRunInSceneOrderAndDestructionIsDeferred) {
    GameObject& first = scene.AddRoot("first");
    first.AddComponent<Hooked>("a");
    first.AddChild("child").AddComponent<Hooked>("b");
    scene.AddRoot("second").AddComponent<Hooked>("c");
    scene.Begin();
    // Every Awake comes before the first Start. Within each round a parent precedes its child, and
    // the roots follow in the order they were added.
    EXPECT_EQ(log, (std::vector<std::string>{"awake a", "awake b", "awake c", "start a", "start b", "start c"}));

    log.clear();
    // Until the next Update the object stays whole: no hook has run and its child can still be
    // found by name. The child then goes with its parent.
    scene.Destroy(&first);
    EXPECT_TRUE(log.empty());
    EXPECT_NE(scene.Find("child"), nullptr);
    scene.Update();
    EXPECT_EQ(log, (std::vector<std::string>{"destroy a", "destroy b"}));
    EXPECT_EQ(scene.Find("child"), nullptr);

    log.clear();
    scene.Pause(true);
    scene.Pause(false);
    scene.ReturnFromHold(600);
    scene.Quit();
    // Only "c" is left to hear these, since "a" and "b" were destroyed above.
    EXPECT_EQ(log, (std::vector<std::string>{"pause c", "resume c", "held 600 c", "quit c"}));
}

TEST_F(SceneTest, ReferencesReadAsMissingOnceTheTargetIsDestroyed) {
    GameObject& holder = scene.AddRoot("holder");
    Image& image = holder.AddComponent<Image>();
    Text& text = holder.AddComponent<Text>();
    scene.Begin();
    Ref<Image> imageRef = &image;
    Ref<GameObject> objectRef = &holder;
    // Held as the base type, to show that tracking doesn't depend on the component's exact type.
    Ref<Component> textRef = &text;

    // Removes one component. Its object and the text beside it must stay, and they go only when
    // the holder itself is destroyed.
    scene.Destroy(&image);
    scene.Update();
    EXPECT_FALSE(imageRef);
    EXPECT_EQ(imageRef.get(), nullptr);
    EXPECT_TRUE(objectRef);
    EXPECT_TRUE(textRef);

    scene.Destroy(&holder);
    scene.Update();
    EXPECT_FALSE(objectRef);
    EXPECT_FALSE(textRef);
}

TEST_F(SceneTest, FollowingAMissingReferenceThrowsInsteadOfTouchingFreedMemory) {
    GameObject& holder = scene.AddRoot("holder");
    Ref<Text> text = &holder.AddComponent<Text>();
    // Never set, it must throw in the same way as a reference whose target has been destroyed.
    Ref<Text> never;
    scene.Begin();
    EXPECT_NO_THROW((*text).fontSize = 30);
    scene.Destroy(&holder);
    scene.Update();
    EXPECT_THROW(*text, MissingObjectError);
    EXPECT_THROW(text->fontSize = 30, MissingObjectError);
    EXPECT_THROW(*never, MissingObjectError);
}

TEST_F(SceneTest, OnlyAChangeOfWhatIsDrawnCountsAsOne) {
    GameObject& object = scene.AddRoot("holder");
    Text& text = object.AddComponent<Text>();
    Image& image = object.AddComponent<Image>();
    text.text = "12";
    scene.Begin();
    // Compares the counter before and after for a difference, not for a step of one, because a
    // single change may raise it by more.
    const auto changedBy = [](const auto& change) {
        const std::uint64_t before = DrawnChanges();
        change();
        return DrawnChanges() != before;
    };
    // These five leave the picture as it is: an equal string in a new object, the default position
    // written again, a colour set to itself, activating an active object and an update with
    // nothing to do.
    EXPECT_FALSE(changedBy([&] { text.text = std::string("12"); }));
    EXPECT_FALSE(changedBy([&] { object.transform.localPosition = {0, 0, 0}; }));
    EXPECT_FALSE(changedBy([&] { image.color = image.color; }));
    EXPECT_FALSE(changedBy([&] { object.SetActive(true); }));
    EXPECT_FALSE(changedBy([&] { scene.Update(); }));
    EXPECT_TRUE(changedBy([&] { text.text = "13"; }));
    EXPECT_TRUE(changedBy([&] { object.transform.localPosition.x = 22; }));
    EXPECT_TRUE(changedBy([&] { object.transform.localScale = {0.9f, 0.9f, 1}; }));
    // Changing one member of a colour or vector must count just as replacing the whole value does.
    EXPECT_TRUE(changedBy([&] { image.color.a = 0.5f; }));
    EXPECT_TRUE(changedBy([&] { text.fontSize += 2; }));
    EXPECT_TRUE(changedBy([&] { object.SetActive(false); }));
    // The object was made inactive just before, yet a new child still counts as a change.
    EXPECT_TRUE(changedBy([&] { object.AddChild("child"); }));
}

TEST_F(SceneTest, APrefabInstantiatedTwiceGivesTwoIndependentTrees) {
    // The factory builds a new tree on each call, which is why changing one instance's label
    // leaves the other's alone.
    scene.RegisterPrefab("Prefab/PlusCookie", [] {
        auto root = std::make_unique<GameObject>("PlusCookie");
        root->AddChild("Label").AddComponent<Text>().text = "+1";
        return root;
    });
    GameObject& parent = scene.AddRoot("MakeCookieButton");
    parent.transform.localPosition = {0, 30, 0};
    scene.Begin();

    GameObject* one = scene.Instantiate("Prefab/PlusCookie", {10, 50, 0}, 0, &parent);
    GameObject* two = scene.Instantiate("Prefab/PlusCookie", {-10, 70, 0}, 0, &parent);
    // Stops the test here on a null result, since both pointers are followed below.
    ASSERT_NE(one, nullptr);
    ASSERT_NE(two, nullptr);
    EXPECT_NE(one, two);
    one->FindChild("Label")->GetComponent<Text>()->text = "+4";
    EXPECT_EQ(two->FindChild("Label")->GetComponent<Text>()->text, "+1");
    EXPECT_EQ(one->position(), (Vec3{10, 50, 0}));
    // The parent stands at (0, 30), so the world point (10, 50) becomes the local point (10, 20).
    EXPECT_EQ(one->transform.localPosition, (Vec3{10, 20, 0}));  // world point under a moved parent
    EXPECT_EQ(two->position(), (Vec3{-10, 70, 0}));
    EXPECT_EQ(parent.children().size(), 2u);

    scene.Destroy(one);
    scene.Update();
    EXPECT_EQ(parent.children().size(), 1u);
    EXPECT_EQ(parent.children()[0].get(), two);
    // An unregistered name gives null and not an exception, so callers have to check the result.
    EXPECT_EQ(scene.Instantiate("Prefab/Missing", {}, 0, &parent), nullptr);
}

TEST_F(SceneTest, FindsObjectsByNameAndActiveComponentsByType) {
    GameObject& canvas = scene.AddRoot("GameCanvas");
    GameObject& hidden = canvas.AddChild("Hidden");
    // The hidden image comes first in the tree, so a search by type that ignored the active state
    // would return it.
    hidden.SetActive(false);
    Image& hiddenImage = hidden.AddComponent<Image>();
    Image& shownImage = canvas.AddChild("Shown").AddComponent<Image>();
    EXPECT_EQ(scene.Find("Hidden"), &hidden);  // by name, inactive ones too
    EXPECT_EQ(scene.FindObjectOfType<Image>(), &shownImage);
    EXPECT_NE(scene.FindObjectOfType<Image>(), &hiddenImage);
    EXPECT_EQ(scene.FindObjectOfType<Slider>(), nullptr);
}

TEST_F(SceneTest, RotationAndScaleCarryToChildren) {
    GameObject& star = scene.AddRoot("Star");
    star.transform.localPosition = {0, 150, 0};
    GameObject& label = star.AddChild("Level");
    label.transform.localPosition = {10, 0, 0};
    star.transform.localEulerAngles.z = 90;
    star.transform.localScale = {0.5f, 0.5f, 1};
    // The child's offset is scaled, then turned, then moved: (10, 0) becomes (5, 0), a quarter
    // turn makes it (0, 5), and the star's place brings it to (0, 155). The tolerance allows for
    // rounding in the float rotation.
    const Vec3 p = label.position();
    EXPECT_NEAR(p.x, 0, 1e-4);
    EXPECT_NEAR(p.y, 155, 1e-4);
}

// One 100-unit row in `holder`, placed far off; a list lays it out from its top edge.
GameObject& AddRows(GameObject& holder) {
    GameObject& rows = holder.AddChild("Rows");
    GameObject& row = rows.AddChild("Row");
    row.transform.sizeDelta = {0, 100};
    // A height no layout here would give, so finding 999 later means that no list has touched the
    // row.
    row.transform.localPosition = {0, 999, 0};
    return rows;
}
ScrollView& AddList(GameObject& holder, GameObject& rows) {
    ScrollView& list = holder.AddComponent<ScrollView>();
    list.content = &rows;
    // Without padding the first row's laid-out y is exactly 0.
    list.padding = 0;
    return list;
}
// Needs at least one row, as the first child is read without a check.
float FirstRowTop(const GameObject& rows) { return rows.children()[0]->transform.localPosition.y; }

TEST_F(SceneTest, ListsThatArriveAfterTheStartAreLaidOutAndGoneOnesAreLeftAlone) {
    GameObject& root = scene.AddRoot("Canvas");
    scene.Begin();
    scene.Update();

    // Both are created after Begin and a first Update, so a set of lists gathered once at the
    // start would miss them.
    GameObject& fresh = root.AddChild("Fresh");
    AddList(fresh, AddRows(fresh));
    GameObject& existing = root.AddChild("Existing");
    GameObject& existingRows = AddRows(existing);
    scene.Update();
    EXPECT_EQ(FirstRowTop(*fresh.FindChild("Rows")), 0) << "a new object with a list";
    // These rows have no list yet, so the same Update that laid out the fresh ones must leave
    // them.
    EXPECT_EQ(FirstRowTop(existingRows), 999);
    ScrollView& later = AddList(existing, existingRows);
    scene.Update();
    EXPECT_EQ(FirstRowTop(existingRows), 0) << "a list added to an object already there";

    scene.Destroy(&fresh);
    scene.Destroy(&later);
    // This Update carries out the destruction. Only then is the row moved by hand, so that the
    // next Update would give away a list that was still at work.
    scene.Update();
    existingRows.children()[0]->transform.localPosition.y = 999;
    scene.Update();
    EXPECT_EQ(FirstRowTop(existingRows), 999) << "the list that placed the rows is gone";
}

}  // namespace
}  // namespace engine
