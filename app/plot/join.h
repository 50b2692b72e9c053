// Whether a curve's line goes on between two neighbouring samples: one rule
// for the drawing, which joins them or not, and for the points of interest,
// which find no root or crossing where the drawing shows none.
#ifndef CURVIX_JOIN_H
#define CURVIX_JOIN_H

#include "calc.h"
#include "view.h"

// How the line goes on from one sample to the next.
enum CURVE_LINK { LINK_BREAK, LINK_JOIN, LINK_JOIN_THROUGH_MIDDLE };

// Evaluations beyond the samples and the one halfway, in the order they
// happen; last_x is the last x evaluated.
struct CLOSER_LOOK {
    const PLOT_VIEW *v;  // the view the rows are counted in
    Expression *e;
    double last_x;
};

// The rule, where it needs a closer look (below).
CURVE_LINK LookCloser(CLOSER_LOOK *look, double a, double fa, INT16 ra, double b, double fb, INT16 rb, double m,
                      double fm, bool fm_ok);

// Whether the line between (a, fa) and (b, fb), drawn at rows ra and rb,
// goes on; fm is the value halfway at m (fm_ok: that evaluation
// succeeded). It does unless the function jumps (a pole, a step) or fails
// in between: the value halfway lies between the ends and each half takes
// at least a quarter of the change, as a continuous function's change is
// spread over a gap, or the three values lie within one row; else a closer
// look decides (LookCloser, in join.cpp). LINK_JOIN_THROUGH_MIDDLE: at a
// peak or trough between the samples the line goes through the value
// halfway, drawn at its height.
inline CURVE_LINK CurveLink(CLOSER_LOOK *look, double a, double fa, INT16 ra, double b, double fb, INT16 rb,
                            double m, double fm, bool fm_ok) {
    if (fm_ok) {
        const double lo = fa < fb ? fa : fb, hi = fa < fb ? fb : fa;
        if (fm > lo && fm < hi) {
            const double down = fm - lo, up = hi - fm;
            if (hi - lo <= look->v->dy || 4 * (down < up ? down : up) >= hi - lo) return LINK_JOIN;
        }
    }
    return LookCloser(look, a, fa, ra, b, fb, rb, m, fm, fm_ok);
}

#endif
