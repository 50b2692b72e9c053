// Zoom by drags, pan by arrow keys, the read-out under the pointer, the
// aspect lock and a resized window.
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "app_fixture.h"

namespace app_test {
namespace {

struct View {
    double xmin, xmax, ymin, ymax;
};
View Now() { return {shown_plot->xmin, shown_plot->xmax, shown_plot->ymin, shown_plot->ymax}; }

void ExpectView(const View &v, double tol = 1e-9) {
    EXPECT_NEAR(shown_plot->xmin, v.xmin, tol);
    EXPECT_NEAR(shown_plot->xmax, v.xmax, tol);
    EXPECT_NEAR(shown_plot->ymin, v.ymin, tol);
    EXPECT_NEAR(shown_plot->ymax, v.ymax, tol);
    EXPECT_DOUBLE_EQ(shown_plot->dx, (shown_plot->xmax - shown_plot->xmin) / shown_plot->wsize);
    EXPECT_DOUBLE_EQ(shown_plot->dy, (shown_plot->ymax - shown_plot->ymin) / shown_plot->hsize);
}

class ZoomTest : public AppTest {
protected:
    static std::vector<PlatColor> PlotPixels() {
        std::vector<PlatColor> px;
        for (int y = 0; y <= shown_plot->hsize; y++)
            for (int x = 0; x <= shown_plot->wsize; x++) px.push_back(Plot(x, y));
        return px;
    }
    // The fields show the view (a field not rewritten keeps its own
    // spelling of the same value, such as "-3.0").
    static void ExpectField(YOBJECT f, double v) {
        if (Text(f) != Shown(v)) {
            EXPECT_EQ(std::atof(Text(f).c_str()), std::atof(Shown(v).c_str()));
        }
    }
    void ExpectFields() {
        ExpectField(x1_e, shown_plot->xmin);
        ExpectField(x2_e, shown_plot->xmax);
        ExpectField(y1_e, shown_plot->ymin);
        ExpectField(y2_e, shown_plot->ymax);
    }
};

TEST_F(ZoomTest, LeftDragZoomsInOnTheBox) {
    const View v = Now();
    const double odx = shown_plot->dx, ody = shown_plot->dy;
    Drag(300, 50, 100, 200);  // drawn from right to left, bottom to top
    // the box's columns 100..300, rows counted upward shown_plot->hsize-200..hsize-50
    ExpectView({100 * odx + v.xmin, 300 * odx + v.xmin, (shown_plot->hsize - 200) * ody + v.ymin,
                (shown_plot->hsize - 50) * ody + v.ymin});
    ExpectFields();
    EXPECT_EQ(rubber.zooming, 0);
    EXPECT_EQ(drawa->cursor, 2);
}

TEST_F(ZoomTest, RightDragZoomsOutIntoTheBox) {
    const View v = Now();
    Drag(100, 50, 300, 200, 3);
    // the old view now fills the box: its left and right ends lie on the
    // box's columns 100 and 300, its top and bottom on its rows 50 and 200
    EXPECT_DOUBLE_EQ(shown_plot->dx, (shown_plot->xmax - shown_plot->xmin) / shown_plot->wsize);
    EXPECT_DOUBLE_EQ(shown_plot->dy, (shown_plot->ymax - shown_plot->ymin) / shown_plot->hsize);
    EXPECT_NEAR(ColumnAt(*shown_plot, v.xmin), 100, 1e-9);
    EXPECT_NEAR(ColumnAt(*shown_plot, v.xmax), 300, 1e-9);
    EXPECT_NEAR(RowAt(*shown_plot, v.ymax), 50, 1e-9);
    EXPECT_NEAR(RowAt(*shown_plot, v.ymin), 200, 1e-9);
    ExpectFields();
    // a left drag over the same box brings the old view back
    Drag(100, 50, 300, 200);
    ExpectView(v);
}

TEST_F(ZoomTest, EmptyBoxesZoomNothingAndLeaveNoBox) {
    Enter(func1_e, "sin(x)");
    const auto picture = PlotPixels();
    const View v = Now();
    struct {
        int x1, y1, x2, y2;
    } boxes[] = {{100, 100, 100, 100}, {100, 100, 250, 100}, {100, 50, 100, 250}};
    for (const auto &b : boxes) {
        Press(drawa, b.x1, b.y1);
        EXPECT_EQ(rubber.zooming, 1);
        EXPECT_EQ(drawa->cursor, 1);  // the arrow while dragging
        MoveTo(drawa, 200, 200);
        MoveTo(drawa, b.x2, b.y2);
        Release();
        ExpectView(v, 0);
        EXPECT_EQ(drawa->cursor, 2);
        EXPECT_TRUE(PlotPixels() == picture);  // the box is erased
    }
}

TEST_F(ZoomTest, TheWholeAreaAsBoxChangesNothing) {
    const View v = Now();
    Drag(0, 0, shown_plot->wsize, shown_plot->hsize);
    ExpectView(v);
    Drag(0, 0, shown_plot->wsize, shown_plot->hsize, 3);
    ExpectView(v);
}

TEST_F(ZoomTest, RightPressDuringALeftDragZoomsInOnceAtTheFirstRelease) {
    const View v = Now();
    const double odx = shown_plot->dx, ody = shown_plot->dy;
    Press(drawa, 100, 100, 1);
    MoveTo(drawa, 200, 150);
    headless_button(3, true);  // ignored while dragging
    YLoopWhileEvents(0);
    MoveTo(drawa, 250, 200);
    Release(3);
    const View once = {100 * odx + v.xmin, 250 * odx + v.xmin, (shown_plot->hsize - 200) * ody + v.ymin,
                       (shown_plot->hsize - 100) * ody + v.ymin};
    ExpectView(once);
    MoveTo(drawa, 300, 250);
    Release(1);  // no drag any more
    ExpectView(once);
}

TEST_F(ZoomTest, ReadOutFollowsThePointerAndAZoomEmptiesF) {
    Enter(func1_e, "x*x");
    Enter(func2_e, "sqrt(x)");
    MoveTo(drawa, 99, 40);  // coming in: the plot hears an enter first
    MoveTo(drawa, 100, 40);
    const double x = XOfColumn(*shown_plot, 100);
    EXPECT_EQ(Text(x_l), Shown(x));
    EXPECT_EQ(Text(y_l), Shown(YOfRow(*shown_plot, 40)));
    EXPECT_EQ(Text(f_l), Shown(x * x));
    EXPECT_EQ(Text(g_l), "");  // sqrt of a negative number fails
    MoveTo(drawa, 400, 40);
    EXPECT_EQ(Text(g_l), Shown(std::sqrt(XOfColumn(*shown_plot, 400))));
    Press(drawa, 400, 40);
    MoveTo(drawa, 420, 60);
    const std::string xs = Text(x_l), ys = Text(y_l), gs = Text(g_l);
    EXPECT_EQ(xs, Shown(XOfColumn(*shown_plot, 420)));
    Release();
    EXPECT_EQ(Text(f_l), "");
    EXPECT_EQ(Text(x_l), xs);
    EXPECT_EQ(Text(y_l), ys);
    EXPECT_EQ(Text(g_l), gs);
}

// An expression entered while the read-out shows a place: the label of
// its curve shows the new curve there at once (or nothing, for a field
// emptied or a value that cannot be computed), never the old curve's value;
// the other curve's label and the place stay.
TEST_F(ZoomTest, EnteringAnExpressionShowsItsValueWhereTheReadOutIs) {
    Enter(func2_e, "x/2");
    const struct {
        const char *text;
        YOBJECT label;
        bool shown;
        double (*value)(double);
    } cases[] = {
        {"sin(x)", f_l, true, [](double x) { return std::sin(x); }},
        {"cos(x)", f_l, true, [](double x) { return std::cos(x); }},
        {"sqrt(x)", f_l, false, nullptr},  // the place lies left of 0
        {"", f_l, false, nullptr},
        {"3*x", g_l, true, [](double x) { return 3 * x; }},
    };
    Enter(func1_e, "x*x");
    // away from every point of interest, left of 0
    MoveTo(drawa, 99, 250);
    MoveTo(drawa, 100, 250);
    const double x = XOfColumn(*shown_plot, 100);
    ASSERT_EQ(Text(f_l), Shown(x * x));
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        const std::string xs = Text(x_l), other = Text(c.label == f_l ? g_l : f_l);
        Enter(c.label == f_l ? func1_e : func2_e, c.text);
        EXPECT_EQ(Text(c.label), c.shown ? Shown(c.value(x)) : "");
        EXPECT_EQ(Text(x_l), xs);
        EXPECT_EQ(Text(c.label == f_l ? g_l : f_l), other);
    }
}

TEST_F(ZoomTest, ArrowKeysShiftByHalfTheView) {
    Click(drawa, 10, 10);  // selects the plot; a click zooms nothing
    ASSERT_TRUE(Selected(drawa));
    const View v = Now();
    const double hw = shown_plot->wsize * shown_plot->dx / 2, hh = shown_plot->hsize * shown_plot->dy / 2;
    Key("Up");
    ExpectView({v.xmin, v.xmax, v.ymin + hh, v.ymax + hh});
    ExpectFields();
    Key("Right");
    ExpectView({v.xmin + hw, v.xmax + hw, v.ymin + hh, v.ymax + hh});
    ExpectFields();
    Key("Down");
    Key("Left");
    ExpectView(v);
    ExpectFields();
    Key("a");  // other keys change nothing
    ExpectView(v);
}

TEST_F(ZoomTest, LockKeepsTheScaleEqual) {
    const View v = Now();
    Click(y_x_tb, 5, 5);
    EXPECT_EQ(shown_plot->y_locked, 1);
    ExpectView({v.xmin, v.xmax, v.ymin, v.ymin + shown_plot->hsize * shown_plot->dx});
    EXPECT_DOUBLE_EQ(shown_plot->dy, shown_plot->dx);
    EXPECT_EQ(Text(y2_e), Shown(shown_plot->ymax));
    // a new y max moves y min
    Enter(y2_e, "1");
    EXPECT_DOUBLE_EQ(shown_plot->ymin, 1 - shown_plot->hsize * shown_plot->dx);
    EXPECT_EQ(Text(y1_e), Shown(shown_plot->ymin));
    // a new x range moves y max
    Enter(x2_e, "6");
    EXPECT_DOUBLE_EQ(shown_plot->ymax, shown_plot->ymin + shown_plot->hsize * shown_plot->dx);
    EXPECT_DOUBLE_EQ(shown_plot->dy, shown_plot->dx);
    // switching it off changes nothing
    const View locked = Now();
    Click(y_x_tb, 5, 5);
    EXPECT_EQ(shown_plot->y_locked, 0);
    ExpectView(locked, 0);
}

TEST_F(ZoomTest, LockedZoomOnAWideFlatBoxKeepsTheScale) {
    Click(y_x_tb, 5, 5);
    const View v = Now();
    const double odx = shown_plot->dx;
    Drag(50, 150, 450, 170);
    EXPECT_NEAR(shown_plot->xmin, 50 * odx + v.xmin, 1e-9);
    EXPECT_NEAR(shown_plot->xmax, 450 * odx + v.xmin, 1e-9);
    EXPECT_NEAR(shown_plot->ymin, (shown_plot->hsize - 170) * odx + v.ymin, 1e-9);  // the selected y min
    EXPECT_NEAR(shown_plot->ymax, shown_plot->ymin + shown_plot->hsize * shown_plot->dx, 1e-9);             // the height the lock demands
    EXPECT_DOUBLE_EQ(shown_plot->dy, shown_plot->dx);
    ExpectFields();
}

TEST_F(ZoomTest, ResizedWindowWithTheLockKeepsXAndYMin) {
    Click(y_x_tb, 5, 5);
    const View v = Now();
    const INT16 w = shown_plot->wsize;
    YObjectResize(mainshell, INT16(mainshell->width + 100), INT16(mainshell->height + 60));
    YLoopWhileEvents(0);
    ASSERT_EQ(shown_plot->wsize, w + 100);
    EXPECT_EQ(shown_plot->wsize, YObjectWidth(drawa) - 1);
    EXPECT_DOUBLE_EQ(shown_plot->xmin, v.xmin);
    EXPECT_DOUBLE_EQ(shown_plot->xmax, v.xmax);
    EXPECT_DOUBLE_EQ(shown_plot->ymin, v.ymin);
    EXPECT_DOUBLE_EQ(shown_plot->ymax, shown_plot->ymin + shown_plot->hsize * shown_plot->dx);
    EXPECT_DOUBLE_EQ(shown_plot->dy, shown_plot->dx);
    EXPECT_EQ(Text(y2_e), Shown(shown_plot->ymax));
}

// ---------------------------------------------------------------- the wheel

void Wheel(int button, int times = 1) {
    for (int i = 0; i < times; ++i) headless_wheel(button);
    YLoopWhileEvents(0);
}

// The plot point under the pointer keeps its pixel through a wheel zoom in
// and out, wherever the pointer is; the fields and the read-outs follow.
TEST_F(ZoomTest, WheelZoomsAroundThePointUnderThePointer) {
    Enter(func1_e, "x*x");
    const struct { int x, y; } points[] = {{120, 80}, {0, 0}, {496, 301}, {250, 150}, {400, 20}};
    for (const auto &p : points) {
        SCOPED_TRACE(std::to_string(p.x) + "," + std::to_string(p.y));
        const View v = Now();
        const double odx = shown_plot->dx, ody = shown_plot->dy;
        MoveTo(drawa, p.x, p.y);
        const double X = XOfColumn(*shown_plot, p.x), Y = YOfRow(*shown_plot, p.y);
        Wheel(WHEEL_AWAY);
        EXPECT_NEAR(shown_plot->dx, odx / 1.25, odx * 1e-12);
        EXPECT_NEAR(shown_plot->dy, ody / 1.25, ody * 1e-12);
        EXPECT_NEAR(XOfColumn(*shown_plot, p.x), X, shown_plot->dx * 1e-6);
        EXPECT_NEAR(YOfRow(*shown_plot, p.y), Y, shown_plot->dy * 1e-6);
        EXPECT_EQ(ColumnOf(X), p.x);  // the same pixel
        EXPECT_EQ(RowOf(Y), p.y);
        ExpectFields();
        EXPECT_EQ(Text(x_l), Shown(XOfColumn(*shown_plot, p.x)));
        EXPECT_EQ(Text(y_l), Shown(YOfRow(*shown_plot, p.y)));
        EXPECT_EQ(Text(f_l), Shown(XOfColumn(*shown_plot, p.x) * XOfColumn(*shown_plot, p.x)));
        Wheel(WHEEL_TOWARDS);
        ExpectView(v, 1e-12);
        ExpectFields();
    }
    // the redrawn picture is the one of the new view: x*x through the
    // pixel under the pointer after two notches in
    MoveTo(drawa, 300, 200);
    Wheel(WHEEL_AWAY, 2);
    const int col = 300;
    const double x = XOfColumn(*shown_plot, col);
    const int row = RowOf(x * x);
    ASSERT_GE(row, 2);
    ASSERT_LE(row, shown_plot->hsize - 2);
    bool found = false;
    for (int d = -1; d <= 1; d++) found = found || Plot(col, row + d) == kBlack;
    EXPECT_TRUE(found);
}

TEST_F(ZoomTest, WheelZoomKeepsTheLock) {
    Click(y_x_tb, 5, 5);
    MoveTo(drawa, 200, 100);
    Wheel(WHEEL_AWAY, 3);
    EXPECT_DOUBLE_EQ(shown_plot->dy, shown_plot->dx);
    EXPECT_DOUBLE_EQ(shown_plot->ymax, shown_plot->ymin + shown_plot->hsize * shown_plot->dx);
    ExpectFields();
    Wheel(WHEEL_TOWARDS, 5);
    EXPECT_DOUBLE_EQ(shown_plot->dy, shown_plot->dx);
    ExpectFields();
}

TEST_F(ZoomTest, SidewaysWheelAndShiftWheelPanByATenthOfTheWidth) {
    MoveTo(drawa, 200, 100);
    const View v = Now();
    const double tenth = (v.xmax - v.xmin) / 10;
    Wheel(WHEEL_RIGHT);
    ExpectView({v.xmin + tenth, v.xmax + tenth, v.ymin, v.ymax});
    ExpectFields();
    EXPECT_EQ(Text(x_l), Shown(XOfColumn(*shown_plot, 200)));
    Wheel(WHEEL_LEFT, 2);
    ExpectView({v.xmin - tenth, v.xmax - tenth, v.ymin, v.ymax});
    // Shift turns the wheel sideways: away is left, towards is right
    headless_key("Shift", true);
    Wheel(WHEEL_TOWARDS);
    headless_key("Shift", false);
    YLoopWhileEvents(0);
    ExpectView(v);
    ExpectFields();
}

TEST_F(ZoomTest, WheelDuringADragChangesNothing) {
    const View v = Now();
    const double odx = shown_plot->dx, ody = shown_plot->dy;
    Press(drawa, 100, 50);
    MoveTo(drawa, 200, 150);
    Wheel(WHEEL_AWAY);
    Wheel(WHEEL_RIGHT);
    ExpectView(v, 0);
    Release();
    // the drag itself zooms as always
    ExpectView({100 * odx + v.xmin, 200 * odx + v.xmin, (shown_plot->hsize - 150) * ody + v.ymin, (shown_plot->hsize - 50) * ody + v.ymin});
}

// ---------------------------------------------------------------- precision

// Each way of narrowing or moving the view stops where doubles no longer
// resolve its pixels: the last step beeps and changes nothing, and the view
// before it still shows an even scale: every column and every row stands
// for its own value, each a step on from the one before to within a
// sixteenth of a step (near the end of their precision doubles snap the
// values of neighbouring pixels together and apart).
void ExpectEvenScale(double lo, double step, int pixels, const char *axis) {
    double worst = 0, before = lo;
    int at = 0;
    for (int i = 1; i <= pixels; ++i) {
        const double v = i * step + lo;
        const double off = std::fabs((v - before) - step) / step;
        if (!(off <= worst)) worst = off, at = i;
        before = v;
    }
    EXPECT_LE(worst, 1.0 / 16) << axis << " pixel " << at;
}

void ExpectResolvable() {
    EXPECT_TRUE(std::isfinite(shown_plot->xmin) && std::isfinite(shown_plot->xmax) && std::isfinite(shown_plot->ymin) && std::isfinite(shown_plot->ymax));
    EXPECT_LT(shown_plot->xmin, shown_plot->xmax);
    EXPECT_LT(shown_plot->ymin, shown_plot->ymax);
    ExpectEvenScale(shown_plot->xmin, shown_plot->dx, shown_plot->wsize, "x");
    ExpectEvenScale(shown_plot->ymin, shown_plot->dy, shown_plot->hsize, "y");
    EXPECT_LT(shown_plot->xmin + shown_plot->dx, shown_plot->xmin + 2 * shown_plot->dx);
}

TEST_F(ZoomTest, BoxZoomStopsAtThePrecisionOfDoublesWithABeep) {
    int beeps = headless_beep_count(), steps = 0;
    View before = Now();
    for (; steps < 100 && headless_beep_count() == beeps; ++steps) {
        before = Now();
        Drag(240, 140, 250, 150);  // a 10-pixel box: x10 and more per step
    }
    ASSERT_LT(steps, 100) << "never refused";
    EXPECT_GT(steps, 5);
    EXPECT_EQ(headless_beep_count(), beeps + 1);
    ExpectView(before, 0);
    ExpectResolvable();
    ExpectFields();
    // neighbouring pixels still map to different plot points
    EXPECT_LT(XOfColumn(*shown_plot, 10), XOfColumn(*shown_plot, 11));
    EXPECT_LT(YOfRow(*shown_plot, 11), YOfRow(*shown_plot, 10));
}

TEST_F(ZoomTest, WheelZoomStopsAtThePrecisionOfDoublesWithABeep) {
    MoveTo(drawa, 123, 45);
    int beeps = headless_beep_count(), steps = 0;
    View before = Now();
    for (; steps < 400 && headless_beep_count() == beeps; ++steps) {
        before = Now();
        Wheel(WHEEL_AWAY);
    }
    ASSERT_LT(steps, 400) << "never refused";
    ExpectView(before, 0);
    ExpectResolvable();
    // zooming out again works at once
    Wheel(WHEEL_TOWARDS);
    EXPECT_GT(shown_plot->xmax - shown_plot->xmin, before.xmax - before.xmin);
    EXPECT_EQ(headless_beep_count(), beeps + 1);
}

TEST_F(ZoomTest, PanningOutOfTheRangeOfDoublesBeeps) {
    // a view near the largest double: each step right comes closer
    shown_plot->xmin = 1.70e308;
    shown_plot->xmax = 1.75e308;
    ScaleX(*shown_plot);
    Click(drawa, 10, 10);
    const int beeps = headless_beep_count();
    View before = Now();
    int steps = 0;
    for (; steps < 20 && headless_beep_count() == beeps; ++steps) {
        before = Now();
        Key("Right");
    }
    ASSERT_LT(steps, 20);
    ExpectView(before, 0);
    ExpectResolvable();
    // and the sideways wheel the same way
    MoveTo(drawa, 100, 100);
    for (int i = 0; i < 20; ++i) Wheel(WHEEL_RIGHT);
    EXPECT_TRUE(std::isfinite(shown_plot->xmax));
    EXPECT_GT(headless_beep_count(), beeps + 1);
}

// With the lock, a y range far from 0 cannot take the height of a narrow x
// range: the field that would make it so beeps, keeps the selection and
// stays not validated, without a message of its own.
TEST_F(ZoomTest, RangeFieldsBeyondThePrecisionOfDoublesBeepWithoutAMessage) {
    Click(y_x_tb, 5, 5);
    Enter(y2_e, "1000000000");  // the lock moves y min below it
    ASSERT_EQ(YIsEditValidated(y2_e), 1);
    const View v = Now();
    DialogSeen seen{"Ok"};
    headless_set_idle_hook(AnswerDialog, &seen);
    const int beeps = headless_beep_count();
    Enter(x2_e, "-2.9999999");  // 1e-7 wide: 3e-8 of height at 1e9
    headless_set_idle_hook(nullptr, nullptr);
    EXPECT_EQ(seen.count, 0);
    EXPECT_EQ(headless_beep_count(), beeps + 1);
    EXPECT_EQ(YIsEditValidated(x2_e), 0);
    EXPECT_TRUE(Selected(x2_e));
    ExpectView(v, 0);
    // without the lock the same x range is taken
    headless_set_idle_hook(AnswerDialog, &seen);
    Click(y_x_tb, 5, 5);
    Enter(x2_e, "-2.9999999");
    headless_set_idle_hook(nullptr, nullptr);
    EXPECT_EQ(seen.count, 0) << (seen.lines.empty() ? "" : seen.lines[0]);
    EXPECT_EQ(YIsEditValidated(x2_e), 1);
    EXPECT_DOUBLE_EQ(shown_plot->xmax, -2.9999999);
    ExpectResolvable();
}

}  // namespace
}  // namespace app_test
