#include "engine/text_fit.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

namespace engine {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// A stretch of the text that may lose characters from its middle: the offsets of its
// characters' starts, and its end, so that a cut never splits a UTF-8 sequence.
struct Span {
    std::vector<std::size_t> starts;
    std::size_t end = 0;
    std::size_t least = 0;  // characters that must stay
    std::size_t size() const { return starts.size(); }
};

std::optional<Span> LongestDigitRun(const std::string& text) {
    std::size_t best = 0, bestLength = 0;
    for (std::size_t i = 0; i < text.size();) {
        if (!IsDigit(text[i])) {
            ++i;
            continue;
        }
        std::size_t j = i;
        while (j < text.size() && IsDigit(text[j])) ++j;
        if (j - i > bestLength) best = i, bestLength = j - i;
        i = j;
    }
    // Two digits are kept, one on each side of the mark, so a shorter run gains nothing.
    if (bestLength < 3) return std::nullopt;
    Span run;
    for (std::size_t i = best; i < best + bestLength; ++i) run.starts.push_back(i);
    run.end = best + bestLength;
    run.least = 2;
    return run;
}

Span WholeText(const std::string& text) {
    Span whole;
    for (std::size_t i = 0; i < text.size(); ++i)
        if ((static_cast<unsigned char>(text[i]) & 0xc0) != 0x80) whole.starts.push_back(i);
    whole.end = text.size();
    return whole;
}

// The text with `removed` characters from the middle of `span` replaced by the mark.
std::string Elided(const std::string& text, const Span& span, std::size_t removed) {
    const std::size_t kept = span.size() - removed;
    const std::size_t head = (kept + 1) / 2, tail = kept - head;
    const std::size_t cut = span.starts[head];
    const std::size_t resume = tail == 0 ? span.end : span.starts[span.size() - tail];
    return text.substr(0, cut) + std::string(kElisionMark) + text.substr(resume);
}

// The shortest elision of `span` that fits, if any does.
std::optional<std::string> ElideToFit(const std::string& text, const Span& span, int pixelSize, bool bold,
                                      int boxWidth, TextMeasure& measure) {
    if (span.size() <= span.least) return std::nullopt;
    std::size_t low = 1, high = span.size() - span.least;
    if (measure.Width(Elided(text, span, high), pixelSize, bold) > boxWidth) return std::nullopt;
    // Fewer characters removed is wider: find the fewest that still fit.
    while (low < high) {
        const std::size_t middle = low + (high - low) / 2;
        if (measure.Width(Elided(text, span, middle), pixelSize, bold) <= boxWidth)
            high = middle;
        else
            low = middle + 1;
    }
    return Elided(text, span, low);
}

constexpr std::string_view kNoBreakSpace = "\u00a0";

ShorterForm& shorterForm() {
    static ShorterForm shorter = nullptr;
    return shorter;
}

int SmallestSize(int pixelSize) {
    return std::max(1, static_cast<int>(std::ceil(static_cast<float>(pixelSize) * kSmallestFontShare)));
}

// The largest size, down to the floor, at which the text fits; nothing when none does.
std::optional<int> ShrunkToFit(const std::string& text, int pixelSize, bool bold, int boxWidth, TextMeasure& measure) {
    const int width = measure.Width(text, pixelSize, bold);
    if (width <= boxWidth || pixelSize <= 1) return pixelSize;
    // Widths grow about in proportion to the size: start from the estimate, then step.
    const int smallest = SmallestSize(pixelSize);
    int size = std::clamp(static_cast<int>(static_cast<long long>(pixelSize) * std::max(boxWidth, 0) / width),
                          smallest, pixelSize - 1);
    while (size + 1 < pixelSize && measure.Width(text, size + 1, bold) <= boxWidth) ++size;
    while (size > smallest && measure.Width(text, size, bold) > boxWidth) --size;
    if (measure.Width(text, size, bold) <= boxWidth) return size;
    return std::nullopt;
}

// A text cut to fit at `pixelSize`: the middle of its longest run of digits, or of the
// whole text, gives way to the mark.
std::string Elided(const std::string& text, int pixelSize, bool bold, int boxWidth, TextMeasure& measure) {
    if (const auto run = LongestDigitRun(text))
        if (auto elided = ElideToFit(text, *run, pixelSize, bold, boxWidth, measure)) return *elided;
    if (auto elided = ElideToFit(text, WholeText(text), pixelSize, bold, boxWidth, measure)) return *elided;
    return std::string(kElisionMark);
}

}  // namespace

void UseShorterForm(ShorterForm shorter) { shorterForm() = shorter; }

FittedText FitText(const std::string& text, int pixelSize, bool bold, int boxWidth, TextMeasure& measure) {
    if (const auto size = ShrunkToFit(text, pixelSize, bold, boxWidth, measure)) return {text, *size};
    if (const ShorterForm shorter = shorterForm()) {
        std::string written = shorter(text);
        if (written != text)
            if (const auto size = ShrunkToFit(written, pixelSize, bold, boxWidth, measure))
                return {std::move(written), *size};
    }
    const int smallest = SmallestSize(pixelSize);
    return {Elided(text, smallest, bold, boxWidth, measure), smallest};
}

std::string FitWords(const std::string& text, int pixelSize, bool bold, int wrapWidth, TextMeasure& measure) {
    std::string fitted;
    for (std::size_t start = 0; start <= text.size();) {
        std::size_t end = text.find_first_of(" \n", start);
        if (end == std::string::npos) end = text.size();
        const std::string word = text.substr(start, end - start);
        // A lone mark (the colon of "gained :") stays on the line of the word before it.
        if (word.size() == 1 && std::string_view(":;!?").find(word[0]) != std::string_view::npos &&
            fitted.ends_with(' '))
            fitted.replace(fitted.size() - 1, 1, kNoBreakSpace);
        const ShorterForm shorter = shorterForm();
        const std::string written = shorter ? shorter(word) : word;
        // Only an amount is shortened: any other long word (a folder's path) breaks across
        // lines as the back-end breaks it, every character kept.
        if (written == word || measure.Width(word, pixelSize, bold) <= wrapWidth)
            fitted += word;
        else if (measure.Width(written, pixelSize, bold) <= wrapWidth)
            fitted += written;
        else
            fitted += Elided(word, pixelSize, bold, wrapWidth, measure);
        if (end < text.size()) fitted += text[end];
        start = end + 1;
    }
    return fitted;
}

}  // namespace engine
