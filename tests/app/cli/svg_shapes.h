// Shapes read back from an SVG the plot alone was written as: the points
// of a curve's path, and whether a segment of it meets a rectangle.
#ifndef CURVIX_TESTS_SVG_SHAPES_H
#define CURVIX_TESTS_SVG_SHAPES_H

#include <algorithm>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

namespace app_test {

// The points of path id in the SVG text: pairs "M x y" / "L x y".
inline std::vector<std::pair<double, double>> PathPoints(const std::string &svg, const std::string &id) {
    std::vector<std::pair<double, double>> points;
    const std::string key = "<path id=\"" + id + "\"";
    const size_t at = svg.find(key);
    if (at == std::string::npos) return points;
    const size_t d = svg.find(" d=\"", at) + 4, end = svg.find('"', d);
    const char *p = svg.c_str() + d, *stop = svg.c_str() + end;
    while (p < stop) {
        if (*p != 'M' && *p != 'L') {
            ADD_FAILURE() << "unexpected path command " << *p;
            break;
        }
        char *q;
        const double x = std::strtod(p + 1, &q);
        const double y = std::strtod(q, &q);
        points.push_back({x, y});
        p = q;
    }
    return points;
}

// A rectangle of an SVG, in its units.
struct Rect {
    double x = 0, y = 0, w = 0, h = 0;
};

// Whether the segment from a to b passes through r (clipped as Liang and
// Barsky clip a line).
inline bool SegmentMeets(std::pair<double, double> a, std::pair<double, double> b, const Rect &r) {
    double t0 = 0, t1 = 1;
    const double dx = b.first - a.first, dy = b.second - a.second;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {a.first - r.x, r.x + r.w - a.first, a.second - r.y, r.y + r.h - a.second};
    for (int i = 0; i < 4; i++) {
        if (p[i] == 0) {
            if (q[i] < 0) return false;
            continue;
        }
        const double t = q[i] / p[i];
        if (p[i] < 0)
            t0 = std::max(t0, t);
        else
            t1 = std::min(t1, t);
        if (t0 > t1) return false;
    }
    return true;
}

// The segments path id draws: from each point to the next that a line
// ("L") reaches, none across a move ("M").
inline std::vector<std::pair<std::pair<double, double>, std::pair<double, double>>> PathLines(const std::string &svg,
                                                                                             const std::string &id) {
    std::vector<std::pair<std::pair<double, double>, std::pair<double, double>>> lines;
    const std::string key = "<path id=\"" + id + "\"";
    const size_t at = svg.find(key);
    if (at == std::string::npos) return lines;
    const size_t d = svg.find(" d=\"", at) + 4, end = svg.find('"', d);
    const char *p = svg.c_str() + d, *stop = svg.c_str() + end;
    std::pair<double, double> last{0, 0};
    while (p < stop) {
        const char op = *p;
        char *q;
        const double x = std::strtod(p + 1, &q);
        const double y = std::strtod(q, &q);
        if (op == 'L') lines.push_back({last, {x, y}});
        last = {x, y};
        p = q;
    }
    return lines;
}

// How many segments of path id meet r.
inline int PathLinesMeeting(const std::string &svg, const std::string &id, const Rect &r) {
    int n = 0;
    for (const auto &[a, b] : PathLines(svg, id)) n += SegmentMeets(a, b, r);
    return n;
}

}  // namespace app_test

#endif
