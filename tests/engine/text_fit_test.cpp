/*
 * Checks how a text is made to fit a width in pixels. FitText first tries smaller sizes down to a
 * floor, then a registered shorter form, and last puts an ellipsis in place of the middle;
 * FitWords keeps the size and treats wrapped text word by word. Widths come from a measure with
 * simple arithmetic, half the pixel size per character, so the expected results can be worked out
 * by hand.
 */
#include "engine/text_fit.hpp"

#include <gtest/gtest.h>

#include <string>

namespace engine {
namespace {

// Every character half the pixel size wide, the ellipsis (three bytes) too.
class HalfEm final : public TextMeasure {
public:
    // Lets a test bound how often the fitting measures, which is the costly part with a real font.
    int calls = 0;
    int Width(const std::string& text, int pixelSize, bool) override {
        ++calls;
        int characters = 0;
        // UTF-8 continuation bytes have the top bits 10 and are skipped, so a character of several
        // bytes counts once.
        for (const char c : text)
            if ((static_cast<unsigned char>(c) & 0xc0) != 0x80) ++characters;
        return characters * pixelSize / 2;
    }
};

TEST(TextFit, ATextThatFitsStaysAsItIs) {
    HalfEm measure;
    // Six characters at 20 are exactly 60 wide: the limit itself still fits.
    EXPECT_EQ(FitText("1.234M", 20, true, 60, measure), (FittedText{"1.234M", 20}));
}

TEST(TextFit, ATextAFewCharactersTooLongIsSetSmaller) {
    HalfEm measure;
    // 12 characters: 120 pixels at 20, 100 pixels at the largest size that fits.
    EXPECT_EQ(FitText("150.000Dec!!", 20, false, 100, measure), (FittedText{"150.000Dec!!", 16}));
    // Size 19 gives 12 * 19 / 2 = 114, while 20 would give 120, one pixel too many.
    EXPECT_EQ(FitText("150.000Dec!!", 20, false, 119, measure).pixelSize, 19);
}

TEST(TextFit, BelowTheSmallestSizeTheMiddleOfTheDigitsGivesWay) {
    HalfEm measure;
    // 171 digits of 10^200 in "Dec": at the floor of 12 pixels, 6 a character.
    const std::string price = "1" + std::string(170, '0') + ".000Dec";
    const FittedText fitted = FitText(price, 20, true, 96, measure);
    EXPECT_EQ(fitted.pixelSize, 12);
    // Of the 171 digits 8 stay, 4 on each side. With the mark and the 7 characters of ".000Dec"
    // that makes 16.
    EXPECT_EQ(fitted.text, "1000\u20260000.000Dec") << "16 characters of 6 pixels fill the 96";
    EXPECT_LT(measure.calls, 40) << "the cut is searched, not stepped";
}

TEST(TextFit, DigitsStayOnBothSidesOfTheMarkAndTheSuffixStaysWhole) {
    HalfEm measure;
    // The floor follows the starting size: 6 for 10, as it was 12 for 20. At 3 pixels a character,
    // 21 pixels hold 7 characters.
    const FittedText fitted = FitText("+12345678Dec", 10, false, 21, measure);
    EXPECT_EQ(fitted.pixelSize, 6);
    EXPECT_EQ(fitted.text, "+1\u20268Dec") << "the digits give way first, down to one on each side";
}

TEST(TextFit, WithoutDigitsTheMiddleOfTheTextGivesWay) {
    HalfEm measure;
    const FittedText fitted = FitText("Chips after prestige", 10, false, 30, measure);
    EXPECT_EQ(fitted.pixelSize, 6);
    // Ten characters of 3 pixels fill the 30, and the odd one goes to the front part.
    EXPECT_EQ(fitted.text, "Chips\u2026tige");
    // Characters of several bytes are never split.
    EXPECT_EQ(FitText("\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9", 10, false, 15, measure).text, "\u00e9\u00e9\u2026\u00e9\u00e9");
    // The mark alone is 3 pixels wide, more than the box, and is returned all the same.
    EXPECT_EQ(FitText("anything", 10, false, 1, measure).text, "\u2026") << "no room at all";
}

// The game's shorter form, as a stand-in for one amount.
std::string Shorter(const std::string& text) { return text == "+123456789012" ? "+1.234e11" : text; }

// The shorter form is one setting shared by all fitting calls, so TearDown clears it to keep it
// out of the other tests.
class ShorterFormTest : public ::testing::Test {
protected:
    void SetUp() override { UseShorterForm(&Shorter); }
    void TearDown() override { UseShorterForm(nullptr); }
    HalfEm measure;
};

TEST_F(ShorterFormTest, ATextThatCannotShrinkToFitIsWrittenInTheShorterFormBeforeAnyDigitIsLost) {
    // 13 characters: 130 pixels at 20, 78 at the floor of 12; the shorter form's 9 fit at 14.
    EXPECT_EQ(FitText("+123456789012", 20, false, 66, measure), (FittedText{"+1.234e11", 14}));
    // At 13 the text is 84 wide, at 14 it would be 91.
    EXPECT_EQ(FitText("+123456789012", 20, false, 90, measure), (FittedText{"+123456789012", 13}))
        << "what shrinking fits keeps its own form";
    // At the floor of 12 the shorter form needs 54 pixels, and 40 hold just six characters.
    EXPECT_EQ(FitText("+123456789012", 20, false, 40, measure), (FittedText{"+12\u202612", 12}))
        << "a box too narrow for the shorter form too loses digits of the text as it was";
    EXPECT_EQ(FitText("Chips after prestige", 10, false, 30, measure).text, "Chips\u2026tige")
        << "a text without a shorter form gives way as before";
}

TEST_F(ShorterFormTest, AWrappedTextShortensOnlyTheAmountsWiderThanItsLines) {
    // Lines of 60 pixels, 6 characters at 20 pixels.
    EXPECT_EQ(FitWords("+123456789012\n(50%)", 20, false, 60, measure), "+12\u202612\n(50%)")
        << "the shorter form's 9 characters are still too many: the digits give way";
    // At 10 pixels the amount is 65 wide and its shorter form 45.
    EXPECT_EQ(FitWords("+123456789012\n(50%)", 10, false, 60, measure), "+1.234e11\n(50%)");
    // The text is 160 wide as a whole, but only single words are held to the line, and "gained"
    // fills it exactly.
    EXPECT_EQ(FitWords("We gained 5 more", 20, false, 60, measure), "We gained 5 more");
    EXPECT_EQ(FitWords("kept as /a/very/long/folder/name.txt", 10, false, 60, measure),
              "kept as /a/very/long/folder/name.txt")
        << "a word that is no amount stays whole, to be broken across lines";
    EXPECT_EQ(FitWords("seconds and gained : ", 10, false, 60, measure), "seconds and gained\u00a0: ")
        << "the colon never starts a line alone";
    EXPECT_EQ(FitWords(": first", 10, false, 60, measure), ": first");
    UseShorterForm(nullptr);
    // Without a shorter form the amount stays whole, though its 65 pixels exceed the line.
    EXPECT_EQ(FitWords("+123456789012 and", 10, false, 60, measure), "+123456789012 and");
    EXPECT_EQ(FitWords("", 10, false, 90, measure), "");
}

}  // namespace
}  // namespace engine
