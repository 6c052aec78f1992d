/*
 * Checks the list of draw items that BuildDrawList makes from a scene. The tests build small
 * canvases, begin the scene and look at whole frames or single items, often after changing a
 * component directly. Equal lists mean that nothing visible changed, so equality must hold for an
 * untouched scene and fail after a visible change. Items come in drawing order, so a later one
 * lies on top.
 */
#include "engine/sdl/draw_list.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <functional>
#include <string>

#include "engine/scene.hpp"
#include "support/fake_clocks.hpp"

namespace engine::sdl {
namespace {

// One scene unit is one pixel here, with the scene's centre at pixel 270, 480, so expected pixels
// can be worked out by hand. The clock is declared before the scene because the scene is built on
// it.
struct DrawListTest : ::testing::Test {
    FakeEngineClock clock;
    Scene scene{clock};
    Viewport viewport = Viewport::Fit({540, 960}, {540, 960}, {540, 960});

    // The position is counted from the parent's centre, and both it and the size are in scene
    // units.
    GameObject& Place(GameObject& parent, const char* name, Vec2 at, Vec2 size) {
        GameObject& object = parent.AddChild(name);
        object.transform.localPosition = {at.x, at.y, 0};
        object.transform.sizeDelta = size;
        return object;
    }
    GameObject& AddCanvas(const char* name, int order) {
        GameObject& canvas = scene.AddRoot(name);
        canvas.transform.Stretch();
        canvas.AddComponent<Canvas>().sortOrder = order;
        return canvas;
    }
    DrawList Frame() { return BuildDrawList(scene, viewport); }
    bool Shows(const std::string& content) {
        const DrawList list = Frame();
        return std::any_of(list.begin(), list.end(), [&](const DrawItem& item) { return item.content == content; });
    }
};

TEST_F(DrawListTest, AnUnchangedSceneGivesTheSameFrameAndEveryVisibleChangeANewOne) {
    GameObject& canvas = AddCanvas("GameCanvas", 0);
    GameObject& cookie = Place(canvas, "Cookie", {0, 30}, {300, 300});
    Image& cookieImage = cookie.AddComponent<Image>();
    cookieImage.sprite = "cookie";
    Button& button = cookie.AddComponent<Button>();
    Text& total = Place(canvas, "Total", {0, 400}, {300, 40}).AddComponent<Text>();
    total.text = "12";
    Slider& level = Place(canvas, "Level", {0, 340}, {300, 20}).AddComponent<Slider>();
    scene.Begin();

    const DrawList before = Frame();
    scene.Update();
    EXPECT_EQ(Frame(), before);

    // The changes pile up and are not undone, so each is compared with the frame just before it.
    // Switching the canvas off comes last because it hides everything, and a later change could
    // not show.
    const std::function<void()> changes[] = {
        [&] { total.text = "13"; },
        [&] { total.color.a = 0.5f; },
        [&] { cookie.transform.localPosition.y = 31; },
        [&] { cookie.transform.localEulerAngles.z = 5; },
        [&] { button.pressed = true; },
        [&] { button.interactable = false; },
        [&] { cookieImage.fillAmount = 0.5f; },
        [&] { level.SetValue(0.25f); },
        [&] { canvas.GetComponent<Canvas>()->enabled = false; },
    };
    for (std::size_t i = 0; i < std::size(changes); ++i) {
        const DrawList unchanged = Frame();
        changes[i]();
        EXPECT_NE(Frame(), unchanged) << "change " << i;
    }
}

TEST_F(DrawListTest, CanvasesDrawInTheirOrderAndHiddenThingsNotAtAll) {
    // Added first but given the higher order, so a list in order of creation would fail the test.
    GameObject& loading = AddCanvas("LoadingCanvas", 100);
    GameObject& game = AddCanvas("GameCanvas", 0);
    Place(loading, "Title", {0, 0}, {300, 80}).AddComponent<Text>().text = "Bakehouse";
    Place(game, "Tip", {0, 0}, {300, 80}).AddComponent<Text>().text = "tip";
    Text& off = Place(game, "Off", {0, 0}, {100, 30}).AddComponent<Text>();
    off.text = "off";
    off.enabled = false;
    GameObject& inactive = Place(game, "Inactive", {0, 0}, {100, 30});
    inactive.AddComponent<Text>().text = "inactive";
    inactive.SetActive(false);
    scene.Begin();

    const DrawList list = Frame();
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].content, "tip");
    EXPECT_EQ(list[1].content, "Bakehouse");
}

TEST_F(DrawListTest, AButtonTintsItsImageByItsState) {
    GameObject& canvas = AddCanvas("GameCanvas", 0);
    GameObject& shop = Place(canvas, "ShopButton", {0, 0}, {200, 80});
    Image& image = shop.AddComponent<Image>();
    image.color = Color::Hex(0xe8892a);
    Button& button = shop.AddComponent<Button>();
    scene.Begin();

    // A button that is neither pressed nor disabled leaves the image's colour as it is.
    EXPECT_EQ(Frame().at(0).color, image.color);
    button.pressed = true;
    const DrawItem pressed = Frame().at(0);
    EXPECT_LT(pressed.color.g, image.color.g);
    // Held down, the button also shrinks a little about its middle.
    EXPECT_LT(pressed.toPixels.a, 1);
    // The item's own origin is its middle, which must stay at half of 540 by 960 while the rest
    // shrinks towards it.
    EXPECT_EQ(pressed.toPixels.Apply({0, 0}), (Vec2{270, 480}));
    button.pressed = false;
    button.interactable = false;
    // Red, green and blue are multiplied by the button's disabled colour, while the expected alpha
    // is that colour's own.
    const Color expected{image.color.r * button.disabledColor.r, image.color.g * button.disabledColor.g,
                         image.color.b * button.disabledColor.b, button.disabledColor.a};
    EXPECT_EQ(Frame().at(0).color, expected);
}

// A bar fed 0/0, or an image a NaN fill, would hand SDL geometry that is not a number.
TEST_F(DrawListTest, GeometryThatIsNotANumberIsLeftOut) {
    GameObject& canvas = AddCanvas("GameCanvas", 0);
    Slider& bar = Place(canvas, "LevelBar", {0, 0}, {300, 20}).AddComponent<Slider>();
    bar.SetValue(std::numeric_limits<float>::quiet_NaN());
    Image& star = Place(canvas, "Star", {0, 100}, {50, 50}).AddComponent<Image>();
    star.fillAmount = std::numeric_limits<float>::quiet_NaN();
    GameObject& far = Place(canvas, "Far", {0, 0}, {10, 10});
    far.transform.localScale = {std::numeric_limits<float>::infinity(), 1, 1};
    far.AddComponent<Image>();
    scene.Begin();
    for (const DrawItem& item : Frame()) {
        // The fill scales the width, so a NaN there, or a NaN or infinity in the matrix, spreads
        // into this corner and fails the check. An item that was left out is simply not visited.
        const Vec2 corner = item.toPixels.Apply({item.area.x + item.area.width * item.fill, item.area.y});
        EXPECT_TRUE(std::isfinite(corner.x) && std::isfinite(corner.y));
    }
}

TEST_F(DrawListTest, ListRowsAreClippedToTheListAndLeftOutWhenScrolledAway) {
    GameObject& canvas = AddCanvas("ShopCanvas", 0);
    GameObject& viewportObject = Place(canvas, "List", {0, 0}, {400, 300});
    GameObject& content = viewportObject.AddChild("Content");
    content.transform.Stretch();
    auto& list = viewportObject.AddComponent<ScrollView>();
    list.content = &content;
    for (int i = 0; i < 6; ++i) {
        GameObject& row = content.AddChild("Row" + std::to_string(i));
        row.transform.sizeDelta = {0, 100};
        row.AddComponent<Text>().text = "row " + std::to_string(i);
    }
    scene.Begin();

    EXPECT_TRUE(Shows("row 0"));
    EXPECT_FALSE(Shows("row 5"));
    const DrawList frame = Frame();
    // The list is centred in the canvas: 270 - 200 = 70 and 480 - 150 = 330.
    const PixelRect listPixels{70, 330, 400, 300};
    for (const DrawItem& item : frame) EXPECT_EQ(item.clip, listPixels) << item.content;

    // Six rows of 100 in a view 300 high leave far less than 1000 to scroll, yet row 5 must still
    // show, so scrolling has to stop at the end of the list.
    list.ScrollBy(1000);
    scene.Update();
    EXPECT_FALSE(Shows("row 0"));
    EXPECT_TRUE(Shows("row 5"));
}

}  // namespace
}  // namespace engine::sdl
