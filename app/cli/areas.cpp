// --integrate: each curve's expression compiled as its field compiles it,
// its parameters set, its area printed.
#include "areas.h"

#include "integrate.h"
#include "plot_state.h"

int CurvixPrintAreas(const CURVIX_OPTIONS *opt, std::FILE *out) {
    // the plot the options make: each curve with its parameters, p and e
    PLOT_STATE st;
    CurvixPlotFromOptions(opt, &st);
    int status = 1;
    for (const PLOT_CURVE &c : st.curves) {
        if (!c.shown) continue;
        PLOT_AREA area;
        IntegrateExpr(&c.expr, opt->integrate_a, opt->integrate_b, &area);
        char text[160];
        AreaText(&area, c.name.c_str(), text, sizeof text);
        std::fprintf(out, "%s: %s\n", c.name.c_str(), text);
        if (area.kind == AREA_FINITE) status = 0;
    }
    return status;
}
