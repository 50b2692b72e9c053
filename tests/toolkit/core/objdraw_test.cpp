// Object drawing on a realized shell window of the headless backend: object
// coordinates, clipping to the visible part and to an exposed area, bevels
// and the focus frame, read back from the window's surface.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "backend/colors.h"
#include "backend/startup.h"
#include "core/object.h"
#include "core/objdraw.h"
#include "core/selection.h"
#include "toolkit_fixture.h"

namespace {

// Gives the hand-made records a handler that ignores every event it is sent.
void NoHandler(YOBJECT, YEvent *) {}

// Each test gets its own 300x200 shell realized at (10, 10), whose main form is the top object
// here.
class ObjDraw : public ToolkitPerSuiteTest<> {
protected:

    // o sits at (5, 5) inside frame, which sits at (10, 10) in top, so o's origin is 15 pixels
    // right of and below top's origin; painting the frame white gives every pixel check a known
    // background.
    void SetUp() override {
        shell = YCreateShell("draw", 0);
        YShellRealizeXYWH(shell, 10, 10, 300, 200);
        top = GetCompMainObject(shell);
        ASSERT_NE(top, nullptr);
        ASSERT_TRUE(top->flags & ST_REALIZED);
        red = YAllocColor(255, 0, 0);
        // a frame at (10, 10) of the top form, and an object inside it
        frame = Object(top, 10, 10, 50, 40);
        o = Object(frame, 5, 5, 30, 10);
        Paint(frame, 0, 0, 50, 40, YWhiteColor());
    }
    // Ungrabbing first closes any drawing target a test left open before the records it may point
    // at are freed, children before their parent.
    void TearDown() override {
        UngrabDrawing();
        YFreeColor(red);
        FreeObjectRecord(o);
        FreeObjectRecord(frame);
        YShellDestroy(shell);
    }

    // A mapped, realized object known to its parent only through `parent`:
    // the drawing helpers need nothing else.
    YOBJECT Object(YOBJECT parent, INT16 x, INT16 y, INT16 w, INT16 h) {
        // Ycalloc zeroes the record, so callbacks, shadow and thickness fields start at zero
        // unless a test sets them.
        YOBJECT obj = static_cast<YOBJECT>(Ycalloc(1, sizeof(OBJ_REC)));
        obj->type = T_DRAWAREA;
        obj->flags = ST_MAPPED | ST_REALIZED | ST_SENSITIVE | ST_PARENT_SENSITIVE;
        obj->parent = parent;
        obj->x = x, obj->y = y, obj->width = w, obj->height = h;
        obj->handler = NoHandler;
        // Fills in the record's colours, among them bgc, light_c and dark_c that the bevel and
        // background tests compare against.
        DefaultObjColor(obj);
        return obj;
    }
    // Fills the box and then closes the drawing target, so the next drawing call opens its own
    // target afresh.
    void Paint(YOBJECT obj, INT16 x, INT16 y, INT16 w, INT16 h, YTColor c) {
        YDrawFilledBox(obj, x, y, w, h, c);
        UngrabDrawing();
    }
    // The window pixel at (x, y) of obj's coordinates.
    PlatColor At(YOBJECT obj, int x, int y) {
        INT16 ax, ay;
        AbsoluteObjXY(obj, &ax, &ay);
        PlatDC *dc = plat_get_dc(YShellGetWindow(obj));
        PlatColor c = plat_dc_get_pixel(dc, ax + x, ay + y);
        plat_release_dc(dc);
        return c;
    }
    // a true-colour YTColor is already red | green << 8 | blue << 16
    static PlatColor Rgb(YTColor c) { return PLAT_RGB(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }

    YOBJECT shell = nullptr, top = nullptr, frame = nullptr, o = nullptr;
    YTColor red = 0;
};

// A line from x 0 to x 5 covers six pixels, both ends included; the pixels just past each end and
// the row below stay unpainted.
TEST_F(ObjDraw, LineIsTranslatedToTheObjectsPlace) {
    YDrawLine(o, 0, 0, 5, 0, red);
    for (int x = 0; x <= 5; ++x) EXPECT_EQ(At(o, x, 0), Rgb(red)) << x;
    EXPECT_NE(At(o, 6, 0), Rgb(red));
    EXPECT_NE(At(o, -1, 0), Rgb(red));
    EXPECT_NE(At(o, 0, 1), Rgb(red));
}

// At x 40 inside the 50-wide frame only o's columns 0..9 fall inside it; frame (49, 5) is o's
// column 9 of row 0 and frame (40, 14) is its column 0 of row 9, while frame column 50 and beyond
// stay unpainted though o reaches column 69.
TEST_F(ObjDraw, DrawingIsClippedToTheVisiblePart) {
    o->x = 40;  // 10 of its 30 columns inside the frame
    Paint(o, 0, 0, 30, 10, red);
    EXPECT_EQ(At(frame, 49, 5), Rgb(red));
    EXPECT_EQ(At(frame, 40, 14), Rgb(red));
    EXPECT_NE(At(frame, 50, 5), Rgb(red));
    EXPECT_NE(At(frame, 60, 5), Rgb(red));
}

// The fill is cut down to the 5x3 box at (10, 2) of o given by the event's last four values, so
// only columns 10..14 of rows 2..4 turn red.
TEST_F(ObjDraw, ExposedAreaLimitsDrawingAndUnmappedObjectsDrawNothing) {
    INT16 ax, ay;
    AbsoluteObjXY(o, &ax, &ay);
    YExposeEvent e = {E_EXPOSE, 0, ax, ay, 10, 2, 5, 3};
    GrabDrawing(o, &e);
    YDrawFilledBox(o, 0, 0, 30, 10, red);
    UngrabDrawing();
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 30; ++x)
            ASSERT_EQ(At(o, x, y) == Rgb(red), x >= 10 && x < 15 && y >= 2 && y < 5) << x << "," << y;
    // Once ST_MAPPED is cleared the draw opens no target at all and the white background stays.
    o->flags &= ~ST_MAPPED;
    YDrawFilledBox(o, 0, 0, 30, 10, YBlackColor());
    EXPECT_EQ(drawing_obj, nullptr);
    EXPECT_EQ(At(o, 0, 0), Rgb(YWhiteColor()));
}

// The 16x16 source rectangle starting at image (4, 4) is placed at o's corner, so image column 4
// lands on x 0, 5 on x 1 and 19 on x 15, while column 20 would be x 16 and is not copied.
TEST_F(ObjDraw, ImageSourceRectangleLandsAtTheObjectsCorner) {
    YIMAGE img = YAllocImage(32, 32, 24);
    YImageSetPixelRGB(img, 4, 4, 255, 0, 0);
    YImageSetPixelRGB(img, 5, 4, 0, 0, 255);
    YImageSetPixelRGB(img, 19, 4, 0, 255, 0);  // last column copied
    YImageSetPixelRGB(img, 20, 4, 255, 0, 0);  // outside the source rectangle
    YInstallImage(img);
    Paint(o, 0, 0, 30, 10, YWhiteColor());
    YDrawImage(o, img, 4, 4, 16, 16, 0, 0);
    UngrabDrawing();
    EXPECT_EQ(At(o, 0, 0), PLAT_RGB(255, 0, 0));
    EXPECT_EQ(At(o, 1, 0), PLAT_RGB(0, 0, 255));
    EXPECT_EQ(At(o, 15, 0), PLAT_RGB(0, 255, 0));
    EXPECT_EQ(At(o, 16, 0), PLAT_RGB(255, 255, 255));
    YUninstallImage(img);
    YFreeImage(img);
}

// YDrawLine leaves o as the open target; freeing the record resets drawing_obj, and o is set to
// nullptr so TearDown does not free it again.
TEST_F(ObjDraw, FreeingTheDrawingObjectClosesItsTarget) {
    YDrawLine(o, 0, 0, 5, 0, red);  // opens the target and leaves it open
    EXPECT_EQ(drawing_obj, o);
    FreeObjectRecord(o);
    o = nullptr;
    EXPECT_EQ(drawing_obj, nullptr);
}

// Both segments land in o's coordinates, (5, 0) on the first and (10, 5) at the end of the second,
// while the caller's array keeps its object-relative values.
TEST_F(ObjDraw, PolylineLeavesTheCallersPointsAsTheyWere) {
    YPoint pts[3] = {{0, 0}, {10, 0}, {10, 5}};
    YDrawPolyline(o, pts, 3, red);
    EXPECT_EQ(pts[1].x, 10);
    EXPECT_EQ(pts[2].y, 5);
    EXPECT_EQ(At(o, 10, 5), Rgb(red));
    EXPECT_EQ(At(o, 5, 0), Rgb(red));
}

// With 40x20, the outer ring at 0 and at 39 or 19 takes frame's light top-left and dark
// bottom-right; rings 1 and 2 use o's own dark top-left and light at 38, 37 and 18, 17, so they
// look sunken, and the fill starts at (3, 3).
TEST_F(ObjDraw, EtchedInBoxHasOuterRingInParentShadesAndInnerRingsSunken) {
    // the edit field's look: shadow 4, inner 2, outer 1
    o->width = 40, o->height = 20;
    o->shadow = SHADOW_ETCHED_IN, o->in_thick = 2, o->out_thick = 1;
    YTColor blue = YAllocColor(0, 0, 200), green = YAllocColor(0, 150, 0);
    ChangeObjColor(frame, green, YBlackColor());
    ChangeObjColor(o, blue, YBlackColor());
    YDrawWindow(o);
    UngrabDrawing();
    const int w = o->width, h = o->height;
    EXPECT_EQ(At(o, 0, 0), Rgb(frame->light_c));
    EXPECT_EQ(At(o, 5, 0), Rgb(frame->light_c));
    EXPECT_EQ(At(o, w - 1, 5), Rgb(frame->dark_c));
    EXPECT_EQ(At(o, 5, h - 1), Rgb(frame->dark_c));
    for (int ring = 1; ring <= 2; ++ring) {
        EXPECT_EQ(At(o, ring, 5), Rgb(o->dark_c)) << ring;
        EXPECT_EQ(At(o, 5, ring), Rgb(o->dark_c)) << ring;
        EXPECT_EQ(At(o, w - 1 - ring, 5), Rgb(o->light_c)) << ring;
        EXPECT_EQ(At(o, 5, h - 1 - ring), Rgb(o->light_c)) << ring;
    }
    EXPECT_EQ(At(o, 3, 3), Rgb(blue));
    EXPECT_EQ(At(o, w - 4, h - 4), Rgb(blue));
    YFreeColor(blue);
    YFreeColor(green);
}

// Etched out puts top's dark colour on the outer ring and frame's light on the inner one; the
// focus frame covers both rings on every side but not ring 2, and redrawing the shadow restores
// the two saved pixels.
TEST_F(ObjDraw, FocusFrameIsDrawnOverTheBevelAndErasedByIt) {
    frame->shadow = SHADOW_ETCHED_OUT, frame->in_thick = 1, frame->out_thick = 1;
    YDrawWindow(frame);
    UngrabDrawing();
    const PlatColor outer = At(frame, 0, 0), inner = At(frame, 1, 1);
    EXPECT_EQ(outer, Rgb(top->dark_c));  // etched out: the outer ring sunken
    EXPECT_EQ(inner, Rgb(frame->light_c));
    HighlightForm(frame);
    UngrabDrawing();
    for (auto [x, y] : {std::pair{0, 0}, {1, 1}, {49, 39}, {48, 20}})
        EXPECT_EQ(At(frame, x, y), Rgb(YBlackColor())) << x << "," << y;
    EXPECT_NE(At(frame, 2, 2), Rgb(YBlackColor()));
    YDrawShadow(frame);
    UngrabDrawing();
    EXPECT_EQ(At(frame, 0, 0), outer);
    EXPECT_EQ(At(frame, 1, 1), inner);
}

// The lowest and rightmost black pixels found set where the shadow must show: one row below them
// and one column right of them some pixel must be reddish.
TEST_F(ObjDraw, ShadowedTextLeavesTheShadowBelowAndRight) {
    o->height = 30;
    Paint(o, 0, 0, 30, 30, YWhiteColor());
    YDrawShadowedText(o, 0, 0, 30, 30, "I", 5, 1, YBlackColor(), red, 2);
    UngrabDrawing();
    // glyph edges may be smoothed: judge by the dominant channel
    auto dark = [](PlatColor c) { return PLAT_RGB(0, 0, 0) == c; };
    // A red channel above 150 with green and blue below 120 still counts as the shadow where
    // smoothing mixes it with the white background.
    auto reddish = [](PlatColor c) {
        int r = c & 0xFF, g = (c >> 8) & 0xFF, b = (c >> 16) & 0xFF;
        return r > 150 && g < 120 && b < 120;
    };
    int bottom = -1, right = -1;
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 30; ++x)
            if (dark(At(o, x, y))) bottom = std::max(bottom, y), right = std::max(right, x);
    ASSERT_GE(bottom, 0) << "no text drawn";
    bool below = false, beside = false;
    for (int x = 0; x < 30; ++x) below |= reddish(At(o, x, bottom + 1));
    for (int y = 0; y < 30; ++y) beside |= reddish(At(o, right + 1, y));
    EXPECT_TRUE(below);
    EXPECT_TRUE(beside);
}

// The default starts at grey 192; after setting white, a new object gets white background and
// light shade with a dark shade of 229, 90 % of 255 rounded down, while o keeps its old colour;
// the default is put back since later tests rely on it.
TEST_F(ObjDraw, NewDefaultBackgroundReachesOnlyLaterObjects) {
    INT16 r, g, b;
    YGetDefaultBackgroundRGB(&r, &g, &b);
    EXPECT_EQ((std::vector<INT16>{r, g, b}), (std::vector<INT16>{192, 192, 192}));
    const YTColor before = o->bgc;
    YSetDefaultBackgroundRGB(255, 255, 255);
    YOBJECT later = Object(frame, 0, 0, 5, 5);
    EXPECT_EQ(Rgb(later->bgc), PLAT_RGB(255, 255, 255));
    EXPECT_EQ(Rgb(later->light_c), PLAT_RGB(255, 255, 255));
    EXPECT_EQ(Rgb(later->dark_c), PLAT_RGB(229, 229, 229));  // 90 %, unlike the first defaults
    EXPECT_EQ(o->bgc, before);
    YTColor c = YAllocDefaultBackgroundColor();
    EXPECT_EQ(Rgb(c), PLAT_RGB(255, 255, 255));
    YFreeColor(c);
    FreeObjectRecord(later);
    YSetDefaultBackgroundRGB(192, 192, 192);
}

// On a palette display every reference is counted in the colour table.
class ObjColorsOnPalette : public ToolkitPerSuiteTest<true> {
protected:
};

// Setting the background by RGB leaves the object holding one reference; setting its own colours
// again keeps that count at 1 instead of dropping it to 0 in between, and freeing the record gives
// it back.
TEST_F(ObjColorsOnPalette, ObjectHoldsExactlyOneReferenceToEachOfItsColours) {
    YOBJECT o = static_cast<YOBJECT>(Ycalloc(1, sizeof(OBJ_REC)));
    o->handler = NoHandler;
    DefaultObjColor(o);
    YObjectSetBackgroundRGB(o, 0, 128, 0);
    EXPECT_EQ(ColorRefCount(o->bgc), 1);  // the temporary allocation was given back
    const YTColor bg = o->bgc;
    YObjectSetColor(o, o->bgc, o->fgc);  // its own colours again: kept alive throughout
    EXPECT_EQ(o->bgc, bg);
    EXPECT_EQ(ColorRefCount(bg), 1);
    FreeObjectRecord(o);
    EXPECT_EQ(ColorRefCount(bg), 0);
}

}  // namespace
