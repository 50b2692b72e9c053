// Areas (integrate.h): the pieces between the points where a curve is not
// smooth, each integrated by Boost.Math's quadrature.
#include "integrate.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include <boost/math/quadrature/gauss_kronrod.hpp>
#include <boost/math/quadrature/tanh_sinh.hpp>

#include "calc_interval.h"

namespace {

// The relative error asked of the quadrature.
constexpr double kTolerance = 1e-10;
// Points where the curve is not smooth, at most: beyond them, the area is
// not worth the wait.
constexpr int kMaxBreaks = 20000;
// How long the whole integral may take, in evaluations and in time.
constexpr std::chrono::milliseconds kTimeLimit(500);

// Thrown from inside the quadrature when the time is up.
struct OutOfTime {};

// The curve as the quadrature calls it: a failed evaluation (a point where
// it is undefined) gives 0 and is remembered.
struct Curve {
    Expression e;
    std::chrono::steady_clock::time_point deadline;
    long calls = 0;
    bool failed = false;
    double failed_x = 0;

    double operator()(double x) {
        if ((++calls & 1023) == 0 && std::chrono::steady_clock::now() > deadline) throw OutOfTime{};
        double y;
        SetExprParameter(&e, 'x', x);
        if (ComputeExpr(&e, &y) != 0 || !std::isfinite(y)) {
            if (!failed) failed_x = x;
            failed = true;
            return 0.0;
        }
        return y;
    }
    bool DefinedAt(double x) {
        double y;
        SetExprParameter(&e, 'x', x);
        return ComputeExpr(&e, &y) == 0 && std::isfinite(y);
    }
};

// The number with the fewest digits from lo to hi (0 if it lies there),
// else x: a break found by halving lies at 0 or 1/3, not a few units of the
// last place beside it.
double Simplest(double lo, double hi, double x) {
    if (lo <= 0 && 0 <= hi) return 0;
    for (int digits = 1; digits <= 17; digits++) {
        char text[40];
        std::snprintf(text, sizeof text, "%.*e", digits - 1, x);
        const double v = std::strtod(text, nullptr);
        if (lo <= v && v <= hi) return v;
    }
    return x;
}

// Where over lo .. hi the curve is undefined, unbounded or jumps, or its
// slope is: the interval evaluator's ranges (of values and of slopes) halved until they are as narrow as x can
// tell apart, kept in order in *breaks; a range where it is defined
// nowhere is one piece between two breaks. False when there are too many,
// or the time is up.
bool FindBreaks(Curve *f, double lo, double hi, double width, std::vector<double> *breaks) {
    if ((++f->calls & 1023) == 0 && std::chrono::steady_clock::now() > f->deadline) return false;
    CalcInterval r, slope;
    ComputeExprSlopeInterval(&f->e, 'x', lo, hi, &r, &slope);
    // smooth: a kink (fabs at 0) or an end without a slope (sqrt at 0) is a break too
    if (r.whole && r.cont && std::isfinite(r.lo) && std::isfinite(r.hi) && slope.whole && slope.cont &&
        std::isfinite(slope.lo) && std::isfinite(slope.hi))
        return true;
    auto add = [&](double x) {
        x = Simplest(lo, hi, x);
        if (breaks->empty() || x - breaks->back() > width) breaks->push_back(x);
        return int(breaks->size()) <= kMaxBreaks;
    };
    if (!r.some) return add(lo) && add(hi);
    const double mid = lo + (hi - lo) / 2;
    if (hi - lo <= width || mid <= lo || mid >= hi) return add(mid);
    return FindBreaks(f, lo, mid, width, breaks) && FindBreaks(f, mid, hi, width, breaks);
}

// Whether the curve is bounded on the piece lo .. hi near its end at.
bool Bounded(Curve *f, double lo, double hi, double at) {
    const double w = (hi - lo) * 1e-3;
    CalcInterval r;
    ComputeExprInterval(&f->e, 'x', at == lo ? lo : hi - w, at == lo ? lo + w : hi, &r);
    return r.some && std::isfinite(r.lo) && std::isfinite(r.hi);
}

// One piece from a to b, rough_a, rough_b: whether that end is a point
// where the curve is undefined, unbounded or jumps. False when it did not
// converge.
bool IntegratePiece(Curve *f, double a, double b, bool rough_a, bool rough_b, double *value, double *error,
                    double *l1) {
    using namespace boost::math::quadrature;
    // its ends are never evaluated, and the steps crowd towards them
    static tanh_sinh<double> ts;  // its table of abscissas is made once
    auto g = [f](double x) { return (*f)(x); };
    double err = 0, norm = 0, v;
    if (rough_a || rough_b) {
        v = ts.integrate(g, a, b, kTolerance, &err, &norm);
    } else {
        // two rules on nodes of their own: where a curve wiggles faster than
        // both resolve, each may look converged, but they differ
        double err31 = 0, norm31 = 0;
        const double v31 = gauss_kronrod<double, 31>::integrate(g, a, b, 16, kTolerance, &err31, &norm31);
        v = gauss_kronrod<double, 61>::integrate(g, a, b, 16, kTolerance, &err, &norm);
        err = std::max({err, err31, std::fabs(v - v31)});
        if (!(err <= 1e-9 * norm)) {
            // a smooth curve with an end it has no slope at (sqrt at 0):
            // tanh_sinh crowds its steps there
            double err_ts = 0, norm_ts = 0;
            const double v_ts = ts.integrate(g, a, b, kTolerance, &err_ts, &norm_ts);
            if (err_ts < err) {
                v = v_ts;
                err = err_ts;
                norm = norm_ts;
            }
        }
    }
    *value = v;
    *error = err;
    *l1 = norm;
    return std::isfinite(v) && std::isfinite(err) && err <= 1e-6 * norm + 1e-300 && !f->failed;
}

}  // namespace

void IntegrateExpr(const Expression *e, double a, double b, PLOT_AREA *area) {
    *area = PLOT_AREA{AREA_FINITE, 0.0, 0.0, 0.0};
    if (a == b) return;
    const double sign = a < b ? 1 : -1;
    if (b < a) std::swap(a, b);
    Curve f;
    f.e = *e;
    f.deadline = std::chrono::steady_clock::now() + kTimeLimit;
    std::vector<double> breaks;
    const double width = (b - a) * 0x1p-40;
    if (!FindBreaks(&f, a, b, width, &breaks)) {
        area->kind = AREA_NOT_CONVERGED;
        return;
    }
    // the pieces: from a over the breaks inside to b
    std::vector<double> ends{a};
    bool rough_a = false, rough_b = false;  // a break at an end
    for (double x : breaks) {
        if (x - a > width && b - x > width)
            ends.push_back(x);
        else
            (x - a <= width ? rough_a : rough_b) = true;
    }
    ends.push_back(b);
    double sum = 0, error = 0, l1 = 0;
    try {
        for (size_t i = 0; i + 1 < ends.size(); i++) {
            const double lo = ends[i], hi = ends[i + 1];
            if (!f.DefinedAt(lo + (hi - lo) / 2)) {
                // undefined throughout: the interval evaluator found no narrower break
                area->kind = AREA_UNDEFINED;
                area->undefined_x = lo;
                return;
            }
            const bool rough_lo = i > 0 || rough_a || !f.DefinedAt(lo);
            const bool rough_hi = i + 2 < ends.size() || rough_b || !f.DefinedAt(hi);
            double v, err, norm;
            if (!IntegratePiece(&f, lo, hi, rough_lo, rough_hi, &v, &err, &norm)) {
                // it fails at a point inside, or runs off beside a break; or
                // stays bounded there (sin(1/x) at 0) and only did not converge
                const double at = f.failed ? f.failed_x : rough_lo ? lo : hi;
                area->kind = f.failed || ((rough_lo || rough_hi) && !Bounded(&f, lo, hi, at)) ? AREA_UNDEFINED
                                                                                            : AREA_NOT_CONVERGED;
                area->undefined_x = at;
                return;
            }
            sum += v;
            error += err;
            l1 += norm;
        }
    } catch (const OutOfTime &) {
        area->kind = AREA_NOT_CONVERGED;
        return;
    } catch (const std::exception &) {
        // Boost's own complaint: values it could not use
        area->kind = AREA_NOT_CONVERGED;
        return;
    }
    area->value = sign * sum;
    // the rounding of the sum of its values is an error too
    area->error = std::max(error, l1 * 0x1p-50);
}

void AreaText(const PLOT_AREA *area, const char *name, char *text, int size) {
    if (area->kind == AREA_UNDEFINED) {
        std::snprintf(text, size, "no finite area: %s is undefined near x = %.6g", name, area->undefined_x);
        return;
    }
    if (area->kind == AREA_NOT_CONVERGED) {
        std::snprintf(text, size, "no area: the integral of %s did not converge", name);
        return;
    }
    const double v = area->value, err = area->error;
    if (v == 0 || !(err > 0) || !(err < std::fabs(v))) {
        std::snprintf(text, size, "%.2g ± %.2g", v, err);
        return;
    }
    // the digits down to the error's first one, and no more than a double holds
    const int lead = int(std::floor(std::log10(std::fabs(v)))), last = int(std::floor(std::log10(err)));
    const int digits = std::clamp(lead - last + 1, 1, 15);
    if (lead >= -4 && lead < 15)
        std::snprintf(text, size, "%.*f ± %.2g", std::max(0, digits - 1 - lead), v, err);
    else
        std::snprintf(text, size, "%.*e ± %.2g", digits - 1, v, err);
}
