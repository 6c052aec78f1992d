/*
 * Builds small widget scenes, has Painter draw them through SDL's software renderer into a 540 by
 * 960 surface in memory, and judges the result by reading that surface's pixels. The fixture owns
 * the scene, the surface and the renderer; a test places widgets, begins the scene, makes a
 * painter and calls Draw, which updates the scene, builds the draw list, paints and presents
 * before At or CountNot looks at a pixel. The later tests compare whole pictures instead: a second
 * surface, painted afresh or by plain SDL calls, must match the first word for word.
 */
#include "engine/sdl/painter.hpp"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform.hpp"
#include "engine/scene.hpp"
#include "scene/main_screen.hpp"
#include "support/fake_clocks.hpp"

namespace engine::sdl {
namespace {

// What a pixel holds where no widget has painted; the tests that place no white backing panel
// compare against it.
constexpr std::uint32_t Bars = 0xff2e1c10;

// The scene drawn by SDL's software renderer into memory: no display needed.
struct PainterTest : ::testing::Test {
    FakeEngineClock clock;
    Scene scene{clock};
    // The three sizes are equal, so one scene unit is one pixel, which At relies on when it turns
    // scene points into columns and rows.
    Viewport viewport = Viewport::Fit({540, 960}, {540, 960}, {540, 960});
    SDL_Surface* target = nullptr;
    SDL_Renderer* renderer = nullptr;
    // Initialised from scene, so it has to stay declared after it.
    GameObject& canvas = scene.AddRoot("GameCanvas");

    // The surface gets no check of its own: SDL makes no renderer for a null surface, so the one
    // assertion on the renderer covers both.
    void SetUp() override {
        ASSERT_EQ(TTF_Init(), 0);
        target = SDL_CreateRGBSurfaceWithFormat(0, 540, 960, 32, SDL_PIXELFORMAT_ARGB8888);
        renderer = SDL_CreateSoftwareRenderer(target);
        ASSERT_NE(renderer, nullptr) << SDL_GetError();
        canvas.transform.Stretch();
        canvas.AddComponent<Canvas>();
    }
    // The renderer draws into the surface and so goes first. Each test's painter is a local of the
    // test body and is already gone by now, while its renderer still exists.
    void TearDown() override {
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(target);
        TTF_Quit();
    }

    // The position is the widget's centre measured from the canvas's centre, with y upwards: {0,
    // 300} with size {400, 80} covers x -200 to 200 and y 260 to 340.
    GameObject& Place(const char* name, Vec2 at, Vec2 size) {
        GameObject& object = canvas.AddChild(name);
        object.transform.localPosition = {at.x, at.y, 0};
        object.transform.sizeDelta = size;
        return object;
    }
    // Updating first lets changes made since the last frame reach the draw list. SDL may queue
    // drawing commands, so the present is what guarantees that the pixels are in the surface when
    // a test reads them.
    void Draw(Painter& painter) {
        scene.Update();
        painter.Draw(BuildDrawList(scene, viewport), viewport, clock.Now());
        SDL_RenderPresent(renderer);
    }
    // The pixel at a scene point, as 0xAARRGGBB.
    std::uint32_t At(float x, float y) const {
        // The scene's origin is the middle of the picture and its y goes up, while rows go down:
        // (-99, 49) is column 171, row 431. Nothing checks the range, so x must stay in [-270,
        // 270) and y above -480 and at most 480.
        const int column = static_cast<int>(x + 270), row = static_cast<int>(480 - y);
        // The pitch is in bytes and a pixel takes four, hence the division before the column is
        // added.
        return static_cast<const std::uint32_t*>(target->pixels)[row * target->pitch / 4 + column];
    }
    // The area's x and y are its left and bottom edges, since y grows upwards. The far edges are
    // left out: {-200, 260, 400, 80} samples 400 by 80 points, the top row at y 339.
    int CountNot(std::uint32_t colour, Rect area) const {
        int count = 0;
        for (float y = area.y; y < area.y + area.height; ++y)
            for (float x = area.x; x < area.x + area.width; ++x) count += At(x, y) != colour ? 1 : 0;
        return count;
    }
};

// The panel spans x -100 to 100 and y -50 to 50. The corner's arc is centred on (-80, 30) with
// radius 20, and (-99, 49) lies about 27 away from that centre, so the white behind must show
// there.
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

    // Half of 200 units is filled from the left edge, x -100 to 0, so -50 keeps the tint and 50
    // shows the backing.
    panel.fillAmount = 0.5f;
    Draw(painter);
    EXPECT_EQ(At(-50, 0), 0xffe8892a);
    EXPECT_EQ(At(50, 0), 0xffffffff);
}

// A turned widget turns with its frame, counter-clockwise for a positive angle, and keeps
// its tint and its see-through share.
TEST_F(PainterTest, ATurnedWidgetTurnsWithItsFrame) {
    Image& back = Place("Back", {0, 0}, {540, 960}).AddComponent<Image>();
    back.color = Color::Hex(0xffffff);
    GameObject& bar = Place("Bar", {0, 0}, {200, 20});
    Image& barImage = bar.AddComponent<Image>();
    barImage.color = Color::Hex(0x000000);
    barImage.cornerRadius = 4;
    // The points tested follow from the angle: 90 units along the bar at 30 degrees is (78, 45),
    // inside its half length of 100. (0, 30) is about 26 units off the bar's axis, beyond its half
    // height of 10.
    bar.transform.localEulerAngles.z = 30;
    scene.Begin();
    Painter painter(renderer, BAKEHOUSE_ASSETS_DIR "/sprites");
    Draw(painter);
    EXPECT_EQ(At(0, 0), 0xff000000);
    EXPECT_EQ(At(78, 45), 0xff000000) << "the right end rises";
    EXPECT_EQ(At(78, -45), 0xffffffff);
    EXPECT_EQ(At(-78, -45), 0xff000000) << "the left end falls";
    EXPECT_EQ(At(0, 30), 0xffffffff);

    barImage.color = Color::Hex(0x000000);
    // Half-transparent black over white gives about 0x80 in each channel. The same painter draws
    // again, so an opaque bar left over from the first frame would show up here as a much darker
    // value.
    barImage.color.a = 0.5f;
    Draw(painter);
    const std::uint32_t half = At(40, 23);
    EXPECT_NEAR(static_cast<int>(half & 0xff), 0x80, 2) << std::hex << half;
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

    // Left alignment moves the ink to the box's first 60 columns and leaves its last 50 empty,
    // which a title still centred or stretched over the box would not do.
    title.alignment = TextAlign::Left;
    Draw(painter);
    EXPECT_GT(CountNot(0xffffffff, {-200, 260, 60, 80}), 100) << "set from the left edge";
    EXPECT_EQ(CountNot(0xffffffff, {150, 260, 50, 80}), 0);

    // A row taller than its list shows only inside the list.
    GameObject& list = Place("List", {0, -200}, {300, 100});
    GameObject& rows = list.AddChild("Content");
    rows.transform.Stretch();
    // The list covers y -250 to -150, while its row is 200 tall and must overhang it. The point at
    // y -300 is below the list and has to stay white.
    list.AddComponent<ScrollView>().content = &rows;
    GameObject& row = rows.AddChild("Row");
    row.transform.sizeDelta = {0, 200};
    row.AddComponent<Image>().color = Color::Hex(0xe8892a);
    Draw(painter);
    EXPECT_EQ(At(0, -200), 0xffe8892a);
    EXPECT_EQ(At(0, -300), 0xffffffff);
}

// A line too long for its box is set smaller, then elided, and leaves no ink beside it.
TEST_F(PainterTest, ALongAmountStaysInsideItsBox) {
    Image& back = Place("Back", {0, 0}, {540, 960}).AddComponent<Image>();
    back.color = Color::Hex(0xffffff);
    Text& amount = Place("Amount", {0, 0}, {160, 40}).AddComponent<Text>();
    amount.fontSize = 30;
    amount.bold = true;
    amount.alignment = TextAlign::Left;
    scene.Begin();
    Painter painter(renderer, BAKEHOUSE_ASSETS_DIR "/sprites");
    // One painter draws both texts in turn, 10 characters and then 178, so ink left from the first
    // would also be counted. The two strips checked beside the box are 190 wide each, which with
    // the box's 160 makes the full 540, and they reach 20 units above and below it.
    for (const std::string& text : {std::string("150.000Dec"), "1" + std::string(170, '0') + ".000Dec"}) {
        amount.text = text;
        Draw(painter);
        EXPECT_GT(CountNot(0xffffffff, {-80, -20, 160, 40}), 200) << text;
        EXPECT_EQ(CountNot(0xffffffff, {80, -40, 190, 80}), 0) << "nothing right of the box: " << text;
        EXPECT_EQ(CountNot(0xffffffff, {-270, -40, 190, 80}), 0) << "nothing left of the box: " << text;
    }
}

// Relative luminance of a 0xAARRGGBB pixel, and the contrast ratio of two, as WCAG counts them.
double Luminance(std::uint32_t pixel) {
    // Only the low byte counts, so the caller shifts the wanted channel down and the mask drops
    // whatever remains above it, alpha included.
    const auto channel = [](std::uint32_t value) {
        const double c = static_cast<double>(value & 0xff) / 255;
        return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(pixel >> 16) + 0.7152 * channel(pixel >> 8) + 0.0722 * channel(pixel);
}
// Taking the larger luminance as the numerator makes the order of the arguments irrelevant. Equal
// colours give 1, and black on white gives 1.05 / 0.05 = 21.
double Contrast(std::uint32_t a, std::uint32_t b) {
    const double la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The floating "+N" of a tap, each tier in its colour and size, over the cookie's lightest
// dough: along every letter's edge, within three pixels, lies ink at 4.5:1 or better.
TEST_F(PainterTest, EveryTierOfTheFloatingTextReadsOnTheCookie) {
    bakehouse::RegisterMainScreenTemplates(scene);
    Place("Cookie", {0, 0}, {540, 960}).AddComponent<Image>().color = Color::Hex(0xe9b97a);
    // The ink is the same colour as an opaque pixel: 0.92156863 * 255 is 235, or 0xeb, and 0.5 *
    // 255 is 127.5, expected to round up to 0x80.
    struct Tier {
        Color color;
        int fontSize;
        std::uint32_t ink;
    };
    const Tier tiers[] = {{{1, 1, 1, 1}, 10, 0xffffffff},
                          {{1, 0.92156863f, 0.015686275f, 1}, 20, 0xffffeb04},
                          {{1, 0.5f, 0, 1}, 34, 0xffff8000}};
    GameObject* text = scene.Instantiate("Prefab/PlusCookie", {0, 0, 0}, 0, &canvas);
    ASSERT_NE(text, nullptr);
    scene.Begin();
    Painter painter(renderer, BAKEHOUSE_ASSETS_DIR "/sprites");
    for (const Tier& tier : tiers) {
        Text& label = *text->GetComponent<Text>();
        label.text = "+28";
        label.color = tier.color;
        label.fontSize = tier.fontSize;
        Draw(painter);
        int letters = 0, unreadable = 0;
        for (float y = -60; y < 60; ++y)
            for (float x = -120; x < 120; ++x) {
                // Only pixels of exactly the tier's colour count as ink; the softened pixels at a
                // letter's rim are mixtures and are passed over.
                if (At(x, y) != tier.ink) continue;
                ++letters;
                // A letter's edge: where its ink meets something else.
                if (At(x + 1, y) == tier.ink && At(x - 1, y) == tier.ink && At(x, y + 1) == tier.ink &&
                    At(x, y - 1) == tier.ink)
                    continue;
                // Looks through the 7 by 7 pixels around the edge and stops at the first one with
                // enough contrast. The dough alone cannot satisfy it for white ink, as the two
                // stand at only about 1.8:1, so something darker has to be drawn close to the
                // letter.
                bool edged = false;
                for (float dy = -3; dy <= 3 && !edged; ++dy)
                    for (float dx = -3; dx <= 3 && !edged; ++dx) edged = Contrast(At(x + dx, y + dy), tier.ink) >= 4.5;
                unreadable += edged ? 0 : 1;
            }
        // Without a minimum of ink, 100 pixels at size 10, a label that drew nothing would pass
        // the next check with zero unreadable edges.
        EXPECT_GT(letters, 10 * tier.fontSize) << tier.fontSize;
        EXPECT_EQ(unreadable, 0) << tier.fontSize;
    }
}

TEST_F(PainterTest, SpritesComeFromTheirSvgAndAMissingOneIsReportedOnce) {
    Place("Cookie", {0, 0}, {300, 300}).AddComponent<Image>().sprite = "cookie";
    Place("Nothing", {0, -400}, {50, 50}).AddComponent<Image>().sprite = "no-such-sprite";
    scene.Begin();
    Painter painter(renderer, BAKEHOUSE_ASSETS_DIR "/sprites");
    // Capturing starts before the first frame, and two frames are drawn, so a report repeated on
    // every draw would be counted twice.
    Log::Capture log;
    Draw(painter);
    Draw(painter);

    EXPECT_NE(At(0, 0), Bars);
    EXPECT_EQ(At(0, -400), Bars);
    int reports = 0;
    for (const Log::Entry& entry : log.entries()) reports += entry.line.find("no-such-sprite") != std::string::npos;
    EXPECT_EQ(reports, 1);
}

// The bakery's background is opaque to its edges; shown at a size that is no whole number
// of pixels, its last column and row are still opaque, so the ground under the picture
// never shows through in a faint line where the backdrop's copies meet it.
TEST_F(PainterTest, AnOpaquePictureAtAFractionalSizeKeepsItsEdgesOpaque) {
    GameObject& back = Place("Back", {0, 0}, {540, 960});
    back.AddComponent<Image>().sprite = "background";
    scene.Begin();
    Painter painter(renderer, BAKEHOUSE_ASSETS_DIR "/sprites");
    // The sizes put the picture's edges at fractions of a pixel, where a careless copy would cover
    // the last column or row only in part.
    for (const Vec2 size : {Vec2{100.5f, 178.7f}, Vec2{100.2f, 178.1f}, Vec2{240.6f, 427.7f}}) {
        SCOPED_TRACE(size.x);
        back.transform.sizeDelta = size;
        Draw(painter);
        // Every pixel is the ground or the light cream of the picture, none a mix of both.
        int blended = 0;
        // Starts and ends two units outside the picture, so both sides of every edge are sampled.
        for (float y = -size.y / 2 - 2; y < size.y / 2 + 2; ++y)
            for (float x = -size.x / 2 - 2; x < size.x / 2 + 2; ++x) {
                const std::uint32_t pixel = At(x, y);
                // The ground's red is 0x2e and the picture's is expected to be at least 0xe0. An
                // even mix of 0x2e and 0xff is 0x96, neither the ground nor light enough, and is
                // counted.
                blended += pixel != Bars && ((pixel >> 16) & 0xff) < 0xe0 ? 1 : 0;
            }
        EXPECT_EQ(blended, 0);
    }
}

// A second picture of the same scene, drawn whole each time by a painter of its own.
struct FreshPicture {
    explicit FreshPicture(Uint32 format = SDL_PIXELFORMAT_ARGB8888)
        : target(SDL_CreateRGBSurfaceWithFormat(0, 540, 960, 32, format)), renderer(SDL_CreateSoftwareRenderer(target)) {}
    // Members are initialised in the order they are declared, and the renderer is made from the
    // surface, so target must stay first.
    SDL_Surface* target;
    SDL_Renderer* renderer;
    // The struct owns both raw pointers; a copy would destroy them a second time. A painter using
    // the renderer should be declared after the picture, so that it is destroyed before it.
    FreshPicture(const FreshPicture&) = delete;
    FreshPicture& operator=(const FreshPicture&) = delete;
    ~FreshPicture() {
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(target);
    }
};

// Walks the size of a, so b must be at least as large, and both need four bytes a pixel in the
// same format because whole words are compared. Each surface's own pitch finds its rows.
int PixelsThatDiffer(const SDL_Surface* a, const SDL_Surface* b) {
    int differ = 0;
    for (int y = 0; y < a->h; ++y)
        for (int x = 0; x < a->w; ++x)
            differ += static_cast<const std::uint32_t*>(a->pixels)[y * a->pitch / 4 + x] !=
                      static_cast<const std::uint32_t*>(b->pixels)[y * b->pitch / 4 + x];
    return differ;
}

// Made readable for turning, an upright sprite still looks exactly as SDL draws its own
// picture onto a window: converted to another channel order, SDL blended the cookie's
// faint glow a shade or two darker, and its edge showed as a ring on the bakery's ground.
TEST_F(PainterTest, AnUprightSpriteLooksExactlyAsSdlDrawsItsPicture) {
    const SDL_Color ground{0xff, 0xf4, 0xdc, 0xff};
    Place("Ground", {0, 0}, {540, 960}).AddComponent<Image>().color = Color::Hex(0xfff4dc);
    Place("Glow", {0, 0}, {400, 400}).AddComponent<Image>().sprite = "cookie_glow";
    scene.Begin();
    FreshPicture window(SDL_PIXELFORMAT_RGB888);
    Painter painter(window.renderer, BAKEHOUSE_ASSETS_DIR "/sprites", true);
    // The fixture's Draw would present the fixture's own renderer, so this picture is drawn
    // directly and flushed to bring queued commands into its surface.
    painter.Draw(BuildDrawList(scene, viewport), viewport, clock.Now());
    SDL_RenderFlush(window.renderer);

    FreshPicture reference(SDL_PIXELFORMAT_RGB888);
    SDL_SetRenderDrawColor(reference.renderer, ground.r, ground.g, ground.b, ground.a);
    SDL_RenderClear(reference.renderer);
    SDL_RWops* file = SDL_RWFromFile(BAKEHOUSE_ASSETS_DIR "/sprites/cookie_glow.svg", "rb");
    ASSERT_NE(file, nullptr);
    // Rasterised at the size at which it will be shown, so the copy below is one to one and no
    // scaling can add differences. The loader leaves the stream open, hence the separate close.
    SDL_Surface* picture = IMG_LoadSizedSVG_RW(file, 400, 400);
    SDL_RWclose(file);
    ASSERT_NE(picture, nullptr) << SDL_GetError();
    SDL_Texture* texture = SDL_CreateTextureFromSurface(reference.renderer, picture);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    // The 400 by 400 glow centred on the canvas: (540 - 400) / 2 = 70 and (960 - 400) / 2 = 280.
    const SDL_Rect where{70, 280, 400, 400};
    SDL_RenderCopy(reference.renderer, texture, nullptr, &where);
    SDL_RenderFlush(reference.renderer);
    SDL_DestroyTexture(texture);
    SDL_FreeSurface(picture);

    EXPECT_EQ(PixelsThatDiffer(window.target, reference.target), 0);
}

// Both ways of keeping the picture (a texture of its own, or the renderer's own target, as
// on the window's memory) draw, only where frames differ, what a fresh painter draws whole.
TEST_F(PainterTest, APictureDrawnOnlyWhereFramesDifferEqualsOneDrawnWholeOnBothPaths) {
    Image& back = Place("Back", {0, 0}, {540, 960}).AddComponent<Image>();
    back.sprite = "background";
    GameObject& panel = Place("Panel", {0, -200}, {400, 60});
    Image& panelImage = panel.AddComponent<Image>();
    panelImage.color = Color::Hex(0x4a2c17);
    panelImage.cornerRadius = 12;
    Text& tip = Place("Tip", {20, -200}, {360, 60}).AddComponent<Text>();
    tip.text = "Tap the cookie";
    tip.fontSize = 18;
    tip.wrap = true;
    GameObject& cookie = Place("Cookie", {0, 60}, {240, 240});
    cookie.AddComponent<Image>().sprite = "cookie";
    Text& count = Place("Count", {0, 400}, {300, 50}).AddComponent<Text>();
    count.text = "12";
    count.fontSize = 30;
    GameObject& list = Place("List", {0, -360}, {300, 80});
    GameObject& rows = list.AddChild("Content");
    rows.transform.Stretch();
    list.AddComponent<ScrollView>().content = &rows;
    for (int i = 0; i < 3; ++i) {
        GameObject& row = rows.AddChild("Row");
        row.transform.sizeDelta = {0, 50};
        row.AddComponent<Image>().color = Color::Hex(i % 2 ? 0xe8892a : 0x7b4a26);
    }
    scene.Begin();
    Painter painter(renderer, BAKEHOUSE_ASSETS_DIR "/sprites");
    Draw(painter);
    FreshPicture window;
    Painter onWindow(window.renderer, BAKEHOUSE_ASSETS_DIR "/sprites", true);
    // Both painters draw a first frame before anything changes, so each later draw has an earlier
    // picture to differ from.
    onWindow.Draw(BuildDrawList(scene, viewport), viewport, clock.Now());
    SDL_RenderFlush(window.renderer);

    // The changes add up, each starting from the scene the one before left. The last restores only
    // the tip and the cookie's turn and scale; the new number, the panel's fill and colour, the
    // scroll and the star remain.
    const std::pair<const char*, std::function<void()>> changes[] = {
        {"a text changes", [&] { count.text = "13"; }},
        {"the tip slides and fades", [&] {
             tip.gameObject().transform.localPosition.x = 44.5f;
             tip.color.a = 0.4f;
         }},
        {"a sprite turns and shrinks", [&] {
             cookie.transform.localEulerAngles.z = 17;
             cookie.transform.localScale = {0.93f, 0.93f, 1};
         }},
        {"a panel fills part way and changes colour", [&] {
             panelImage.fillAmount = 0.6f;
             panelImage.color = Color::Hex(0xe8892a);
         }},
        {"the list scrolls", [&] { list.GetComponent<ScrollView>()->ScrollBy(37); }},
        {"an object goes and another comes", [&] {
             cookie.SetActive(false);
             // At rest, the star's box shares a thin strip with the cookie's, y 178 to 180, so the
             // cookie's return also tests the drawing order where they meet.
             Place("Star", {100, 200}, {44, 44}).AddComponent<Image>().sprite = "star";
         }},
        {"the object comes back, drawn under the new one", [&] { cookie.SetActive(true); }},
        {"everything is back at rest", [&] {
             tip.gameObject().transform.localPosition.x = 20;
             tip.color.a = 1;
             cookie.transform.localEulerAngles.z = 0;
             cookie.transform.localScale = {1, 1, 1};
         }},
    };
    for (const auto& [what, change] : changes) {
        SCOPED_TRACE(what);
        change();
        // Has to come before the other two painters draw, because only this call updates the
        // scene. The clock stands still, so the three of them paint the same moment.
        Draw(painter);
        const std::vector<PixelRect> shown = onWindow.Draw(BuildDrawList(scene, viewport), viewport, clock.Now());
        SDL_RenderFlush(window.renderer);
        FreshPicture fresh;
        // A new painter on a new surface has no earlier frame to build on, so it serves as the
        // reference for both of the others.
        Painter whole(fresh.renderer, BAKEHOUSE_ASSETS_DIR "/sprites");
        whole.Draw(BuildDrawList(scene, viewport), viewport, clock.Now());
        SDL_RenderPresent(fresh.renderer);
        EXPECT_EQ(PixelsThatDiffer(target, fresh.target), 0);
        EXPECT_EQ(PixelsThatDiffer(window.target, fresh.target), 0) << "drawn on the renderer's own target";
        // Compared as a string_view because what is a plain char pointer, and == on that would
        // compare addresses.
        if (std::string_view(what) == "a text changes") {
            int pixels = 0;
            for (const PixelRect& area : shown) pixels += area.width * area.height;
            // The limit is 10368 pixels, less than the 15000 of the number's whole 300 by 50 box,
            // so redrawing the full box would already fail. Overlapping rectangles would be
            // counted twice.
            EXPECT_LT(pixels, 540 * 960 / 50) << "only the number's rectangle is drawn and shown";
        }
    }
}

}  // namespace
}  // namespace engine::sdl
