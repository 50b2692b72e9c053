// Curves with poles, steps and ends: the plot breaks where the function
// jumps or fails, and only there; numbers shown with five digits.
#include <algorithm>
#include <cmath>

#include "app_fixture.h"

namespace app_test {
namespace {

class PlotTest : public AppTest {
  protected:
    // The view set directly (beyond what the range fields take as typed), and
    // the curve f drawn alone on a fresh plot.
    void ShowCurve(const char *f, double x1, double x2, double y1, double y2) {
        SetView(x1, x2, y1, y2);
        Enter(func1_e, f);
        ASSERT_TRUE(YIsEditValidated(func1_e)) << f;
        YObjectRedraw(drawa);
        YLoopWhileEvents(0);
        Key("Shift");  // a message, so that the drawing is presented
    }
};

// Columns holding curve pixels both in the top and the bottom quarter of
// the plot: a line joining the ends of a pole would do that.
std::vector<int> PoleLines(const std::vector<std::vector<int>> &cols) {
    std::vector<int> found;
    for (int c = 0; c < int(cols.size()); c++) {
        bool top = false, bottom = false;
        for (int r : cols[c]) {
            top = top || r < shown_plot->hsize / 4;
            bottom = bottom || r > 3 * shown_plot->hsize / 4;
        }
        if (top && bottom) found.push_back(c);
    }
    return found;
}

TEST_F(PlotTest, TanHasThreeBranchesAndNoLinesAcrossItsPoles) {
    Enter(func1_e, "tan(x)");
    const auto cols = ColumnsOf(kBlack);
    EXPECT_EQ(PoleLines(cols), std::vector<int>{});
    // each branch is there: near both edges and through the origin
    const int pole_l = ColumnOf(-M_PI / 2), pole_r = ColumnOf(M_PI / 2);
    EXPECT_FALSE(cols[2].empty());
    EXPECT_FALSE(cols[shown_plot->wsize - 2].empty());
    EXPECT_FALSE(cols[ColumnOf(0)].empty());
    // each branch runs out of the area next to a pole: up on its left, down on its right
    for (int pole : {pole_l, pole_r}) {
        bool top = false, bottom = false;
        for (int c = pole - 60; c < pole; c++) top = top || (!cols[c].empty() && cols[c].front() <= 1);
        for (int c = pole + 1; c <= pole + 60; c++)
            bottom = bottom || (!cols[c].empty() && cols[c].back() >= shown_plot->hsize - 1);
        EXPECT_TRUE(top) << "pole at column " << pole;
        EXPECT_TRUE(bottom) << "pole at column " << pole;
    }
}

TEST_F(PlotTest, TheSameCurveWithItsJumpsJoinedWouldBeCaught) {
    // the check above is able to see a line across a pole: a steep but
    // continuous curve crosses the whole height within a column or two
    Enter(func1_e, "500*x");
    EXPECT_FALSE(PoleLines(ColumnsOf(kBlack)).empty());
}

TEST_F(PlotTest, FloorHasStepsWithoutRisers) {
    Enter(func1_e, "floor(x)");
    const auto cols = ColumnsOf(kBlack);
    for (int c = 0; c <= shown_plot->wsize; c++) EXPECT_LE(cols[c].size(), 2u) << "column " << c;
    // the step at y = 1 lies on its row for x in [1, 2)
    const int row1 = RowOf(1);
    for (double x : {1.1, 1.5, 1.9}) {
        const auto &col = cols[ColumnOf(x)];
        EXPECT_NE(std::find(col.begin(), col.end(), row1), col.end()) << "x " << x;
    }
}

TEST_F(PlotTest, SqrtStartsAtZero) {
    Enter(func1_e, "sqrt(x)");
    const auto cols = ColumnsOf(kBlack);
    int first = -1;
    for (int c = 0; c <= shown_plot->wsize && first < 0; c++)
        if (!cols[c].empty()) first = c;
    EXPECT_GE(first, ColumnOf(0));
    EXPECT_LE(first, ColumnOf(0) + 1);
}

TEST_F(PlotTest, SteepCurveLeavesTheAreaAndComesBack) {
    // x^2 leaves the top and comes back: both ends near the edges are drawn,
    // up to the top row
    Enter(func1_e, "x^2");
    const auto cols = ColumnsOf(kBlack);
    const int c_out = ColumnOf(-std::sqrt(2.0));
    ASSERT_FALSE(cols[c_out].empty());
    EXPECT_LE(cols[c_out].front(), 2);
    EXPECT_TRUE(cols[5].empty());  // y = 8.4 there: above the area
}

TEST_F(PlotTest, AnExposeRedrawsTheAxesWholeAndTheCurvesInItsColumns) {
    Enter(func1_e, "x/2");
    const auto before = ColumnsOf(kBlack);
    // wipe the plot's pixels, then expose columns 10 to 19 only
    YEvent ev{};
    ev.expose.type = E_EXPOSE;
    ev.expose.x = 10;
    ev.expose.width = 10;
    ev.expose.height = INT16(shown_plot->hsize + 1);
    // drawn now, not by the window's next paint: the expose below is the only one
    YDrawAreaSetPaintLater(drawa, 0);
    YObjectRedraw(drawa);
    YDrawFilledBox(drawa, 0, 0, INT16(shown_plot->wsize + 1), INT16(shown_plot->hsize + 1), YBlackColor());
    YDrawFilledBox(drawa, 0, 0, INT16(shown_plot->wsize + 1), INT16(shown_plot->hsize + 1), YWhiteColor());
    DrawAreaExposeCB(drawa, &ev, nullptr);
    Key("Shift");  // a message, so that the drawing is presented
    const auto after = ColumnsOf(kBlack);
    for (int c = 0; c <= shown_plot->wsize; c++) {
        if (c > 10 && c < 19) {
            EXPECT_EQ(after[c], before[c]) << "column " << c;
        } else if (c < 9 || c > 20) {
            EXPECT_TRUE(after[c].empty()) << "column " << c;
        }
    }
    EXPECT_EQ(Plot(ColumnOf(0), 3), kAxis);
    EXPECT_EQ(Plot(3, RowOf(0)), kAxis);
}

TEST_F(PlotTest, ASignAfterAnOperatorDrawsTheDecay) {
    Enter(func1_e, "e^-x");
    const auto cols = ColumnsOf(kBlack);
    for (double x : {0.0, 1.0, 2.0, 2.9}) {
        const auto &col = cols[ColumnOf(x)];
        const int row = RowOf(std::exp(-x));
        EXPECT_TRUE(std::any_of(col.begin(), col.end(), [&](int r) { return std::abs(r - row) <= 1; }))
            << "no point of exp(-x) at x = " << x;
    }
    // not the line 1 - x, which would pass y = -1 at x = 2
    const auto &col2 = cols[ColumnOf(2.0)];
    EXPECT_TRUE(std::none_of(col2.begin(), col2.end(), [&](int r) { return std::abs(r - RowOf(-1)) <= 2; }));
}

// The plot evaluates a row of columns at once; a program with an assignment
// is evaluated one value after the other. '0*(a=0)+' in front changes no
// value, so both ways must give the same picture, pixel for pixel.
TEST_F(PlotTest, RowEvaluationDrawsWhatOneAtATimeDraws) {
    struct { double x1, x2, y1, y2; } ranges[] = {
        {-3, 3, -2, 2}, {-1e-300, 1e-300, -1e-300, 1e-300}, {-800, 800, -1e300, 1e300},
    };
    const char *functions[] = {"tan(x)",   "floor(x)",        "sqrt(x)", "e^-x^2", "x^x", "sin(1/x)",
                               "exp(x)/x", "x*1E-300*1E-10", "log(exp(x)+2*sin(x)/(1-x^2))"};
    for (auto &r : ranges) {
        SetView(r.x1, r.x2, r.y1, r.y2);
        for (const char *f : functions) {
            Enter(func1_e, f);
            ASSERT_TRUE(YIsEditValidated(func1_e)) << f;
            const auto by_row = ColumnsOf(kBlack);
            Enter(func1_e, (std::string("0*(a=0)+") + f).c_str());
            ASSERT_TRUE(YIsEditValidated(func1_e)) << f;
            EXPECT_EQ(ColumnsOf(kBlack), by_row) << f << " over " << r.x1 << " .. " << r.x2;
        }
    }
}

// Adjacent columns whose ink touches: the line runs on from one to the other.
bool Connected(const std::vector<int> &a, const std::vector<int> &b) {
    return !a.empty() && !b.empty() && a.front() <= b.back() + 1 && b.front() <= a.back() + 1;
}

// How the line between two samples goes on or breaks: continuous curves at
// views where rounding alone or a peak between two columns used to break
// them, and curves that really jump.
struct LinkCase {
    const char *f;
    double x1, x2, y1, y2;
    bool every_column;          // the curve stays inside the plot: every column has ink
    std::vector<double> jumps;  // the curve breaks next to these x, and only there
    double peak_x, peak_y;      // a peak or trough between two columns, drawn at its height (peak_x NaN: none)
};

// x range of the plot's width with x0 halfway between two columns, k per column
std::pair<double, double> Between(double x0, double k) {
    const double left = shown_plot->wsize / 2 + 0.5;
    return {x0 - left * k, x0 + (shown_plot->wsize - left) * k};
}

TEST_F(PlotTest, TheLineBreaksAtJumpsOnlyAndReachesPeaksBetweenColumns) {
    const double nan = std::nan("");
    const auto at_sin = Between(M_PI / 2, 0.01), at_cos = Between(M_PI, 0.01), at_sq = Between(0, 0.01);
    const LinkCase cases[] = {
        {"cos(x)", -0.0000004, 0.0000004, -2, 2, true, {}, nan, 0},
        {"sin(x)", -2400, 2400, -1600, 1600, true, {}, nan, 0},
        {"sin(x)", -3, 3, -2, 2, true, {}, nan, 0},
        {"sin(x)", at_sin.first, at_sin.second, 1 - 1e-4, 1 + 2e-5, false, {}, M_PI / 2, 1},
        {"cos(x)", at_cos.first, at_cos.second, -1 - 2e-5, -1 + 1e-4, false, {}, M_PI, -1},
        {"x^2", at_sq.first, at_sq.second, -1e-5, 1e-4, false, {}, 0, 0},
        {"tan(x)", -3, 3, -2, 2, false, {-M_PI / 2, M_PI / 2}, nan, 0},
        {"1/x", -3, 3, -2, 2, false, {0}, nan, 0},
        {"1/x^2", -3, 3, -2, 2, false, {0}, nan, 0},
        {"floor(x)", -3, 3, -2.5, 2.5, false, {-2, -1, 0, 1, 2}, nan, 0},
        {"x+floor(x)", -3, 2.9, -7, 5, true, {-2, -1, 0, 1, 2}, nan, 0},
        {"sqrt(4-x^2)", -3, 3, -1, 3, false, {}, nan, 0},
    };
    for (const LinkCase &c : cases) {
        ShowCurve(c.f, c.x1, c.x2, c.y1, c.y2);
        SCOPED_TRACE(std::string(c.f) + " over " + std::to_string(c.x1) + " .. " + std::to_string(c.x2));
        const auto cols = ColumnsOf(kBlack);
        auto near_jump = [&](int col) {
            for (double x : c.jumps)
                if (std::abs(col - ColumnOf(x)) <= 1) return true;
            return false;
        };
        for (int col = 0; col <= shown_plot->wsize; col++) {
            if (c.every_column && !near_jump(col)) {
                EXPECT_FALSE(cols[col].empty()) << "column " << col;
            }
            if (col < shown_plot->wsize && !cols[col].empty() && !cols[col + 1].empty() && !near_jump(col) &&
                !near_jump(col + 1)) {
                EXPECT_TRUE(Connected(cols[col], cols[col + 1])) << "hole after column " << col;
            }
        }
        for (double x : c.jumps) {
            const int j = ColumnOf(x);
            bool broken = false;
            for (int col = j - 1; col <= j && col >= 0 && col < shown_plot->wsize; col++)
                broken = broken || !Connected(cols[col], cols[col + 1]);
            EXPECT_TRUE(broken) << "no break at x " << x;
        }
        if (!c.jumps.empty()) {
            EXPECT_EQ(PoleLines(cols), std::vector<int>{});
        }
        if (!std::isnan(c.peak_x)) {
            const int j = ColumnOf(c.peak_x), row = RowOf(c.peak_y);
            bool reached = false;
            for (int col = j - 1; col <= j + 1; col++)
                for (int r : cols[col]) reached = reached || std::abs(r - row) <= 1;
            EXPECT_TRUE(reached) << "the peak's row " << row << " is not reached";
        }
    }
}

struct TextCase {
    double value;
    const char *shown;
};

TEST_F(PlotTest, NumbersAreShownWithFiveDigits) {
    const TextCase cases[] = {{1e6, "1E+06"}, {0.000012345, "1.2345E-05"}, {0.5, "0.5"},
                              {-3, "-3"},     {123456, "1.2346E+05"},      {0.0001, "0.0001"}};
    for (const TextCase &c : cases) {
        SetObjectText(x_l, c.value);
        EXPECT_EQ(Text(x_l), c.shown);
        SetObjectText(x1_e, c.value);
        EXPECT_EQ(Text(x1_e), c.shown);
        EXPECT_EQ(YIsEditValidated(x1_e), 1);
    }
}

}  // namespace
}  // namespace app_test
