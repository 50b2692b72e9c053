// The exact drawing of any expression a field takes, over a few views and
// plot sizes: every row it inks is put there by a value computed in the
// column or by an enclosure the interval evaluator proves defined and
// continuous over a piece of the column, each reason checked again
// (exact_check.h); it draws no segments. The first byte picks the view, the
// rest is the expression. Programs that assign are left out: their values
// hang on the order of the evaluations.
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
    if (check.false_reasons || check.segments || !check.Unproven().empty()) std::abort();
    return 0;
}
