// The exact drawing: every row the function reaches in a column is inked
// (checked against thousands of evaluations per column), no more than a row
// beyond them where it is continuous, and the pictures that sampling once
// per column gets wrong come out right. E and --exact turn it on.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>
#include <map>
#include <set>

#include "app_fixture.h"
#include "exact_check.h"
#include "grid.h"
#include "plot.h"
#include "plot_picture.h"
#include "vector_picture.h"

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
        const CURVE_SINK sink = {Recorder::Segment, Recorder::Run, &rec, nullptr};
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

// The rows of the plot a value of lo .. hi lies on (none beyond the edges),
// added to rows.
void AddRows(std::set<int> *rows, double lo, double hi) {
    int top, bottom;
    if (ExactCheck(shown_plot).RowsOf(lo, hi, &top, &bottom))
        for (int r = top; r <= bottom; r++) rows->insert(r);
}

// The rows column c may hold for a continuous function given in a form
// free of the dependency problem (same): the union of its enclosures over
// `pieces` pieces of the column; a piece where the enclosure is unbounded
// (a removable point) gives the rows of the values in it (`samples` + 1
// values through the column, of the function as drawn in shown_plot->curves[0].expr).
std::set<int> PossibleRows(Expression *same, int c, int pieces, int samples) {
    std::set<int> rows;
    const double l = XOfColumn(*shown_plot, c - 0.5), r = XOfColumn(*shown_plot, c + 0.5);
    for (int k = 0; k < pieces; k++) {
        const double a = l + (r - l) * k / pieces, b = k + 1 == pieces ? r : l + (r - l) * (k + 1) / pieces;
        CalcInterval v;
        ComputeExprInterval(same, 'x', a, b, &v);
        if (!v.some) continue;
        if (std::isfinite(v.lo) && std::isfinite(v.hi)) {
            AddRows(&rows, v.lo, v.hi);
            continue;
        }
        for (int i = 0; i <= samples; i++) {
            const double x = l + (r - l) * i / samples;
            double y;
            SetExprParameter(&shown_plot->curves[0].expr, 'x', x);
            if (x >= a && x <= b && ComputeExpr(&shown_plot->curves[0].expr, &y) == 0 && !std::isnan(y)) AddRows(&rows, y, y);
        }
    }
    return rows;
}

// Values through column c: the rows they lie on (hits), and those of every
// value between the lowest and the highest (hull), which a function
// continuous through the column reaches.
void DenseRows(int c, int samples, std::set<int> *hits, std::set<int> *hull) {
    const double l = XOfColumn(*shown_plot, c - 0.5), r = XOfColumn(*shown_plot, c + 0.5);
    double lo = INFINITY, hi = -INFINITY;
    for (int i = 0; i <= samples; i++) {
        double y;
        SetExprParameter(&shown_plot->curves[0].expr, 'x', i == samples ? r : l + (r - l) * i / samples);
        if (ComputeExpr(&shown_plot->curves[0].expr, &y) != 0 || std::isnan(y)) continue;
        lo = std::min(lo, y);
        hi = std::max(hi, y);
        AddRows(hits, y, y);
    }
    if (lo <= hi) AddRows(hull, lo, hi);
}

enum DenseKind {
    kContinuous,  // continuous where defined, but for removable points: every row of the values' hull, no other
    kSteps,       // jumps between levels: the rows the values lie on, no other
    kJumps,       // poles and worse: every row a value lies on, each other row proven
};
struct DenseCase {
    const char *f;
    const char *same;  // kContinuous: the function in a form whose enclosures are tight
    DenseKind kind;
    double x1, x2, y1, y2;
    INT16 w = 0, h = 0;  // the plot's columns and rows when not 0 (else the window's)
};

// Measured against values through every column (2000 of them) and against
// enclosures over 256 pieces of it, with no tolerance: a continuous curve
// inks exactly the rows it reaches, whatever the form of its expression; a
// step inks its levels and no riser; where the function leaves the plot at
// an edge, the edge's row or column holds ink only where the function is in it.
TEST_F(ExactTest, InksEveryRowTheFunctionReachesAndNoOther) {
    const DenseCase cases[] = {
        {"x^2/x", "x", kContinuous, -3, 3, -2, 2},  // leaves at the top and the bottom
        {"x*x/x", "x", kContinuous, -3, 3, -2, 2},
        {"x-x+x", "x", kContinuous, -3, 3, -2, 2},
        {"x^3-2*x+1", "(x*x-2)*x+1", kContinuous, -3, 3, -2, 2},
        {"sin(x)/x", "sin(x)/x", kContinuous, -3, 3, -2, 2},
        {"sin(x)/x", "sin(x)/x", kContinuous, -30, 30, -0.5, 1.5},
        {"(x^2-1)/(x-1)", "x+1", kContinuous, -3, 3, -2, 2},
        {"x^2/x", "x", kContinuous, -0.001, 0.001, -2, 2},
        {"x^2/x", "x", kContinuous, -2.485, 2.475, -2, 2, 497, 302},  // undefined at a column's edge
        // found defined all over a stretch of columns, though not over a
        // column ending at 0 on its own
        {"(x^6)^3.25", "(x^6)^3.25", kContinuous, -2.485, 2.475, -2, 2, 497, 302},
        {"x/4", "x/4", kContinuous, -3, 3, -0.5, 0.5},           // leaves at the left and the right
        {"exp(3*x)", "exp(3*x)", kContinuous, -3, 3, -2, 2},     // at the top
        {"1-x*x", "1-x*x", kContinuous, -3, 3, -2, 2},           // at the bottom, twice
        {"sin(x)", "sin(x)", kContinuous, -3, 3, -2, 2},
        {"sin(1000*x)", "sin(1000*x)", kContinuous, -3, 3, -2, 2},
        {"1/(1+100000000*(x-0.3)^2)", "1/(1+100000000*(x-0.3)^2)", kContinuous, -3, 3, -2, 2},
        {"sqrt(4-x^2)", "sqrt(4-x^2)", kContinuous, -3, 3, -2, 2},
        {"cos(x)", "cos(x)", kContinuous, -0.0000004, 0.0000004, -2, 2},
        {"e^-x^2*cos(8*x)", "e^-x^2*cos(8*x)", kContinuous, -2, 2, -1.5, 1.5},
        {"floor(x)", nullptr, kSteps, -3, 3, -2, 2},
        {"ceil(2*x)/2", nullptr, kSteps, -3, 3, -2, 2},
        {"floor(x)+x/4", nullptr, kSteps, -3, 3, -2, 2},
        {"sin(1/x)", nullptr, kJumps, -0.5, 0.5, -2, 2},
        {"tan(x)", nullptr, kJumps, -3, 3, -2, 2},
        {"1/x", nullptr, kJumps, -3, 3, -2, 2},
        {"1/x^2", nullptr, kJumps, -3, 3, -2, 2},
        // a pole at a column's edge: pieces beside it whose slopes run far
        // beyond their values, in columns far wider than the rows
        {"x^-2+x", nullptr, kJumps, -1000, 1000, -1000, 1000, 50, 70},
        {"log(x)", nullptr, kJumps, -3, 3, -2, 2},
        {"log(exp(x)+2*sin(x)/(1-x^2))", nullptr, kJumps, -3, 3, -2, 2},
        {"x^0.5+asin(x/3)-acos(x/4)*atan(x)", nullptr, kJumps, -4, 4, -3, 3},
    };
    const INT16 wsize = shown_plot->wsize, hsize = shown_plot->hsize;
    for (const DenseCase &k : cases) {
        SCOPED_TRACE(std::string(k.f) + " over " + std::to_string(k.x1) + " .. " + std::to_string(k.x2));
        shown_plot->wsize = k.w ? INT16(k.w - 1) : wsize;
        shown_plot->hsize = k.h ? INT16(k.h - 1) : hsize;
        SetView(k.x1, k.x2, k.y1, k.y2);
        Compile(k.f);
        Expression same;
        if (k.same) {
            app_test::Compile(&same, k.same);
            std::memcpy(same.parameter, shown_plot->curves[0].expr.parameter, sizeof same.parameter);  // e and p
        }
        ExactCheck check(shown_plot);
        check.Draw(0, 0, shown_plot->wsize + 1);
        EXPECT_EQ(check.false_reasons, 0);
        EXPECT_EQ(check.segments, 0);
        EXPECT_TRUE(check.Unproven().empty());
        if (k.kind != kJumps) {
            EXPECT_EQ(check.shaded_count, 0);
        }
        int missing = 0, stray = 0;
        for (int col = 0; col <= shown_plot->wsize; col++) {
            std::set<int> hits, hull, ink;
            DenseRows(col, 2000, &hits, &hull);
            for (auto [top, bottom] : check.drawn[col])
                for (int r = top; r <= bottom; r++) ink.insert(r);
            const std::set<int> &reached = k.kind == kContinuous ? hull : hits;
            for (int r : reached)
                if (!ink.count(r) && !(k.kind == kJumps && check.Shaded(col, r)) && missing++ < 5)
                    ADD_FAILURE() << "column " << col << ": row " << r << " not inked";
            if (k.kind == kJumps) continue;
            const std::set<int> possible = k.kind == kContinuous ? PossibleRows(&same, col, 256, 2000) : hits;
            for (int r : ink)
                if (!possible.count(r) && stray++ < 5) ADD_FAILURE() << "column " << col << ": row " << r << " not reached";
        }
        EXPECT_EQ(missing, 0);
        EXPECT_EQ(stray, 0);
    }
    shown_plot->wsize = wsize;
    shown_plot->hsize = hsize;
    ViewScale(*shown_plot);
}

// The same function drawn from two forms of its expression is the same
// picture: the form's wider enclosures cost work, never ink.
TEST_F(ExactTest, AsThinAsTheFunctionWhateverTheForm) {
    const char *const pairs[][2] = {
        {"x^2/x", "x"},   {"x*x/x", "x"},   {"x-x+x", "x"}, {"x^3-2*x+1", "(x*x-2)*x+1"},
        {"(x^2-1)/(x-1)", "x+1"}, {"x^2/x+0.5", "x+0.5"},
    };
    SetView(-3, 3, -2, 2);
    for (const auto &pair : pairs) {
        SCOPED_TRACE(std::string(pair[0]) + " against " + pair[1]);
        Compile(pair[0]);
        const Recorder a = DrawExact();
        Compile(pair[1]);
        const Recorder b = DrawExact();
        int differ = 0;
        for (int c = 0; c <= shown_plot->wsize; c++)
            if (a.Rows(c) != b.Rows(c) && differ++ < 5) ADD_FAILURE() << "column " << c;
        EXPECT_EQ(differ, 0);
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

// Removable points, poles that cancel, jumps, functions defined nowhere:
// every row inked is put there by a reason proven again (a value computed
// in the column, the values at the ends of a piece proven continuous, an
// enclosure all of whose values are taken), and every row the values
// through each column lie on is inked; nothing stays undecided but in the
// expression made to exhaust the budget, where those rows are shaded.
TEST_F(ExactTest, InksOnlyWhatItProves) {
    struct Case {
        const char *f;
        double x1, x2;
        bool nothing;  // defined nowhere
        bool hard = false;  // made to exhaust the budget
    };
    const Case cases[] = {
        {"sin(x)/x", -3, 3, false},
        {"x/x", -3, 3, false},
        {"(x^2-1)/(x-1)", -3, 3, false},
        {"x^2/x", -3, 3, false},
        {"x^2/x", -0.001, 0.001, false},
        {"tan(x)-tan(x)", -3, 3, false},
        {"floor(x)-floor(x)", -3, 3, false},
        {"floor(x)", -3, 3, false},  // defined everywhere, and not continuous
        {"tan(5*x)", -3, 3, false},  // ten poles, each narrowed down to its double
        {"sin(x)/x+tan(x)-tan(x)+x/x", -3, 3, false, true},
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
        if (!k.hard) {
            EXPECT_EQ(check.shaded_count, 0);
        }
        if (k.nothing) {
            EXPECT_TRUE(check.drawn.empty());
            continue;
        }
        const auto unproven = check.Unproven();
        for (size_t i = 0; i < unproven.size() && i < 5; i++)
            ADD_FAILURE() << "column " << unproven[i].first << ": row " << unproven[i].second << " unproven";
        int missing = 0;
        for (int col = 0; col <= shown_plot->wsize; col++) {
            std::set<int> hits, hull;
            DenseRows(col, 2000, &hits, &hull);
            for (int r : hits)
                if (!ExactCheck::In(check.drawn, col, r) && !(k.hard && check.Shaded(col, r)) && missing++ < 5)
                    ADD_FAILURE() << "column " << col << ": row " << r << " not inked";
        }
        EXPECT_EQ(missing, 0);
    }
}

// However little budget a drawing gets, what it inks is proven: a column
// whose share runs out keeps the values computed in it and what was proven
// over its pieces; the rows its pieces still reach are shaded as undecided,
// never inked, and counted. With the full budget the same pictures are
// whole (the tests above and the band of sin(1/x)). The work stays within
// the budget for any expression; one defined nowhere costs one evaluation
// per column.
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
            EXPECT_TRUE(check.CountsItsShade()) << units << ": " << check.returned << " said, " << check.shaded_count << " shaded";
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

// An expression made to exhaust the budget: the rows the drawing could
// neither prove reached nor missed are shown in a light shade of the
// curve's colour, the ink lies only where something is proven, and the
// picture says how many pixels stayed undecided (an ordinary curve's says
// nothing of the kind).
TEST_F(ExactTest, UndecidedRowsAreShadedNeverInked) {
    SetView(-3, 3, -2, 2);
    Show("sin(x)/x+tan(x)-tan(x)+x/x", 1);
    ExactCheck check(shown_plot);
    check.Draw(0, 0, shown_plot->wsize + 1);
    ASSERT_GT(check.shaded_count, 0);
    EXPECT_TRUE(check.Unproven().empty());
    EXPECT_TRUE(check.CountsItsShade());
    // the note sits in the bottom-left corner: the rows above it
    const int above_note = shown_plot->hsize - 1 - YTextHeight("0", GRID_FONT);
    PLOT_STYLE style;
    PlotScreenStyle(shown_plot, &style);
    const CARD32 light = LightShadeOf(style.curve[0].rgb, style.background.rgb);
    ASSERT_NE(light, style.curve[0].rgb);
    const PlatColor shade = PLAT_RGB(light >> 16 & 255, light >> 8 & 255, light & 255);
    const auto inked = ColumnsOf(kBlack), shaded = ColumnsOf(shade);
    int wrong = 0;
    long shaded_pixels = 0;
    for (int c = 0; c <= shown_plot->wsize; c++) {
        for (int r : inked[c])
            if (r < above_note && !ExactCheck::In(check.drawn, c, r) && wrong++ < 5)
                ADD_FAILURE() << "ink at " << c << ", " << r << " not drawn as proven";
        for (int r : shaded[c]) {
            shaded_pixels++;
            if (r < above_note && !check.Shaded(c, r) && wrong++ < 5)
                ADD_FAILURE() << "shade at " << c << ", " << r << " not undecided";
        }
    }
    EXPECT_EQ(wrong, 0);
    EXPECT_GT(shaded_pixels, check.shaded_count / 2);  // the note covers a few

    // the SVG picture of the window says it in its text, an ordinary curve's does not
    const std::string dir = ::testing::TempDir() + "curvix_exact." + std::to_string(getpid());
    std::filesystem::create_directories(dir);
    auto svg_text = [&](const char *name) {
        const std::string path = dir + "/" + name;
        EXPECT_EQ(WriteVectorPicture(shown_plot, drawa, path.c_str(), 0, nullptr, nullptr), 1);
        std::ifstream in(path);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    };
    const std::string said = std::to_string(check.shaded_count) + " pixels undecided";
    EXPECT_NE(svg_text("hard.svg").find(said), std::string::npos) << said;
    Show("sin(x)/x", 1);
    EXPECT_EQ(svg_text("plain.svg").find("undecided"), std::string::npos);
    EXPECT_TRUE(ColumnsOf(shade) == std::vector<std::vector<int>>(shown_plot->wsize + 1));
    std::filesystem::remove_all(dir);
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
