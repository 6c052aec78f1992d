#pragma once
// Fitting a one-line text into the width of its box. The font first shrinks, down to a
// floor that stays readable; a text still too wide is then written in the game's shorter
// form of its amounts (an exponent form, which tells every amount apart), and only where
// that cannot fit either does it lose the middle of its longest run of digits (of the whole
// text when it has none) to an ellipsis. Nothing is cut off at the box's edge.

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

// The game's shorter way of writing the amounts in a text; the text as it is when it has
// none to shorten. Process-wide, set once by the game; none until then.
using ShorterForm = std::string (*)(const std::string& text);
void UseShorterForm(ShorterForm shorter);

// The text and size to draw so that the text is at most `boxWidth` pixels wide.
FittedText FitText(const std::string& text, int pixelSize, bool bold, int boxWidth, TextMeasure& measure);

// A text that breaks into lines at `wrapWidth`, with every amount wider than a line written
// in the shorter form (its digits cut only where even that is too wide), so that no amount
// is broken across lines; other words stay whole, and a lone mark such as the colon of
// "gained :" is held to the word before it.
std::string FitWords(const std::string& text, int pixelSize, bool bold, int wrapWidth, TextMeasure& measure);

}  // namespace engine
