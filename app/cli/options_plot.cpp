// The plot a command line asks for, made without any window: what entering
// its values into the window's fields would leave in the window's plot.
#include <cstdlib>

#include "fit.h"
#include "marked_areas.h"
#include "options.h"

// With the lock on, the same scale on both axes: the y range's top moves.
static void KeepLock(PLOT_STATE *st) {
    if (!st->y_locked) return;
    st->ymax = st->ymin + st->hsize * st->dx;
    ScaleY(*st);
}

void CurvixAddOptionCurves(const CURVIX_OPTIONS *opt, PLOT_STATE *st) {
    while (ExpressionCurves(*st) < int(opt->func.size())) AddCurve(st, CURVE_EXPRESSION);
}

void CurvixPlotFromOptions(const CURVIX_OPTIONS *opt, PLOT_STATE *st, int plot_w, int plot_h) {
    PlotStateInit(st);
    if (opt->width)
        ViewSetPlotSize(*st, opt->width, opt->height);
    else if (plot_w > 1 && plot_h > 1)
        ViewSetPlotSize(*st, plot_w, plot_h);
    if (opt->has_x) {
        st->xmin = std::atof(opt->x1);
        st->xmax = std::atof(opt->x2);
    }
    if (opt->has_y) {
        st->ymin = std::atof(opt->y1);
        st->ymax = std::atof(opt->y2);
    }
    ViewScale(*st);
    st->y_locked = INT16(opt->lock ? 1 : 0);
    KeepLock(st);
    st->exact_drawing = INT16(opt->exact ? 1 : 0);
    st->grid_on = opt->grid ? 1 : 0;
    SetDerivatives(st, opt->derivative);
    SetAreaMarks(st, opt->area, opt->area_a, opt->area_b);
    CurvixAddOptionCurves(opt, st);
    for (int ii = 0; ii < int(opt->func.size()); ii++) SetCurveText(st, ii, opt->func[ii].c_str());
    UpdateParams(st);
    for (int i = 0; i < opt->n_set; i++) {
        const OPTION_SET &s = opt->set[i];
        const int k = FindParam(st, s.letter);
        if (k < 0) continue;
        if (s.has_ends) SetParamRange(st, k, s.lo, s.hi);
        SetParamValue(st, k, s.value);
    }
    double lo, hi;
    if (opt->fit_y && FitYRange(*st, &lo, &hi)) {
        if (st->y_locked) {
            // the lock keeps the scale: the same height, centred on the curves
            const double mid = lo / 2 + hi / 2, height = st->hsize * st->dx;
            lo = mid - height / 2;
            hi = lo + height;
        }
        if (ViewResolvable(*st, st->xmin, st->xmax, lo, hi)) {
            st->ymin = lo;
            st->ymax = hi;
            ViewScale(*st);
            KeepLock(st);
        }
    }
}
