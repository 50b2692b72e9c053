// The curves' rows in the window: added by Ctrl+N wherever the keyboard is
// and by the "+" at the end of the last row, taken away when left empty,
// each with a mark in its colour, drawn in that colour with its value in
// the read-out; sixteen of them scroll and the plot keeps its size.
#include <string>

#include "app_fixture.h"
#include "curve_rows.h"

namespace app_test {
namespace {

class CurveRowsTest : public AppTest {
protected:
    static PlatColor Rgb(CARD32 rgb) { return PLAT_RGB(int(rgb >> 16 & 0xFF), int(rgb >> 8 & 0xFF), int(rgb & 0xFF)); }
    // Presented pixel of an object, in its own coordinates.
    static PlatColor PixelOf(YOBJECT o, int x, int y) {
        INT16 ax, ay;
        YRECT r;
        GetObjClip(o, &r, &ax, &ay);
        return headless_window_pixel(YShellGetWindow(mainshell), ax + x, ay + y);
    }
    static int Rows() { return int(curve_rows.size()); }
    static YOBJECT Field(int ii) { return curve_rows[size_t(ii)].field; }
    // Ctrl+N with the keyboard wherever it is, and text entered in the new row.
    static void NewCurve(const char *text) {
        Key("Control+n");
        ASSERT_TRUE(Selected(curve_rows.back().field));
        ASSERT_TRUE(headless_type(text));
        Key("Return");
    }
    // Curve ii's look in the window: caption, mark, read-out caption, all
    // in its place's name and colour.
    static void ExpectLook(int ii) {
        SCOPED_TRACE(ii);
        const CURVE_LOOK look = CurveLook(ii);
        EXPECT_EQ(shown_plot->curves[size_t(ii)].name, look.name);
        EXPECT_EQ(Text(curve_rows[size_t(ii)].caption), look.caption);
        EXPECT_EQ(Text(curve_rows[size_t(ii)].read_out), look.caption);
        EXPECT_EQ(PixelOf(curve_rows[size_t(ii)].mark, CURVE_MARK_SIZE / 2, CURVE_MARK_SIZE / 2), Rgb(look.screen_rgb));
    }
};

// Ctrl+N from a function field, a range field and the plot: a row f3 with
// the keyboard in its field; its curve is drawn in its colour and read out.
TEST_F(CurveRowsTest, ControlNAddsARowWhereverTheKeyboardIs) {
    struct Case {
        const char *where;
        YOBJECT *object;
    };
    const Case cases[] = {{"f's field", &func1_e}, {"x min", &x1_e}, {"the plot", &drawa}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.where);
        Click(*c.object, 4, 4);
        const INT16 plot_w = YObjectWidth(drawa), plot_h = YObjectHeight(drawa);
        const INT16 shell_w = YObjectWidth(mainshell), shell_h = YObjectHeight(mainshell);
        Key("Control+n");
        ASSERT_EQ(Rows(), 3);
        ASSERT_EQ(shown_plot->curves.size(), 3u);
        EXPECT_TRUE(Selected(Field(2)));
        EXPECT_EQ(Text(func1_e), "") << "took no key";
        EXPECT_EQ(Text(x1_e), "-3.0") << "took no key";
        EXPECT_GT(YObjectHeight(mainshell), shell_h) << "the window grew by the row";
        EXPECT_EQ(YObjectHeight(drawa), plot_h);
        ExpectLook(2);
        EXPECT_EQ(YObjectParent(new_curve_pb), curve_rows[2].form) << "the + at the end of the last row";
        ASSERT_TRUE(headless_type("0.5"));
        Key("Return");
        ASSERT_TRUE(shown_plot->curves[2].shown);
        YLoopWhileEvents(0);
        EXPECT_EQ(Plot(ColumnOf(1), RowOf(0.5)), Rgb(shown_plot->curves[2].screen_rgb));
        MoveTo(drawa, ColumnOf(1) + 1, RowOf(-1));
        MoveTo(drawa, ColumnOf(1), RowOf(-1));
        EXPECT_EQ(Text(curve_rows[2].label), "0.5");
        // emptied and left, the row goes: the window and the plot as before
        TypeInto(Field(2), "");
        Click(func2_e, 4, 4);
        EXPECT_EQ(Rows(), 2);
        EXPECT_EQ(shown_plot->curves.size(), 2u);
        EXPECT_EQ(YObjectHeight(mainshell), shell_h);
        EXPECT_EQ(YObjectWidth(mainshell), shell_w) << "the + back in g's row";
        EXPECT_EQ(YObjectWidth(drawa), plot_w);
        EXPECT_EQ(YObjectHeight(drawa), plot_h);
        EXPECT_EQ(YObjectParent(new_curve_pb), curve_rows[1].form);
        YLoopWhileEvents(0);
        EXPECT_NE(Plot(ColumnOf(1), RowOf(0.5)), Rgb(CurveLook(2).screen_rgb)) << "no longer drawn";
    }
}

// The "+" adds a row below the last with the keyboard in it; Ctrl+N in an
// empty new row adds no second one.
TEST_F(CurveRowsTest, ThePlusButtonAddsARowAfterTheLast) {
    Click(func1_e, 4, 4);
    for (int n = 3; n <= 5; n++) {
        Click(new_curve_pb, 3, 3);
        ASSERT_EQ(Rows(), n);
        EXPECT_TRUE(Selected(Field(n - 1)));
        EXPECT_EQ(YObjectParent(new_curve_pb), curve_rows.back().form);
        ASSERT_TRUE(headless_type("x"));
    }
    Key("Return");
    Key("Control+n");
    Key("Control+n");
    EXPECT_EQ(Rows(), 6) << "one empty row for a new curve";
    for (int ii = 0; ii < Rows(); ii++) ExpectLook(ii);
}

// Emptying a row and leaving it takes it away; the later rows move up with
// their texts, take their new places' names and colours, and are drawn in
// them. f and g stay when emptied. Parameters only the row read go.
TEST_F(CurveRowsTest, ARowLeftEmptyGoesTheLaterMoveUp) {
    NewCurve("b");
    NewCurve("x");
    NewCurve("-1");
    ASSERT_EQ(Rows(), 5);
    ASSERT_EQ(shown_plot->n_params, 1);
    TypeInto(Field(2), "");
    Click(drawa, 4, 4);
    ASSERT_EQ(Rows(), 4);
    EXPECT_EQ(shown_plot->n_params, 0) << "b was read by f3 alone";
    EXPECT_EQ(Text(Field(2)), "x");
    EXPECT_EQ(Text(Field(3)), "-1");
    EXPECT_EQ(shown_plot->curves[3].text, "-1");
    for (int ii = 0; ii < Rows(); ii++) ExpectLook(ii);
    YLoopWhileEvents(0);
    EXPECT_EQ(Plot(ColumnOf(0.5), RowOf(-1)), Rgb(CurveLook(3).screen_rgb));
    EXPECT_EQ(Plot(ColumnOf(1.5), RowOf(1.5)), Rgb(CurveLook(2).screen_rgb));
    for (YOBJECT f : {func1_e, func2_e}) {
        TypeInto(f, "");
        Click(drawa, 4, 4);
    }
    EXPECT_EQ(Rows(), 4) << "f and g stay";
}

// A row past g emptied and left by Tab, Shift+Tab or an arrow goes as one
// left by a click; the keyboard goes where the key sent it. Enter keeps it:
// the row is still being typed into.
TEST_F(CurveRowsTest, ARowLeftEmptyByAKeyGoesToo) {
    for (const char *key : {"Tab", "Shift+Tab", "Down", "Up"}) {
        SCOPED_TRACE(key);
        NewCurve("x/2");
        NewCurve("-1");
        ASSERT_EQ(Rows(), 4);
        TypeInto(Field(2), "");
        Key(key);
        Wait(10);
        ASSERT_EQ(Rows(), 3);
        EXPECT_EQ(Text(Field(2)), "-1");
        ExpectLook(2);
        EXPECT_NE(YGetSelectedObject(ShellSpecOf(mainshell)->child), nullptr) << "the keyboard went nowhere";
        if (std::string(key) == "Tab") {
            EXPECT_TRUE(Selected(Field(2))) << "the row that moved up";
        }
        TypeInto(Field(2), "");
        Click(drawa, 4, 4);
        ASSERT_EQ(Rows(), 2);
    }
    NewCurve("x");
    TypeInto(Field(2), "");
    Key("Return");
    Wait(10);
    EXPECT_EQ(Rows(), 3);
}

// Sixteen curves: the rows past g scroll, the window stays on the screen,
// the plot keeps its size; every curve is drawn in its own colour. Rows
// going bring the plain rows back.
TEST_F(CurveRowsTest, SixteenCurvesScrollThePlotKeepsItsSize) {
    const INT16 plot_w = YObjectWidth(drawa), plot_h = YObjectHeight(drawa);
    Enter(func1_e, "-1.5");
    Enter(func2_e, "-1.3");
    for (int ii = 2; ii < 16; ii++) {
        char text[16];
        std::snprintf(text, sizeof text, "%.1f", -1.5 + 0.2 * ii);
        NewCurve(text);
        EXPECT_LE(YObjectHeight(mainshell), YGetScreenHeight()) << ii;
        EXPECT_EQ(YObjectHeight(drawa), plot_h) << ii;
        EXPECT_EQ(YObjectWidth(drawa), plot_w) << ii << ": the window grew sideways";
    }
    ASSERT_EQ(Rows(), 16);
    ASSERT_NE(curve_rows_scrolled, nullptr);
    EXPECT_EQ(YObjectParent(curve_rows[15].form), curve_rows_scrolled);
    EXPECT_GT(YFormGetClipY(curve_rows_scrolled), 0) << "the new row in sight";
    YLoopWhileEvents(0);
    for (int ii = 0; ii < 16; ii++) {
        EXPECT_EQ(Plot(ColumnOf(0.5), RowOf(-1.5 + 0.2 * ii)), Rgb(CurveLook(ii).screen_rgb)) << ii;
        EXPECT_TRUE(curve_rows[size_t(ii)].label != nullptr);
    }
    // the read-out shows every curve without the window growing sideways
    const INT16 shell_w = YObjectWidth(mainshell);
    MoveTo(drawa, ColumnOf(1) + 1, RowOf(0));
    MoveTo(drawa, ColumnOf(1), RowOf(0));
    EXPECT_EQ(Text(curve_rows[15].label), Shown(-1.5 + 0.2 * 15));
    EXPECT_EQ(YObjectWidth(mainshell), shell_w);
    // a row scrolled out of sight: emptied and left, it goes
    YFormSetClipY(curve_rows_scrolled, 0);
    for (int n = 0; n < 12; n++) {
        TypeInto(Field(2), "");
        Click(drawa, 4, 4);
    }
    ASSERT_EQ(Rows(), 4);
    EXPECT_EQ(curve_rows_scrolled, nullptr);
    EXPECT_EQ(YObjectParent(YObjectParent(curve_rows[3].form)), YObjectParent(curve_rows[1].form));
    EXPECT_EQ(YObjectHeight(drawa), plot_h);
    for (int ii = 0; ii < Rows(); ii++) ExpectLook(ii);
}

}  // namespace
}  // namespace app_test
