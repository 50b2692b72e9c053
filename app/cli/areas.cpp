// --integrate: each curve's expression compiled as its field compiles it,
// its parameters set, its area printed.
#include "areas.h"

#include <cmath>
#include <cstring>

#include "curves.h"
#include "integrate.h"

int CurvixPrintAreas(const CURVIX_OPTIONS *opt, std::FILE *out) {
    int status = 1;
    for (int ii = 0; ii < CURVE_COUNT; ii++) {
        if (!opt->func[ii][0]) continue;
        Expression e;
        std::memset(&e, 0, sizeof e);
        std::snprintf(e.buffer, sizeof e.buffer, "%s", opt->func[ii]);
        if (ParseExpr(&e) != 0) continue;  // checked with the options already
        SetExprParameter(&e, 'p', 2 * std::asin(1.0));  // as the window presets them
        SetExprParameter(&e, 'e', std::exp(1.0));
        for (int k = 0; k < opt->n_set; k++) SetExprParameter(&e, opt->set[k].letter, opt->set[k].value);
        PLOT_AREA area;
        IntegrateExpr(&e, opt->integrate_a, opt->integrate_b, &area);
        const char name[2] = {curve_table[ii].letter, '\0'};
        char text[160];
        AreaText(&area, name, text, sizeof text);
        std::fprintf(out, "%s: %s\n", name, text);
        if (area.kind == AREA_FINITE) status = 0;
    }
    return status;
}
