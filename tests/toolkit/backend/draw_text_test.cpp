// Text: measuring without a target, the character under an offset, aligned
// positions (read back from the ink on the surface) and the N forms.
#include <cstring>
#include <string>

#include "draw_fixture.h"

namespace {

TEST_F(DrawFixture, MeasuringNeedsNoTargetAndFallsBackToFontZero) {
    ASSERT_EQ(draw_target.dc, nullptr);
    INT16 w = YTextWidth("Hello", 0);
    EXPECT_GT(w, 0);
    EXPECT_GT(YTextWidth("Hello, world", 0), w);
    for (YTFont bad : {YTFont(-1), YTFont(32), YTFont(20)}) {  // out of range, or an empty slot
        EXPECT_EQ(YTextWidth("Hello", bad), w) << bad;
        EXPECT_EQ(YTextHeight("Hello", bad), 18) << bad;
    }
    EXPECT_NE(YTextWidth("Hello", 7), w);
    EXPECT_EQ(YTextWidth("", 0), 0);
    EXPECT_EQ(YTextWidth(nullptr, 0), 0);
    EXPECT_EQ(YTextNWidth("Hello", 0, 2), YTextWidth("He", 0));
    EXPECT_EQ(YTextNWidth("Hello", 0, 500), w);  // never past the end
    EXPECT_EQ(YTextNWidth("Hello", 0, -3), 0);
    EXPECT_EQ(YCharWidth('H', 0), YTextWidth("H", 0));
}

struct CharXCase {
    const char* text;
    int x;  // pixel offset; -100 stands for "just before the second cell"
    int index;
};

TEST_F(DrawFixture, TextCharXFindsTheCellUnderTheOffsetAndStopsAtALineFeed) {
    const YTFont f = 6;  // proportional, so cells differ
    const int wa = YCharWidth('W', f);
    const CharXCase cases[] = {
        {"Wi\nab", 10000, 2}, {"Wi\nab", -5, 0}, {"Wi\nab", 0, 0}, {"Wiab", 10000, 4},
        {"", 10, 0},          {"Wiab", wa - 1, 0}, {"Wiab", wa, 1}, {"\nab", 50, 0},
    };
    for (const CharXCase& c : cases)
        EXPECT_EQ(YTextCharX(c.text, f, INT16(c.x)), c.index) << "'" << c.text << "' at " << c.x;
    EXPECT_EQ(YTextCharX("Wiab", 99, INT16(YCharWidth('W', 0))), 1);  // bad font: font 0
    EXPECT_EQ(YTextCharX(nullptr, 0, 10), 0);
}

// ---------------------------------------------------------------- aligned text

struct AlignCase {
    INT16 alignment;
    int extra_width;   // box width minus text width
    int extra_height;  // box height minus cell height
    int dx, dy;        // expected shift against left alignment in a box of the text's size
};

class AlignedText : public DrawFixture {
protected:
    // Ink box of "Hg" drawn in a box at (100, 40) of the given size.
    PlatRect draw(INT16 alignment, int w, int h, bool bg) {
        clear();
        if (bg) vDrawBGText(100, 40, w, h, "Hg", 0, YBlackColor(), YWhiteColor(), alignment);
        else vDrawText(100, 40, w, h, "Hg", 0, YBlackColor(), alignment);
        PlatRect box;
        EXPECT_TRUE(ink_box(&box));
        return box;
    }
};

TEST_F(AlignedText, PositionsFollowTheFreeRoomWithTruncatingHalves) {
    const int tw = YTextWidth("Hg", 0), th = YTextHeight("Hg", 0);
    const AlignCase cases[] = {
        {0, 59, 0, 0, 0},    {1, 59, 0, 59, 0},   {2, 59, 0, 29, 0},   {2, -41, 0, -20, 0},
        {1, -41, 0, -41, 0}, {7, 59, 0, 0, 0},    {2, 0, 7, 0, 3},     {0, 0, -5, 0, -2},
    };
    for (bool bg : {false, true}) {
        PlatRect ref = draw(0, tw, th, bg);
        for (const AlignCase& c : cases) {
            PlatRect got = draw(c.alignment, tw + c.extra_width, th + c.extra_height, bg);
            EXPECT_EQ(got.left - ref.left, c.dx) << "alignment " << c.alignment << " extra " << c.extra_width;
            EXPECT_EQ(got.top - ref.top, c.dy) << "alignment " << c.alignment << " extra h " << c.extra_height;
        }
    }
}

class TextOnBothDisplays : public BothDisplays {};

TEST_P(TextOnBothDisplays, BackgroundTextFillsItsCellsAndPlainTextDoesNot) {
    const int tw = YTextWidth("Hg", 0), th = YTextHeight("Hg", 0);
    PlatRect box;
    clear();
    vDrawBGText(100, 40, tw, th, "Hg", 0, YAllocColor(255, 0, 0), YBlackColor(), 0);
    ASSERT_TRUE(ink_box(&box));
    EXPECT_EQ(box.left, 100);
    EXPECT_EQ(box.top, 40);
    EXPECT_EQ(box.right, 100 + tw);
    EXPECT_EQ(box.bottom, 40 + th);
    EXPECT_EQ(pixel(100, 40), PLAT_RGB(255, 0, 0));
    clear();
    vDrawText(100, 40, tw, th, "Hg", 0, YAllocColor(0, 0, 255), 0);
    EXPECT_EQ(pixel(100, 40), PLAT_RGB(255, 255, 255));
    ASSERT_TRUE(ink_box(&box));
    int blue = 0;  // the glyphs' solid pixels are in the text colour
    for (int y = box.top; y < box.bottom; ++y)
        for (int x = box.left; x < box.right; ++x) blue += pixel(x, y) == PLAT_RGB(0, 0, 255);
    EXPECT_GT(blue, 10);
}

INSTANTIATE_TEST_SUITE_P(Displays, TextOnBothDisplays, ::testing::Bool(), DisplayName);

TEST_F(AlignedText, NFormsDrawTheirPrefixAndNeverPastTheEnd) {
    const int th = YTextHeight("", 0);
    PlatRect whole, prefix, over;
    clear();
    vDrawText(100, 40, 0, th, "Hgx", 0, YBlackColor(), 0);
    ASSERT_TRUE(ink_box(&whole));
    clear();
    vDrawNText(100, 40, 0, th, "Hgx", 0, YBlackColor(), 0, 2);
    ASSERT_TRUE(ink_box(&prefix));
    EXPECT_LT(prefix.right, whole.right);
    clear();
    vDrawNText(100, 40, 0, th, "Hgx", 0, YBlackColor(), 0, 1000);
    ASSERT_TRUE(ink_box(&over));
    EXPECT_EQ(over.right, whole.right);
    clear();
    vDrawBGNText(100, 40, 0, th, "Hgx", 0, YBlackColor(), YWhiteColor(), 0, 2);
    ASSERT_TRUE(ink_box(&prefix));
    EXPECT_EQ(prefix.right - prefix.left, YTextNWidth("Hgx", 0, 2));
    clear();
    vDrawText(100, 40, 50, th, nullptr, 0, YBlackColor(), 0);
    EXPECT_FALSE(ink_box(&over));
}

}  // namespace
