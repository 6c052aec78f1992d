#include "engine/sdl/painter.hpp"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "engine/platform.hpp"
#include "engine/sdl/damage.hpp"
#include "engine/sdl/fonts.hpp"
#include "engine/sdl/handles.hpp"
#include "engine/sdl/turn.hpp"

namespace engine::sdl {
namespace {

// The bars beside (or above and below) the portrait picture: a dark crust brown.
constexpr SDL_Color BarColor{0x2e, 0x1c, 0x10, 0xff};
// A texture the picture no longer uses is freed after this many drawn frames, or after
// this many seconds: an animation may need it again in a moment, a screen left long ago
// will not. (A resting game draws a few frames every ten seconds.)
constexpr std::uint64_t KeepUnusedFrames = 60;
constexpr double KeepUnusedSeconds = 5;
// A font is needed only to set a new text; one unused this long is closed.
constexpr double KeepUnusedFontSeconds = 10;
// Freed heap pages go back to the system at most this often: giving them back costs a
// walk over the heap, and texts come and go every few frames while the player plays.
constexpr double TrimEverySeconds = 5;

struct CachedTexture {
    TexturePtr texture;  // null when making it failed; the failure is not retried every frame
    int width = 0;
    int height = 0;
    std::uint64_t lastUsed = 0;
    double lastUsedAt = 0;
};

std::uint8_t Channel(float value) {
    return static_cast<std::uint8_t>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255));
}
// glibc keeps freed heap pages for later use; a screen left behind frees its textures by
// the megabyte.
void ReturnFreedPages() {
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

SDL_Color ToSdl(Color color) { return {Channel(color.r), Channel(color.g), Channel(color.b), Channel(color.a)}; }

// Pixels per scene unit to rasterise at: the viewport's own when the object is shown at
// its natural size, otherwise the next quarter-octave step up, so a growing or shrinking
// animation reuses a handful of rasters instead of making one per frame.
float RasterScale(float pixelsPerUnit, float viewportScale) {
    const float ratio = pixelsPerUnit / viewportScale;
    if (std::abs(ratio - 1) < 0.01f) return viewportScale;
    return viewportScale * std::exp2(std::ceil(std::log2(ratio) * 4) / 4);
}

// 32-bit pixels with alpha in the top byte, the only ones Quad::Turn reads.
bool Turnable(Uint32 format) { return format == SDL_PIXELFORMAT_ARGB8888 || format == SDL_PIXELFORMAT_ABGR8888; }

// What one widget draws: `texture` (a flat colour when null) over the left `fill` share
// of `area`, an upright rectangle of the object's frame, through `toPixels`. One quad per
// widget keeps SDL's software renderer seamless and lets it blit upright quads directly.
struct Quad {
    SDL_Texture* texture = nullptr;
    Affine2D toPixels;
    Rect area;
    float fill = 1;
    SDL_Color color{};
    PixelRect clip;
    // Its texture turned for this frame, and where that goes; see Turn().
    SDL_Texture* turned = nullptr;
    SDL_FRect turnedTo{};

    // The object's frame counts y up, texture rows count from the top.
    std::array<Vec2, 4> Corners() const {
        const float right = area.x + area.width * fill, top = area.y + area.height;
        return {toPixels.Apply({area.x, area.y}), toPixels.Apply({area.x, top}), toPixels.Apply({right, area.y}),
                toPixels.Apply({right, top})};
    }

    // Every pixel the quad may touch, with one to spare on each side for rounding.
    PixelRect Bounds() const {
        const std::array<Vec2, 4> corners = Corners();
        float left = corners[0].x, right = left, top = corners[0].y, bottom = top;
        for (const Vec2& corner : corners) {
            left = std::min(left, corner.x);
            right = std::max(right, corner.x);
            top = std::min(top, corner.y);
            bottom = std::max(bottom, corner.y);
        }
        const int x = static_cast<int>(std::floor(left)) - 1, y = static_cast<int>(std::floor(top)) - 1;
        return Intersection(clip, {x, y, static_cast<int>(std::ceil(right)) + 1 - x,
                                   static_cast<int>(std::ceil(bottom)) + 1 - y});
    }

    // Drawn only where both its own clip and `within` allow.
    void Draw(SDL_Renderer* renderer, const PixelRect& within) const {
        const PixelRect visible = Intersection(clip, within);
        // An empty clip rectangle would switch clipping off in SDL.
        if (visible.empty()) return;
        const SDL_Rect sdlClip{visible.x, visible.y, visible.width, visible.height};
        SDL_RenderSetClipRect(renderer, &sdlClip);
        if (turned) {
            SDL_RenderCopyF(renderer, turned, nullptr, &turnedTo);
            return;
        }
        const std::array<Vec2, 4> corners = Corners();
        const SDL_FPoint textureCoordinates[4] = {{0, 1}, {0, 0}, {fill, 1}, {fill, 0}};
        SDL_Vertex vertices[4];
        for (int i = 0; i < 4; ++i) vertices[i] = {{corners[i].x, corners[i].y}, color, textureCoordinates[i]};
        const int indices[6] = {0, 1, 2, 2, 1, 3};
        SDL_RenderGeometry(renderer, texture, vertices, 4, indices, 6);
    }

    // SDL's software renderer blends a turned quad pixel by pixel on a generic path, at
    // several times the cost of an upright one. There the texture is turned once a frame
    // instead, into a texture of the frame's own, which is blended upright into every
    // changed area the quad reaches: a spinning star and falling cookies stay cheap. Only
    // a plain turn goes this way (whole, unmirrored, square corners), and only textures
    // whose pixels can be read (see FromSurface). `bounds` are the quad's Bounds(). Answers
    // the turned texture, or null when the quad is drawn as it is.
    TexturePtr Turn(SDL_Renderer* renderer, const PixelRect& bounds) {
        if (!texture || fill < 1) return nullptr;
        const std::array<Vec2, 4> corners = Corners();  // the texture's bottom-left, top-left, bottom-right, top-right
        const Vec2 across{corners[3].x - corners[1].x, corners[3].y - corners[1].y};
        const Vec2 down{corners[0].x - corners[1].x, corners[0].y - corners[1].y};
        const float width = std::hypot(across.x, across.y), height = std::hypot(down.x, down.y);
        if (width < 1 || height < 1) return nullptr;
        const float cross = across.x * down.y - across.y * down.x, dot = across.x * down.x + across.y * down.y;
        if (cross <= 0 || std::abs(dot) > 1e-3f * width * height) return nullptr;
        if (std::abs(across.y) < 1e-3f * width) return nullptr;  // upright: the quad is cheap already
        if (bounds.empty()) return nullptr;
        Uint32 format = 0;
        int access = 0, textureWidth = 0, textureHeight = 0;
        SDL_QueryTexture(texture, &format, &access, &textureWidth, &textureHeight);
        if (access != SDL_TEXTUREACCESS_STREAMING || !Turnable(format)) return nullptr;
        // In the texture's own channel order: the sampler treats the three colours alike.
        TexturePtr made(SDL_CreateTexture(renderer, format, SDL_TEXTUREACCESS_STREAMING, bounds.width, bounds.height));
        void* source = nullptr;
        void* target = nullptr;
        int sourcePitch = 0, targetPitch = 0;
        // On the software renderer a streaming texture's lock hands out its own pixels.
        if (!made || SDL_LockTexture(texture, nullptr, &source, &sourcePitch) != 0) return nullptr;
        if (SDL_LockTexture(made.get(), nullptr, &target, &targetPitch) != 0) {
            SDL_UnlockTexture(texture);
            return nullptr;
        }
        TurnInto({static_cast<const std::uint32_t*>(source), textureWidth, textureHeight, sourcePitch / 4}, corners[1],
                 across, down, {static_cast<std::uint32_t*>(target), bounds.width, bounds.height, targetPitch / 4},
                 {static_cast<float>(bounds.x), static_cast<float>(bounds.y)});
        SDL_UnlockTexture(made.get());
        SDL_UnlockTexture(texture);
        SDL_SetTextureBlendMode(made.get(), SDL_BLENDMODE_BLEND);
        SDL_SetTextureColorMod(made.get(), color.r, color.g, color.b);
        SDL_SetTextureAlphaMod(made.get(), color.a);
        turned = made.get();
        turnedTo = {static_cast<float>(bounds.x), static_cast<float>(bounds.y), static_cast<float>(bounds.width),
                    static_cast<float>(bounds.height)};
        return made;
    }
};

// Pixels per scene unit that an item's textures are made at, across and up.
struct Raster {
    float x, y;
    int Width(const Rect& area) const { return static_cast<int>(std::lround(area.width * x)); }
    int Height(const Rect& area) const { return static_cast<int>(std::lround(area.height * y)); }
};

float PixelsPerUnitX(const Affine2D& m) { return std::hypot(m.a, m.b); }
float PixelsPerUnitY(const Affine2D& m) { return std::hypot(m.c, m.d); }

}  // namespace

struct Painter::Caches {
    std::filesystem::path spriteFolder;
    Fonts fonts;
    std::map<std::tuple<int, int, int>, CachedTexture> panels;
    std::map<std::tuple<std::string, int, int>, CachedTexture> sprites;
    std::map<std::tuple<std::string, int, std::uint32_t, bool, int, TextAlign, int>, CachedTexture> texts;
    std::set<std::string> reported;
    std::uint64_t frame = 0;
    double now = 0;
    bool freedSinceTrim = false;
    double lastTrim = -KeepUnusedSeconds - TrimEverySeconds;
    // The picture on screen, kept between frames so that only what changes is drawn
    // again, and what it shows. It is kept in the renderer's own target when that keeps
    // its pixels; otherwise in `picture`, null when the renderer cannot draw into a texture.
    bool targetKeepsPicture = false;
    bool software = false;  // SDL's software renderer
    TexturePtr picture;
    Viewport pictureViewport;
    std::optional<PlacedList> composed;

    void ReportOnce(const std::string& what) {
        if (reported.insert(what).second) Log::Warning(what);
    }

    template <typename Key>
    CachedTexture& Use(std::map<Key, CachedTexture>& cache, const Key& key, const auto& make) {
        auto it = cache.find(key);
        if (it == cache.end()) it = cache.emplace(key, make()).first;
        it->second.lastUsed = frame;
        it->second.lastUsedAt = now;
        return it->second;
    }

    void Sweep() {
        const auto stale = [this](const auto& entry) {
            const CachedTexture& cached = entry.second;
            return cached.lastUsed != frame &&
                   (cached.lastUsed + KeepUnusedFrames < frame || cached.lastUsedAt + KeepUnusedSeconds < now);
        };
        const std::size_t freed = std::erase_if(panels, stale) + std::erase_if(sprites, stale) +
                                  std::erase_if(texts, stale) + fonts.CloseUnused(now, KeepUnusedFontSeconds);
        freedSinceTrim = freedSinceTrim || freed > 0;
        if (freedSinceTrim && now - lastTrim >= TrimEverySeconds) {
            ReturnFreedPages();
            freedSinceTrim = false;
            lastTrim = now;
        }
    }

    // What an item draws, its textures made if they are new; nothing for an item that shows
    // nothing (no room, no pixels, a texture that could not be made).
    std::optional<Quad> Place(SDL_Renderer* renderer, const DrawItem& item, const Viewport& viewport);
    std::optional<Quad> PanelQuad(SDL_Renderer* renderer, const DrawItem& item, const Raster& raster);
    std::optional<Quad> SpriteQuad(SDL_Renderer* renderer, const DrawItem& item, const Raster& raster);
    std::optional<Quad> TextQuad(SDL_Renderer* renderer, const DrawItem& item, const Raster& raster);

    // True when the picture of the last frame can be drawn over; otherwise a fresh one is
    // made (when the renderer can draw into textures) and the next frame is drawn whole.
    bool ReusePicture(SDL_Renderer* renderer, const Viewport& viewport) {
        if ((picture || targetKeepsPicture) && composed && viewport == pictureViewport) return true;
        composed.reset();
        picture.reset();
        pictureViewport = viewport;
        if (targetKeepsPicture) return false;
        SDL_RendererInfo info;
        if (SDL_GetRendererInfo(renderer, &info) != 0 || !(info.flags & SDL_RENDERER_TARGETTEXTURE)) return false;
        picture.reset(SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET,
                                        static_cast<int>(viewport.pixels.x), static_cast<int>(viewport.pixels.y)));
        if (!picture) return false;
        // Copied pixel for pixel onto the window, replacing what was there.
        SDL_SetTextureBlendMode(picture.get(), SDL_BLENDMODE_NONE);
        SDL_SetTextureScaleMode(picture.get(), SDL_ScaleModeNearest);
        return false;
    }
};

namespace {

// `readable`: made streaming, whose pixels SDL's software renderer hands out on a lock,
// so that a turned quad can turn them itself (Quad::Turn). The surface keeps its own
// channel order where it can: SDL blends each order on a path of its own, and the
// pictures must look as they always did.
CachedTexture FromSurface(SDL_Renderer* renderer, SurfacePtr surface, bool readable) {
    CachedTexture made;
    if (!surface) return made;
    if (readable && !Turnable(surface->format->format))
        surface.reset(SDL_ConvertSurfaceFormat(surface.get(), SDL_PIXELFORMAT_ARGB8888, 0));
    if (!surface) return made;
    if (readable) {
        made.texture.reset(SDL_CreateTexture(renderer, surface->format->format, SDL_TEXTUREACCESS_STREAMING,
                                             surface->w, surface->h));
        if (made.texture && SDL_UpdateTexture(made.texture.get(), nullptr, surface->pixels, surface->pitch) != 0)
            made.texture.reset();
    } else {
        made.texture.reset(SDL_CreateTextureFromSurface(renderer, surface.get()));
    }
    if (made.texture) {
        SDL_SetTextureBlendMode(made.texture.get(), SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(made.texture.get(), SDL_ScaleModeLinear);
        made.width = surface->w;
        made.height = surface->h;
    }
    return made;
}

// A white rounded rectangle with anti-aliased corners, to be tinted when drawn.
SurfacePtr PanelSurface(int width, int height, int radius) {
    SurfacePtr surface(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888));
    if (!surface) return surface;
    const float r = static_cast<float>(radius);
    const float right = static_cast<float>(width) - r, bottom = static_cast<float>(height) - r;
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(surface->pixels) + y * surface->pitch);
        for (int x = 0; x < width; ++x) {
            const float px = static_cast<float>(x) + 0.5f, py = static_cast<float>(y) + 0.5f;
            const float dx = px - std::clamp(px, r, right), dy = py - std::clamp(py, r, bottom);
            const float coverage = std::clamp(r - std::hypot(dx, dy) + 0.5f, 0.0f, 1.0f);
            row[x] = (static_cast<std::uint32_t>(Channel(coverage)) << 24) | 0x00ffffffu;
        }
    }
    return surface;
}

Quad Covering(const DrawItem& item, SDL_Texture* texture, const Rect& area, float fill, SDL_Color color) {
    return {texture, item.toPixels, area, fill, color, item.clip};
}

}  // namespace

std::optional<Quad> Painter::Caches::Place(SDL_Renderer* renderer, const DrawItem& item, const Viewport& viewport) {
    if (item.clip.empty()) return std::nullopt;
    const float scaleX = PixelsPerUnitX(item.toPixels), scaleY = PixelsPerUnitY(item.toPixels);
    if (scaleX < 1e-3f || scaleY < 1e-3f) return std::nullopt;
    const Raster raster{RasterScale(scaleX, viewport.scale), RasterScale(scaleY, viewport.scale)};
    switch (item.kind) {
        case DrawKind::Panel: return PanelQuad(renderer, item, raster);
        case DrawKind::Sprite: return SpriteQuad(renderer, item, raster);
        case DrawKind::Text: return TextQuad(renderer, item, raster);
    }
    return std::nullopt;
}

std::optional<Quad> Painter::Caches::PanelQuad(SDL_Renderer* renderer, const DrawItem& item, const Raster& raster) {
    const Rect& area = item.area;
    const int width = raster.Width(area), height = raster.Height(area);
    const float radius = std::min({item.cornerRadius, area.width / 2, area.height / 2});
    const int radiusPixels = static_cast<int>(std::lround(radius * std::min(raster.x, raster.y)));
    const SDL_Color color = ToSdl(item.color);
    if (radiusPixels < 1 || width < 1 || height < 1) return Covering(item, nullptr, area, item.fill, color);
    const CachedTexture& panel = Use(panels, std::tuple{width, height, radiusPixels}, [&] {
        return FromSurface(renderer, PanelSurface(width, height, radiusPixels), software);
    });
    if (!panel.texture) return std::nullopt;
    return Covering(item, panel.texture.get(), area, item.fill, color);
}

std::optional<Quad> Painter::Caches::SpriteQuad(SDL_Renderer* renderer, const DrawItem& item, const Raster& raster) {
    const int width = raster.Width(item.area), height = raster.Height(item.area);
    if (width < 1 || height < 1) return std::nullopt;
    const CachedTexture& sprite = Use(sprites, std::tuple{item.content, width, height}, [&] {
        const std::filesystem::path file = spriteFolder / (item.content + ".svg");
        SDL_RWops* source = SDL_RWFromFile(file.string().c_str(), "rb");
        SurfacePtr surface(source ? IMG_LoadSizedSVG_RW(source, width, height) : nullptr);
        if (source) SDL_RWclose(source);
        if (!surface) ReportOnce("No sprite " + file.string() + ": " + SDL_GetError());
        return FromSurface(renderer, std::move(surface), software);
    });
    if (!sprite.texture) return std::nullopt;
    return Covering(item, sprite.texture.get(), item.area, item.fill, ToSdl(item.color));
}

std::optional<Quad> Painter::Caches::TextQuad(SDL_Renderer* renderer, const DrawItem& item, const Raster& raster) {
    const int pixelSize = static_cast<int>(std::lround(static_cast<float>(item.fontSize) * raster.y));
    if (pixelSize < 1) return std::nullopt;
    const Rect& area = item.area;
    const SDL_Color color = ToSdl(item.color);
    const int wrapWidth = item.wrap ? std::max(1, raster.Width(area)) : 0;
    const std::uint32_t rgb = (std::uint32_t{color.r} << 16) | (std::uint32_t{color.g} << 8) | color.b;
    // A line too long for its box is set smaller, or elided, never cut at the edge.
    const int boxWidth = item.wrap ? 0 : std::max(1, raster.Width(area));
    const auto key = std::tuple{item.content, pixelSize, rgb, item.bold, wrapWidth, item.alignment, boxWidth};
    const CachedTexture& text = Use(texts, key, [&] {
        const SDL_Color ink{color.r, color.g, color.b, 0xff};
        if (!item.wrap) {
            const FittedText line = FitText(item.content, pixelSize, item.bold, boxWidth, fonts);
            TTF_Font* font = fonts.Get(line.pixelSize, item.bold);
            if (!font) return CachedTexture{};
            return FromSurface(renderer, SurfacePtr(TTF_RenderUTF8_Blended(font, line.text.c_str(), ink)), software);
        }
        TTF_Font* font = fonts.Get(pixelSize, item.bold);
        if (!font) return CachedTexture{};
        TTF_SetFontWrappedAlign(font, item.alignment == TextAlign::Left    ? TTF_WRAPPED_ALIGN_LEFT
                                      : item.alignment == TextAlign::Right ? TTF_WRAPPED_ALIGN_RIGHT
                                                                           : TTF_WRAPPED_ALIGN_CENTER);
        const std::string words = FitWords(item.content, pixelSize, item.bold, wrapWidth, fonts);
        return FromSurface(renderer, SurfacePtr(TTF_RenderUTF8_Blended_Wrapped(font, words.c_str(), ink,
                                                                               static_cast<Uint32>(wrapWidth))),
                           software);
    });
    if (!text.texture) return std::nullopt;
    // Set at the raster's size, the text keeps its pixel size on screen; it sits in the
    // middle of the area's height, and across as aligned.
    const float width = static_cast<float>(text.width) / raster.x;
    const float height = static_cast<float>(text.height) / raster.y;
    const float left = item.alignment == TextAlign::Left    ? area.x
                       : item.alignment == TextAlign::Right ? area.x + area.width - width
                                                            : area.x + (area.width - width) / 2;
    const Rect placed{left, area.y + (area.height - height) / 2, width, height};
    // The ink is in the texture; only the alpha still applies.
    return Covering(item, text.texture.get(), placed, 1, {0xff, 0xff, 0xff, color.a});
}

Painter::Painter(SDL_Renderer* renderer, std::filesystem::path spriteFolder, bool targetKeepsPicture)
    : renderer_(renderer), caches_(std::make_unique<Caches>()) {
    caches_->spriteFolder = std::move(spriteFolder);
    caches_->targetKeepsPicture = targetKeepsPicture;
    SDL_RendererInfo info;
    caches_->software = SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

Painter::~Painter() = default;

void Painter::ForgetTextures() {
    caches_->panels.clear();
    caches_->sprites.clear();
    caches_->texts.clear();
    caches_->picture.reset();
    caches_->composed.reset();
}

bool Painter::Composed(const DrawList& list) const { return caches_->composed && caches_->composed->items == list; }

std::vector<PixelRect> Painter::Draw(DrawList list, const Viewport& viewport, double now) {
    Caches& caches = *caches_;
    ++caches.frame;
    caches.now = now;
    std::vector<std::optional<Quad>> quads;
    PlacedList placed;
    quads.reserve(list.size());
    placed.bounds.reserve(list.size());
    for (const DrawItem& item : list) {
        quads.push_back(caches.Place(renderer_, item, viewport));
        placed.bounds.push_back(quads.back() ? quads.back()->Bounds() : PixelRect{});
    }
    placed.items = std::move(list);

    const PixelRect drawable{0, 0, static_cast<int>(viewport.pixels.x), static_cast<int>(viewport.pixels.y)};
    const std::vector<PixelRect> areas = caches.ReusePicture(renderer_, viewport)
                                             ? ChangedAreas(*caches.composed, placed)
                                             : std::vector<PixelRect>{drawable};
    std::vector<TexturePtr> turnedThisFrame;
    if (caches.software)
        for (std::size_t i = 0; i < quads.size(); ++i)
            if (quads[i] && std::any_of(areas.begin(), areas.end(), [&](const PixelRect& area) {
                    return !Intersection(placed.bounds[i], area).empty();
                }))
                if (TexturePtr turned = quads[i]->Turn(renderer_, placed.bounds[i]))
                    turnedThisFrame.push_back(std::move(turned));
    SDL_Texture* picture = caches.picture.get();
    if (picture) SDL_SetRenderTarget(renderer_, picture);
    for (const PixelRect& area : areas) {
        // The bars, and the ground under everything the area holds.
        SDL_SetRenderDrawColor(renderer_, BarColor.r, BarColor.g, BarColor.b, BarColor.a);
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
        const SDL_Rect ground{area.x, area.y, area.width, area.height};
        SDL_RenderSetClipRect(renderer_, nullptr);
        SDL_RenderFillRect(renderer_, &ground);
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
        for (std::size_t i = 0; i < quads.size(); ++i)
            if (quads[i] && !Intersection(placed.bounds[i], area).empty()) quads[i]->Draw(renderer_, area);
    }
    SDL_RenderSetClipRect(renderer_, nullptr);
    if (picture) {
        SDL_SetRenderTarget(renderer_, nullptr);
        SDL_RenderCopy(renderer_, picture, nullptr, nullptr);
    }
    caches.composed = std::move(placed);
    caches.Sweep();
    return areas;
}

}  // namespace engine::sdl
