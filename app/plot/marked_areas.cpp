// The areas over the marks: integrated once for the marks and the curves
// as they are (integrate.h), put into words, and sampled for the shading.
#include "marked_areas.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "plot_state.h"
#include "view.h"

namespace {

// What an area depends on besides the marks: the curve's program and its
// variables' values (x aside, which the read-out moves).
std::string AreaKey(const PLOT_STATE &st, int ii) {
    const Expression *e = CurveShown(st, ii) ? st.curves[ii].kind->function(st, ii) : nullptr;
    if (!e) return "";
    std::string key = std::string("=") + e->buffer;
    for (int v = 0; v < 26; v++) {
        if (v == 'x' - 'a') continue;
        key.append(reinterpret_cast<const char *>(&e->parameter[v]), sizeof(double));
    }
    return key;
}

}  // namespace

void SetAreaMarks(PLOT_STATE *st, int on, double a, double b) {
    st->area_on = on ? 1 : 0;
    st->area_a = on ? std::min(a, b) : 0;
    st->area_b = on ? std::max(a, b) : 0;
}

const std::vector<PLOT_AREA> &MarkedAreas(PLOT_STATE *st) {
    KEPT_AREAS &k = st->kept_areas;
    if (!st->area_on) {
        k = KEPT_AREAS{};
        return k.areas;
    }
    std::vector<std::string> keys(st->curves.size());
    for (int ii = 0; ii < int(keys.size()); ii++) keys[ii] = AreaKey(*st, ii);
    if (k.have && k.a == st->area_a && k.b == st->area_b && k.keys == keys) return k.areas;
    k.areas.assign(keys.size(), PLOT_AREA{AREA_NONE, 0, 0, 0});
    for (int ii = 0; ii < int(keys.size()); ii++)
        if (!keys[ii].empty())
            IntegrateExpr(st->curves[ii].kind->function(*st, ii), st->area_a, st->area_b, &k.areas[ii]);
    k.have = true;
    k.a = st->area_a;
    k.b = st->area_b;
    k.keys = keys;
    return k.areas;
}

std::string MarkedAreasText(PLOT_STATE *st) {
    const std::vector<PLOT_AREA> &areas = MarkedAreas(st);
    std::string text;
    for (int ii = 0; ii < int(areas.size()); ii++) {
        if (areas[ii].kind == AREA_NONE) continue;
        char line[200];
        AreaText(&areas[ii], st->curves[ii].name.c_str(), line, sizeof line);
        text += "   " + st->curves[ii].name + ": " + line;
    }
    if (text.empty()) return text;
    char head[96];
    std::snprintf(head, sizeof head, "area from %.6G to %.6G:", st->area_a, st->area_b);
    return head + text;
}

std::vector<PLOT_SHADE> MarkedAreaShades(PLOT_STATE *st, const PLOT_INK *inks) {
    std::vector<PLOT_SHADE> shades;
    const std::vector<PLOT_AREA> &areas = MarkedAreas(st);
    const PLOT_VIEW &v = *st;
    // the marks within the view and a column beyond it: the rest is never seen
    const double lo = std::max(st->area_a, XOfColumn(v, -1)), hi = std::min(st->area_b, XOfColumn(v, v.wsize + 1));
    if (areas.empty() || !(lo < hi)) return shades;
    // the samples: the marks' ends and every column between them
    std::vector<double> xs{lo};
    for (double c = std::ceil(ColumnAt(v, lo)); c <= v.wsize + 1; c++) {
        const double x = XOfColumn(v, c);
        if (x >= hi) break;
        if (x > lo) xs.push_back(x);
    }
    xs.push_back(hi);
    const int n = int(xs.size());
    std::vector<double> ys(n);
    std::vector<signed char> rc(n);
    // a curve far off the plot keeps its direction, as the curves' lines do
    const double span = v.ymax - v.ymin, band_lo = v.ymin - 2 * span, band_hi = v.ymax + 2 * span;
    for (int ii = 0; ii < int(areas.size()); ii++) {
        if (areas[ii].kind != AREA_FINITE) continue;
        st->curves[ii].kind->values_at(*st, ii, xs.data(), n, ys.data(), rc.data());
        PLOT_SHADE s{ii, inks[ii], {}};
        SHADE_PIECE piece;
        auto close = [&] {
            if (!piece.x.empty()) s.pieces.push_back(std::move(piece));
            piece = SHADE_PIECE{};
        };
        for (int i = 0; i < n; i++) {
            if (rc[i] != 0 || !std::isfinite(ys[i])) {
                close();
                continue;
            }
            const double y = std::clamp(ys[i], band_lo, band_hi);
            piece.x.push_back(xs[i]);
            piece.y.push_back(y);
            piece.col.push_back(ClampPixel(PixelColumnOf(v, xs[i]), -1, v.wsize + 1.0));
            piece.row.push_back(ClampPixel(PixelRowOf(v, y), -1, v.hsize + 1.0));
        }
        close();
        if (!s.pieces.empty()) shades.push_back(std::move(s));
    }
    return shades;
}
