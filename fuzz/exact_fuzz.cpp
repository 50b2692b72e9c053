// The exact drawing of any expression a field takes, over a few views and
// plot sizes: every row it inks is put there by a value computed in the
// column, by the values at the ends of a piece the interval evaluator proves
// defined and continuous, or by an enclosure it finds every value of taken,
// each reason checked again (exact_check.h); no row is both inked and
// shaded as undecided, and the drawing counts what it shades; a value
// computed anywhere in a column lies on a row inked or shaded there, or
// within the drawing's rounding slack of one (a row left empty is one the
// graph misses); it draws no segments. The first byte
// picks the view, the rest is the expression. Programs that assign are left
// out: their values hang on the order of the evaluations.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "exact_check.h"

namespace {

struct View {
    double x1, x2, y1, y2;
    INT16 w, h;
};
const View kViews[] = {
    {-3, 3, -2, 2, 64, 48},   {-0.001, 0.001, -2, 2, 97, 31}, {-1000, 1000, -1000, 1000, 50, 70},
    {1e6, 1e6 + 1, -5, 5, 40, 40}, {-0.5, 0.5, -1e-3, 1e-3, 80, 20}, {-3e-300, 3e-300, -2, 2, 30, 30},
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    if (size < 1 || size > 81) return 0;
    const View &v = kViews[data[0] % (sizeof kViews / sizeof *kViews)];
    static PLOT_STATE st;
    PlotStateInit(&st);
    Expression &e = st.curves[0].expr;
    std::memset(&e, 0, sizeof e);
    std::memcpy(e.buffer, data + 1, size - 1);
    for (int i = 0; i < 26; i++) e.parameter[i] = 0.25 * i - 3;
    if (ParseExpr(&e) != 0 || e.plan.has_assign) return 0;
    st.xmin = v.x1;
    st.xmax = v.x2;
    st.ymin = v.y1;
    st.ymax = v.y2;
    st.wsize = INT16(v.w - 1);
    st.hsize = INT16(v.h - 1);
    ViewScale(st);
    ExactCheck check(&st);
    check.Draw(0, 0, st.wsize + 1);
    if (check.false_reasons || check.segments || !check.Unproven().empty() || !check.CountsItsShade()) std::abort();
    // values at points through each column, on inked or shaded rows
    for (int c = 0; c <= st.wsize; c++)
        for (int i = 0; i <= 16; i++) {
            const double x = XOfColumn(st, c - 0.5 + i / 16.0);
            double y;
            int top, bottom;
            SetExprParameter(&e, 'x', x);
            if (!check.InColumn(c, x) || ComputeExpr(&e, &y) != 0 || std::isnan(y) || !check.RowsOf(y, y, &top, &bottom))
                continue;
            // (a value within the drawing's rounding slack of a row's edge may
            // count as on the row beyond it)
            const double slack = st.dy * 0x1p-16 + std::fabs(y) * 0x1p-40;
            bool on = false;
            for (double near : {y, y - slack, y + slack})
                if (check.RowsOf(near, near, &top, &bottom) && (ExactCheck::In(check.drawn, c, top) || check.Shaded(c, top)))
                    on = true;
            if (!on) std::abort();
        }
    return 0;
}
