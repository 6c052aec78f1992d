#include "engine/sdl/painter.hpp"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "engine/platform.hpp"
#include "engine/sdl/handles.hpp"

namespace engine::sdl {
namespace {

// The bars beside (or above and below) the portrait picture: a dark crust brown.
constexpr SDL_Color BarColor{0x2e, 0x1c, 0x10, 0xff};
// Drawn frames a texture survives unused before it is freed.
constexpr std::uint64_t KeepUnusedFrames = 60;

struct CachedTexture {
    TexturePtr texture;  // null when making it failed; the failure is not retried every frame
    int width = 0;
    int height = 0;
    std::uint64_t lastUsed = 0;
};

std::uint8_t Channel(float value) {
    return static_cast<std::uint8_t>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255));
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

std::string MatchFontFile(const char* pattern) {
    FcPattern* query = FcNameParse(reinterpret_cast<const FcChar8*>(pattern));
    if (!query) return {};
    FcConfigSubstitute(nullptr, query, FcMatchPattern);
    FcDefaultSubstitute(query);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, query, &result);
    std::string file;
    FcChar8* path = nullptr;
    if (match && FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch) file = reinterpret_cast<char*>(path);
    if (match) FcPatternDestroy(match);
    FcPatternDestroy(query);
    return file;
}

// Draws `texture` (a flat colour when null) over the left `fill` share of `area`, an
// upright rectangle of the object's frame, through `toPixels`. One quad per widget
// keeps SDL's software renderer seamless and lets it blit upright quads directly.
void DrawQuad(SDL_Renderer* renderer, SDL_Texture* texture, const Affine2D& toPixels, const Rect& area, float fill,
              SDL_Color color) {
    const float right = area.x + area.width * fill, top = area.y + area.height;
    // Texture rows count from the top, the object's frame from the bottom.
    const Vec2 corners[4] = {{area.x, area.y}, {area.x, top}, {right, area.y}, {right, top}};
    const SDL_FPoint textureCoordinates[4] = {{0, 1}, {0, 0}, {fill, 1}, {fill, 0}};
    SDL_Vertex vertices[4];
    for (int i = 0; i < 4; ++i) {
        const Vec2 p = toPixels.Apply(corners[i]);
        vertices[i] = {{p.x, p.y}, color, textureCoordinates[i]};
    }
    const int indices[6] = {0, 1, 2, 2, 1, 3};
    SDL_RenderGeometry(renderer, texture, vertices, 4, indices, 6);
}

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
    std::string regularFont;
    std::string boldFont;
    std::map<std::pair<int, bool>, FontPtr> fonts;
    std::map<std::tuple<int, int, int>, CachedTexture> panels;
    std::map<std::tuple<std::string, int, int>, CachedTexture> sprites;
    std::map<std::tuple<std::string, int, std::uint32_t, bool, int, TextAlign>, CachedTexture> texts;
    std::set<std::string> reported;
    std::uint64_t frame = 0;

    void ReportOnce(const std::string& what) {
        if (reported.insert(what).second) Log::Warning(what);
    }

    template <typename Key>
    CachedTexture& Use(std::map<Key, CachedTexture>& cache, const Key& key, const auto& make) {
        auto it = cache.find(key);
        if (it == cache.end()) it = cache.emplace(key, make()).first;
        it->second.lastUsed = frame;
        return it->second;
    }

    void Sweep() {
        const auto stale = [this](const auto& entry) { return entry.second.lastUsed + KeepUnusedFrames < frame; };
        std::erase_if(panels, stale);
        std::erase_if(sprites, stale);
        std::erase_if(texts, stale);
    }

    void DrawPanel(SDL_Renderer* renderer, const DrawItem& item, const Raster& raster);
    void DrawSprite(SDL_Renderer* renderer, const DrawItem& item, const Raster& raster);
    void DrawText(SDL_Renderer* renderer, const DrawItem& item, const Raster& raster);

    TTF_Font* Font(int pixelSize, bool bold) {
        auto& font = fonts[{pixelSize, bold}];
        if (font) return font.get();
        const std::string& file = bold && !boldFont.empty() ? boldFont : regularFont;
        font.reset(TTF_OpenFont(file.c_str(), pixelSize));
        if (!font) {
            ReportOnce("No font at " + file + ": " + SDL_GetError());
            return nullptr;
        }
        if (bold && boldFont.empty()) TTF_SetFontStyle(font.get(), TTF_STYLE_BOLD);
        return font.get();
    }
};

namespace {

CachedTexture FromSurface(SDL_Renderer* renderer, SurfacePtr surface) {
    CachedTexture made;
    if (!surface) return made;
    made.texture.reset(SDL_CreateTextureFromSurface(renderer, surface.get()));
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

}  // namespace

void Painter::Caches::DrawPanel(SDL_Renderer* renderer, const DrawItem& item, const Raster& raster) {
    const Rect& area = item.area;
    const int width = raster.Width(area), height = raster.Height(area);
    const float radius = std::min({item.cornerRadius, area.width / 2, area.height / 2});
    const int radiusPixels = static_cast<int>(std::lround(radius * std::min(raster.x, raster.y)));
    const SDL_Color color = ToSdl(item.color);
    if (radiusPixels < 1 || width < 1 || height < 1) {
        DrawQuad(renderer, nullptr, item.toPixels, area, item.fill, color);
        return;
    }
    const CachedTexture& panel = Use(panels, std::tuple{width, height, radiusPixels},
                                     [&] { return FromSurface(renderer, PanelSurface(width, height, radiusPixels)); });
    if (panel.texture) DrawQuad(renderer, panel.texture.get(), item.toPixels, area, item.fill, color);
}

void Painter::Caches::DrawSprite(SDL_Renderer* renderer, const DrawItem& item, const Raster& raster) {
    const int width = raster.Width(item.area), height = raster.Height(item.area);
    if (width < 1 || height < 1) return;
    const CachedTexture& sprite = Use(sprites, std::tuple{item.content, width, height}, [&] {
        const std::filesystem::path file = spriteFolder / (item.content + ".svg");
        SDL_RWops* source = SDL_RWFromFile(file.string().c_str(), "rb");
        SurfacePtr surface(source ? IMG_LoadSizedSVG_RW(source, width, height) : nullptr);
        if (source) SDL_RWclose(source);
        if (!surface) ReportOnce("No sprite " + file.string() + ": " + SDL_GetError());
        return FromSurface(renderer, std::move(surface));
    });
    if (sprite.texture)
        DrawQuad(renderer, sprite.texture.get(), item.toPixels, item.area, item.fill, ToSdl(item.color));
}

void Painter::Caches::DrawText(SDL_Renderer* renderer, const DrawItem& item, const Raster& raster) {
    const int pixelSize = static_cast<int>(std::lround(static_cast<float>(item.fontSize) * raster.y));
    if (pixelSize < 1) return;
    const Rect& area = item.area;
    const SDL_Color color = ToSdl(item.color);
    const int wrapWidth = item.wrap ? std::max(1, raster.Width(area)) : 0;
    const std::uint32_t rgb = (std::uint32_t{color.r} << 16) | (std::uint32_t{color.g} << 8) | color.b;
    const auto key = std::tuple{item.content, pixelSize, rgb, item.bold, wrapWidth, item.alignment};
    const CachedTexture& text = Use(texts, key, [&] {
        TTF_Font* font = Font(pixelSize, item.bold);
        if (!font) return CachedTexture{};
        const SDL_Color ink{color.r, color.g, color.b, 0xff};
        if (!item.wrap)
            return FromSurface(renderer, SurfacePtr(TTF_RenderUTF8_Blended(font, item.content.c_str(), ink)));
        TTF_SetFontWrappedAlign(font, item.alignment == TextAlign::Left    ? TTF_WRAPPED_ALIGN_LEFT
                                      : item.alignment == TextAlign::Right ? TTF_WRAPPED_ALIGN_RIGHT
                                                                           : TTF_WRAPPED_ALIGN_CENTER);
        return FromSurface(renderer, SurfacePtr(TTF_RenderUTF8_Blended_Wrapped(font, item.content.c_str(), ink,
                                                                               static_cast<Uint32>(wrapWidth))));
    });
    if (!text.texture) return;
    // Set at the raster's size, the text keeps its pixel size on screen; it sits in the
    // middle of the area's height, and across as aligned.
    const float width = static_cast<float>(text.width) / raster.x;
    const float height = static_cast<float>(text.height) / raster.y;
    const float left = item.alignment == TextAlign::Left    ? area.x
                       : item.alignment == TextAlign::Right ? area.x + area.width - width
                                                            : area.x + (area.width - width) / 2;
    const Rect placed{left, area.y + (area.height - height) / 2, width, height};
    // The ink is in the texture; only the alpha still applies.
    DrawQuad(renderer, text.texture.get(), item.toPixels, placed, 1, {0xff, 0xff, 0xff, color.a});
}

Painter::Painter(SDL_Renderer* renderer, std::filesystem::path spriteFolder)
    : renderer_(renderer), caches_(std::make_unique<Caches>()) {
    caches_->spriteFolder = std::move(spriteFolder);
    // The files are all that is needed from fontconfig; its configuration is freed at once.
    FcInit();
    caches_->regularFont = MatchFontFile("DejaVu Sans");
    caches_->boldFont = MatchFontFile("DejaVu Sans:bold");
    FcFini();
    if (caches_->regularFont.empty()) Log::Warning("fontconfig found no DejaVu Sans: texts stay blank.");
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

Painter::~Painter() = default;

void Painter::ForgetTextures() {
    caches_->panels.clear();
    caches_->sprites.clear();
    caches_->texts.clear();
}

void Painter::Draw(const DrawList& list, const Viewport& viewport) {
    Caches& caches = *caches_;
    ++caches.frame;
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawColor(renderer_, BarColor.r, BarColor.g, BarColor.b, BarColor.a);
    SDL_RenderClear(renderer_);

    for (const DrawItem& item : list) {
        // An empty clip rectangle would switch clipping off in SDL; such items show nothing.
        if (item.clip.width <= 0 || item.clip.height <= 0) continue;
        const SDL_Rect clip{item.clip.x, item.clip.y, item.clip.width, item.clip.height};
        SDL_RenderSetClipRect(renderer_, &clip);
        const float scaleX = PixelsPerUnitX(item.toPixels), scaleY = PixelsPerUnitY(item.toPixels);
        if (scaleX < 1e-3f || scaleY < 1e-3f) continue;
        const Raster raster{RasterScale(scaleX, viewport.scale), RasterScale(scaleY, viewport.scale)};
        switch (item.kind) {
            case DrawKind::Panel: caches.DrawPanel(renderer_, item, raster); break;
            case DrawKind::Sprite: caches.DrawSprite(renderer_, item, raster); break;
            case DrawKind::Text: caches.DrawText(renderer_, item, raster); break;
        }
    }
    SDL_RenderSetClipRect(renderer_, nullptr);
    caches.Sweep();
}

}  // namespace engine::sdl
