// The rasterizer: pixels, Bresenham lines with inclusive ends, boxes,
// even-odd polygons, ellipses, arcs and pies on a clipped surface.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "internal.h"

void Surface::resize(int w, int h, bool idx) {
    w = std::max(w, 0);
    h = std::max(h, 0);
    if (w == width && h == height && idx == indexed) return;
    // keep the top-left part, as a window system does on a resize
    if (idx) {
        std::vector<std::uint8_t> n(std::size_t(w) * h, 0);
        if (indexed)
            for (int y = 0; y < std::min(h, height); ++y)
                std::memcpy(&n[std::size_t(y) * w], &px8[std::size_t(y) * width], std::min(w, width));
        px8.swap(n);
        px32.clear();
    } else {
        std::vector<std::uint32_t> n(std::size_t(w) * h, 0);
        if (!indexed)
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
    for (int yy = y1 + 1; yy < y2; ++yy) std::memcpy(at(yy), first, n);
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

// Even-odd fill of the pixels whose centres lie inside the polygon.
void raster_fill_polygon(Canvas& c, const PlatPoint* p, int n, std::uint32_t v) {
    if (n < 3) return;
    int ymin = p[0].y, ymax = p[0].y;
    for (int i = 1; i < n; ++i) { ymin = std::min(ymin, p[i].y); ymax = std::max(ymax, p[i].y); }
    ymin = std::max(ymin, c.clip.top);
    ymax = std::min(ymax, c.clip.bottom - 1);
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
            if (x1 <= x2) span(c, x1, x2, y, v, false);
        }
    }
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

double norm_deg(double a) {
    a = std::fmod(a, 360.0);
    return a < 0 ? a + 360.0 : a;
}

}  // namespace

void raster_ellipse(Canvas& c, int cx, int cy, int rx, int ry, bool fill, std::uint32_t fillv,
                    std::uint32_t pen, bool xr) {
    if (rx < 0 || ry < 0) return;
    if (fill) {
        std::vector<int> hw = half_widths(rx, ry);
        for (int dy = -ry; dy <= ry; ++dy) {
            int h = hw[std::size_t(dy + ry)];
            span(c, cx - h, cx + h, cy + dy, fillv, false);
        }
    }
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
