// Points of interest found in a view: the roots, turns and crossings each
// curve has there, to the double nearest the true point (roots and
// crossings) or to many digits (turns), and none across poles, steps or
// flat stretches.
#include <cfloat>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "app_fixture.h"
#include "plot_state.h"
#include "points.h"
#include "view.h"

namespace app_test {
namespace {

// The points of f and of g (either may be null) and where they cross, in
// the view of st, whose curves f and g become copies of them.
int FindPointsOf(PLOT_STATE *st, const Expression *f, const Expression *g, PLOT_POINT *out) {
    const Expression *given[2] = {f, g};
    for (int ii = 0; ii < 2; ii++) {
        st->curves[ii].shown = given[ii] != nullptr;
        if (given[ii]) std::memcpy(&st->curves[ii].expr, given[ii], sizeof(Expression));
    }
    const std::vector<PLOT_POINT> found = FindPoints(*st, CurvesShown(*st), MAX_PLOT_POINTS);
    for (std::size_t i = 0; i < found.size(); i++) out[i] = found[i];
    return int(found.size());
}

struct Expected {
    int kind, curve;
    long double x;  // the true point
};

struct PointsCase {
    const char *f, *g;  // g may be null
    double x0, x1, y0, y1;
    std::vector<Expected> points;  // all there are, in any order
};

std::string Name(int kind) {
    static const char *names[] = {"root", "min", "max", "crossing", "inflection"};
    return names[kind];
}

// Doubles between a and b (0: the same double).
long Ulps(double a, double b) {
    long n = 0;
    for (double t = std::fmin(a, b); t < std::fmax(a, b) && n < 1000; t = std::nextafter(t, INFINITY)) n++;
    return n;
}

TEST(Points, FoundWhereTheCurvesHaveThemAndNowhereElse) {
    PLOT_STATE st;
    const long double pi = 3.141592653589793238462643383279502884L;
    const long double s5 = std::sqrt(5.0L), t23 = std::sqrt(2.0L / 3.0L);
    const PointsCase cases[] = {
        {"x^3-2*x+1", nullptr, -3, 3, -3, 3,
         {{POINT_ROOT, 0, 1.0L}, {POINT_ROOT, 0, (s5 - 1) / 2}, {POINT_ROOT, 0, (-1 - s5) / 2},
          {POINT_MAX, 0, -t23}, {POINT_MIN, 0, t23}}},
        {"sin(x)", "cos(x)", -3, 3, -2, 2,
         {{POINT_ROOT, 0, 0.0L}, {POINT_ROOT, 1, -pi / 2}, {POINT_ROOT, 1, pi / 2}, {POINT_MAX, 0, pi / 2},
          {POINT_MIN, 0, -pi / 2}, {POINT_MAX, 1, 0.0L}, {POINT_CROSSING, 0, pi / 4},
          {POINT_CROSSING, 0, -3 * pi / 4}}},
        // poles: no root where the sign changes across them
        {"tan(x)", nullptr, -3, 3, -2, 2, {{POINT_ROOT, 0, 0.0L}}},
        {"1/x", nullptr, -3, 3, -2, 2, {}},
        {"1/(x*x)-4", nullptr, -3, 3, -5, 5, {{POINT_ROOT, 0, -0.5L}, {POINT_ROOT, 0, 0.5L}}},
        // steps and flat stretches: no roots, no turns
        {"floor(x)", nullptr, -3, 3, -2, 2, {}},
        {"floor(x)-0.5", nullptr, -3, 3, -2, 2, {}},
        // a step whose value halfway between two columns lies just past the
        // lower end: the drawing breaks the line there, so no root
        {"floor(x)-0.5+0.1*x", nullptr, -3, 3, -2, 2, {}},
        {"x-floor(x)", nullptr, -2.95, 3.05, -2, 2, {}},
        {"2", nullptr, -3, 3, -2, 2, {}},
        // a failed evaluation on one side
        {"sqrt(x)-1", nullptr, -3, 3, -2, 2, {{POINT_ROOT, 0, 1.0L}}},
        // none at all
        {"exp(x)", nullptr, -3, 3, -2, 2, {}},
    };
    for (const PointsCase &c : cases) {
        SCOPED_TRACE(std::string(c.f) + (c.g ? std::string(" / ") + c.g : ""));
        SetPlotView(&st, c.x0, c.x1, c.y0, c.y1);
        Expression f, g;
        Compile(&f, c.f);
        if (c.g) Compile(&g, c.g);
        PLOT_POINT found[MAX_PLOT_POINTS];
        const int n = FindPointsOf(&st, &f, c.g ? &g : nullptr, found);
        std::string all;
        for (int i = 0; i < n; i++) all += Name(found[i].kind) + "@" + std::to_string(found[i].x) + " ";
        EXPECT_EQ(n, int(c.points.size())) << all;
        for (const Expected &e : c.points) {
            SCOPED_TRACE(Name(e.kind) + " at " + std::to_string(double(e.x)));
            const double want = double(e.x);
            const PLOT_POINT *p = nullptr;
            for (int i = 0; i < n; i++)
                if (found[i].kind == e.kind && found[i].curve == e.curve && std::fabs(found[i].x - want) < 0.01)
                    p = &found[i];
            ASSERT_NE(p, nullptr) << all;
            if (e.kind == POINT_ROOT || e.kind == POINT_CROSSING) {
                // the nearest double, or its neighbour
                EXPECT_LE(Ulps(p->x, want), 1) << std::hexfloat << p->x << " " << want;
            } else {
                EXPECT_NEAR(p->x, want, 1e-11 * std::fmax(1, std::fabs(want)));
            }
            if (e.kind == POINT_ROOT) {
                EXPECT_EQ(p->y, 0);
            }
            if (e.kind == POINT_CROSSING) {
                EXPECT_NEAR(p->y, std::sin(want), 1e-15);
            }
            if (e.kind == POINT_MAX || e.kind == POINT_MIN) {
                double y;
                SetExprParameter(&f, 'x', p->x);
                Expression *ex = e.curve == 0 ? &f : &g;
                SetExprParameter(ex, 'x', p->x);
                ASSERT_EQ(ComputeExpr(ex, &y), 0);
                EXPECT_EQ(p->y, y);
            }
        }
        // in the order of x (the records untouched: TheCurvesRecordsStayAsTheyWere)
        for (int i = 1; i < n; i++) EXPECT_LE(found[i - 1].x, found[i].x);
    }
}

// With the derivatives drawn, the inflection points are among the points:
// where each curve's slope has a turn, on the curve, and none where the
// slope only bends (x^4) or jumps (floor, fabs) or beside a pole. Without
// them, none.
TEST(Points, InflectionsWhereTheSlopeTurnsWhileTheDerivativesAreDrawn) {
    PLOT_STATE st;
    const long double pi = 3.141592653589793238462643383279502884L, r2 = std::sqrt(0.5L);
    const struct {
        const char *f;
        double x0, x1, y0, y1;
        std::vector<long double> at;  // every inflection point in the view
    } cases[] = {
        {"sin(x)+1.5", -4, 4, -1, 3, {-pi, 0.0L, pi}},
        {"x^3-3*x+1", -3, 3, -3, 3, {0.0L}},
        {"exp(-x^2)", -3, 3, -1, 2, {-r2, r2}},
        {"atan(x-0.7)+1", -3, 3, -2, 2, {0.7L}},
        {"x^4", -2, 2, -1, 3, {}},
        {"x^3+1/x", -3, 3, -5, 5, {}},
        {"fabs(x)+floor(x)", -3, 3, -4, 4, {}},
        {"exp(x)", -3, 3, -2, 2, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.f);
        Expression f;
        Compile(&f, c.f);
        for (int derivatives : {1, 0}) {
            SetPlotView(&st, c.x0, c.x1, c.y0, c.y1);
            SetDerivatives(&st, derivatives);
            PLOT_POINT found[MAX_PLOT_POINTS];
            const int n = FindPointsOf(&st, &f, nullptr, found);
            std::vector<double> xs;
            for (int i = 0; i < n; i++)
                if (found[i].kind == POINT_INFLECTION) {
                    xs.push_back(found[i].x);
                    // on the curve, at its own x
                    double y;
                    SetExprParameter(&f, 'x', found[i].x);
                    ASSERT_EQ(ComputeExpr(&f, &y), 0);
                    EXPECT_EQ(found[i].y, y);
                    EXPECT_EQ(found[i].curve, 0);
                }
            if (!derivatives) {
                EXPECT_TRUE(xs.empty());
                continue;
            }
            ASSERT_EQ(xs.size(), c.at.size()) << ::testing::PrintToString(xs);
            for (std::size_t i = 0; i < xs.size(); i++)
                EXPECT_NEAR(xs[i], double(c.at[i]), 1e-7 * std::fmax(1, std::fabs(double(c.at[i]))));
        }
    }
}

// A turn is where the slope, carried exactly along the expression, changes
// sign: to within a few doubles of the true one, not just to the digits the
// values near a flat top tell apart.
TEST(Points, TurnsToTheDoublesOfTheirSlope) {
    PLOT_STATE st;
    const long double pi = 3.141592653589793238462643383279502884L;
    const struct {
        const char *f;
        int kind;
        long double x;
    } cases[] = {
        {"x^3-2*x+1", POINT_MIN, std::sqrt(2.0L / 3.0L)},
        {"x^3-2*x+1", POINT_MAX, -std::sqrt(2.0L / 3.0L)},
        {"sin(x)", POINT_MAX, pi / 2},
        {"exp(-(x-0.3)^2)", POINT_MAX, 0.3L},
        {"x*log(x)", POINT_MIN, 1 / std::exp(1.0L)},
        {"cosh(x-1.7)", POINT_MIN, 1.7L},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.f);
        SetPlotView(&st, -2.9, 2.9, -3, 3);
        Expression f;
        Compile(&f, c.f);
        PLOT_POINT found[MAX_PLOT_POINTS];
        const int n = FindPointsOf(&st, &f, nullptr, found);
        const PLOT_POINT *p = nullptr;
        for (int i = 0; i < n; i++)
            if (found[i].kind == c.kind && std::fabs(found[i].x - double(c.x)) < 0.01) p = &found[i];
        ASSERT_NE(p, nullptr);
        EXPECT_LE(Ulps(p->x, double(c.x)), 4) << std::hexfloat << p->x << " " << double(c.x);
    }
}

// A turn halfway between two columns that show the same value is one turn.
TEST(Points, ATurnBetweenTwoEqualColumns) {
    PLOT_STATE st;
    SetPlotView(&st, -3, 3, -2, 2);
    st.wsize = 497;  // an odd count of steps: no column at 0
    ScaleX(st);
    Expression f;
    Compile(&f, "cos(x)");
    PLOT_POINT found[MAX_PLOT_POINTS];
    const int n = FindPointsOf(&st, &f, nullptr, found);
    ASSERT_EQ(n, 3);  // the two roots and the top
    EXPECT_EQ(found[1].kind, POINT_MAX);
    EXPECT_NEAR(found[1].x, 0, 1e-12);
    EXPECT_EQ(found[1].y, 1);
}

// Where points crowd, the ones kept are at least 6 pixels apart.
TEST(Points, CrowdedPointsKeepSixPixelsApart) {
    PLOT_STATE st;
    SetPlotView(&st, -3, 3, -2, 2);
    Expression f;
    Compile(&f, "sin(40*x)");
    PLOT_POINT found[MAX_PLOT_POINTS];
    const int n = FindPointsOf(&st, &f, nullptr, found);
    EXPECT_GT(n, 50);
    for (int i = 0; i < n; i++)
        for (int j = i + 1; j < n; j++) {
            const double dc = (found[i].x - found[j].x) / st.dx, dr = (found[i].y - found[j].y) / st.dy;
            EXPECT_GE(dc * dc + dr * dr, 36.0) << found[i].x << " " << found[j].x;
        }
    Compile(&f, "sin(1000*x)");
    const int m = FindPointsOf(&st, &f, nullptr, found);
    for (int i = 1; i < m; i++) EXPECT_GE(std::hypot((found[i].x - found[i - 1].x) / st.dx, (found[i].y - found[i - 1].y) / st.dy), 6.0);
}

// Finding points leaves the record's variables as they were.
TEST(Points, TheCurvesRecordsStayAsTheyWere) {
    PLOT_STATE st;
    SetPlotView(&st, -3, 3, -2, 2);
    Expression f;
    Compile(&f, "x^3-2*x+1");
    SetExprParameter(&f, 'x', 0.25);
    Expression before;
    std::memcpy(&before, &f, sizeof f);
    PLOT_POINT found[MAX_PLOT_POINTS];
    FindPointsOf(&st, &f, nullptr, found);
    EXPECT_EQ(std::memcmp(&before, &st.curves[0].expr, sizeof f), 0);
}

}  // namespace
}  // namespace app_test
