// The read-out that snaps to points of interest, Ctrl+C, the history of
// views (keys, the mouse's back and forward buttons), the fit, the drag
// with Shift and numbers in exponent form typed into the range fields.
#include <cmath>
#include <cstdio>
#include <cstring>

#include "app_fixture.h"

namespace app_test {
namespace {

struct View {
    double xmin, xmax, ymin, ymax;
    bool operator==(const View &o) const {
        return shown_plot->xmin == o.xmin && shown_plot->xmax == o.xmax && shown_plot->ymin == o.ymin && shown_plot->ymax == o.ymax;
    }
};
View Now() { return {shown_plot->xmin, shown_plot->xmax, shown_plot->ymin, shown_plot->ymax}; }

class ViewsTest : public AppTest {
protected:
    // The pointer a few pixels beside a plot point.
    static void Near(double x, double y, int dc = 3, int dr = 2) {
        MoveTo(drawa, ColumnOf(x) + dc + 1, RowOf(y) + dr);  // the first move into the plot is an enter
        MoveTo(drawa, ColumnOf(x) + dc, RowOf(y) + dr);
    }
    static void ExpectFields() {
        EXPECT_EQ(Text(x1_e), Shown(shown_plot->xmin));
        EXPECT_EQ(Text(x2_e), Shown(shown_plot->xmax));
        EXPECT_EQ(Text(y1_e), Shown(shown_plot->ymin));
        EXPECT_EQ(Text(y2_e), Shown(shown_plot->ymax));
    }
    // Pixels of the ring around a point: some of its colour at 4 pixels' distance.
    static int RingPixels(double x, double y, PlatColor c) {
        int n = 0;
        for (int a = 0; a < 16; a++) {
            const double t = a * M_PI / 8;
            n += Plot(ColumnOf(x) + int(std::lround(4 * std::cos(t))), RowOf(y) + int(std::lround(4 * std::sin(t)))) == c;
        }
        return n;
    }
};

TEST_F(ViewsTest, NearAPointTheReadOutShowsItWithAllTheDigitsThatFit) {
    Enter(y2_e, "3");  // the top of the curve inside
    Enter(func1_e, "x^3-2*x+1");
    Enter(func2_e, "x");
    const double r = (std::sqrt(5.0) - 1) / 2, top = -std::sqrt(2.0 / 3);
    struct {
        double x, y;
        const char *x_text, *y_text;
    } cases[] = {
        {r, 0, "0.6180339887", "0"},
        {1, 0, "1", "0"},
        {top, 1 + 2 * std::sqrt(2.0 / 3) - std::pow(std::sqrt(2.0 / 3), 3), "-0.816496581", "2.0886621079"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.x_text);
        const auto before = ColumnsOf(kBlack);
        Near(c.x, c.y);
        EXPECT_EQ(Text(x_l), c.x_text);
        EXPECT_EQ(Text(y_l).substr(0, std::strlen(c.y_text)), c.y_text);
        for (YOBJECT l : {x_l, y_l, f_l, g_l}) EXPECT_LE(Text(l).size(), 12u) << Text(l);
        EXPECT_EQ(Text(g_l), c.x_text);  // g(x) = x at the point's x
        EXPECT_GE(RingPixels(c.x, c.y, kBlack), 8);
        // away from every point: the pointer's own read-out, and no ring
        MoveTo(drawa, ColumnOf(c.x) + 40, 5);
        EXPECT_EQ(Text(x_l), Shown(XOfColumn(*shown_plot, ColumnOf(c.x) + 40)));
        EXPECT_TRUE(ColumnsOf(kBlack) == before) << "the curve is not whole again";
    }
}

// Where f and g cross, the ring has both curves' colours.
TEST_F(ViewsTest, ACrossingIsMarkedInBothColours) {
    Enter(func1_e, "sin(x)");
    Enter(func2_e, "cos(x)");
    const double x = M_PI / 4, y = std::sin(x);
    Near(x, y, -2, 3);
    EXPECT_EQ(Text(x_l), "0.7853981634");
    EXPECT_EQ(Text(f_l).substr(0, 10), Text(g_l).substr(0, 10));  // the same value, to the last digit or so
    EXPECT_GE(RingPixels(x, y, kBlack), 8);
    int white = 0;
    for (int a = 0; a < 16; a++) {
        const double t = a * M_PI / 8;
        white += Plot(ColumnOf(x) + int(std::lround(5 * std::cos(t))), RowOf(y) + int(std::lround(5 * std::sin(t)))) == kWhite;
    }
    EXPECT_GE(white, 8);
}

TEST_F(ViewsTest, ControlCCopiesThePointShownOrThePointersPlace) {
    Enter(func1_e, "x^3-2*x+1");
    Click(drawa, 5, 5);  // the plot takes the keys
    Near(1, 0);
    Key("Control+c");
    char want[64];
    std::snprintf(want, sizeof want, "%.17g %.17g", 1.0, 0.0);
    const char *clip = plat_clipboard_text();
    ASSERT_NE(clip, nullptr);
    EXPECT_STREQ(clip, want);
    MoveTo(drawa, 20, 30);
    Key("Control+c");
    std::snprintf(want, sizeof want, "%.17g %.17g", XOfColumn(*shown_plot, 20), YOfRow(*shown_plot, 30));
    EXPECT_STREQ(plat_clipboard_text(), want);
}

// With the pointer off the plot there is nothing to copy: Ctrl+C beeps and
// leaves the clipboard as it was.
TEST_F(ViewsTest, ControlCWithThePointerOffThePlotBeeps) {
    // the clipboard's text; "" when it holds none
    const auto clipboard = [] {
        const char *text = plat_clipboard_text();
        return text ? std::string(text) : std::string();
    };
    Click(drawa, 20, 30);
    MoveTo(drawa, 25, 35);
    Key("Control+c");
    const std::string copied = clipboard();
    ASSERT_FALSE(copied.empty()) << "nothing copied over the plot";
    MoveTo(func1_e, 5, 5);  // the plot keeps the keys
    ASSERT_TRUE(Selected(drawa));
    const int beeps = headless_beep_count();
    Key("Control+c");
    EXPECT_EQ(headless_beep_count(), beeps + 1);
    EXPECT_EQ(clipboard(), copied);
    MoveTo(drawa, 40, 50);  // back on the plot (entering it), then over it: its place again
    MoveTo(drawa, 45, 55);
    Key("Control+c");
    EXPECT_EQ(headless_beep_count(), beeps + 1);
    const std::string again = clipboard();
    EXPECT_FALSE(again.empty());
    EXPECT_NE(again, copied);
}

TEST_F(ViewsTest, BackForwardAndHomeGoThroughTheViews) {
    const View start = Now();
    Drag(100, 50, 300, 200);
    const View one = Now();
    Drag(50, 50, 150, 150);
    const View two = Now();
    ASSERT_FALSE(one == start);
    ASSERT_FALSE(two == one);
    Key("Alt+Left");
    EXPECT_TRUE(one == Now());
    ExpectFields();
    MoveTo(drawa, 200, 100);
    headless_wheel(WHEEL_BACK);  // the mouse's back button
    YLoopWhileEvents(0);
    EXPECT_TRUE(start == Now());
    const int beeps = headless_beep_count();
    Key("Alt+Left");  // nothing before the start
    EXPECT_EQ(headless_beep_count(), beeps + 1);
    EXPECT_TRUE(start == Now());
    Key("Alt+Right");
    EXPECT_TRUE(one == Now());
    headless_wheel(WHEEL_FORWARD);
    YLoopWhileEvents(0);
    EXPECT_TRUE(two == Now());
    ExpectFields();
    // with a field holding the keys too
    Click(x1_e, 4, 4);
    Key("Alt+Home");
    EXPECT_TRUE(start == Now());
    EXPECT_EQ(Text(x1_e), "-3");
    // the plot's own keys: Backspace goes back, Home to the start
    Click(drawa, 5, 5);
    Key("BackSpace");
    EXPECT_TRUE(two == Now());
    Key("Home");
    EXPECT_TRUE(start == Now());
    // during a drag the view holds: Alt+Left neither goes back nor pans
    Drag(100, 50, 300, 200);
    const View dragged_from = Now();
    Press(drawa, 50, 50);
    MoveTo(drawa, 120, 90);
    Key("Alt+Left");
    EXPECT_TRUE(dragged_from == Now());
    Release();
}

TEST_F(ViewsTest, EveryKindOfViewChangeIsRememberedWithTheLock) {
    const View start = Now();
    Enter(x2_e, "5");  // a range field
    const View field = Now();
    Click(y_x_tb, 5, 5);  // the lock
    const View locked = Now();
    ASSERT_EQ(shown_plot->y_locked, 1);
    MoveTo(drawa, 100, 100);
    headless_wheel(WHEEL_AWAY);  // the wheel
    YLoopWhileEvents(0);
    Click(drawa, 5, 5);
    Key("Right");  // an arrow key
    const View panned = Now();
    Key("Alt+Left");
    Key("Alt+Left");
    EXPECT_TRUE(locked == Now());
    Key("Alt+Left");
    EXPECT_TRUE(field == Now());
    EXPECT_EQ(shown_plot->y_locked, 0);
    EXPECT_EQ(YTButtonGetActivationStatus(y_x_tb), 0);  // the toggle follows
    Key("Alt+Left");
    EXPECT_TRUE(start == Now());
    for (int i = 0; i < 4; i++) Key("Alt+Right");
    EXPECT_TRUE(panned == Now());
    EXPECT_EQ(YTButtonGetActivationStatus(y_x_tb), 1);
    EXPECT_DOUBLE_EQ(shown_plot->dy, shown_plot->dx);
}

TEST_F(ViewsTest, FFitsTheYRangeToTheCurves) {
    Click(drawa, 5, 5);
    const View v = Now();
    int beeps = headless_beep_count();
    Key("f");  // no curve: nothing to fit
    EXPECT_EQ(headless_beep_count(), beeps + 1);
    EXPECT_TRUE(v == Now());
    Enter(func1_e, "sin(x)*5");
    Click(drawa, 5, 5);
    Key("Shift+f");
    EXPECT_NEAR(shown_plot->ymin, -5.5, 0.1);
    EXPECT_NEAR(shown_plot->ymax, 5.5, 0.1);
    EXPECT_EQ(shown_plot->xmin, v.xmin);
    EXPECT_EQ(shown_plot->xmax, v.xmax);
    ExpectFields();
    Key("BackSpace");  // a view change like any other
    EXPECT_TRUE(v == Now());
    // a pole does not throw the range away
    Enter(func1_e, "tan(x)");
    Click(drawa, 5, 5);
    Key("f");
    EXPECT_GT(shown_plot->ymin, -100);
    EXPECT_LT(shown_plot->ymax, 100);
    EXPECT_LT(shown_plot->ymin, -10);
    // with the lock: the locked scale, centred on the curve
    Enter(func1_e, "x+10");
    Click(y_x_tb, 5, 5);
    Click(drawa, 5, 5);
    Key("f");
    EXPECT_DOUBLE_EQ(shown_plot->dy, shown_plot->dx);
    EXPECT_NEAR((shown_plot->ymin + shown_plot->ymax) / 2, 10, 1e-9);
}

TEST_F(ViewsTest, ShiftWithTheLeftButtonDragsTheView) {
    const View v = Now();
    const double odx = shown_plot->dx, ody = shown_plot->dy;
    const double px = XOfColumn(*shown_plot, 200), py = YOfRow(*shown_plot, 100);
    headless_key("Shift", true);
    Press(drawa, 200, 100);
    MoveTo(drawa, 230, 120);
    MoveTo(drawa, 260, 140);
    EXPECT_NEAR(XOfColumn(*shown_plot, 260), px, 1e-12);  // the point under the pointer stays
    EXPECT_NEAR(YOfRow(*shown_plot, 140), py, 1e-12);
    Release();
    headless_key("Shift", false);
    YLoopWhileEvents(0);
    EXPECT_NEAR(shown_plot->xmin, v.xmin - 60 * odx, 1e-12);
    EXPECT_NEAR(shown_plot->ymin, v.ymin + 40 * ody, 1e-12);
    EXPECT_DOUBLE_EQ(shown_plot->dx, odx);
    EXPECT_EQ(drawa->cursor, 2);
    ExpectFields();
    // one view for the whole drag
    Key("Alt+Left");
    EXPECT_TRUE(v == Now());
    // without Shift the left drag still zooms
    Drag(100, 50, 300, 200);
    EXPECT_NEAR(shown_plot->xmin, 100 * odx + v.xmin, 1e-9);
    EXPECT_NEAR(shown_plot->xmax, 300 * odx + v.xmin, 1e-9);
}

TEST_F(ViewsTest, RangeFieldsTakeNumbersInExponentForm) {
    struct {
        YOBJECT *field;
        const char *typed, *text;
        int beeps;
        double *value;
        double want;
    } cases[] = {
        {&y2_e, "1e-3", "1e-3", 0, &shown_plot->ymax, 0.001},
        {&x2_e, "2.5E+06", "2.5E+06", 0, &shown_plot->xmax, 2.5e6},
        {&x1_e, "-1E-05", "-1E-05", 0, &shown_plot->xmin, -1e-5},
        {&y1_e, "-1.2345E-05", "-1.2345E-05", 0, &shown_plot->ymin, -1.2345e-5},  // all 11 characters
        {&x1_e, "e1", "1", 1, &shown_plot->xmin, 1},         // an exponent needs a digit before it
        {&x1_e, "1ee2", "1e2", 1, &shown_plot->xmin, 100},   // one exponent
        {&x1_e, "1e2e", "1e2", 1, &shown_plot->xmin, 100},
        {&x1_e, "1-2", "12", 1, &shown_plot->xmin, 12},      // a sign only first or after the exponent
        {&x1_e, "1e+-2", "1e+2", 1, &shown_plot->xmin, 100},
        {&x1_e, "1e2.5", "1e25", 1, &shown_plot->xmin, 1e25},  // no point in the exponent
        {&x1_e, "1.5.2", "1.52", 1, &shown_plot->xmin, 1.52},
        {&x1_e, "1x2", "12", 1, &shown_plot->xmin, 12},      // other letters as before
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        // a range the value fits in
        Enter(x1_e, "-3e30");
        Enter(x2_e, "3e30");
        Enter(y1_e, "-2");
        Enter(y2_e, "2");
        const int beeps = headless_beep_count();
        Enter(*c.field, c.typed);
        EXPECT_EQ(headless_beep_count(), beeps + c.beeps);
        EXPECT_EQ(Text(*c.field), c.text);
        EXPECT_EQ(*c.value, c.want);
        EXPECT_EQ(YIsEditValidated(*c.field), 1);
    }
}

}  // namespace
}  // namespace app_test
