// Drawing: the target and its clip, the pen cache, pixels of the primitives,
// exclusive-or, bevels and moved areas, read back from the headless surface.
#include "draw_fixture.h"

namespace {

// Pixels still equal to this colour are treated as untouched by the drawing under test.
const PlatColor kWhite = PLAT_RGB(255, 255, 255);

// Compares all four edges, so two rectangles match only if every coordinate is the same.
bool same_rect(const PlatRect& a, const PlatRect& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// Formats a rectangle as {left, top, right, bottom} for failure messages.
std::string str(const PlatRect& r) {
    return "{" + std::to_string(r.left) + ", " + std::to_string(r.top) + ", " + std::to_string(r.right) +
           ", " + std::to_string(r.bottom) + "}";
}

// ---------------------------------------------------------------- the target

struct ClipCase {
    // The position and size passed to SetClipArea.
    int x, y, w, h;
    // The expected clip as left, top, right and bottom. If right is not greater than left, any
    // empty result passes.
    PlatRect clip;
};

// The clip keeps its right and bottom edges and cuts negative left or top edges to zero. For
// example, x -10 with width 100 becomes {0, 0, 90, 50}. A rectangle that starts at the last column
// and row is kept even though it runs off screen.
TEST_F(DrawFixture, SetClipAreaCutsNegativeEdgesAndEmptiesWhatIsLeftOrOffScreen) {
    const int mx = draw_target.max_x, my = draw_target.max_y;
    // The off-screen cases are built from these bounds, so they must be the last valid column and
    // row.
    ASSERT_EQ(mx, 1023);
    ASSERT_EQ(my, 767);
    const PlatRect none{0, 0, 0, 0};
    const ClipCase cases[] = {
        {-10, 0, 100, 50, {0, 0, 90, 50}},   // the right edge stays
        {5, -20, 30, 50, {5, 0, 35, 30}},
        {0, 0, 0, 50, none},                 {0, 0, 50, -1, none},
        {-10, 0, 10, 50, none},              // nothing left right of the window edge
        {mx, my, 10, 10, {mx, my, mx + 10, my + 10}},
        {mx + 1, 0, 10, 10, none},           {0, my + 1, 10, 10, none},
    };
    for (const ClipCase& c : cases) {
        SetClipArea(win, c.x, c.y, c.w, c.h);
        PlatRect got = plat_dc_clip(draw_target.dc);
        // Any rectangle of zero or negative width or height counts as empty, so the exact
        // coordinates of an empty clip are not checked.
        bool empty = got.right <= got.left || got.bottom <= got.top;
        // Every empty case in the table has right equal to left, so checking the width alone is
        // enough.
        bool want_empty = c.clip.right <= c.clip.left;
        EXPECT_TRUE(want_empty ? empty : same_rect(got, c.clip))
            << c.x << ", " << c.y << ", " << c.w << ", " << c.h << " gave " << str(got);
    }
}

TEST_F(DrawFixture, PrimitivesDrawOnlyInsideTheClipAndNothingWithoutATarget) {
    clear();
    SetClipArea(win, -10, 0, 20, 5);
    vDrawFilledBox(0, 0, kWidth, kHeight, YBlackColor());
    // The clip from -10 with width 20 is cut at 0, which leaves columns 0 to 9 and rows 0 to 4: 10
    // * 5 = 50 inked pixels.
    EXPECT_EQ(ink(0, 0, kWidth, kHeight), 10 * 5);
    SetClipArea(win, 0, 0, 0, 50);
    vDrawFilledBox(0, 0, kWidth, kHeight, YBlackColor());
    // A zero-width clip draws nothing, so the count from the first box is unchanged.
    EXPECT_EQ(ink(0, 0, kWidth, kHeight), 10 * 5);
    ResetClipArea();
    // ResetClipArea clears the active window, so the box and line below must draw nothing.
    EXPECT_EQ(draw_target.act_win, 0u);
    vDrawFilledBox(0, 0, kWidth, kHeight, YBlackColor());
    vDrawLine(0, 50, 100, 50, YBlackColor());
    EXPECT_EQ(ink(0, 0, kWidth, kHeight), 10 * 5);
}

TEST_F(DrawFixture, PenIsMadeOnlyForANewColourOrANewWindow) {
    PlatWindow other = make_window(kWidth, kHeight);
    YTColor red = YAllocColor(255, 0, 0);
    clear();
    YSelectPen(red);
    // The pen handle is kept so that repeated selections can be checked against it.
    INT32 pen = draw_target.cur_pen;
    YSelectPen(red);
    EXPECT_EQ(draw_target.cur_pen, pen);
    SetClipArea(win, 0, 0, 10, 10);  // same window: same context, same pen
    YSelectPen(red);
    EXPECT_EQ(draw_target.cur_pen, pen);

    clear(other);
    // Targeting another window resets the cached pen to 0, so the next drawing must build a new
    // pen.
    EXPECT_EQ(draw_target.cur_pen, 0);
    vDrawLine(0, 3, 9, 3, red);
    EXPECT_NE(draw_target.cur_pen, pen);
    // the new context really got the colour, not the default pen
    EXPECT_EQ(pixel(5, 3, other), PLAT_RGB(255, 0, 0));

    INT32 brush = draw_target.cur_brush;
    vDrawFilledBox(0, 0, 2, 2, YWhiteColor());
    EXPECT_EQ(draw_target.cur_brush, brush);  // white again (clear used it)
}

// ---------------------------------------------------------------- pixels

struct PixelCase {
    // The label shown by SCOPED_TRACE.
    const char* what;
    // Draws one primitive in the given colour.
    void (*draw)(YTColor c);
    // The expected count of non-white pixels.
    int pixels;
};

// Instantiated over ::testing::Bool(), so every test in this suite runs once for each parameter
// value.
class Primitives : public BothDisplays {};

TEST_P(Primitives, SetExactlyTheirPixels) {
    // Worked counts: a 10 by 5 outline has 2 * 10 + 2 * 3 = 26 pixels. The diagonal from (9, 9) to
    // (0, 0) includes both ends, giving 10. The L shape is the 10 by 5 bar plus a 5 by 5 leg below
    // it. The bevel is the 10 by 8 box minus a 6 by 4 inside that two one-pixel rings leave.
    const PixelCase cases[] = {
        {"point", [](YTColor c) { vDrawPoint(3, 3, c); }, 1},
        {"line of one pixel", [](YTColor c) { vDrawLine(0, 0, 0, 0, c); }, 1},
        {"horizontal line", [](YTColor c) { vDrawLine(0, 0, 9, 0, c); }, 10},
        {"diagonal line", [](YTColor c) { vDrawLine(9, 9, 0, 0, c); }, 10},
        {"box outline", [](YTColor c) { vDrawBox(0, 0, 10, 5, c); }, 26},
        {"filled box", [](YTColor c) { vDrawFilledBox(0, 0, 10, 5, c); }, 50},
        {"closed polyline",
         [](YTColor c) {
             // The last point repeats the first, so the outline closes onto the same 26 pixels a
             // box gives.
             YPoint p[] = {{0, 0}, {9, 0}, {9, 4}, {0, 4}, {0, 0}};
             vDrawPolyline(p, 5, c);
         },
         26},
        {"filled L shape",
         [](YTColor c) {
             YPoint p[] = {{0, 0}, {9, 0}, {9, 4}, {4, 4}, {4, 9}, {0, 9}};
             vDrawFilledPolyline(p, 6, c);
         },
         10 * 5 + 5 * 5},
        {"bevel of two rings", [](YTColor c) { DrawShadow(0, 0, 10, 8, c, c, 2); }, 10 * 8 - 6 * 4},
    };
    YTColor blue = YAllocColor(0, 0, 255);
    for (const PixelCase& c : cases) {
        SCOPED_TRACE(c.what);
        clear();
        c.draw(blue);
        EXPECT_EQ(ink(0, 0, 40, 40), c.pixels);
        // The point case leaves (0, 0) white, so for it the colour is read at (3, 3) instead.
        EXPECT_EQ(pixel(0, 0) == kWhite ? pixel(3, 3) : pixel(0, 0), PLAT_RGB(0, 0, 255));
    }
}

TEST_P(Primitives, BoxCoversItsExtentAndArcsRunCounterClockwiseBetweenTheirEnds) {
    YTColor black = YBlackColor();
    clear();
    // Right and bottom are exclusive: columns 0 to 9 and rows 0 to 4 are drawn, and the inside
    // stays white.
    vDrawBox(0, 0, 10, 5, black);
    EXPECT_NE(pixel(9, 4), kWhite);
    EXPECT_EQ(pixel(10, 4), kWhite);
    EXPECT_EQ(pixel(9, 5), kWhite);
    EXPECT_EQ(pixel(1, 1), kWhite);

    clear();
    const int cx = 50, cy = 50, r = 20;
    // From 0 to 90 degrees the arc runs from 3 o'clock to 12 o'clock, so it covers only the
    // upper-right quarter.
    vDrawArc(cx, cy, r, 0, 90, black);
    EXPECT_NE(pixel(cx + r, cy), kWhite);  // start, 3 o'clock
    EXPECT_NE(pixel(cx, cy - r), kWhite);  // end, 12 o'clock
    EXPECT_EQ(ink(cx - r - 1, cy - r - 1, r, 2 * r + 3), 0);  // nothing left of the centre
    EXPECT_EQ(ink(cx - r - 1, cy + 1, 2 * r + 3, r + 1), 0);  // nothing below it

    clear();
    vDrawCircle(cx, cy, r, black);
    for (auto [x, y] : {std::pair{cx + r, cy}, {cx - r, cy}, {cx, cy - r}, {cx, cy + r}})
        EXPECT_NE(pixel(x, y), kWhite) << x << ", " << y;
    // The outline leaves the centre white. The filled circle drawn next covers it.
    EXPECT_EQ(pixel(cx, cy), kWhite);
    vDrawFilledCircle(cx, cy, r, black);
    EXPECT_NE(pixel(cx, cy), kWhite);

    clear();
    vDrawFilledArc(cx, cy, r, 0, 90, black);
    EXPECT_NE(pixel(cx + 5, cy - 5), kWhite);  // inside the upper-right sector
    EXPECT_EQ(pixel(cx - 5, cy + 5), kWhite);
}

TEST_P(Primitives, ExclusiveOrTwiceRestoresEveryPixel) {
    YTColor teal = YAllocColor(56, 112, 112);
    clear();
    vDrawFilledBox(0, 0, 40, 40, teal);
    // XorLine and XorBox take no colour. Each pixel they touch is inverted in place.
    XorLine(2, 30, 60, 2);
    XorBox(5, 5, 50, 20);
    EXPECT_NE(pixel(60, 2), kWhite);  // the end point is drawn by exclusive-or too
    // (2, 30) lies inside the teal box, so the line changes it away from teal.
    EXPECT_NE(pixel(2, 30), PLAT_RGB(56, 112, 112));
    XorBox(5, 5, 50, 20);
    XorLine(2, 30, 60, 2);
    // After the second pass all 40 * 40 box pixels are teal again, and the white area to the right
    // has no ink left.
    EXPECT_EQ(ink(0, 0, 40, 40), 40 * 40);
    EXPECT_EQ(ink(40, 0, 40, 40), 0);
    EXPECT_EQ(pixel(2, 30), PLAT_RGB(56, 112, 112));
}

INSTANTIATE_TEST_SUITE_P(Displays, Primitives, ::testing::Bool(), DisplayName);

// The 20 by 12 box covers columns 10 to 29 and rows 10 to 21. The outer ring takes the first
// colour on row 10 and column 10, and the second colour on column 29 and row 21. The top-right and
// bottom-left corners go to the second colour. The ring inside it does the same with rows 11 and
// 20 and columns 11 and 28. (12, 12) is inside both rings and stays white.
TEST_F(DrawFixture, ShadowPutsTheFarCornersOfEachRingInTheSecondColour) {
    YTColor light = YAllocColor(255, 0, 0), dark = YAllocColor(0, 0, 255);
    const PlatColor c1 = PLAT_RGB(255, 0, 0), c2 = PLAT_RGB(0, 0, 255);
    clear();
    DrawShadow(10, 10, 20, 12, light, dark, 2);
    struct {
        int x, y;
        PlatColor c;
    } expect[] = {
        {10, 10, c1}, {20, 10, c1}, {10, 15, c1}, {29, 10, c2}, {10, 21, c2}, {29, 21, c2},
        {11, 11, c1}, {28, 11, c2}, {11, 20, c2}, {20, 20, c2}, {28, 15, c2}, {12, 12, kWhite},
    };
    for (auto& e : expect) EXPECT_EQ(pixel(e.x, e.y), e.c) << e.x << ", " << e.y;
}

// ---------------------------------------------------------------- moved areas

struct MoveCase {
    // The area at x, y of size w by h is moved to nx, ny.
    int x, y, w, h, nx, ny;
    // The rectangle MoveAreaValidRect is expected to return.
    PlatRect valid;
};

// Moving 100 by 100 down by 10 uncovers rows 0 to 9, giving {0, 0, 100, 10}. Moving from (20, 20)
// to (10, 30) goes left and down by 10, so the right columns 40 to 49 cross the top rows 20 to 29,
// giving {40, 20, 50, 30}.
TEST(MoveArea, ValidatesTheUncoveredStripOrTheCornerOfTwo) {
    const MoveCase cases[] = {
        {0, 0, 100, 100, 0, 10, {0, 0, 100, 10}},   // down: the top rows
        {0, 10, 100, 100, 0, 0, {0, 100, 100, 110}},  // up: the bottom rows
        {0, 0, 50, 20, 5, 0, {0, 0, 5, 20}},        // right: the left columns
        {10, 0, 50, 20, 0, 0, {50, 0, 60, 20}},     // left: the right columns
        {0, 0, 100, 100, 10, 10, {0, 0, 10, 10}},   // diagonal: where the strips cross
        {20, 20, 30, 30, 10, 30, {40, 20, 50, 30}},
        {5, 5, 10, 10, 5, 5, {5, 5, 15, 15}},       // no move: all of it
    };
    for (const MoveCase& c : cases) {
        PlatRect got = MoveAreaValidRect(c.x, c.y, c.w, c.h, c.nx, c.ny);
        EXPECT_TRUE(same_rect(got, c.valid)) << c.x << ", " << c.y << " -> " << c.nx << ", " << c.ny
                                             << " gave " << str(got);
    }
}

TEST_F(DrawFixture, MoveAreaMovesThePixelsAndLeavesNoRepaintForTheStrip) {
    YTColor red = YAllocColor(255, 0, 0);
    clear();
    vDrawLine(0, 0, 99, 0, red);
    // Pending invalid regions are cleared first, so any invalid rectangle found afterwards comes
    // from MoveArea.
    plat_validate(win, nullptr);
    // Moving down by 10 carries the red line from row 0 to row 10.
    MoveArea(0, 0, 100, 100, 0, 10);
    EXPECT_EQ(pixel(50, 10), PLAT_RGB(255, 0, 0));
    PlatRect invalid;
    // No invalid rectangle is left, so the uncovered strip was validated.
    EXPECT_FALSE(plat_invalid_rect(win, &invalid)) << str(invalid);

    ResetClipArea();
    // After ResetClipArea, row 10 keeps its red and row 20 stays white.
    MoveArea(0, 10, 100, 50, 0, 20);  // no target: nothing moves
    EXPECT_EQ(pixel(50, 10), PLAT_RGB(255, 0, 0));
    EXPECT_EQ(pixel(50, 20), kWhite);
}

// ---------------------------------------------------------------- images and sound

class Images : public BothDisplays {};

TEST_P(Images, AnInstalledImageCopiesItsSourceRectangleCountedFromTheTop) {
    YIMAGE image = YAllocImage(4, 3, 8);
    ASSERT_NE(image, nullptr);
    auto colour = [](int i) { return PLAT_RGB(i * 20, 100, 200 - i * 10); };
    for (int i = 0; i < 12; ++i) YImageSetCMapEntry(image, INT16(i), INT16(i * 20), 100, INT16(200 - i * 10));
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x) YImageSetPixelIndex(image, INT16(x), INT16(y), INT16(y * 4 + x));
    clear();
    PutImage(nullptr, 0, 0, 4, 3, 10, 10);
    PutImage(image, 0, 0, 4, 3, 10, 10);  // not installed yet: nothing
    EXPECT_EQ(ink(0, 0, 40, 40), 0);

    YInstallImage(image);
    PutImage(image, 1, 1, 2, 2, 50, 60);
    EXPECT_EQ(pixel(50, 60), colour(5));
    EXPECT_EQ(pixel(51, 60), colour(6));
    EXPECT_EQ(pixel(50, 61), colour(9));
    EXPECT_EQ(pixel(51, 61), colour(10));
    EXPECT_EQ(ink(40, 50, 30, 30), 4);
    YFreeImage(image);
}

INSTANTIATE_TEST_SUITE_P(Displays, Images, ::testing::Bool(), DisplayName);

TEST_F(DrawFixture, BeepSoundsOnce) {
    int before = headless_beep_count();
    YBeep();
    EXPECT_EQ(headless_beep_count(), before + 1);
}

}  // namespace
