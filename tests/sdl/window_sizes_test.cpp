// The game screen in windows of every shape, from 200 x 200 to 7680 x 4320, on both ways the
// picture reaches a window (see Presenter): the whole built scene in windows of SDL's
// offscreen driver. Each picture covers its window (the backdrop's copies fill the spare
// sides, so no pixel shows the ground under the picture), and a window drawn after a size
// change shows exactly what a window opened at that size shows.

#include <SDL.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/sdl/draw_list.hpp"
#include "engine/sdl/handles.hpp"
#include "engine/sdl/painter.hpp"
#include "engine/sdl/presenter.hpp"
#include "engine/sdl/viewport.hpp"
#include "scene/build_scene.hpp"
#include "state/application_start.hpp"
#include "support/scene_fixture.hpp"

namespace bakehouse {
namespace {

using engine::sdl::Painter;
using engine::sdl::Presenter;
using engine::sdl::Viewport;

constexpr std::uint32_t Ground = 0xff2e1c10;  // under every picture
constexpr int BandRows = 64;

// What a window shows, kept small, as windows of 8K are large: a digest of each band of
// rows, and how many pixels show the ground.
struct Shown {
    int width = 0;
    int height = 0;
    std::vector<std::uint64_t> bands;
    long ground = 0;
};

Shown Read(SDL_Renderer* renderer) {
    Shown shown;
    SDL_GetRendererOutputSize(renderer, &shown.width, &shown.height);
    std::vector<std::uint32_t> rows(static_cast<std::size_t>(shown.width) * BandRows);
    for (int top = 0; top < shown.height; top += BandRows) {
        const SDL_Rect band{0, top, shown.width, std::min(BandRows, shown.height - top)};
        EXPECT_EQ(SDL_RenderReadPixels(renderer, &band, SDL_PIXELFORMAT_ARGB8888, rows.data(), shown.width * 4), 0)
            << SDL_GetError();
        std::uint64_t digest = 14695981039346656037u;
        for (std::size_t i = 0; i < static_cast<std::size_t>(band.w) * static_cast<std::size_t>(band.h); ++i) {
            shown.ground += rows[i] == Ground;
            digest = (digest ^ rows[i]) * 1099511628211u;
        }
        shown.bands.push_back(digest);
    }
    return shown;
}

enum class Way {
    Software,        // the software path: a renderer on the window's surface, made again on a size change
    WindowRenderer,  // as on the GPU: the window's own renderer, the picture kept in a texture
};

// A window of the game drawn the way the game draws it.
class GameWindow {
public:
    GameWindow(Way way, int width, int height)
        : window_(SDL_CreateWindow("Bakehouse", 0, 0, width, height, SDL_WINDOW_RESIZABLE)) {
        if (!window_) return;
        if (way == Way::Software) {
            presenter_ = Presenter::Open(window_.get(), true, true);
        } else {
            // Its target in the window's own memory, not in a GL texture made behind its back.
            SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
            windowRenderer_.reset(SDL_CreateRenderer(window_.get(), -1, SDL_RENDERER_SOFTWARE));
        }
        if (renderer())
            painter_ = std::make_unique<Painter>(renderer(), BAKEHOUSE_ASSETS_DIR "/sprites", presenter_ != nullptr);
    }
    bool open() const { return painter_ != nullptr; }

    // As the player drags the window's edge: the size changes, the loop hears of it.
    void Resize(int width, int height) {
        SDL_SetWindowSize(window_.get(), width, height);
        SDL_Event event;
        while (SDL_PollEvent(&event))
            if (presenter_ && event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
                presenter_->FollowWindowSize(*painter_);
    }

    // Draws the scene as the loop does and answers what the window shows.
    Shown Draw(const engine::Scene& scene, double now) {
        int windowWidth = 0, windowHeight = 0, pixelWidth = 0, pixelHeight = 0;
        SDL_GetWindowSize(window_.get(), &windowWidth, &windowHeight);
        SDL_GetRendererOutputSize(renderer(), &pixelWidth, &pixelHeight);
        const Viewport viewport = Viewport::Fit(
            {540, 960}, {static_cast<float>(windowWidth), static_cast<float>(windowHeight)},
            {static_cast<float>(pixelWidth), static_cast<float>(pixelHeight)});
        const auto areas = painter_->Draw(engine::sdl::BuildDrawList(scene, viewport), viewport, now);
        const Shown shown = Read(renderer());
        if (presenter_) {
            presenter_->Present(areas, false);
        } else {
            SDL_RenderPresent(renderer());
        }
        return shown;
    }

private:
    SDL_Renderer* renderer() const { return presenter_ ? presenter_->renderer() : windowRenderer_.get(); }

    engine::sdl::WindowPtr window_;
    std::unique_ptr<Presenter> presenter_;
    engine::sdl::RendererPtr windowRenderer_;
    std::unique_ptr<Painter> painter_;  // last: its textures go before their renderer
};

class WindowSizesTest : public testing::SceneFixture, public ::testing::WithParamInterface<Way> {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
        ASSERT_EQ(TTF_Init(), 0);
        BuildScene(*scene);
        scene->Begin();
        Run(5);
        ASSERT_TRUE(ApplicationStart::isApplicationStarted);
    }
    void TearDown() override {
        TTF_Quit();
        SDL_Quit();
        SceneFixture::TearDown();
    }
};

TEST_P(WindowSizesTest, EverySizeShowsTheWholePictureAndASizeChangeShowsWhatAFreshWindowShows) {
    struct Case {
        const char* what;
        int width, height;
    };
    // In this order, each from the one before: growing, shrinking, and turning on its side.
    const Case cases[] = {
        {"the smallest window, square", 200, 200},
        {"a 5:4 desktop", 1280, 1024},
        {"a phone on its side", 2400, 1080},
        {"full HD, from wider", 1920, 1080},
        {"a phone upright, taller than the screen", 1080, 2400},
        {"a narrow strip", 200, 1500},
        {"a low strip across", 3000, 200},
        {"a little wider than the screen", 600, 900},
        {"4K", 3840, 2160},
        {"8K", 7680, 4320},
        {"back to the screen's own shape", 540, 960},
    };
    GameWindow played(GetParam(), 540, 960);
    ASSERT_TRUE(played.open()) << SDL_GetError();
    played.Draw(*scene, clock.Now());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Shown fresh;
        {
            GameWindow opened(GetParam(), c.width, c.height);
            ASSERT_TRUE(opened.open()) << SDL_GetError();
            fresh = opened.Draw(*scene, clock.Now());
        }
        played.Resize(c.width, c.height);
        const Shown shown = played.Draw(*scene, clock.Now());
        ASSERT_EQ(shown.width, c.width);
        ASSERT_EQ(shown.height, c.height);
        EXPECT_EQ(shown.ground, 0) << "pixels with nothing drawn on them";
        EXPECT_EQ(fresh.ground, 0) << "pixels with nothing drawn on them in a fresh window";
        ASSERT_EQ(shown.bands.size(), fresh.bands.size());
        for (std::size_t band = 0; band < shown.bands.size(); ++band)
            EXPECT_EQ(shown.bands[band], fresh.bands[band]) << "rows from " << band * BandRows << " differ";
    }
}

INSTANTIATE_TEST_SUITE_P(BothWays, WindowSizesTest, ::testing::Values(Way::Software, Way::WindowRenderer),
                         [](const ::testing::TestParamInfo<Way>& way) {
                             return way.param == Way::Software ? "Software" : "WindowRenderer";
                         });

}  // namespace
}  // namespace bakehouse
