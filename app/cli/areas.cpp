// --integrate: the plot the options ask for, made without a window, and the
// area under each curve of it that has a function of x.
#include "areas.h"

#include "integrate.h"
#include "plot_state.h"

int CurvixPrintAreas(const CURVIX_OPTIONS *opt, std::FILE *out) {
    // the plot the options make: each curve with its parameters, p and e
    PLOT_STATE st;
    CurvixPlotFromOptions(opt, &st);
    int status = 1;
    for (int ii = 0; ii < int(st.curves.size()); ii++) {
        const PLOT_CURVE &c = st.curves[ii];
        const Expression *e = CurveShown(st, ii) ? c.kind->function(st, ii) : nullptr;
        if (!e) continue;  // no function of x (a data set)
        PLOT_AREA area;
        IntegrateExpr(e, opt->integrate_a, opt->integrate_b, &area);
        char text[160];
        AreaText(&area, c.name.c_str(), text, sizeof text);
        std::fprintf(out, "%s: %s\n", c.name.c_str(), text);
        if (area.kind == AREA_FINITE) status = 0;
    }
    PlotStateFree(&st);
    return status;
}
