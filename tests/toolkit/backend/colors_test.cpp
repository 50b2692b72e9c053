// Colours: sharing by reference count, the full table, the double-free box,
// cells and palette animation, shades, on both displays.
#include <cstring>

#include "draw_fixture.h"

namespace {

// Member-wise == lets EXPECT_EQ compare queried colours with expected ones.
struct Rgb {
    int r, g, b;
    bool operator==(const Rgb&) const = default;
};

// YQueryColor gives CARD16 components; they are widened to int for the comparison.
Rgb query(YTColor c) {
    CARD16 r, g, b;
    YQueryColor(c, &r, &g, &b);
    return {r, g, b};
}

// Lets failing checks and SCOPED_TRACE print a colour as (r, g, b).
std::ostream& operator<<(std::ostream& os, const Rgb& c) {
    return os << "(" << c.r << ", " << c.g << ", " << c.b << ")";
}

// ---------------------------------------------------------------- the display

TEST_F(DrawFixture, TrueColourDisplayHasNoPaletteAndColoursAreTheirValues) {
    EXPECT_EQ(YPaletteMode(), 0);
    EXPECT_EQ(YGetNPlanes(), 24);  // a 32-bit display counts as 24
    EXPECT_EQ(YGetNColors(), 16777216);
    EXPECT_EQ(YGetScreenWidth(), 1024);
    EXPECT_EQ(YGetScreenHeight(), 768);
    EXPECT_EQ(YBlackColor(), 0u);
    EXPECT_EQ(YWhiteColor(), 0xFFFFFFu);
    YTColor red = YAllocColor(255, 0, 0);
    // The value packs red in the low byte and blue in the high one: (12, 34, 56) would be
    // 0x38220C.
    EXPECT_EQ(red, 0x0000FFu);
    EXPECT_EQ(query(red), (Rgb{255, 0, 0}));
    EXPECT_EQ(query(YAllocColor(12, 34, 56)), (Rgb{12, 34, 56}));
    // Without a palette there are no cells, so the allocation gives 0.
    EXPECT_EQ(YAllocCell(1, 2, 3), 0u);
    YFreeColor(red);
    YFreeColor(red);  // nothing is counted here, so nothing can be freed twice
    EXPECT_EQ(headless_message_box_count(), 0);
}

TEST_F(PaletteFixture, PaletteDisplayStartsWithBlackAndWhiteInTheFirstEntries) {
    EXPECT_EQ(YPaletteMode(), 1);
    EXPECT_EQ(YGetNPlanes(), 8);
    EXPECT_EQ(YGetNColors(), 256);
    EXPECT_EQ(YBlackColor(), 0u);
    EXPECT_EQ(YWhiteColor(), 1u);
    EXPECT_EQ(ColorRefCount(0), 1);
    EXPECT_EQ(ColorRefCount(1), 1);
    // Black is found in entry 0 and shared, raising its count to 2.
    EXPECT_EQ(YAllocColor(0, 0, 0), YBlackColor());
    EXPECT_EQ(ColorRefCount(0), 2);
}

// ---------------------------------------------------------------- sharing

TEST_F(PaletteFixture, EqualColoursShareOneEntryAndADoubleFreeShowsTheBox) {
    // The first new colour takes entry 2, after black and white; the equal second request shares
    // it.
    YTColor a = YAllocColor(56, 112, 112);
    YTColor b = YAllocColor(56, 112, 112);
    EXPECT_EQ(a, b);
    EXPECT_EQ(a, 2u);
    EXPECT_EQ(ColorRefCount(a), 2);
    YFreeColor(a);
    YFreeColor(b);
    EXPECT_EQ(ColorRefCount(a), 0);
    EXPECT_EQ(headless_message_box_count(), 0);

    // Freeing an entry already at count 0 shows an "ERRORE" box with the index and the entry's
    // stored components, and leaves the count at 0 rather than going below it.
    YFreeColor(a);
    EXPECT_EQ(headless_message_box_count(), 1);
    EXPECT_STREQ(headless_message_box_title(), "ERRORE");
    EXPECT_STREQ(headless_message_box_text(), "Error in FreeColor: 2\nRed: 56\nGreen: 112\nBlue: 112");
    EXPECT_EQ(ColorRefCount(a), 0);

    // the freed entry takes the next new colour
    EXPECT_EQ(YAllocColor(1, 2, 3), a);
    EXPECT_EQ(query(a), (Rgb{1, 2, 3}));
}

TEST_F(PaletteFixture, FreeingAColourOutsideTheTableShowsTheBoxWithoutTouchingIt) {
    YFreeColor(300);
    // The box shows 0xFFFF as -1, and each bad index gives one box while black keeps its single
    // reference.
    YFreeColor(0xFFFF);  // index -1
    EXPECT_EQ(headless_message_box_count(), 2);
    EXPECT_STREQ(headless_message_box_text(), "Error in FreeColor: -1\nRed: 0\nGreen: 0\nBlue: 0");
    EXPECT_EQ(ColorRefCount(YBlackColor()), 1);
}

TEST_F(PaletteFixture, AFullTableSharesTheNearestColour) {
    // Fills entries 2 to 255 with reds 2 to 255, so no entry is free.
    for (int i = 2; i < 256; ++i) {
        YTColor c = YAllocColor(CARD8(i), 0, 0);
        ASSERT_EQ(c, YTColor(i));
    }
    // Entry 200 is the nearest, off by 3 in green; it is shared and keeps its own value, not the
    // one asked for.
    YTColor near = YAllocColor(200, 3, 0);
    EXPECT_EQ(near, 200u);
    EXPECT_EQ(query(near), (Rgb{200, 0, 0}));
    EXPECT_EQ(ColorRefCount(near), 2);
    EXPECT_EQ(YAllocCell(9, 9, 9), 0u);  // no entry left for a cell either
}

// ---------------------------------------------------------------- shades

struct ShadeCase {
    Rgb from;
    int percent;
    Rgb to;
};

class Shades : public BothDisplays {};

// Components are scaled by the percent, as 200 at 60 gives 120; where one passes 255 it clips and
// the others rise, black stays black, and an unchanged colour comes back as the base entry itself.
TEST_P(Shades, ScaleClipAndSpillIntoTheOtherComponents) {
    const ShadeCase cases[] = {
        {{200, 100, 50}, 140, {255, 151, 88}}, {{200, 100, 50}, 60, {120, 60, 30}},
        {{255, 255, 255}, 140, {255, 255, 255}}, {{240, 10, 10}, 140, {255, 90, 90}},
        {{0, 0, 0}, 140, {0, 0, 0}},           {{100, 100, 100}, 90, {90, 90, 90}},
    };
    for (const ShadeCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.from << " by " << c.percent);
        YTColor base = YAllocColor(CARD8(c.from.r), CARD8(c.from.g), CARD8(c.from.b));
        YTColor shade = YAllocShiftColor(base, INT16(c.percent));
        EXPECT_EQ(query(shade), c.to);
        if (c.from == c.to) {
            EXPECT_EQ(shade, base);
        }
    }
}

// A shade of white by 140 is white again, yet on the palette display it still adds a reference
// that the caller gives back with YFreeColor.
TEST_P(Shades, AShadeIsANewReferenceTheCallerFrees) {
    YTColor white = YWhiteColor();
    INT32 before = ColorRefCount(white);
    YTColor same = YAllocShiftColor(white, 140);
    EXPECT_EQ(same, white);
    if (GetParam()) {
        EXPECT_EQ(ColorRefCount(white), before + 1);
    }
    YFreeColor(same);
    EXPECT_EQ(ColorRefCount(white), before);
    EXPECT_EQ(headless_message_box_count(), 0);
}

// false runs the true colour display and true the palette one; DisplayName names them.
INSTANTIATE_TEST_SUITE_P(Displays, Shades, ::testing::Bool(), DisplayName);

// ---------------------------------------------------------------- cells

TEST_F(PaletteFixture, CellsAreNeverSharedAndFreedOnlyAsCells) {
    // A cell takes the first free entry, 2, with count 1.
    YTColor cell = YAllocCell(10, 20, 30);
    ASSERT_EQ(cell, 2u);
    EXPECT_EQ(ColorRefCount(cell), 1);
    EXPECT_NE(YAllocColor(10, 20, 30), cell);

    YFreeColor(cell);  // not the way to give a cell back
    EXPECT_EQ(ColorRefCount(cell), 1);
    EXPECT_EQ(headless_message_box_count(), 0);

    YFreeCell(YWhiteColor());  // an ordinary colour is not a cell
    EXPECT_EQ(ColorRefCount(YWhiteColor()), 1);

    // Only YFreeCell gives the cell back, dropping its count to 0.
    YFreeCell(cell);
    EXPECT_EQ(ColorRefCount(cell), 0);
    EXPECT_EQ(YAllocColor(7, 7, 7), cell);  // free again for any colour
}

TEST_F(PaletteFixture, SettingACellRecoloursWhatWasDrawnWithoutARedraw) {
    YTColor cell = YAllocCell(10, 20, 30);
    YTColor other = YAllocColor(10, 20, 30);
    clear();
    vDrawFilledBox(0, 0, 10, 10, cell);
    vDrawFilledBox(10, 0, 10, 10, other);
    // ResetClipArea and plat_update_window put the drawing on the window, so the checks after the
    // recolouring show that nothing was drawn again.
    ResetClipArea();
    plat_update_window(win);
    EXPECT_EQ(pixel(5, 5), PLAT_RGB(10, 20, 30));

    // Only pixels drawn with the cell change; the equal colour in its own entry keeps its value.
    YSetCellColor(cell, 200, 0, 0);
    EXPECT_EQ(pixel(5, 5), PLAT_RGB(200, 0, 0));
    EXPECT_EQ(headless_window_pixel(win, 5, 5), PLAT_RGB(200, 0, 0));  // shown at once
    EXPECT_EQ(pixel(15, 5), PLAT_RGB(10, 20, 30));                     // the shared colour stays
    EXPECT_EQ(query(cell), (Rgb{200, 0, 0}));
}

TEST_F(DrawFixture, CellOperationsAreSilentWithoutAPalette) {
    YTColor c = YAllocColor(10, 20, 30);
    // Without a palette both cell calls do nothing, and the colour keeps its value.
    YFreeCell(c);
    YSetCellColor(c, 1, 2, 3);
    EXPECT_EQ(query(c), (Rgb{10, 20, 30}));
}

// ---------------------------------------------------------------- colours on screen

class ColoursOnScreen : public BothDisplays {};

TEST_P(ColoursOnScreen, ANewColourIsDrawnExactly) {
    YTColor teal = YAllocColor(56, 112, 112);
    clear();
    vDrawFilledBox(2, 2, 4, 4, teal);
    vDrawPoint(20, 20, teal);
    EXPECT_EQ(pixel(3, 3), PLAT_RGB(56, 112, 112));
    EXPECT_EQ(pixel(20, 20), PLAT_RGB(56, 112, 112));
    // The 4x4 box covers 2 to 5, so (6, 6) is still the white from clear.
    EXPECT_EQ(pixel(6, 6), PLAT_RGB(255, 255, 255));
}

INSTANTIATE_TEST_SUITE_P(Displays, ColoursOnScreen, ::testing::Bool(), DisplayName);

}  // namespace
