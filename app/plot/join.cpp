// The rule that decides whether a curve's line goes on between two samples.
#include "join.h"

#include <cmath>

#include "view.h"

namespace {

// How many times the closer look halves the gap between two columns before
// it calls a change that will not shrink a jump: the last piece is then a
// few ten-millionths of a column wide.
enum { kHalvings = 24 };

// v kept within one plot height above and below the plot, where the rows
// are kept too: beyond that a curve only leaves the plot, however far it goes.
double Held(const PLOT_VIEW &view, double v) {
    const double ymin = view.ymin, ymax = view.ymax, h = ymax - ymin;
    return v < ymin - h ? ymin - h : v > ymax + h ? ymax + h : v;
}

bool At(CLOSER_LOOK *look, double x, double *y) {
    look->last_x = x;
    SetExprParameter(look->e, 'x', x);
    return ComputeExpr(look->e, y) == 0 && !std::isnan(*y);
}

}  // namespace

// The closer look: keep the half whose ends differ more, evaluate at its
// middle, and test again. A continuous function's change shrinks with the
// gap, so within a few halvings the test passes; a jump keeps its size
// however small the gap gets, and after kHalvings the line breaks, as it
// does at once where an evaluation fails. So flat curves, rounding noise and
// peaks between columns never break the line, and at a peak or trough the
// line goes through the value halfway, drawn at its height. Values count as
// the rows count them, within one plot height of the plot: a curve leaving
// it steeply is no jump, and a piece wholly above or below shows nothing.
CURVE_LINK __attribute__((noinline)) LookCloser(CLOSER_LOOK *look, double a, double fa, INT16 ra, double b,
                                                double fb, INT16 rb, double m, double fm, bool fm_ok) {
    if (!fm_ok || std::isnan(fa) || std::isnan(fb) || std::isnan(fm)) return LINK_BREAK;
    const PLOT_VIEW &v = *look->v;
    const double dy = v.dy, ymin = v.ymin, ymax = v.ymax;
    const double top = ymax + dy / 2, bottom = ymin - dy / 2;
    // wholly above or below the plot: nothing of it would show
    if ((fa > top && fb > top && fm > top) || (fa < bottom && fb < bottom && fm < bottom)) return LINK_BREAK;
    double l = a, r = b, fl = Held(v, fa), fr = Held(v, fb), fmid = Held(v, fm), mid = m;
    for (int k = 0;; k++) {
        double lo = fl < fr ? fl : fr, hi = fl < fr ? fr : fl;
        double least = fmid < lo ? fmid : lo, most = fmid > hi ? fmid : hi;
        if (most - least <= dy) break;
        const double left = std::fabs(fmid - fl), right = std::fabs(fr - fmid);
        if (fmid > lo && fmid < hi && 4 * (left < right ? left : right) >= left + right) break;
        if (k == kHalvings) return LINK_BREAK;
        if (left >= right) {
            r = mid;
            fr = fmid;
        } else {
            l = mid;
            fl = fmid;
        }
        mid = l + (r - l) / 2;
        double y;
        if (mid <= l || mid >= r || !At(look, mid, &y)) return LINK_BREAK;
        fmid = Held(v, y);
    }
    // the line runs through the value halfway when its row lies beyond both ends'
    if ((fm <= fa || fm <= fb) && (fm >= fa || fm >= fb)) return LINK_JOIN;
    const INT16 rm = CurveRowOf(v, fm);
    return (rm < ra && rm < rb) || (rm > ra && rm > rb) ? LINK_JOIN_THROUGH_MIDDLE : LINK_JOIN;
}
