// Fitting the y range: the span between the 1st and the 99th percentile of
// the column values, widened to the lowest and the highest value when they
// lie close to it (a peak of the curve), but not when a pole throws them
// far away.
#include "fit.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "plot_state.h"

int FitYRange(const PLOT_STATE &st, double *lo, double *hi) {
    if (st.wsize <= 0) return 0;
    const int n = st.wsize + 1;
    std::vector<double> xs(n), ys(n), values;
    std::vector<signed char> rc(n);
    for (int c = 0; c < n; c++) xs[c] = XOfColumn(st, c);
    for (int ii = 0; ii < int(st.curves.size()); ii++) {
        const CURVE_KIND *kind = st.curves[ii].kind;
        if (!kind->fits_by_values || !CurveShown(st, ii)) continue;
        // fitting leaves the curve's record alone
        kind->values_at(st, ii, xs.data(), n, ys.data(), rc.data());
        for (int c = 0; c < n; c++)
            if (rc[c] == 0 && std::isfinite(ys[c])) values.push_back(ys[c]);
    }
    double a = HUGE_VAL, b = -HUGE_VAL;
    if (!values.empty()) {
        std::sort(values.begin(), values.end());
        const std::size_t m = values.size();
        a = values[(m - 1) / 100];
        b = values[(m - 1) - (m - 1) / 100];
        const double span = b - a;
        if (values.front() >= a - span / 2) a = values.front();
        if (values.back() <= b + span / 2) b = values.back();
    }
    // every point of the curves that have points over the visible x range:
    // measured, not thrown by a pole
    long points = 0;
    for (int ii = 0; ii < int(st.curves.size()); ii++) {
        const CURVE_KIND *kind = st.curves[ii].kind;
        if (kind->y_extent && CurveShown(st, ii)) points += kind->y_extent(st, ii, st.xmin, st.xmax, &a, &b);
    }
    if (values.empty() && points == 0) return 0;
    double room = (b - a) * 0.05;
    if (!(room > 0)) room = a != 0 ? std::fabs(a) * 0.05 : 1;  // a level line: in the middle
    *lo = a - room;
    *hi = b + room;
    return std::isfinite(*lo) && std::isfinite(*hi) && *lo < *hi ? 1 : 0;
}
