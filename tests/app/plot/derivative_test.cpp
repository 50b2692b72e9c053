// The derivatives drawn: where the true derivative lies, dashed, with gaps
// and never a spike where the curve has no derivative; D and --derivative.
#include <cmath>
#include <vector>

#include "app_fixture.h"
#include "plot.h"

namespace app_test {
namespace {

// What a drawing hands over, in plot units.
struct Pieces {
    struct Piece {
        int ii;
        double x0, y0, x1, y1;
    };
    std::vector<Piece> segments, runs;  // a run: x_lo .. x_hi, y_lo .. y_hi
    static void Segment(void *ctx, int ii, double x0, double y0, double x1, double y1, INT16, INT16, INT16, INT16) {
        static_cast<Pieces *>(ctx)->segments.push_back({ii, x0, y0, x1, y1});
    }
    static void Run(void *ctx, int ii, double x_lo, double x_hi, double y_lo, double y_hi, INT16, INT16, INT16) {
        static_cast<Pieces *>(ctx)->runs.push_back({ii, x_lo, y_lo, x_hi, y_hi});
    }
};

Pieces DrawDerivative(PLOT_STATE *st, const char *f, int exact) {
    EXPECT_EQ(SetCurveText(st, 0, f), 1) << f;
    st->exact_drawing = INT16(exact);
    Pieces p;
    const CURVE_SINK sink = {Pieces::Segment, Pieces::Run, &p, nullptr};
    // f's derivative: the first curve after the expressions
    SetDerivatives(st, 1);
    DrawFunctionTo(st, ExpressionCurves(*st), 0, st->wsize + 1, &sink);
    return p;
}

// sin's derivative lies where cos lies: every dash on it (to the bend of a
// chord over a column), in dashes and gaps that together span the view.
TEST(Derivative, OfSineLiesOnCosine) {
    PLOT_STATE st;
    SetPlotView(&st, -6, 6, -2, 2);
    const Pieces p = DrawDerivative(&st, "sin(x)", 0);
    ASSERT_GT(p.segments.size(), 20u);
    EXPECT_TRUE(p.runs.empty());
    const double bend = st.dx * st.dx / 8 + 1e-12;
    double inked = 0, first = INFINITY, last = -INFINITY;
    for (const auto &s : p.segments) {
        EXPECT_EQ(s.ii, ExpressionCurves(st));
        EXPECT_NEAR(s.y0, std::cos(s.x0), bend) << s.x0;
        EXPECT_NEAR(s.y1, std::cos(s.x1), bend) << s.x1;
        const double xm = (s.x0 + s.x1) / 2;
        EXPECT_NEAR((s.y0 + s.y1) / 2, std::cos(xm), bend) << xm;
        inked += s.x1 - s.x0;
        first = std::min(first, s.x0);
        last = std::max(last, s.x1);
    }
    // dashes: ink on about 6 pixels in 10 along the line, never all of it
    const double width = st.xmax - st.xmin;
    EXPECT_LT(first - st.xmin, 0.02 * width);
    EXPECT_GT(last - st.xmin, 0.98 * width);
    EXPECT_GT(inked, 0.3 * width);
    EXPECT_LT(inked, 0.8 * width);
}

// The exact drawing: each run holds the derivative over its column.
TEST(Derivative, ExactRunsHoldTheDerivative) {
    PLOT_STATE st;
    SetPlotView(&st, -3, 3, -2, 2);
    const Pieces p = DrawDerivative(&st, "sin(x)*x", 1);
    ASSERT_GT(p.runs.size(), 100u);
    EXPECT_TRUE(p.segments.empty());
    for (const auto &r : p.runs) {
        for (int k = 0; k <= 8; k++) {
            const double x = r.x0 + (r.x1 - r.x0) * k / 8, d = std::cos(x) * x + std::sin(x);
            EXPECT_TRUE(d >= r.y0 && d <= r.y1) << x << ": " << d << " outside " << r.y0 << " .. " << r.y1;
        }
        // no wider than a few rows where the derivative is smooth
        EXPECT_LT(r.y1 - r.y0, 4 * st.dy) << r.x0;
    }
}

// A derivative is a curve of its own, tied to its curve: one for each
// expression while D is on, after them in their order, named and coloured
// after its curve, drawn while its curve is, its value the exact slope; a
// curve added gets one, a curve taken away takes its own along, and the
// later ones follow their curves to their new places.
TEST(Derivative, ACurveOfItsOwnTiedToItsCurve) {
    PLOT_STATE st;
    SetPlotView(&st, -3, 3, -2, 2);
    ASSERT_EQ(SetCurveText(&st, 0, "sin(x)"), 1);
    SetDerivatives(&st, 1);
    const int f3 = AddCurve(&st, CURVE_EXPRESSION), f4 = AddCurve(&st, CURVE_EXPRESSION);
    ASSERT_EQ(f3, 2);
    ASSERT_EQ(f4, 3);
    ASSERT_EQ(SetCurveText(&st, f3, "x^3"), 1);
    ASSERT_EQ(SetCurveText(&st, f4, "5*x"), 1);
    // each derivative against its curve: name, source, colours, drawn, slope at 1.5
    auto expect = [&](std::vector<std::string> names, std::vector<double> slopes) {
        ASSERT_EQ(ExpressionCurves(st) + names.size(), st.curves.size());
        for (std::size_t k = 0; k < names.size(); k++) {
            const int d = ExpressionCurves(st) + int(k), s = int(k);
            const PLOT_CURVE &c = st.curves[std::size_t(d)];
            SCOPED_TRACE(names[k]);
            EXPECT_EQ(c.kind, &curve_kinds[CURVE_DERIVATIVE]);
            EXPECT_EQ(c.name, names[k]);
            EXPECT_EQ(c.caption, names[k] + "(x)");
            EXPECT_EQ(c.kind->picture_id(st, d), st.curves[std::size_t(s)].name + "-prime");
            EXPECT_EQ(c.source, s);
            EXPECT_EQ(c.screen_rgb, CurveLook(s).screen_rgb);
            EXPECT_EQ(c.report_rgb, CurveLook(s).report_rgb);
            EXPECT_EQ(CurveShown(st, d), CurveShown(st, s));
            double y = 0;
            if (!CurveShown(st, d)) continue;
            EXPECT_EQ(c.kind->value_at(&st, d, 1.5, &y), 1);
            EXPECT_EQ(y, slopes[k]);
        }
    };
    expect({"f'", "g'", "f3'", "f4'"}, {std::cos(1.5), NAN, 3 * 1.5 * 1.5, 5});
    EXPECT_FALSE(CurveShown(st, ExpressionCurves(st) + 1)) << "g is not drawn, nor is g'";
    ASSERT_EQ(RemoveCurve(&st, f3), 1);
    expect({"f'", "g'", "f3'"}, {std::cos(1.5), NAN, 5});
    SetDerivatives(&st, 0);
    EXPECT_EQ(st.curves.size(), 3u);
    EXPECT_EQ(ExpressionCurves(st), 3);
}

// Where the curve has no derivative there is a gap: no piece crosses the
// point, and no value strays from the slopes on either side.
TEST(Derivative, GapsNeverSpikes) {
    const struct {
        const char *f;
        double at, left, right;  // the point without a derivative, and the slopes beside it
    } cases[] = {
        {"floor(x)", 1, 0, 0},
        {"fabs(x)", 0, -1, 1},
        {"fabs(x-0.5)*3", 0.5, -3, 3},
    };
    for (const auto &c : cases) {
        for (int exact : {0, 1}) {
            SCOPED_TRACE(std::string(c.f) + (exact ? " exact" : " sampled"));
            PLOT_STATE st;
            SetPlotView(&st, -2.1, 2.3, -4, 4);
            const Pieces p = DrawDerivative(&st, c.f, exact);
            const auto &pieces = exact ? p.runs : p.segments;
            ASSERT_FALSE(pieces.empty());
            for (const auto &s : pieces) {
                EXPECT_FALSE(s.x0 < c.at && s.x1 > c.at) << "across " << c.at << ": " << s.x0 << " .. " << s.x1;
                // (an enclosure may be a unit of the last place wider)
                const double want = (s.x0 + s.x1) / 2 < c.at ? c.left : c.right, slack = exact ? 1e-12 : 0;
                EXPECT_NEAR(s.y0, want, slack) << s.x0;
                EXPECT_NEAR(s.y1, want, slack) << s.x1;
            }
        }
    }
}

// A pole: the derivative of 1/x runs off on either side and is never joined across.
TEST(Derivative, NeverJoinedAcrossAPole) {
    PLOT_STATE st;
    SetPlotView(&st, -1.05, 1, -5, 5);
    const Pieces p = DrawDerivative(&st, "1/x", 0);
    ASSERT_FALSE(p.segments.empty());
    for (const auto &s : p.segments) {
        EXPECT_FALSE(s.x0 < 0 && s.x1 > 0) << s.x0 << " .. " << s.x1;
        EXPECT_LT(s.y0, 0);
    }
}

}  // namespace
}  // namespace app_test
