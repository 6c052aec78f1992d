/*
 * Turns a pixel size and a weight into an open SDL_ttf font, kept in a cache under that pair. The
 * constructor settles the file paths once; Get opens a font at its first request, and Width and
 * LineHeight go through it, so measuring also counts as use. CloseUnused sets the time that Get
 * stamps on entries.
 */
#include "engine/sdl/fonts.hpp"

#ifndef BAKEHOUSE_BUNDLED_FONTS
#include <fontconfig/fontconfig.h>
#endif

#include "engine/platform.hpp"

namespace engine::sdl {
namespace {

#ifdef BAKEHOUSE_BUNDLED_FONTS
// A browser has no fontconfig: the page brings the two files with it.
constexpr const char* BundledFolder = BAKEHOUSE_BUNDLED_FONTS;
#else

std::string MatchFontFile(const char* pattern) {
    FcPattern* query = FcNameParse(reinterpret_cast<const FcChar8*>(pattern));
    if (!query) return {};
    // FcFontMatch expects both substitutions to have been applied to the query.
    FcConfigSubstitute(nullptr, query, FcMatchPattern);
    FcDefaultSubstitute(query);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, query, &result);
    std::string file;
    FcChar8* path = nullptr;
    // The path belongs to the match, so it is copied before the match is destroyed.
    if (match && FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch) file = reinterpret_cast<char*>(path);
    if (match) FcPatternDestroy(match);
    FcPatternDestroy(query);
    return file;
}
#endif

}  // namespace

Fonts::Fonts() {
#ifdef BAKEHOUSE_BUNDLED_FONTS
    regularFile_ = std::string(BundledFolder) + "/DejaVuSans.ttf";
    boldFile_ = std::string(BundledFolder) + "/DejaVuSans-Bold.ttf";
#else
    // The files are all that is needed from fontconfig; its configuration is freed at once.
    FcInit();
    regularFile_ = MatchFontFile("DejaVu Sans");
    boldFile_ = MatchFontFile("DejaVu Sans:bold");
    FcFini();
    if (regularFile_.empty()) Log::Warning("fontconfig found no DejaVu Sans: texts stay blank.");
#endif
}

TTF_Font* Fonts::Get(int pixelSize, bool bold) {
    // A failed open leaves a null entry, so the next request tries again. The cache owns the font:
    // the pointer returned is good until CloseUnused drops its entry.
    Open& open = open_[{pixelSize, bold}];
    open.lastUsedAt = now_;
    FontPtr& font = open.font;
    if (font) return font.get();
    const std::string& file = bold && !boldFile_.empty() ? boldFile_ : regularFile_;
    font.reset(TTF_OpenFont(file.c_str(), pixelSize));
    if (!font) {
        if (!reported_) Log::Warning("No font at " + file + ": " + SDL_GetError());
        reported_ = true;
        return nullptr;
    }
    // Without a bold file the regular one was opened, and SDL_ttf thickens it.
    if (bold && boldFile_.empty()) TTF_SetFontStyle(font.get(), TTF_STYLE_BOLD);
    return font.get();
}

int Fonts::Width(const std::string& text, int pixelSize, bool bold) {
    TTF_Font* font = Get(pixelSize, bold);
    int width = 0, height = 0;
    if (!font || TTF_SizeUTF8(font, text.c_str(), &width, &height) != 0) return 0;
    return width;
}

std::size_t Fonts::CloseUnused(double now, double seconds) {
    now_ = now;
    // With `seconds` 5, a font stamped 10 stays at 15 and goes just after.
    return std::erase_if(open_, [&](const auto& entry) { return entry.second.lastUsedAt + seconds < now; });
}

int Fonts::LineHeight(int pixelSize, bool bold) {
    TTF_Font* font = Get(pixelSize, bold);
    return font ? TTF_FontLineSkip(font) : 0;
}

}  // namespace engine::sdl
