// The exact drawing: every row the function reaches in a column is inked
// (checked against thousands of evaluations per column), no more than a row
// beyond them where it is continuous, and the pictures that sampling once
// per column gets wrong come out right. E and --exact turn it on.
#include <algorithm>
#include <climits>
#include <cmath>
#include <map>
#include <set>

#include "app_fixture.h"
#include "exact_check.h"
#include "plot.h"

namespace app_test {
namespace {

// The runs a drawing hands over, by column.
struct Recorder {
    std::map<int, std::vector<std::pair<int, int>>> runs;  // column -> (top, bottom) rows
    int segments = 0;
    static void Segment(void *ctx, int, double, double, double, double, INT16, INT16, INT16, INT16) {
        static_cast<Recorder *>(ctx)->segments++;
    }
    static void Run(void *ctx, int, double, double, double y_lo, double y_hi, INT16 c, INT16 top, INT16 bottom) {
        EXPECT_LE(top, bottom);
        EXPECT_LE(y_lo, y_hi);
        static_cast<Recorder *>(ctx)->runs[c].push_back({top, bottom});
    }
    std::set<int> Rows(int c) const {
        std::set<int> rows;
        auto it = runs.find(c);
        if (it != runs.end())
            for (auto [top, bottom] : it->second)
                for (int r = top; r <= bottom; r++) rows.insert(r);
        return rows;
    }
};

class ExactTest : public AppTest {
  protected:
    void Compile(const char *f) {
        std::snprintf(shown_plot->curves[0].expr.buffer, sizeof shown_plot->curves[0].expr.buffer, "%s", f);
        ASSERT_EQ(ParseExpr(&shown_plot->curves[0].expr), 0) << f;
    }
    Recorder DrawExact() {
        Recorder rec;
        const CURVE_SINK sink = {Recorder::Segment, Recorder::Run, &rec};
        shown_plot->exact_drawing = 1;
        DrawFunctionTo(shown_plot, 0, 0, shown_plot->wsize + 1, &sink);
        shown_plot->exact_drawing = 0;
        EXPECT_EQ(rec.segments, 0);
        return rec;
    }
    // The curve shown on the plot, from the fields, in the drawing asked for.
    void Show(const char *f, int exact) {
        shown_plot->exact_drawing = INT16(exact);
        Enter(func1_e, f);
        ASSERT_TRUE(YIsEditValidated(func1_e)) << f;
        YObjectRedraw(drawa);
        YLoopWhileEvents(0);
        Key("Shift");  // a message, so that the drawing is presented
    }
};

// Row of a value; far outside the plot, the row just beyond its edge.
int RowNear(double y) { return int(ClampPixel(PixelRowOf(*shown_plot, y), -1, shown_plot->hsize + 1)); }

// Rows of the plot that one-at-a-time evaluations through the column hit:
// `samples` + 1 values of x spread evenly over the x interval of column c.
// lo and hi get the rows of the lowest and highest value, not held to the
// plot (a value far beyond an edge is far from the edge's row), or kNoRow.
constexpr int kNoRow = INT_MIN;
std::set<int> SampledRows(int c, int samples, int *lo_row, int *hi_row) {
    std::set<int> rows;
    const double l = XOfColumn(*shown_plot, c - 0.5), r = XOfColumn(*shown_plot, c + 0.5);
    double lo = INFINITY, hi = -INFINITY;
    for (int i = 0; i <= samples; i++) {
        double y;
        SetExprParameter(&shown_plot->curves[0].expr, 'x', l + (r - l) * i / samples);
        if (ComputeExpr(&shown_plot->curves[0].expr, &y) != 0 || std::isnan(y)) continue;
        lo = std::min(lo, y);
        hi = std::max(hi, y);
        const int row = RowNear(y);
        if (row >= 0 && row <= shown_plot->hsize) rows.insert(row);
    }
    const auto row_of = [](double y) { return int(std::clamp(PixelRowOf(*shown_plot, y), -1e6, 1e6)); };
    *lo_row = lo > hi ? kNoRow : row_of(lo);
    *hi_row = lo > hi ? kNoRow : row_of(hi);
    return rows;
}

struct DenseCase {
    const char *f;
    double x1, x2, y1, y2;
    bool continuous;  // the ink may stray from the sampled span by one row at most
};

TEST_F(ExactTest, InksEveryRowTheFunctionReachesAndNoMoreWhereItIsContinuous) {
    const DenseCase cases[] = {
        {"sin(x)", -3, 3, -2, 2, true},
        {"x^3-2*x+1", -3, 3, -2, 2, true},
        {"exp(3*x)", -3, 3, -2, 2, true},
        {"sin(1000*x)", -3, 3, -2, 2, true},
        {"1/(1+100000000*(x-0.3)^2)", -3, 3, -2, 2, true},
        {"sqrt(4-x^2)", -3, 3, -2, 2, true},
        {"cos(x)", -0.0000004, 0.0000004, -2, 2, true},
        {"e^-x^2*cos(8*x)", -2, 2, -1.5, 1.5, true},
        // leaving the plot: the ends of a piece beyond the edge are not on it
        {"(x^2-1)/(x-1)", -3, 3, -2, 2, true},
        {"x^2/x+1", -3, 3, -2, 2, true},
        {"sin(1/x)", -0.5, 0.5, -2, 2, false},
        {"floor(x)", -3, 3, -2, 2, false},
        {"tan(x)", -3, 3, -2, 2, false},
        {"1/x", -3, 3, -2, 2, false},
        {"1/x^2", -3, 3, -2, 2, false},
        {"log(x)", -3, 3, -2, 2, false},
        {"log(exp(x)+2*sin(x)/(1-x^2))", -3, 3, -2, 2, false},
        {"x^0.5+asin(x/3)-acos(x/4)*atan(x)", -4, 4, -3, 3, false},
    };
    for (const DenseCase &c : cases) {
        SCOPED_TRACE(c.f);
        SetView(c.x1, c.x2, c.y1, c.y2);
        Compile(c.f);
        const Recorder rec = DrawExact();
        int missing = 0, stray = 0;
        for (int col = 0; col <= shown_plot->wsize; col++) {
            int lo_row, hi_row;
            const std::set<int> hit = SampledRows(col, 2000, &lo_row, &hi_row);
            const std::set<int> ink = rec.Rows(col);
            for (int r : hit)
                if (!ink.count(r) && missing++ < 5) ADD_FAILURE() << "column " << col << ": row " << r << " not inked";
            if (!c.continuous) continue;
            for (int r : ink)
                if ((lo_row == kNoRow || r < hi_row - 1 || r > lo_row + 1) && stray++ < 5)
                    ADD_FAILURE() << "column " << col << ": row " << r << " beyond " << hi_row << " .. " << lo_row;
        }
        EXPECT_EQ(missing, 0);
        EXPECT_EQ(stray, 0);
    }
}

// What the exact drawing shows on the plot where sampling once per column
// goes wrong, and what it shows as the sampled drawing does.
TEST_F(ExactTest, ShowsWhatTheFunctionDoesBetweenSamples) {
    auto rows_of = [](const std::vector<int> &col) { return std::set<int>(col.begin(), col.end()); };
    auto fills = [&](const std::vector<int> &col, double lo, double hi) {
        const std::set<int> rows = rows_of(col);
        for (int r = RowNear(hi); r <= RowNear(lo); r++)
            if (!rows.count(r)) return false;
        return true;
    };
    // an edge row in one of the columns from a to b
    auto edge_near = [&](const std::vector<std::vector<int>> &cols, int a, int b, int row) {
        for (int c = std::max(a, 0); c <= std::min(b, int(shown_plot->wsize)); c++)
            if (rows_of(cols[c]).count(row)) return true;
        return false;
    };

    SetView(-0.5, 0.5, -2, 2);
    Show("sin(1/x)", 1);
    auto cols = ColumnsOf(kBlack);
    for (double x : {-0.01, -0.005, 0.003, 0.008}) EXPECT_TRUE(fills(cols[ColumnOf(x)], -1, 1)) << "sin(1/x) at " << x;

    SetView(-3, 3, -2, 2);
    Show("1/(1+100000000*(x-0.3)^2)", 1);
    cols = ColumnsOf(kBlack);
    EXPECT_TRUE(fills(cols[ColumnOf(0.3)], 0, 1)) << "the spike";

    Show("sqrt(4-x^2)", 1);
    cols = ColumnsOf(kBlack);
    for (double x : {-2.0, 2.0}) EXPECT_TRUE(rows_of(cols[ColumnOf(x)]).count(RowNear(0))) << "sqrt at " << x;

    Show("floor(x)", 1);
    cols = ColumnsOf(kBlack);
    for (int n = -1; n <= 2; n++) {
        const std::set<int> rows = rows_of(cols[ColumnOf(n)]);
        EXPECT_TRUE(rows.count(RowNear(n - 1)) && rows.count(RowNear(n))) << "both levels at " << n;
        for (int r = RowNear(n) + 2; r <= RowNear(n - 1) - 2; r++) EXPECT_FALSE(rows.count(r)) << "riser at " << n;
    }

    struct Pole {
        const char *f;
        double x;
        int left_row, right_row;  // the edge each side runs out at
    };
    const Pole poles[] = {{"tan(x)", -M_PI / 2, 0, shown_plot->hsize}, {"tan(x)", M_PI / 2, 0, shown_plot->hsize},
                          {"1/x", 0, shown_plot->hsize, 0},           {"1/x^2", 0, 0, 0}};
    for (const Pole &p : poles) {
        SCOPED_TRACE(p.f);
        Show(p.f, 1);
        cols = ColumnsOf(kBlack);
        const int c = ColumnOf(p.x);
        // the nearest columns with ink on either side reach the edge
        int l = c - 1, r = c + 1;
        while (l > 0 && cols[l].empty()) l--;
        while (r < shown_plot->wsize && cols[r].empty()) r++;
        EXPECT_TRUE(edge_near(cols, l, l, p.left_row)) << "left of " << p.x;
        EXPECT_TRUE(edge_near(cols, r, r, p.right_row)) << "right of " << p.x;
        for (int k = c - 1; k <= c + 1; k++) {
            const std::set<int> rows = rows_of(cols[k]);
            EXPECT_FALSE(rows.count(shown_plot->hsize / 4) && rows.count(3 * shown_plot->hsize / 4)) << "ink across the pole, column " << k;
        }
    }

    Show("sin(1000*x)", 1);
    cols = ColumnsOf(kBlack);
    for (int c = 0; c <= shown_plot->wsize; c++)
        if (!fills(cols[c], -1, 1)) {
            ADD_FAILURE() << "sin(1000*x), column " << c;
            break;
        }

    Show("log(x)", 1);
    cols = ColumnsOf(kBlack);
    int first = 0;
    while (first < shown_plot->wsize && cols[first].empty()) first++;
    EXPECT_GT(first, ColumnOf(0));
    EXPECT_TRUE(edge_near(cols, first, first, shown_plot->hsize)) << "log(x) down to the bottom";

    SetView(-0.0000004, 0.0000004, -2, 2);
    Show("cos(x)", 1);
    cols = ColumnsOf(kBlack);
    for (int c = 0; c <= shown_plot->wsize; c++)
        if (!rows_of(cols[c]).count(RowNear(1))) {
            ADD_FAILURE() << "the deep cos has a hole at column " << c;
            break;
        }

    // ordinary curves as the sampled drawing draws them, within a pixel
    SetView(-3, 3, -2, 2);
    for (const char *f : {"sin(x)", "x^3-2*x+1", "exp(3*x)"}) {
        SCOPED_TRACE(f);
        Show(f, 0);
        const auto sampled = ColumnsOf(kBlack);
        Show(f, 1);
        const auto exact = ColumnsOf(kBlack);
        // every pixel of either drawing has one of the other next to it (or,
        // on the plot's edge rows, one just outside the plot)
        auto near = [&](const std::vector<std::vector<int>> &other, int c, int r) {
            for (int k = std::max(c - 1, 0); k <= std::min(c + 1, int(shown_plot->wsize)); k++)
                for (int q : other[k])
                    if (std::abs(q - r) <= 1) return true;
            return false;
        };
        int off = 0;
        for (int c = 0; c <= shown_plot->wsize; c++) {
            for (int r : exact[c])
                if (r != 0 && r != shown_plot->hsize && !near(sampled, c, r) && off++ < 5) ADD_FAILURE() << "exact ink alone at " << c << ", " << r;
            for (int r : sampled[c])
                if (!near(exact, c, r) && off++ < 5) ADD_FAILURE() << "sampled ink alone at " << c << ", " << r;
        }
        EXPECT_EQ(off, 0);
    }
}

// Removable points, poles that cancel, functions defined nowhere: the ink
// goes where the function's values are, as evaluating it densely through
// each column finds them, within a row, and nowhere else unless an
// enclosure proven defined and continuous over a piece puts it there; every
// row the dense values reach is inked, in all columns but at most the one
// holding a removable point.
TEST_F(ExactTest, InksOnlyWhatItProves) {
    struct Case {
        const char *f;
        double x1, x2;
        bool nothing;  // defined nowhere
    };
    const Case cases[] = {
        {"sin(x)/x", -3, 3, false},
        {"x/x", -3, 3, false},
        {"(x^2-1)/(x-1)", -3, 3, false},
        {"x^2/x", -3, 3, false},
        {"x^2/x", -0.001, 0.001, false},
        {"tan(x)-tan(x)", -3, 3, false},
        {"floor(x)-floor(x)", -3, 3, false},
        {"sin(x)/x+tan(x)-tan(x)+x/x", -3, 3, false},
        {"1/(x-x)", -3, 3, true},
        {"1/(x-x)+1/(x-x)+1/(x-x)+1/(x-x)+1/(x-x)+1/(x-x)+1/(x-x)+1/(x-x)+1/(x-x)+1/(x-x)", -3, 3, true},
        {"sqrt(x-x-1e-300)", -3, 3, true},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.f);
        SetView(k.x1, k.x2, -2, 2);
        Compile(k.f);
        ExactCheck check(shown_plot);
        check.Draw(0, 0, shown_plot->wsize + 1);
        EXPECT_EQ(check.false_reasons, 0);
        EXPECT_EQ(check.segments, 0);
        if (k.nothing) {
            EXPECT_TRUE(check.drawn.empty());
            continue;
        }
        int stray = 0, short_columns = 0;
        for (int col = 0; col <= shown_plot->wsize; col++) {
            int lo_row, hi_row;
            const std::set<int> hit = SampledRows(col, 2000, &lo_row, &hi_row);
            std::set<int> ink;
            for (auto [top, bottom] : check.drawn[col])
                for (int r = top; r <= bottom; r++) ink.insert(r);
            for (int r : ink)
                if (!hit.count(r - 1) && !hit.count(r) && !hit.count(r + 1) && !check.Proven(col, r) && stray++ < 5)
                    ADD_FAILURE() << "column " << col << ": row " << r << " far from every value";
            for (int r : hit)
                if (!ink.count(r)) {
                    if (short_columns++ < 5) ADD_FAILURE() << "column " << col << ": row " << r << " not inked";
                    break;
                }
        }
        EXPECT_EQ(stray, 0);
        EXPECT_LE(short_columns, 1);
    }
}

// However little budget a drawing gets, what it inks is proven: a column
// whose share runs out keeps the values computed in it and what enclosures
// proved. With the full budget the same pictures are whole (the test above
// and the band of sin(1/x)). The work stays within the budget for any
// expression; one defined nowhere costs one evaluation per column.
TEST_F(ExactTest, ABudgetRunOutLeavesOnlyWhatIsProven) {
    const char *const hard[] = {
        "sin(1/x)",
        "tan(1/sin(1/x))",
        "sin(x)/x+tan(x)-tan(x)+x/x",
        "1/(1+100000000*(x-0.3)^2)",
        "tan(1/sin(1/tan(1/sin(1/tan(1/sin(1/tan(1/sin(1/tan(1/sin(1/tan(1/x^2)))))))))))",
        "1/(x-x*1)",
    };
    for (const char *f : hard) {
        SCOPED_TRACE(f);
        SetView(-0.5, 0.5, -2, 2);
        Compile(f);
        int length = 1;
        while (shown_plot->curves[0].expr.operat[length - 1] != CODE_END) length++;
        for (long units : {1L, 150L, 600L}) {
            ExactCheck check(shown_plot);
            check.Draw(0, 0, shown_plot->wsize + 1, units);
            EXPECT_EQ(check.false_reasons, 0) << units;
            const auto unproven = check.Unproven();
            EXPECT_TRUE(unproven.empty()) << units << " units: column " << unproven[0].first << ", row " << unproven[0].second;
            // within the budget (beyond the values at the columns' edges),
            // each evaluation costing at least a unit per code
            const long columns = shown_plot->wsize + 1;
            if (units == 1) {  // no budget: the values at the edges alone
                EXPECT_EQ(check.proof.interval_evaluations, 0);
                EXPECT_EQ(check.proof.point_evaluations, columns + 1);
            } else {
                EXPECT_LE(check.proof.units, units * columns) << units;
            }
            EXPECT_LE((check.proof.interval_evaluations + check.proof.point_evaluations) * length, check.proof.units)
                << units;
        }
    }
    SetView(-3, 3, -2, 2);
    Compile("1/(x-x)+1/(x-x)+1/(x-x)+1/(x-x)+1/(x-x)+1/(x-x)+1/(x-x)+1/(x-x)+1/(x-x)+1/(x-x)");
    ExactCheck check(shown_plot);
    check.Draw(0, 0, shown_plot->wsize + 1);
    EXPECT_TRUE(check.drawn.empty());
    // no piece divided: no value computed beyond the columns' edges
    EXPECT_LE(check.proof.interval_evaluations, shown_plot->wsize + 1);
    EXPECT_EQ(check.proof.point_evaluations, shown_plot->wsize + 2);
}

TEST_F(ExactTest, KeyETogglesTheExactDrawingAtOnce) {
    SetView(-0.5, 0.5, -2, 2);
    Show("sin(1/x)", 0);
    const auto sampled = ColumnsOf(kBlack);
    Click(drawa, 10, 10);  // selects the plot; a click zooms nothing
    ASSERT_TRUE(Selected(drawa));
    Key("e");
    EXPECT_EQ(shown_plot->exact_drawing, 1);
    const auto exact = ColumnsOf(kBlack);
    EXPECT_NE(exact, sampled);
    EXPECT_GT(exact[ColumnOf(0.004)].size(), size_t(RowNear(-1) - RowNear(1)));
    Key("Shift+e");
    EXPECT_EQ(shown_plot->exact_drawing, 0);
    EXPECT_EQ(ColumnsOf(kBlack), sampled);
    // the view stays as it was
    EXPECT_EQ(shown_plot->xmin, -0.5);
    EXPECT_EQ(shown_plot->xmax, 0.5);
}

}  // namespace
}  // namespace app_test
