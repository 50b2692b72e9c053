// Rates and areas in the window: with D the derivatives read out at the
// pointer; Ctrl with a drag marks an interval, the areas over it are shaded
// and read out with the digits their errors allow; Escape, a click and the
// views' history take the marks away and back.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>

#include "app_fixture.h"

namespace app_test {
namespace {

class AreasTest : public AppTest {
protected:
    // A drag with Ctrl held from column c1 to column c2, at row r.
    static void CtrlDrag(int c1, int c2, int r = 60) {
        headless_key("Control", true);
        Drag(c1, r, c2, r);
        headless_key("Control", false);
        YLoopWhileEvents(0);
    }
    // The line below the read-out, "" while it takes no room.
    static std::string Line() {
        return RatesLineText();
    }
    // Whether the pixels of column c strictly between the x axis and the
    // curve's row for y are all shaded (not the background, not the curve's
    // colour, darker than the background for a black curve) or all the
    // background; the rows kept within the plot.
    enum Look { kShaded, kClear, kMixed };
    static bool Darker(PlatColor p, PlatColor than) {
        for (int shift = 0; shift <= 16; shift += 8)
            if (((p >> shift) & 255) >= ((than >> shift) & 255)) return false;
        return true;
    }
    static Look Between(int c, double y) {
        const PlatColor bg = Rgb(shown_plot->background);
        const int r_axis = RowOf(0), r_curve = std::clamp(RowOf(y), -1, int(shown_plot->hsize) + 1);
        int shaded = 0, clear = 0;
        for (int r = std::max(0, std::min(r_axis, r_curve) + 1); r < std::min<int>(shown_plot->hsize, std::max(r_axis, r_curve)); r++) {
            const PlatColor p = Plot(c, r);
            if (p == bg)
                clear++;
            else if (p != kBlack && Darker(p, bg))
                shaded++;
        }
        if (shaded > 3 && clear == 0) return kShaded;
        if (clear > 3 && shaded == 0) return kClear;
        return kMixed;
    }
    // The value and error the line shows for curve name, with the count of
    // its decimals; false when it shows none.
    static bool AreaShown(const std::string &line, const std::string &name, double *v, double *err, int *decimals) {
        const size_t at = line.find("   " + name + ": ");
        if (at == std::string::npos) return false;
        const char *s = line.c_str() + at + name.size() + 5;
        char number[64];
        if (std::sscanf(s, "%63s \u00b1 %lf", number, err) != 2) return false;
        *v = std::atof(number);
        const char *point = std::strchr(number, '.');
        *decimals = point ? int(std::strlen(point + 1)) : 0;
        return true;
    }
};

// The area of each curve over the columns marked, against its closed form:
// shaded between the curve and the axis there and nowhere else, the value
// within its error, with as many decimals as the error allows and no more.
TEST_F(AreasTest, CtrlDragShadesAndReadsOutTheArea) {
    const struct {
        const char *f;
        std::function<double(double)> y, integral;  // the curve, an antiderivative
    } cases[] = {
        {"sin(x)", [](double x) { return std::sin(x); }, [](double x) { return -std::cos(x); }},
        {"x^2/2-1", [](double x) { return x * x / 2 - 1; }, [](double x) { return x * x * x / 6 - x; }},
        {"exp(x)/4-1", [](double x) { return std::exp(x) / 4 - 1; }, [](double x) { return std::exp(x) / 4 - x; }},
    };
    const int c1 = 290, c2 = 420, inside = 380, outside[] = {60, 460};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.f);
        Enter(func1_e, c.f);
        ASSERT_EQ(shown_plot->area_on, 0);
        EXPECT_EQ(Between(inside, c.y(XOfColumn(*shown_plot, inside))), kClear);
        CtrlDrag(c1, c2);
        ASSERT_EQ(shown_plot->area_on, 1);
        const double a = XOfColumn(*shown_plot, c1), b = XOfColumn(*shown_plot, c2);
        EXPECT_EQ(shown_plot->area_a, a);
        EXPECT_EQ(shown_plot->area_b, b);
        // shaded inside the marks, clear outside them and beyond the curve
        EXPECT_EQ(Between(inside, c.y(XOfColumn(*shown_plot, inside))), kShaded);
        for (int o : outside) EXPECT_EQ(Between(o, c.y(XOfColumn(*shown_plot, o))), kClear) << o;
        const double y_in = c.y(XOfColumn(*shown_plot, inside));
        EXPECT_EQ(Between(inside, y_in > 0 ? shown_plot->ymax * 2 : shown_plot->ymin * 2) == kShaded, false);
        // the value
        double v, err;
        int decimals;
        ASSERT_TRUE(AreaShown(Line(), "f", &v, &err, &decimals)) << Line();
        EXPECT_EQ(Line().rfind("area from ", 0), 0u) << Line();
        const double exact = c.integral(b) - c.integral(a), last = std::pow(10.0, -decimals);
        EXPECT_NEAR(v, exact, err + last / 2);
        EXPECT_LT(err, 1e-9);
        // the last decimal shown is the error's first digit's place, or
        // the last of the 15 digits a double always holds
        EXPECT_GT(last, err / 10 * (1 - 1e-9)) << Line();
        const int digits = decimals + 1 + int(std::floor(std::log10(std::fabs(v))));
        if (digits < 15) {
            EXPECT_LE(last, err * (1 + 1e-9)) << Line();
        }
        Key("Escape");
    }
}

// A pole inside the marks: no number, the message where it is undefined;
// the curve's area is not shaded, another curve's is.
TEST_F(AreasTest, APoleInsideTheMarksSaysSo) {
    Enter(func1_e, "1/x");
    Enter(func2_e, "x^3");
    CtrlDrag(150, 350);
    const std::string line = Line();
    EXPECT_NE(line.find("   f: no finite area: f is undefined near x = 0"), std::string::npos) << line;
    double v, err;
    int decimals;
    EXPECT_FALSE(AreaShown(line, "f", &v, &err, &decimals));
    EXPECT_TRUE(AreaShown(line, "g", &v, &err, &decimals)) << line;
    const double a = shown_plot->area_a, b = shown_plot->area_b;
    EXPECT_NEAR(v, (b * b * b * b - a * a * a * a) / 4, err);
    // f's side of the axis at the column left of 0: nothing under 1/x
    const PlatColor bg = Rgb(shown_plot->background);
    const int c = 220;
    ASSERT_LT(XOfColumn(*shown_plot, c), 0);
    EXPECT_EQ(Plot(c, RowOf(-1.5)), bg) << "no shading below the pole's curve";
}

// Escape and a click take the marks away: the shading goes, and the line
// with it (the window as it was); a plain drag still zooms and keeps them.
TEST_F(AreasTest, EscapeOrAClickClearsThePlainDragZooms) {
    Enter(func1_e, "sin(x)");
    const INT16 h0 = YObjectHeight(mainshell), ph = YObjectHeight(drawa);
    CtrlDrag(290, 420);
    ASSERT_EQ(shown_plot->area_on, 1);
    EXPECT_GT(YObjectHeight(mainshell), h0) << "the line takes its room";
    EXPECT_EQ(YObjectHeight(drawa), ph) << "the plot keeps its size";
    Key("Escape");
    EXPECT_EQ(shown_plot->area_on, 0);
    EXPECT_EQ(Between(380, std::sin(XOfColumn(*shown_plot, 380))), kClear);
    EXPECT_EQ(RatesLine(), nullptr);
    EXPECT_EQ(YObjectHeight(mainshell), h0);

    CtrlDrag(290, 420);
    ASSERT_EQ(shown_plot->area_on, 1);
    Click(drawa, 100, 100);
    EXPECT_EQ(shown_plot->area_on, 0);
    EXPECT_EQ(Between(380, std::sin(XOfColumn(*shown_plot, 380))), kClear);

    // a plain drag zooms as ever, and the marks stay with the view
    CtrlDrag(290, 420);
    const double a = shown_plot->area_a, b = shown_plot->area_b, xmin = shown_plot->xmin;
    Drag(200, 50, 450, 250);
    EXPECT_NE(shown_plot->xmin, xmin);
    EXPECT_EQ(shown_plot->area_on, 1);
    EXPECT_EQ(shown_plot->area_a, a);
    EXPECT_EQ(shown_plot->area_b, b);
}

// The marks are part of the view: back and forward through the history
// take them away and back, with the ranges they were marked in.
TEST_F(AreasTest, MarksGoBackAndForthWithTheViews) {
    Enter(func1_e, "sin(x)");
    CtrlDrag(290, 420);
    const double a = shown_plot->area_a, b = shown_plot->area_b;
    Drag(200, 50, 450, 250);  // a zoom after it
    const double zoomed_xmin = shown_plot->xmin;
    Key("Alt+Left");
    EXPECT_EQ(shown_plot->area_on, 1);
    EXPECT_EQ(shown_plot->xmin, -3);
    Key("Alt+Left");
    EXPECT_EQ(shown_plot->area_on, 0);
    EXPECT_EQ(RatesLine(), nullptr);
    Key("Alt+Right");
    EXPECT_EQ(shown_plot->area_on, 1);
    EXPECT_EQ(shown_plot->area_a, a);
    EXPECT_EQ(shown_plot->area_b, b);
    EXPECT_NE(Line().find("   f: "), std::string::npos) << Line();
    EXPECT_EQ(Between(380, std::sin(XOfColumn(*shown_plot, 380))), kShaded);
    Key("Alt+Right");
    EXPECT_EQ(shown_plot->xmin, zoomed_xmin);
    // Escape is a view of its own too
    Key("Escape");
    Key("Alt+Left");
    EXPECT_EQ(shown_plot->area_on, 1);
}

// With D the line reads each curve's derivative out at the pointer's x,
// beside the curve's value; without it the line says nothing of them.
TEST_F(AreasTest, DReadsTheDerivativesOutAtThePointer) {
    Enter(func1_e, "sin(x)");
    Enter(func2_e, "x^3");
    Click(drawa, 5, 5);
    EXPECT_EQ(RatesLine(), nullptr);
    Key("d");
    ASSERT_EQ(shown_plot->derivatives, 1);
    for (int c : {120, 300, 410}) {
        MoveTo(drawa, c, 20);  // away from the curves' points
        const double x = XOfColumn(*shown_plot, c);
        char want[80];
        std::snprintf(want, sizeof want, "f'(x) %.5G   g'(x) %.5G", std::cos(x), 3 * x * x);
        EXPECT_EQ(Line(), want);
        EXPECT_EQ(Text(f_l), Shown(std::sin(x)));
    }
    // where a curve has no derivative, its place stays blank
    Enter(func2_e, "sqrt(x)");
    MoveTo(drawa, 101, 20);  // back from the field: the pointer enters the plot
    MoveTo(drawa, 100, 20);
    EXPECT_EQ(Text(x_l), Shown(XOfColumn(*shown_plot, 100)));
    EXPECT_EQ(Line().substr(Line().find("g'(x)")), "g'(x) ");
    Click(drawa, 5, 5);
    Key("d");
    EXPECT_EQ(RatesLine(), nullptr);
}

// A curve entered while D is on gets its derivative, read out after the
// others'; a row that goes takes its derivative along.
TEST_F(AreasTest, ACurveEnteredWhileDIsOnGetsItsDerivative) {
    Enter(func1_e, "sin(x)");
    Click(drawa, 5, 5);
    Key("d");
    Key("Control+n");
    ASSERT_EQ(curve_rows.size(), 3u);
    ASSERT_TRUE(headless_type("x^2/4"));
    Key("Return");
    auto names = [] {
        std::string all;
        for (const PLOT_CURVE &c : shown_plot->curves) all += c.name + " ";
        return all;
    };
    EXPECT_EQ(names(), "f g f3 f' g' f3' ");
    const int c = 300;
    MoveTo(drawa, c + 1, 20);
    MoveTo(drawa, c, 20);
    const double x = XOfColumn(*shown_plot, c);
    char want[80];
    std::snprintf(want, sizeof want, "f'(x) %.5G   f3'(x) %.5G", std::cos(x), x / 2);
    EXPECT_EQ(Line(), want);
    TypeInto(curve_rows[2].field, "");
    Click(drawa, 4, 4);
    ASSERT_EQ(curve_rows.size(), 2u);
    EXPECT_EQ(names(), "f g f' g' ");
    MoveTo(drawa, c + 1, 20);
    MoveTo(drawa, c, 20);
    std::snprintf(want, sizeof want, "f'(x) %.5G", std::cos(XOfColumn(*shown_plot, c)));
    EXPECT_EQ(Line(), want);
}

}  // namespace
}  // namespace app_test
