// The rasterizer: pixels, Bresenham lines with inclusive ends, boxes,
// even-odd polygons, ellipses, arcs and pies on a clipped surface.
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <new>

#include <sys/mman.h>

#include "internal.h"

namespace {
const std::size_t HUGE_PAGE = std::size_t(2) << 20;
}

void* pixels_alloc(std::size_t bytes) {
    if (bytes < 2 * HUGE_PAGE) {
        void* p = std::calloc(bytes ? bytes : 1, 1);
        if (!p) throw std::bad_alloc();
        return p;
    }
    void* p = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (p == MAP_FAILED) throw std::bad_alloc();
    madvise(p, bytes, MADV_HUGEPAGE);
    return p;
}

void pixels_free(void* p, std::size_t bytes) {
    if (!p) return;
    if (bytes < 2 * HUGE_PAGE) std::free(p);
    else munmap(p, bytes);
}

void Surface::resize(int w, int h, bool idx, bool keep) {
    w = std::max(w, 0);
    h = std::max(h, 0);
    if (w == width && h == height && idx == indexed) return;
    if (idx) {
        PixelVector<std::uint8_t> n(std::size_t(w) * h);  // zeros
        if (keep && indexed)
            for (int y = 0; y < std::min(h, height); ++y)
                std::memcpy(&n[std::size_t(y) * w], &px8[std::size_t(y) * width], std::min(w, width));
        px8.swap(n);
        px32.clear();
    } else {
        PixelVector<std::uint32_t> n(std::size_t(w) * h);  // zeros
        if (keep && !indexed)
            for (int y = 0; y < std::min(h, height); ++y)
                std::memcpy(&n[std::size_t(y) * w], &px32[std::size_t(y) * width],
                            std::min(w, width) * 4);
        px32.swap(n);
        px8.clear();
    }
    width = w;
    height = h;
    indexed = idx;
    dirty = {0, 0, w, h};
}

namespace {

inline bool inside(const Canvas& c, int x, int y) {
    return x >= c.clip.left && x < c.clip.right && y >= c.clip.top && y < c.clip.bottom;
}

inline void put(Canvas& c, int x, int y, std::uint32_t v, bool xr) {
    Surface& s = *c.s;
    std::size_t i = std::size_t(y) * s.width + x;
    if (s.indexed) {
        std::uint8_t b = std::uint8_t(v);
        s.px8[i] = xr ? std::uint8_t(s.px8[i] ^ b) : b;
    } else {
        s.px32[i] = xr ? ((s.px32[i] ^ v) & 0xFFFFFF) : v;
    }
}

// One horizontal run, x1 <= x2 inclusive, clipped.
void span(Canvas& c, int x1, int x2, int y, std::uint32_t v, bool xr) {
    if (y < c.clip.top || y >= c.clip.bottom) return;
    x1 = std::max(x1, c.clip.left);
    x2 = std::min(x2, c.clip.right - 1);
    if (x1 > x2) return;
    Surface& s = *c.s;
    std::size_t i = std::size_t(y) * s.width;
    if (!xr) {
        if (s.indexed)
            std::memset(&s.px8[i + x1], int(v & 0xFF), std::size_t(x2 - x1 + 1));
        else
            std::fill_n(&s.px32[i + x1], x2 - x1 + 1, v);
    } else {
        for (int x = x1; x <= x2; ++x) put(c, x, y, v, true);
    }
    s.mark({x1, y, x2 + 1, y + 1});
}

}  // namespace

void raster_pixel(Canvas& c, int x, int y, std::uint32_t v, bool xr) {
    if (!inside(c, x, y)) return;
    put(c, x, y, v, xr);
    c.s->mark({x, y, x + 1, y + 1});
}

void raster_line(Canvas& c, int x1, int y1, int x2, int y2, std::uint32_t v, bool xr, bool last) {
    int dx = std::abs(x2 - x1), dy = -std::abs(y2 - y1);
    int sx = x1 < x2 ? 1 : -1, sy = y1 < y2 ? 1 : -1;
    int err = dx + dy;
    int x = x1, y = y1;
    for (;;) {
        bool end = x == x2 && y == y2;
        if (end && !last) break;
        if (inside(c, x, y)) put(c, x, y, v, xr);
        if (end) break;
        int e2 = 2 * err;
        if (e2 >= dy) { err += dy; x += sx; }
        if (e2 <= dx) { err += dx; y += sy; }
    }
    c.s->mark({std::min(x1, x2), std::min(y1, y2), std::max(x1, x2) + 1, std::max(y1, y2) + 1});
}

void raster_polyline(Canvas& c, const PlatPoint* p, int n, std::uint32_t v, bool xr) {
    if (n <= 0) return;
    if (n == 1) { raster_pixel(c, p[0].x, p[0].y, v, xr); return; }
    for (int i = 0; i + 1 < n; ++i) raster_line(c, p[i].x, p[i].y, p[i + 1].x, p[i + 1].y, v, xr, false);
    if (p[n - 1].x != p[0].x || p[n - 1].y != p[0].y) raster_pixel(c, p[n - 1].x, p[n - 1].y, v, xr);
}

void raster_fill_rect(Canvas& c, int x, int y, int w, int h, std::uint32_t v) {
    if (w <= 0 || h <= 0) return;
    int y1 = std::max(y, c.clip.top), y2 = std::min(y + h, c.clip.bottom);
    int x1 = std::max(x, c.clip.left), x2 = std::min(x + w, c.clip.right);
    if (y1 >= y2 || x1 >= x2) return;
    // one row by value, the others copied from it: block copies run at memory speed
    span(c, x1, x2 - 1, y1, v, false);
    Surface& s = *c.s;
    std::size_t bpp = s.indexed ? 1 : 4, n = std::size_t(x2 - x1) * bpp;
    auto at = [&](int yy) -> std::uint8_t* {
        return s.indexed ? &s.px8[std::size_t(yy) * s.width + x1]
                         : reinterpret_cast<std::uint8_t*>(&s.px32[std::size_t(yy) * s.width + x1]);
    };
    const std::uint8_t* first = at(y1);
    if (!s.indexed && x2 - x1 == 1) {
        // a one-pixel column (a grid line, a curve's run): a store per row, no copy call
        std::uint32_t* p = &s.px32[std::size_t(y1 + 1) * s.width + x1];
        const std::uint32_t pv = s.px32[std::size_t(y1) * s.width + x1];
        for (int yy = y1 + 1; yy < y2; ++yy, p += s.width) *p = pv;
    } else if (x2 - x1 == 1) {
        std::uint8_t* p = &s.px8[std::size_t(y1 + 1) * s.width + x1];
        for (int yy = y1 + 1; yy < y2; ++yy, p += s.width) *p = std::uint8_t(v);
    } else {
        for (int yy = y1 + 1; yy < y2; ++yy) std::memcpy(at(yy), first, n);
    }
    s.mark({x1, y1, x2, y2});
}

void raster_box(Canvas& c, int x, int y, int w, int h, std::uint32_t v, bool xr) {
    if (w <= 0 || h <= 0) return;
    if (w == 1 || h == 1) {  // a degenerate box is one line, each pixel once
        raster_line(c, x, y, x + w - 1, y + h - 1, v, xr, true);
        return;
    }
    PlatPoint p[5] = {{x, y}, {x + w - 1, y}, {x + w - 1, y + h - 1}, {x, y + h - 1}, {x, y}};
    raster_polyline(c, p, 5, v, xr);
}

namespace {

// Even-odd fill of the pixels whose centres lie inside the polygon, rows
// top .. bottom - 1 only; emit(x1, x2, y) gets each run.
template <class Emit>
void polygon_runs(const PlatPoint* p, int n, int top, int bottom, Emit emit) {
    if (n < 3) return;
    int ymin = p[0].y, ymax = p[0].y;
    for (int i = 1; i < n; ++i) { ymin = std::min(ymin, p[i].y); ymax = std::max(ymax, p[i].y); }
    ymin = std::max(ymin, top);
    ymax = std::min(ymax, bottom - 1);
    std::vector<double> xs;
    for (int y = ymin; y <= ymax; ++y) {
        double yc = y + 0.5;
        xs.clear();
        for (int i = 0; i < n; ++i) {
            const PlatPoint& a = p[i];
            const PlatPoint& b = p[(i + 1) % n];
            if ((a.y <= yc) == (b.y <= yc)) continue;  // horizontal or not crossing
            xs.push_back(a.x + (yc - a.y) * double(b.x - a.x) / double(b.y - a.y));
        }
        std::sort(xs.begin(), xs.end());
        for (std::size_t k = 0; k + 1 < xs.size(); k += 2) {
            // pixels with centre x + 0.5 in [xa, xb)
            int x1 = int(std::ceil(xs[k] - 0.5)), x2 = int(std::ceil(xs[k + 1] - 0.5)) - 1;
            if (x1 <= x2) emit(x1, x2, y);
        }
    }
}

}  // namespace

void raster_fill_polygon(Canvas& c, const PlatPoint* p, int n, std::uint32_t v) {
    polygon_runs(p, n, c.clip.top, c.clip.bottom, [&](int x1, int x2, int y) { span(c, x1, x2, y, v, false); });
}

namespace {

// Half widths of the rows of an ellipse, index dy + ry.
// A pixel belongs to the ellipse when its centre lies within radii + 1/2,
// in integers: 4 dx^2 (2ry+1)^2 + 4 dy^2 (2rx+1)^2 <= (2rx+1)^2 (2ry+1)^2.
// So a circle is the same under every quarter turn and mirror.
std::vector<int> half_widths(int rx, int ry) {
    std::vector<int> hw(std::size_t(2 * ry + 1));
    using wide = __int128;  // the products reach 2^64 for radii near 2^15
    const wide a = 2 * wide(rx) + 1, b = 2 * wide(ry) + 1;
    auto inside = [&](wide dx, wide dy) { return 4 * dx * dx * b * b + 4 * dy * dy * a * a <= a * a * b * b; };
    for (int dy = -ry; dy <= ry; ++dy) {
        double t = double(dy) / (ry + 0.5);
        long long x = (long long)std::floor((rx + 0.5) * std::sqrt(std::max(0.0, 1.0 - t * t)));
        while (x > 0 && !inside(x, dy)) --x;
        while (x < rx && inside(x + 1, dy)) ++x;
        hw[std::size_t(dy + ry)] = int(x);
    }
    return hw;
}

// Calls f(dx, dy) once for every outline pixel of the ellipse: the pixels of
// the filled shape that have a 4-neighbour outside it.
template <class F>
void ellipse_outline(int rx, int ry, F f) {
    std::vector<int> hw = half_widths(rx, ry);
    auto at = [&](int dy) { return dy < -ry || dy > ry ? -1 : hw[std::size_t(dy + ry)]; };
    for (int dy = -ry; dy <= ry; ++dy) {
        int h = at(dy);
        int inner = std::min(at(dy - 1), at(dy + 1));  // |dx| <= inner has both vertical neighbours
        int from = std::max(inner + 1, 0);
        if (h < from) {                                // only the end pixels
            f(-h, dy);
            if (h != 0) f(h, dy);
            continue;
        }
        for (int dx = from; dx <= h; ++dx) {
            f(dx, dy);
            if (dx != 0) f(-dx, dy);
        }
    }
}

// The rows of a filled ellipse: fill(dy, h) for dy from -ry to ry, h the
// half width of that row.
template <class Fill>
void ellipse_rows(int rx, int ry, Fill fill) {
    std::vector<int> hw = half_widths(rx, ry);
    for (int dy = -ry; dy <= ry; ++dy) fill(dy, hw[std::size_t(dy + ry)]);
}

double norm_deg(double a) {
    a = std::fmod(a, 360.0);
    return a < 0 ? a + 360.0 : a;
}

}  // namespace

void raster_ellipse(Canvas& c, int cx, int cy, int rx, int ry, bool fill, std::uint32_t fillv,
                    std::uint32_t pen, bool xr) {
    if (rx < 0 || ry < 0) return;
    if (fill)
        ellipse_rows(rx, ry, [&](int dy, int h) { span(c, cx - h, cx + h, cy + dy, fillv, false); });
    ellipse_outline(rx, ry, [&](int dx, int dy) { raster_pixel(c, cx + dx, cy + dy, pen, xr); });
}

PlatPoint raster_arc_point(int cx, int cy, int r, int angle) {
    const double k = 0.017453292519943295;
    return {cx + int(std::trunc(r * std::cos(angle * k))), cy - int(std::trunc(r * std::sin(angle * k)))};
}

void raster_arc(Canvas& c, int cx, int cy, int r, int a1, int a2, bool pie, std::uint32_t fillv,
                std::uint32_t pen, bool xr) {
    if (r < 0) return;
    double s = norm_deg(a1), e = norm_deg(a2);
    bool full = s == e;
    double extent = norm_deg(e - s);
    auto in_range = [&](int dx, int dy) {
        if (full || (dx == 0 && dy == 0)) return true;
        double a = norm_deg(std::atan2(double(-dy), double(dx)) * 57.29577951308232);
        double t = norm_deg(a - s);
        return t <= extent + 1e-9 || t >= 360.0 - 1e-9;
    };
    if (pie) {  // only the rows and columns inside the clip: a huge radius costs nothing more
        std::vector<int> hw = half_widths(r, r);
        int y0 = std::max(-r, c.clip.top - cy), y1 = std::min(r, c.clip.bottom - 1 - cy);
        for (int dy = y0; dy <= y1; ++dy) {
            int h = hw[std::size_t(dy + r)];
            int x0 = std::max(-h, c.clip.left - cx), x1 = std::min(h, c.clip.right - 1 - cx);
            for (int dx = x0; dx <= x1; ++dx)
                if (in_range(dx, dy)) raster_pixel(c, cx + dx, cy + dy, fillv, false);
        }
    }
    ellipse_outline(r, r, [&](int dx, int dy) {
        if (in_range(dx, dy)) raster_pixel(c, cx + dx, cy + dy, pen, xr);
    });
    if (pie && !full) {
        PlatPoint p1 = raster_arc_point(cx, cy, r, a1), p2 = raster_arc_point(cx, cy, r, a2);
        raster_line(c, cx, cy, p1.x, p1.y, pen, xr, true);
        raster_line(c, cx, cy, p2.x, p2.y, pen, xr, true);
    }
}

// ---------------------------------------------------------------- finer scales

namespace {

// Floor division (clip edges may be negative before intersection).
inline int fdiv(int a, int k) { return a >= 0 ? a / k : -((-a + k - 1) / k); }

// One run of surface pixels of a row, x1 <= x2 inclusive.
struct Run {
    int y, x1, x2;
};

std::vector<Run>& scratch_runs() {
    static std::vector<Run> runs;
    runs.clear();
    return runs;
}

// Paints runs that may overlap: each pixel once, so exclusive-or is exact.
void paint_runs(Canvas& c, std::vector<Run>& runs, std::uint32_t v, bool xr) {
    std::sort(runs.begin(), runs.end(),
              [](const Run& a, const Run& b) { return a.y != b.y ? a.y < b.y : a.x1 < b.x1; });
    for (std::size_t i = 0; i < runs.size();) {
        Run r = runs[i++];
        while (i < runs.size() && runs[i].y == r.y && runs[i].x1 <= r.x2 + 1) r.x2 = std::max(r.x2, runs[i++].x2);
        span(c, r.x1, r.x2, r.y, v, xr);
    }
}

// A segment between two client pixels drawn k pixels wide: the line between
// the blocks' top-left corners at the surface's resolution, each of its
// pixels the first of k across the line (down a mostly horizontal line,
// right of a steep one), and the blocks of both ends. So a line covers
// about as many pixels as the blocks of its scale-1 pixels, and a
// horizontal or vertical one exactly those blocks. A monotone line covers
// one contiguous run per row.
void wide_segment(const Canvas& c, int x1, int y1, int x2, int y2, std::vector<Run>& out) {
    const int k = c.k;
    const int X1 = x1 * k, Y1 = y1 * k, X2 = x2 * k, Y2 = y2 * k;
    const int top = std::max(std::min(Y1, Y2), c.clip.top);
    const int bottom = std::min(std::max(Y1, Y2) + k - 1, c.clip.bottom - 1);
    if (top > bottom) return;
    if (std::max(X1, X2) + k - 1 < c.clip.left || std::min(X1, X2) >= c.clip.right) return;
    static std::vector<int> lo, hi;
    lo.assign(std::size_t(bottom - top + 1), INT_MAX);
    hi.assign(std::size_t(bottom - top + 1), INT_MIN);
    auto cover = [&](int x, int y, int w, int h) {
        for (int r = std::max(y, top), e = std::min(y + h - 1, bottom); r <= e; ++r) {
            int& l = lo[std::size_t(r - top)];
            int& hh = hi[std::size_t(r - top)];
            l = std::min(l, x);
            hh = std::max(hh, x + w - 1);
        }
    };
    cover(X1, Y1, k, k);
    cover(X2, Y2, k, k);
    int dx = std::abs(X2 - X1), dy = -std::abs(Y2 - Y1);
    const bool flat = dx >= -dy;
    int sx = X1 < X2 ? 1 : -1, sy = Y1 < Y2 ? 1 : -1;
    int err = dx + dy, x = X1, y = Y1;
    for (;;) {
        if (flat) cover(x, y, 1, k);
        else cover(x, y, k, 1);
        if (x == X2 && y == Y2) break;
        int e2 = 2 * err;
        if (e2 >= dy) { err += dy; x += sx; }
        if (e2 <= dx) { err += dx; y += sy; }
    }
    for (int r = top; r <= bottom; ++r)
        if (lo[std::size_t(r - top)] <= hi[std::size_t(r - top)])
            out.push_back({r, lo[std::size_t(r - top)], hi[std::size_t(r - top)]});
}

// The outline of an ellipse at the surface's resolution: the ring between
// the ellipse around the blocks of the scale-1 shape (radii + 1/2 client
// pixels) and the one a pen width inside it. keep(dx, dy) (offsets of a
// pixel centre from the centre, y down) picks the pixels of an arc.
template <class Keep>
void ring_runs(const Canvas& c, int cx, int cy, int rx, int ry, Keep keep, std::vector<Run>& out) {
    const int k = c.k;
    const double fx = (cx + 0.5) * k, fy = (cy + 0.5) * k;
    const double ox = (rx + 0.5) * k, oy = (ry + 0.5) * k, ix = ox - k, iy = oy - k;
    const int top = std::max(int(std::floor(fy - oy)), c.clip.top);
    const int bottom = std::min(int(std::ceil(fy + oy)), c.clip.bottom - 1);
    for (int y = top; y <= bottom; ++y) {
        const double dy = y + 0.5 - fy;
        if (std::abs(dy) > oy) continue;
        const double wo = ox * std::sqrt(std::max(0.0, 1.0 - (dy / oy) * (dy / oy)));
        const int xa = int(std::ceil(fx - wo - 0.5)), xb = int(std::floor(fx + wo - 0.5));
        int ia = xb + 1, ib = xb;  // the inner ellipse's pixels, none by default
        if (ix > 0 && iy > 0 && std::abs(dy) < iy) {
            const double wi = ix * std::sqrt(std::max(0.0, 1.0 - (dy / iy) * (dy / iy)));
            ia = int(std::floor(fx - wi - 0.5)) + 1;
            ib = int(std::ceil(fx + wi - 0.5)) - 1;
            if (ia > ib) ia = xb + 1, ib = xb;
        }
        auto emit = [&](int from, int to) {
            from = std::max(from, c.clip.left);
            to = std::min(to, c.clip.right - 1);
            int start = INT_MIN;
            for (int x = from; x <= to + 1; ++x) {
                bool in = x <= to && keep(x + 0.5 - fx, dy);
                if (in && start == INT_MIN) start = x;
                if (!in && start != INT_MIN) {
                    out.push_back({y, start, x - 1});
                    start = INT_MIN;
                }
            }
        };
        if (ia > ib) {
            emit(xa, xb);
        } else {
            emit(xa, ia - 1);
            emit(ib + 1, xb);
        }
    }
}

}  // namespace

void raster_block_rect(Canvas& c, int x, int y, int w, int h, std::uint32_t v, bool xr) {
    if (w <= 0 || h <= 0) return;
    const int k = c.k;
    if (!xr) {
        raster_fill_rect(c, x * k, y * k, w * k, h * k, v);
        return;
    }
    int y1 = std::max(y * k, c.clip.top), y2 = std::min((y + h) * k, c.clip.bottom);
    for (int yy = y1; yy < y2; ++yy) span(c, x * k, (x + w) * k - 1, yy, v, true);
}

void raster_block_box(Canvas& c, int x, int y, int w, int h, std::uint32_t v, bool xr) {
    if (w <= 0 || h <= 0) return;
    if (w <= 2 || h <= 2) {  // no inside: the blocks of the whole box, each once
        raster_block_rect(c, x, y, w, h, v, xr);
        return;
    }
    raster_block_rect(c, x, y, w, 1, v, xr);
    raster_block_rect(c, x, y + h - 1, w, 1, v, xr);
    raster_block_rect(c, x, y + 1, 1, h - 2, v, xr);
    raster_block_rect(c, x + w - 1, y + 1, 1, h - 2, v, xr);
}

void raster_block_polygon(Canvas& c, const PlatPoint* p, int n, std::uint32_t v) {
    const int k = c.k;
    polygon_runs(p, n, fdiv(c.clip.top, k), fdiv(c.clip.bottom - 1, k) + 1,
                 [&](int x1, int x2, int y) { raster_block_rect(c, x1, y, x2 - x1 + 1, 1, v, false); });
}

void raster_wide_polyline(Canvas& c, const PlatPoint* p, int n, std::uint32_t v, bool xr) {
    if (n <= 0) return;
    std::vector<Run>& runs = scratch_runs();
    if (n == 1) wide_segment(c, p[0].x, p[0].y, p[0].x, p[0].y, runs);
    for (int i = 0; i + 1 < n; ++i) wide_segment(c, p[i].x, p[i].y, p[i + 1].x, p[i + 1].y, runs);
    paint_runs(c, runs, v, xr);
}

void raster_wide_ellipse(Canvas& c, int cx, int cy, int rx, int ry, bool fill, std::uint32_t fillv,
                         std::uint32_t pen, bool xr) {
    if (rx < 0 || ry < 0) return;
    if (fill)
        ellipse_rows(rx, ry,
                     [&](int dy, int h) { raster_block_rect(c, cx - h, cy + dy, 2 * h + 1, 1, fillv, false); });
    std::vector<Run>& runs = scratch_runs();
    ring_runs(c, cx, cy, rx, ry, [](double, double) { return true; }, runs);
    paint_runs(c, runs, pen, xr);
}

void raster_wide_arc(Canvas& c, int cx, int cy, int r, int a1, int a2, bool pie, std::uint32_t fillv,
                     std::uint32_t pen, bool xr) {
    if (r < 0) return;
    const int k = c.k;
    double s = norm_deg(a1), e = norm_deg(a2);
    bool full = s == e;
    double extent = norm_deg(e - s);
    // the pixels of the ring reach half a pen width past the end angles, as
    // the end blocks of the arc do at scale 1
    auto in_range = [&](double dx, double dy, double tol) {
        if (full || (dx == 0 && dy == 0)) return true;
        double a = norm_deg(std::atan2(-dy, dx) * 57.29577951308232);
        double t = norm_deg(a - s);
        return t <= extent + tol || t >= 360.0 - tol;
    };
    if (pie) {
        std::vector<int> hw = half_widths(r, r);
        int y0 = std::max(-r, fdiv(c.clip.top, k) - cy), y1 = std::min(r, fdiv(c.clip.bottom - 1, k) - cy);
        for (int dy = y0; dy <= y1; ++dy) {
            int h = hw[std::size_t(dy + r)];
            int x0 = std::max(-h, fdiv(c.clip.left, k) - cx), x1 = std::min(h, fdiv(c.clip.right - 1, k) - cx);
            for (int dx = x0; dx <= x1; ++dx)
                if (in_range(dx, dy, 1e-9)) raster_block_rect(c, cx + dx, cy + dy, 1, 1, fillv, false);
        }
    }
    const double tol = std::atan2(k / 2.0, (r + 0.5) * k) * 57.29577951308232 + 1e-9;
    std::vector<Run>& runs = scratch_runs();
    ring_runs(c, cx, cy, r, r, [&](double dx, double dy) { return in_range(dx, dy, tol); }, runs);
    if (pie && !full) {
        PlatPoint p1 = raster_arc_point(cx, cy, r, a1), p2 = raster_arc_point(cx, cy, r, a2);
        wide_segment(c, cx, cy, p1.x, p1.y, runs);
        wide_segment(c, cx, cy, p2.x, p2.y, runs);
    }
    paint_runs(c, runs, pen, xr);
}
