// Fitting the y range to the curves shown: their values over the view's
// columns with 5 % room, without the few values a pole throws far away.
#include <cmath>

#include "app_fixture.h"
#include "fit.h"
#include "plot_state.h"

namespace app_test {
namespace {

TEST(Fit, TheCurvesValuesWithoutWhatPolesThrowAway) {
    // on the default plot at x -3 .. 3: 497 columns, x = 0 at column 248
    const double dx6 = 6.0 / 496;
    struct {
        const char *f, *g;
        int shown[2];
        double lo, hi, tol;
    } cases[] = {
        {"sin(x)*5", "", {1, 0}, -5.5, 5.5, 1e-4},  // its tops fall between columns by far less
        {"x", "", {1, 0}, -3.3, 3.3, 1e-9},
        {"exp(-100*x*x)", "", {1, 0}, -0.05, 1.05, 1e-9},  // a narrow peak is kept whole
        // the four values nearest the poles at either end are left out, not
        // thrown to the pole's 1E+16: 1.1 times the fifth largest
        {"tan(x)", "", {1, 0}, -42.334, 42.334, 1e-3},
        {"1/x", "", {1, 0}, -1.1 / (5 * dx6), 1.1 / (5 * dx6), 1e-9},
        {"2", "", {1, 0}, 1.9, 2.1, 1e-9},  // a level line in the middle
        // g alone, f hidden: cos from cos(3) at the ends up to 1 at x = 0
        {"100*x", "cos(x)", {0, 1}, 1.05 * std::cos(3.0) - 0.05, 1.05 - 0.05 * std::cos(3.0), 1e-9},
        // both together
        {"x", "2*x", {1, 1}, -6.6, 6.6, 1e-9},
    };
    PLOT_STATE st;
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.f) + " / " + c.g);
        SetPlotView(&st, -3, 3, -2, 2);
        Compile(&st.curves[0].expr, c.f);
        if (*c.g) Compile(&st.curves[1].expr, c.g);
        for (int ii = 0; ii < 2; ii++) st.curves[ii].shown = c.shown[ii];
        double lo, hi;
        ASSERT_EQ(FitYRange(st, &lo, &hi), 1);
        EXPECT_NEAR(lo, c.lo, c.tol);
        EXPECT_NEAR(hi, c.hi, c.tol);
    }
    // nothing to fit: no curve, or no finite value
    SetPlotView(&st, -3, 3, -2, 2);
    double lo, hi;
    EXPECT_EQ(FitYRange(st, &lo, &hi), 0);
    Compile(&st.curves[0].expr, "sqrt(x-10)");
    st.curves[0].shown = 1;
    EXPECT_EQ(FitYRange(st, &lo, &hi), 0);
}

}  // namespace
}  // namespace app_test
