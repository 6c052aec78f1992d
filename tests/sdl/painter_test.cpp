#include "engine/sdl/painter.hpp"

#include <SDL.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <cstdint>

#include "engine/platform.hpp"
#include "engine/scene.hpp"

namespace engine::sdl {
namespace {

constexpr std::uint32_t Bars = 0xff2e1c10;

// The scene drawn by SDL's software renderer into memory: no display needed.
struct PainterTest : ::testing::Test {
    FakeEngineClock clock;
    Scene scene{clock};
    Viewport viewport = Viewport::Fit({540, 960}, {540, 960}, {540, 960});
    SDL_Surface* target = nullptr;
    SDL_Renderer* renderer = nullptr;
    GameObject& canvas = scene.AddRoot("GameCanvas");

    void SetUp() override {
        ASSERT_EQ(TTF_Init(), 0);
        target = SDL_CreateRGBSurfaceWithFormat(0, 540, 960, 32, SDL_PIXELFORMAT_ARGB8888);
        renderer = SDL_CreateSoftwareRenderer(target);
        ASSERT_NE(renderer, nullptr) << SDL_GetError();
        canvas.transform.Stretch();
        canvas.AddComponent<Canvas>();
    }
    void TearDown() override {
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(target);
        TTF_Quit();
    }

    GameObject& Place(const char* name, Vec2 at, Vec2 size) {
        GameObject& object = canvas.AddChild(name);
        object.transform.localPosition = {at.x, at.y, 0};
        object.transform.sizeDelta = size;
        return object;
    }
    void Draw(Painter& painter) {
        scene.Update();
        painter.Draw(BuildDrawList(scene, viewport), viewport);
        SDL_RenderPresent(renderer);
    }
    // The pixel at a scene point, as 0xAARRGGBB.
    std::uint32_t At(float x, float y) const {
        const int column = static_cast<int>(x + 270), row = static_cast<int>(480 - y);
        return static_cast<const std::uint32_t*>(target->pixels)[row * target->pitch / 4 + column];
    }
    int CountNot(std::uint32_t colour, Rect area) const {
        int count = 0;
        for (float y = area.y; y < area.y + area.height; ++y)
            for (float x = area.x; x < area.x + area.width; ++x) count += At(x, y) != colour ? 1 : 0;
        return count;
    }
};

TEST_F(PainterTest, PanelsAreRoundedTintedAndFilledFromTheLeft) {
    Image& back = Place("Back", {0, 0}, {540, 960}).AddComponent<Image>();
    back.color = Color::Hex(0xffffff);
    Image& panel = Place("Panel", {0, 0}, {200, 100}).AddComponent<Image>();
    panel.color = Color::Hex(0xe8892a);
    panel.cornerRadius = 20;
    scene.Begin();
    Painter painter(renderer, BAKEHOUSE_ASSETS_DIR "/sprites");
    Draw(painter);

    EXPECT_EQ(At(0, 0), 0xffe8892a);
    EXPECT_EQ(At(-99, 0), 0xffe8892a) << "a straight edge is square";
    EXPECT_EQ(At(-99, 49), 0xffffffff) << "the corner is cut round";
    EXPECT_EQ(At(120, 0), 0xffffffff);

    panel.fillAmount = 0.5f;
    Draw(painter);
    EXPECT_EQ(At(-50, 0), 0xffe8892a);
    EXPECT_EQ(At(50, 0), 0xffffffff);
}

TEST_F(PainterTest, TextIsSetInsideItsAreaAndListsClipTheirRows) {
    Image& back = Place("Back", {0, 0}, {540, 960}).AddComponent<Image>();
    back.color = Color::Hex(0xffffff);
    Text& title = Place("Title", {0, 300}, {400, 80}).AddComponent<Text>();
    title.text = "Bakehouse";
    title.fontSize = 48;
    title.bold = true;
    scene.Begin();
    Painter painter(renderer, BAKEHOUSE_ASSETS_DIR "/sprites");
    Draw(painter);

    EXPECT_GT(CountNot(0xffffffff, {-200, 260, 400, 80}), 500);
    EXPECT_EQ(CountNot(0xffffffff, {-270, 180, 540, 60}), 0) << "nothing below the title";

    title.alignment = TextAlign::Left;
    Draw(painter);
    EXPECT_GT(CountNot(0xffffffff, {-200, 260, 60, 80}), 100) << "set from the left edge";
    EXPECT_EQ(CountNot(0xffffffff, {150, 260, 50, 80}), 0);

    // A row taller than its list shows only inside the list.
    GameObject& list = Place("List", {0, -200}, {300, 100});
    GameObject& rows = list.AddChild("Content");
    rows.transform.Stretch();
    list.AddComponent<ScrollView>().content = &rows;
    GameObject& row = rows.AddChild("Row");
    row.transform.sizeDelta = {0, 200};
    row.AddComponent<Image>().color = Color::Hex(0xe8892a);
    Draw(painter);
    EXPECT_EQ(At(0, -200), 0xffe8892a);
    EXPECT_EQ(At(0, -300), 0xffffffff);
}

TEST_F(PainterTest, SpritesComeFromTheirSvgAndAMissingOneIsReportedOnce) {
    Place("Cookie", {0, 0}, {300, 300}).AddComponent<Image>().sprite = "cookie";
    Place("Nothing", {0, -400}, {50, 50}).AddComponent<Image>().sprite = "no-such-sprite";
    scene.Begin();
    Painter painter(renderer, BAKEHOUSE_ASSETS_DIR "/sprites");
    Log::Capture log;
    Draw(painter);
    Draw(painter);

    EXPECT_NE(At(0, 0), Bars);
    EXPECT_EQ(At(0, -400), Bars);
    int reports = 0;
    for (const Log::Entry& entry : log.entries()) reports += entry.line.find("no-such-sprite") != std::string::npos;
    EXPECT_EQ(reports, 1);
}

}  // namespace
}  // namespace engine::sdl
