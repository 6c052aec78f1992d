#pragma once
// The game's one typeface, DejaVu Sans, regular and bold, found through fontconfig and
// opened at each pixel size a frame asks for. It also measures texts, so that the painter
// and the tests fit texts into their boxes with the same widths. Needs TTF_Init first.

#include <cstddef>
#include <map>
#include <string>
#include <utility>

#include "engine/sdl/handles.hpp"
#include "engine/text_fit.hpp"

namespace engine::sdl {

class Fonts final : public engine::TextMeasure {
public:
    Fonts();
    Fonts(const Fonts&) = delete;
    Fonts& operator=(const Fonts&) = delete;

    // The font at that size; null, reported once, when there is none.
    TTF_Font* Get(int pixelSize, bool bold);
    int Width(const std::string& text, int pixelSize, bool bold) override;
    // From one line of text to the next, in pixels.
    int LineHeight(int pixelSize, bool bold);
    // A font is needed only to set a new text: closes those not asked for in the last
    // `seconds` before `now` (seconds of the caller's clock); answers how many it closed.
    std::size_t CloseUnused(double now, double seconds);

private:
    struct Open {
        FontPtr font;
        double lastUsedAt = 0;
    };
    std::string regularFile_;
    std::string boldFile_;
    std::map<std::pair<int, bool>, Open> open_;
    double now_ = 0;
    bool reported_ = false;
};

}  // namespace engine::sdl
