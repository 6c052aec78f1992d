#pragma once
// Fitting a one-line text into the width of its box. The font first shrinks, down to a
// floor that stays readable; a text still too wide then loses the middle of its longest run
// of digits (of the whole text when it has none) to an ellipsis. An amount that cannot fit
// keeps its first and last digits and shows that some are missing: nothing is cut off at
// the box's edge.

#include <string>
#include <string_view>

namespace engine {

// How wide the back-end sets a text, in pixels; the back-end that draws implements it.
class TextMeasure {
public:
    virtual ~TextMeasure() = default;
    virtual int Width(const std::string& text, int pixelSize, bool bold) = 0;
};

// The font never shrinks below this share of its size.
inline constexpr float kSmallestFontShare = 0.6f;
// What stands in for the digits left out.
inline constexpr std::string_view kElisionMark = "\u2026";

struct FittedText {
    std::string text;
    int pixelSize = 0;
    bool operator==(const FittedText&) const = default;
};

// The text and size to draw so that the text is at most `boxWidth` pixels wide.
FittedText FitText(const std::string& text, int pixelSize, bool bold, int boxWidth, TextMeasure& measure);

}  // namespace engine
