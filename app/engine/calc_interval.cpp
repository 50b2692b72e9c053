// calc: the interval evaluator (calc_interval.h).
//
// A small interval type of our own rather than a library's: what the
// drawing needs beyond outward-rounded arithmetic is where each function is
// defined, where it jumps, and the library functions widened by their
// documented error, none of which a general interval library carries; the
// outward rounding itself is a step of one unit in the last place after
// rounding to nearest, which needs no change of the rounding mode.
#include "calc_interval.h"

#include <cfloat>
#include <cmath>
#include <cstring>

#include "calc_ops.h"

namespace {

using Iv = CalcInterval;

constexpr double kInf = HUGE_VAL;

// One step outwards from a result rounded to nearest: at least one unit in
// the last place (and at least the smallest subnormal), so the exact result
// lies inside. Infinities stay where they are.
// A bound that overflowed to an infinity on its own side stands for a
// value beyond the largest double.
inline double Down(double v) { return v == HUGE_VAL ? DBL_MAX : v - (std::fabs(v) * 0x1p-52 + DBL_TRUE_MIN); }
inline double Up(double v) { return v == -HUGE_VAL ? -DBL_MAX : v + (std::fabs(v) * 0x1p-52 + DBL_TRUE_MIN); }

// A library function's result widened outwards by more than eight units in
// the last place: the GNU C library documents at most a few for each of the
// functions of the language (the square root is exact).
inline double LibDown(double v) { return v == HUGE_VAL ? DBL_MAX : v - (std::fabs(v) * 0x1p-49 + 8 * DBL_TRUE_MIN); }
inline double LibUp(double v) { return v == -HUGE_VAL ? -DBL_MAX : v + (std::fabs(v) * 0x1p-49 + 8 * DBL_TRUE_MIN); }

// The power's library function, as the table of operations has it.
inline double LibPow(double a, double b) { return calc_ops::kOperators[calc_ops::OP_Pow].library(a, b); }

inline Iv Value(double v) { return {v, v, 1, 1, 1, 1}; }
// Plain comparisons (the library's fmin and fmax are calls): a NaN among
// bounds is opened up by Checked afterwards.
inline double Min(double a, double b) { return b < a ? b : a; }
inline double Max(double a, double b) { return b > a ? b : a; }
inline Iv Nowhere() { return {0, 0, 0, 0, 1, 0}; }
inline Iv Everything(const Iv &a, bool whole, bool cont) {
    return {-kInf, kInf, 1, (unsigned char)(a.whole && whole), (unsigned char)(a.cont && cont), 0};
}

// NaN bounds (from inf - inf and the like) open up to the whole line.
inline Iv Checked(Iv r) {
    if (std::isnan(r.lo)) r.lo = -kInf;
    if (std::isnan(r.hi)) r.hi = kInf;
    return r;
}

inline Iv Both(const Iv &a, const Iv &b, double lo, double hi) {
    return Checked({lo, hi, 1, (unsigned char)(a.whole && b.whole), (unsigned char)(a.cont && b.cont), 0});
}

// Between two single values an exact result stays a single value, so that
// a constant such as 0-2 or 2*3 is still the whole number it is: the error
// of the rounded result, found without rounding (the sum's by Knuth's two
// sums, the product's and quotient's by a fused multiply-add), is zero.
inline bool Single(const Iv &a, const Iv &b) { return a.lo == a.hi && b.lo == b.hi; }
inline bool SumExact(double x, double y, double s) {
    const double yy = s - x;
    return std::isfinite(s) && (x - (s - yy)) + (y - yy) == 0;
}
inline Iv Exact(const Iv &a, const Iv &b, double v) { return Both(a, b, v, v); }

// A bound rounded outwards only when the rounding went the wrong way: the
// error of a rounded sum (Knuth's two sums) or product (a fused
// multiply-add) is found exactly, and its sign says which way it went.
// Exact bounds stay exact, so that 2*x at x = -2 is -4 and not a hair
// above, where ceil would jump. (Very small results, where the error may
// not be a double, are always rounded outwards.)
inline double SumError(double x, double y, double s) {
    const double yy = s - x;
    return (x - (s - yy)) + (y - yy);
}
inline double AddDown(double x, double y) {
    const double s = x + y;
    return std::isfinite(s) && SumError(x, y, s) >= 0 ? s : Down(s);
}
inline double AddUp(double x, double y) {
    const double s = x + y;
    return std::isfinite(s) && SumError(x, y, s) <= 0 ? s : Up(s);
}

Iv AddForm(const Iv &a, const Iv &b) {
    if (Single(a, b) && SumExact(a.lo, b.lo, a.lo + b.lo)) return Exact(a, b, a.lo + b.lo);
    return Both(a, b, AddDown(a.lo, b.lo), AddUp(a.hi, b.hi));
}
Iv SubForm(const Iv &a, const Iv &b) {
    if (Single(a, b) && SumExact(a.lo, -b.lo, a.lo - b.lo)) return Exact(a, b, a.lo - b.lo);
    return Both(a, b, AddDown(a.lo, -b.hi), AddUp(a.hi, -b.lo));
}

// A product of bounds where zero times infinity is zero: the bound stands
// for values that are finite.
inline double Times(double x, double y) { return x == 0 || y == 0 ? 0.0 : x * y; }
inline bool Tiny(double v) { return std::fabs(v) < 0x1p-960; }
inline double MulDown(double x, double y) {
    const double p = Times(x, y);
    if (x == 0 || y == 0) return 0.0;
    return std::isfinite(p) && !Tiny(p) && std::fma(x, y, -p) >= 0 ? p : Down(p);
}
inline double MulUp(double x, double y) {
    const double p = Times(x, y);
    if (x == 0 || y == 0) return 0.0;
    return std::isfinite(p) && !Tiny(p) && std::fma(x, y, -p) <= 0 ? p : Up(p);
}

Iv MulForm(const Iv &a, const Iv &b) {
    if (Single(a, b)) {
        const double p = Times(a.lo, b.lo);
        if (std::isfinite(p) && (p == 0 || std::fma(a.lo, b.lo, -p) == 0)) return Exact(a, b, p);
        return Both(a, b, Down(p), Up(p));
    }
    const double lo = Min(Min(MulDown(a.lo, b.lo), MulDown(a.lo, b.hi)), Min(MulDown(a.hi, b.lo), MulDown(a.hi, b.hi)));
    const double hi = Max(Max(MulUp(a.lo, b.lo), MulUp(a.lo, b.hi)), Max(MulUp(a.hi, b.lo), MulUp(a.hi, b.hi)));
    return Both(a, b, lo, hi);
}

Iv DivForm(const Iv &a, const Iv &b) {
    if (b.lo > 0 || b.hi < 0) {
        if (Single(a, b)) {
            const double q = a.lo / b.lo;
            if (std::isfinite(q) && std::fma(q, b.lo, -a.lo) == 0) return Exact(a, b, q);
        }
        double q1 = a.lo / b.lo, q2 = a.lo / b.hi, q3 = a.hi / b.lo, q4 = a.hi / b.hi;
        if (std::isnan(q1) || std::isnan(q2) || std::isnan(q3) || std::isnan(q4)) return Both(a, b, -kInf, kInf);
        double lo = Min(Min(q1, q2), Min(q3, q4)), hi = Max(Max(q1, q2), Max(q3, q4));
        return Both(a, b, Down(lo), Up(hi));
    }
    // the divisor holds 0, where the quotient is not defined
    if (b.lo == 0 && b.hi == 0) return Nowhere();
    Iv r = Both(a, b, -kInf, kInf);
    r.whole = 0;
    if (a.lo == 0 && a.hi == 0) {
        r.lo = r.hi = 0;
        return r;
    }
    if (b.lo < 0 && b.hi > 0) {  // both signs: a pole
        r.cont = 0;
        return r;
    }
    // 0 at one end only: the quotient runs off to one side there
    if (b.lo == 0) {  // divisor in (0, b.hi]
        if (a.lo >= 0) r.lo = Down(a.lo / b.hi);
        if (a.hi <= 0) r.hi = Up(a.hi / b.hi);
    } else {  // divisor in [b.lo, 0)
        if (a.lo >= 0) r.hi = Up(a.lo / b.lo);
        if (a.hi <= 0) r.lo = Down(a.hi / b.lo);
    }
    return Checked(r);
}

// x^2 as the evaluator computes it, the product of x with itself.
Iv Square(const Iv &a) {
    double l = a.lo * a.lo, h = a.hi * a.hi;
    if (a.lo >= 0) return Both(a, a, Down(l), Up(h));
    if (a.hi <= 0) return Both(a, a, Down(h), Up(l));
    return Both(a, a, 0.0, Up(Max(l, h)));
}

// (every double from 2^52 up is a whole number)
inline bool IsInteger(double v) { return std::isfinite(v) && v == std::floor(v); }

// a^n for a whole number n other than 0 and 2.
Iv IntegerPower(const Iv &a, double n) {
    const bool odd = std::fmod(n, 2.0) != 0;
    auto p = [n](double x) { return LibPow(x, n); };
    if (n > 0) {
        if (odd || a.lo >= 0) return Both(a, a, LibDown(p(a.lo)), LibUp(p(a.hi)));
        if (a.hi <= 0) return Both(a, a, LibDown(p(a.hi)), LibUp(p(a.lo)));
        return Both(a, a, 0.0, LibUp(Max(p(a.lo), p(a.hi))));
    }
    // negative n: a pole at 0
    if (a.lo == 0 && a.hi == 0) return Nowhere();
    if (a.lo > 0 || a.hi < 0) {
        if (odd) return Both(a, a, LibDown(p(a.hi)), LibUp(p(a.lo)));
        double near = a.lo > 0 ? a.lo : a.hi, far = a.lo > 0 ? a.hi : a.lo;
        return Both(a, a, LibDown(p(far)), LibUp(p(near)));
    }
    Iv r = Both(a, a, -kInf, kInf);
    r.whole = 0;
    if (a.lo < 0 && a.hi > 0) {  // 0 inside
        r.cont = 0;
        if (!odd) r.lo = LibDown(Min(p(a.lo), p(a.hi)));
        return r;
    }
    if (a.lo == 0) {  // (0, hi]: from +infinity down to hi^n
        r.lo = LibDown(p(a.hi));
    } else if (odd) {  // [lo, 0): from lo^n down to -infinity
        r.hi = LibUp(p(a.lo));
    } else {
        r.lo = LibDown(p(a.lo));
    }
    return r;
}

// a^b: a square, a whole power, a power of a non-negative base, or a
// range of exponents over positive bases; a negative base with a range of
// exponents is defined only at whole exponents and taken as anything.
Iv PowForm(const Iv &a, const Iv &b) {
    // an infinite base or exponent takes the library's special values (0, 1
    // or an infinity, even for a negative base): anything, and no line
    if (!std::isfinite(a.lo) || !std::isfinite(a.hi) || !std::isfinite(b.lo) || !std::isfinite(b.hi)) {
        Iv r = Both(a, b, -kInf, kInf);
        r.cont = 0;
        return r;
    }
    if (b.lo == b.hi) {
        const double n = b.lo;
        if (n == 2) return Square(a);
        if (n == 0) return Both(a, b, 1.0, 1.0);
        if (IsInteger(n)) return IntegerPower(a, n);
        if (std::isnan(n)) return Nowhere();
        // a fractional exponent: bases from 0 up
        if (a.hi < 0) return Nowhere();
        Iv base = a;
        unsigned char whole = a.whole;
        if (base.lo < 0) {
            base.lo = 0;
            whole = 0;
        }
        Iv r;
        if (n > 0) {
            r = Both(a, b, base.lo == 0 ? 0.0 : LibDown(LibPow(base.lo, n)), LibUp(LibPow(base.hi, n)));
        } else {
            if (base.hi == 0) return Nowhere();
            r = Both(a, b, LibDown(LibPow(base.hi, n)), base.lo == 0 ? kInf : LibUp(LibPow(base.lo, n)));
            if (base.lo == 0) whole = 0;
        }
        r.whole = whole;
        return r;
    }
    if (std::floor(b.hi) < b.lo) {
        // no whole exponent (a fraction such as 1/3, rounded outwards): bases
        // from 0 up, and there monotone in each argument, so the extremes
        // lie at the corners (0 to a positive power is 0)
        if (a.hi < 0) return Nowhere();
        Iv base = a;
        unsigned char whole = a.whole && b.whole;
        if (base.lo < 0) {
            base.lo = 0;
            whole = 0;
        }
        double p1 = LibPow(base.lo, b.lo), p2 = LibPow(base.lo, b.hi), p3 = LibPow(base.hi, b.lo),
               p4 = LibPow(base.hi, b.hi);
        Iv r = Both(a, b, LibDown(Min(Min(p1, p2), Min(p3, p4))), LibUp(Max(Max(p1, p2), Max(p3, p4))));
        if (r.lo < 0) r.lo = 0;
        if (base.lo == 0 && b.hi < 0) {  // 0 to a negative power: a pole
            r.hi = kInf;
            whole = 0;
        }
        r.whole = whole;
        return r;
    }
    if (a.lo > 0) {
        // monotone in each argument: the extremes lie at the corners
        double p1 = LibPow(a.lo, b.lo), p2 = LibPow(a.lo, b.hi), p3 = LibPow(a.hi, b.lo), p4 = LibPow(a.hi, b.hi);
        double lo = Min(Min(p1, p2), Min(p3, p4)), hi = Max(Max(p1, p2), Max(p3, p4));
        return Both(a, b, LibDown(lo), LibUp(hi));
    }
    // bases down to 0 or below with whole exponents among the others: a
    // negative base takes those only, at isolated points
    Iv r = Both(a, b, -kInf, kInf);
    r.whole = 0;
    r.cont = 0;
    return r;
}

// The power fails where its result underflows (the library's report of a
// result that is not an ordinary number, 0 apart): of a result within
// (-DBL_MIN, DBL_MIN), only 0 is ever given. x^2 near 0 is thus defined
// at 0 alone, and x^2/x no value there that a drawing would wait for.
// (A power is 0 exactly only for a base of 0.)
Iv PowUnderflow(Iv r, const Iv &base) {
    if (!r.some) return r;
    if (r.lo > -DBL_MIN && r.hi < DBL_MIN) {
        if (base.lo > 0 || base.hi < 0) return Nowhere();
        const bool zero = base.lo == 0 && base.hi == 0;
        r.lo = r.hi = 0;
        r.whole = (unsigned char)(r.whole && zero);
        return r;
    }
    // an end within the band; a range across it keeps `whole` for the
    // values on either side (the function goes through 0 there)
    if (r.lo > 0 && r.lo < DBL_MIN) {
        r.lo = DBL_MIN;
        r.whole = 0;
    } else if (r.hi < 0 && r.hi > -DBL_MIN) {
        r.hi = -DBL_MIN;
        r.whole = 0;
    }
    return r;
}

// An operator between two operands that are the same function of the
// variable (the same codes on the same constants, no assignment among
// them), enclosed within finite bounds: a - a is 0 and a / a is 1 wherever
// a is defined (and for the quotient, not 0), a * a is a square. Interval
// arithmetic alone would take the two as independent and enclose x - x
// over -1 .. 1 as -2 .. 2; over a range holding 0, 1/(x-x) would then be
// anything instead of nowhere. False for an operator without such a form,
// or bounds that may be infinite (infinity less itself is no number).
bool SameOperands(int o, const Iv &a, Iv *r) {
    if (!std::isfinite(a.lo) || !std::isfinite(a.hi)) return false;
    switch (o) {
    case calc_ops::OP_Sub: *r = {0, 0, 1, a.whole, 1, 1}; return true;
    case calc_ops::OP_Div:
        if (a.lo == 0 && a.hi == 0) {
            *r = Nowhere();
        } else {
            const bool apart = a.lo > 0 || a.hi < 0;
            *r = {1, 1, 1, (unsigned char)(a.whole && apart), 1, 1};
        }
        return true;
    case calc_ops::OP_Mul: {
        const unsigned char full = a.full;
        *r = Square(a);
        r->full = full;
        return true;
    }
    default: return false;
    }
}

// `full` holds only over a range defined and continuous throughout, within
// finite bounds (an infinite one may stand for anything, as inf - inf).
inline void Keep(Iv *r) {
    if (!r->whole || !r->cont || !std::isfinite(r->lo) || !std::isfinite(r->hi)) r->full = 0;
}

// Whether codes [a, b) with constants from ca and codes [b, end) with
// constants from cb are the same function: the same codes, the same
// constants, and no assignment (which would change what the second reads).
bool SameCodes(const Expression *pexpr, int a, int b, int end, int ca, int cb) {
    if (b - a != end - b) return false;
    for (int i = 0; i < b - a; i++) {
        const unsigned code = pexpr->operat[a + i];
        if (code != pexpr->operat[b + i] || (code & 0xFF00) == CODE_ASSIGN) return false;
    }
    const int constants = cb - ca;
    return std::memcmp(pexpr->operand + ca, pexpr->operand + cb, constants * sizeof(double)) == 0;
}

/* ---- the functions of the language ---- */

// The quarter turns (multiples of pi/2) that may lie in [lo, hi]: from
// *first to *last, with room for the rounding of x * 2/pi, so none is
// missed. False when the range is too wide or too far out to count them.
bool QuarterTurns(double lo, double hi, double *first, double *last) {
    const double k = 0.63661977236758134308;  // 2/pi
    double tl = lo * k, th = hi * k;
    if (!(std::fabs(tl) < 0x1p50 && std::fabs(th) < 0x1p50)) return false;
    tl -= std::fabs(tl) * 0x1p-50 + 0x1p-1000;
    th += std::fabs(th) * 0x1p-50 + 0x1p-1000;
    *first = std::floor(tl) + 1;
    *last = std::floor(th);
    return *last - *first < 8;
}

// Whether a quarter turn n with n = r (mod m) lies from first to last
// (both within 2^50, so whole numbers of 64 bits hold them).
bool Has(double first, double last, long long r, long long m) {
    const long long f = (long long)first, n = f + (((r - f) % m) + m) % m;
    return n <= (long long)last;
}

Iv Clip11(Iv r) {
    r.lo = Max(r.lo, -1.0);
    r.hi = Min(r.hi, 1.0);
    return r;
}

// sin (cos_shift 0) or cos (cos_shift 1): the ends, and 1 or -1 where a
// crest or a trough lies inside.
Iv SinCos(const Iv &a, int cos_shift) {
    Iv r = a;
    double first, last;
    if (!QuarterTurns(a.lo, a.hi, &first, &last)) {
        r.lo = -1;
        r.hi = 1;
        // a whole period inside takes every value; far out, too few doubles may
        r.full = a.full && a.hi - a.lo >= 7;
        return r;
    }
    double (*f)(double) = cos_shift ? calc_ops::kFunctions[calc_ops::FN_Cos].library : calc_ops::kFunctions[calc_ops::FN_Sin].library;
    double u = f(a.lo), v = f(a.hi);
    r.lo = LibDown(Min(u, v));
    r.hi = LibUp(Max(u, v));
    // sin: crests at quarter turns 1 (mod 4), troughs at 3; cos: at 0 and 2
    if (Has(first, last, 1 - cos_shift, 4)) r.hi = 1;
    if (Has(first, last, 3 - cos_shift, 4)) r.lo = -1;
    return Clip11(r);
}

Iv Tangent(const Iv &a) {
    double first, last;
    if (!QuarterTurns(a.lo, a.hi, &first, &last) || Has(first, last, 1, 2)) return Everything(a, false, false);
    Iv r = a;
    r.lo = LibDown(calc_ops::Tan(a.lo));
    r.hi = LibUp(calc_ops::Tan(a.hi));
    return r;
}

// A monotone function over its domain from..to (closed).
Iv Monotone(const Iv &a, double (*f)(double), double from, double to, bool rising) {
    if (a.hi < from || a.lo > to) return Nowhere();
    Iv r = a;
    double l = a.lo, h = a.hi;
    if (l < from) {
        l = from;
        r.whole = 0;
    }
    if (h > to) {
        h = to;
        r.whole = 0;
    }
    r.lo = LibDown(f(rising ? l : h));
    r.hi = LibUp(f(rising ? h : l));
    return r;
}
Iv Rising(const Iv &a, double (*f)(double), double from, double to) { return Monotone(a, f, from, to, true); }
Iv Falling(const Iv &a, double (*f)(double), double from, double to) { return Monotone(a, f, from, to, false); }

// log and log10 over (0, inf): towards 0 they fall without bound.
Iv Logarithm(const Iv &a, double (*f)(double)) {
    if (a.hi <= 0) return Nowhere();
    Iv r = a;
    r.hi = LibUp(f(a.hi));
    if (a.lo <= 0) {
        r.lo = -kInf;
        r.whole = 0;
    } else {
        r.lo = LibDown(f(a.lo));
    }
    return r;
}

Iv SquareRoot(const Iv &a) {
    if (a.hi < 0) return Nowhere();
    Iv r = a;
    if (a.lo < 0) r.whole = 0;
    r.lo = a.lo <= 0 ? 0.0 : Down(calc_ops::Sqrt(a.lo));
    r.hi = Up(calc_ops::Sqrt(a.hi));
    if (r.lo < 0) r.lo = 0;
    return r;
}

Iv HyperbolicCosine(const Iv &a) {
    Iv r = a;
    double u = calc_ops::Cosh(a.lo), v = calc_ops::Cosh(a.hi);
    r.hi = LibUp(Max(u, v));
    r.lo = a.lo <= 0 && a.hi >= 0 ? 1.0 : Max(1.0, LibDown(Min(u, v)));
    return r;
}

Iv Absolute(const Iv &a) {
    Iv r = a;
    if (a.lo >= 0) return r;
    if (a.hi <= 0) {
        r.lo = -a.hi;
        r.hi = -a.lo;
        return r;
    }
    r.lo = 0;
    r.hi = Max(-a.lo, a.hi);
    return r;
}

// floor and ceil: steps at the whole numbers.
Iv Step(const Iv &a, double (*f)(double)) {
    Iv r = a;
    r.lo = f(a.lo);
    r.hi = f(a.hi);
    if (r.lo != r.hi) r.cont = 0;
    return r;
}

// The interval form of each function of the language, named after its row
// of the table of operations (calc_ops.h), on the row's library function.
using namespace calc_ops;
Iv SinForm(const Iv &a) { return SinCos(a, 0); }
Iv CosForm(const Iv &a) { return SinCos(a, 1); }
Iv TanForm(const Iv &a) { return Tangent(a); }
Iv AsinForm(const Iv &a) { return Rising(a, Asin, -1, 1); }
Iv AcosForm(const Iv &a) { return Falling(a, Acos, -1, 1); }
Iv AtanForm(const Iv &a) { return Rising(a, Atan, -kInf, kInf); }
Iv ExpForm(const Iv &a) {
    Iv r = Rising(a, Exp, -kInf, kInf);
    if (r.lo < 0) r.lo = 0;
    return r;
}
Iv LogForm(const Iv &a) { return Logarithm(a, Log); }
Iv Log10Form(const Iv &a) { return Logarithm(a, Log10); }
Iv SqrtForm(const Iv &a) { return SquareRoot(a); }
Iv SinhForm(const Iv &a) { return Rising(a, Sinh, -kInf, kInf); }
Iv CoshForm(const Iv &a) { return HyperbolicCosine(a); }
Iv TanhForm(const Iv &a) { return Clip11(Rising(a, Tanh, -kInf, kInf)); }
Iv FabsForm(const Iv &a) { return Absolute(a); }
Iv CeilForm(const Iv &a) { return Step(a, Ceil); }
Iv FloorForm(const Iv &a) { return Step(a, Floor); }

// The table's rows in program order; a row without a form above does not compile.
#define CALC_INTERVAL_FORM(id, ...) id##Form,
Iv (*const kOperatorForm[OPERATOR_COUNT])(const Iv &, const Iv &) = {CALC_OPERATORS(CALC_INTERVAL_FORM)};
Iv (*const kFunctionForm[FUNCTION_COUNT])(const Iv &) = {CALC_FUNCTIONS(CALC_INTERVAL_FORM)};
#undef CALC_INTERVAL_FORM

/* ---- slopes over a range ---- */

// An enclosure as a number the slopes' rules of the table of operations
// compute with: their arithmetic and functions are the forms above, and
// anything met with a value that is defined nowhere is defined nowhere.
struct Ia {
    Iv iv;
    Ia(const Iv &v) : iv(v) {}
    Ia(double v) : iv(Value(v)) {}
};
Ia Apply(Iv (*form)(const Iv &, const Iv &), const Ia &a, const Ia &b) {
    if (!a.iv.some || !b.iv.some) return Nowhere();
    Iv r = Checked(form(a.iv, b.iv));
    r.full = 0;
    return r;
}
Ia Apply(Iv (*form)(const Iv &), const Ia &a) {
    if (!a.iv.some) return Nowhere();
    Iv r = Checked(form(a.iv));
    r.full = 0;
    return r;
}
Ia operator+(const Ia &a, const Ia &b) { return Apply(AddForm, a, b); }
Ia operator-(const Ia &a, const Ia &b) { return Apply(SubForm, a, b); }
Ia operator*(const Ia &a, const Ia &b) { return Apply(MulForm, a, b); }
Ia operator/(const Ia &a, const Ia &b) { return Apply(DivForm, a, b); }
Ia operator-(const Ia &a) { return Apply(SubForm, Ia(0.0), a); }
Ia Sin(const Ia &a) { return Apply(SinForm, a); }
Ia Cos(const Ia &a) { return Apply(CosForm, a); }
Ia Sqrt(const Ia &a) { return Apply(SqrtForm, a); }
Ia Sinh(const Ia &a) { return Apply(SinhForm, a); }
Ia Cosh(const Ia &a) { return Apply(CoshForm, a); }
Ia Log(const Ia &a) { return Apply(LogForm, a); }
Ia Pow(const Ia &a, const Ia &b) { return Apply(PowForm, a, b); }
Ia PowerBelow(const Ia &a, const Ia &b) { return Pow(a, b - 1); }
bool IsZero(const Ia &a) { return a.iv.some && a.iv.lo == 0 && a.iv.hi == 0; }

// fabs: -1 below 0, 1 above, none at 0.
Ia Sign(const Ia &a) {
    const Iv &x = a.iv;
    if (!x.some || (x.lo == 0 && x.hi == 0)) return Nowhere();
    Iv r = {x.lo >= 0 ? 1.0 : -1.0, x.hi <= 0 ? -1.0 : 1.0, 1, x.whole, x.cont, 0};
    if (x.lo <= 0 && x.hi >= 0) r.whole = 0;
    if (x.lo < 0 && x.hi > 0) r.cont = 0;
    return r;
}

// floor and ceil: 0 between the whole numbers, none at them.
Ia Flat(const Ia &a) {
    const Iv &x = a.iv;
    if (!x.some || (x.lo == x.hi && IsInteger(x.lo))) return Nowhere();
    Iv r = {0, 0, 1, x.whole, x.cont, 0};
    if (!(std::floor(x.hi) < x.lo)) r.whole = 0;  // a whole number inside
    return r;
}

// The slope of operator o, from the rule of its row.
Iv OperatorSlope(int o, const Ia &l, const Ia &r, const Ia &v, const Ia &dl, const Ia &dr, bool lv, bool rv) {
    switch (o) {
#define CALC_INTERVAL_SLOPE(id, ...) \
    case OP_##id: return id##Slope<Ia>(l, r, v, dl, dr, lv, rv).iv;
        CALC_OPERATORS(CALC_INTERVAL_SLOPE)
#undef CALC_INTERVAL_SLOPE
    }
    return Everything(Value(0), false, false);
}
Iv FunctionSlope(int i, const Ia &a, const Ia &v) {
    switch (i) {
#define CALC_INTERVAL_SLOPE(id, ...) \
    case FN_##id: return id##Slope<Ia>(a, v).iv;
        CALC_FUNCTIONS(CALC_INTERVAL_SLOPE)
#undef CALC_INTERVAL_SLOPE
    }
    return Everything(Value(0), false, false);
}

// A derivative that says something: defined over the whole range, within bounds that are numbers.
inline bool KnownSlope(const Iv &d) { return d.some && d.whole && std::isfinite(d.lo) && std::isfinite(d.hi); }

// A value of the expression at one end of the range, when known exactly:
// found without rounding (or a function at a point where its value is a
// whole number, as sin 0 and log 1).
struct EndValue {
    double v;
    bool ok;
};

EndValue ExactOperator(int o, EndValue a, EndValue b) {
    if (!a.ok || !b.ok) return {0, false};
    const double x = a.v, y = b.v;
    switch (o) {
    case OP_Add: return {x + y, SumExact(x, y, x + y)};
    case OP_Sub: return {x - y, SumExact(x, -y, x - y)};
    case OP_Mul: {
        const double p = x * y;
        return {p, std::isfinite(p) && std::fma(x, y, -p) == 0};
    }
    case OP_Div: {
        if (y == 0) return {0, false};
        const double q = x / y;
        return {q, std::isfinite(q) && std::fma(q, y, -x) == 0};
    }
    case OP_Pow: {
        if (y == 2) return ExactOperator(OP_Mul, a, a);
        if (y == 1) return a;
        if (y == 0) return {1, true};
        const bool whole = IsInteger(y) && y > 0;
        if (whole && (x == 0 || x == 1)) return {x, true};
        if (whole && x == -1) return {std::fmod(y, 2.0) != 0 ? -1.0 : 1.0, true};
        return {0, false};
    }
    default: return {0, false};
    }
}

EndValue ExactFunction(int f, EndValue a) {
    if (!a.ok) return a;
    const double x = a.v;
    switch (f) {
    case FN_Sin: case FN_Tan: case FN_Asin: case FN_Atan: case FN_Sinh: case FN_Tanh: return {x, x == 0};
    case FN_Sqrt: return {x, x == 0 || x == 1};
    case FN_Cos: case FN_Cosh: case FN_Exp: return {1, x == 0};
    case FN_Acos: return {0, x == 1};
    case FN_Log: case FN_Log10: return {0, x == 1};
    case FN_Fabs: return {std::fabs(x), true};
    case FN_Ceil: return {std::ceil(x), true};
    case FN_Floor: return {std::floor(x), true};
    default: return {0, false};
    }
}

// a / b over the range where both a and b are 0 exactly at one end x0 and b
// is strictly monotone (its derivative db is bounded away from 0): by
// Cauchy's mean value theorem, (a(x) - a(x0)) / (b(x) - b(x0)) is a'/b' at
// some point between, so a/b lies within da/db over the range; it is not
// defined at x0 alone. Such a point (x^2/x at 0, sin(x)/x at 0,
// (x^2-1)/(x-1) at 1) defeats the quotient of the two enclosures.
bool RemovableQuotient(const Iv &a, const Iv &da, const EndValue *at_a, const Iv &b, const Iv &db, const EndValue *at_b,
                       Iv *r) {
    if (!a.whole || !a.cont || !b.whole || !b.cont || !KnownSlope(da) || !KnownSlope(db) || (db.lo <= 0 && db.hi >= 0))
        return false;
    for (int end = 0; end < 2; end++)
        if (at_a[end].ok && at_a[end].v == 0 && at_b[end].ok && at_b[end].v == 0) {
            *r = DivForm(da, db);
            if (!r->some || !std::isfinite(r->lo) || !std::isfinite(r->hi)) return false;
            r->whole = 0;
            r->cont = 1;
            r->full = 0;
            return true;
        }
    return false;
}

// What a slope the evaluation does not follow stands for: 0 wherever the value is defined.
inline Iv Flat0(const Iv &value) { return {0, 0, value.some, value.whole, 1, value.whole}; }

// ComputeExprInterval, and with slope not null the enclosure of the
// derivative with respect to p as well.
void Evaluate(const Expression *pexpr, int p, double lo, double hi, CalcInterval *result, CalcInterval *slope) {
    // a variable holds its value in the record, the range for p, or what an
    // assignment of this evaluation stored (bit i of `assigned`)
    Iv var[26], dvar[26];
    unsigned assigned = 0, varies = 0;  // varies: bit i, variable i depends on p
    const int range_var = p >= 'a' && p <= 'z' ? p - 'a' : -1;
    Iv stack[EXPR_PROGRAM_LENGTH], dstack[EXPR_PROGRAM_LENGTH];
    bool vary[EXPR_PROGRAM_LENGTH];
    // with slopes: the values at lo and at hi where they are known exactly
    EndValue ends[2][EXPR_PROGRAM_LENGTH];
    // where the codes and the constants of each value on the stack begin
    unsigned char from[EXPR_PROGRAM_LENGTH], from_constant[EXPR_PROGRAM_LENGTH];
    int top = -1;
    const double *constant = pexpr->operand;
    const unsigned short *op = pexpr->operat;
    for (; op < pexpr->operat + EXPR_PROGRAM_LENGTH; op++) {
        const unsigned code = *op, kind = code & 0xFF00;
        const int o = OperatorOf(code), at = int(op - pexpr->operat);
        if (o >= 0) {
            const Iv right = stack[top--];
            Iv &left = stack[top];
            const Iv left0 = left;
            // one operand a single value, the other taking every value of
            // its range continuously: an operator monotone in the one that
            // varies takes its range onto the result's
            const bool single_left = left.lo == left.hi, single_right = right.lo == right.hi;
            const bool full = (single_left || left.full) && (single_right || right.full) && (single_left || single_right);
            bool same = false;
            if (!left.some || !right.some) {
                left = Nowhere();
            } else {
                same = !(single_left && single_right) &&
                       SameCodes(pexpr, from[top], from[top + 1], at, from_constant[top], from_constant[top + 1]);
                if (!same || !SameOperands(o, left, &left)) {
                    same = false;
                    left = kOperatorForm[o](left, right);
                    left.full = full;
                    if (o == OP_Pow) left = PowUnderflow(left, left0);
                }
            }
            Keep(&left);
            if (slope) {
                const bool lv = vary[top], rv = vary[top + 1];
                const EndValue ends_left[2] = {ends[0][top], ends[1][top]};
                const EndValue ends_right[2] = {ends[0][top + 1], ends[1][top + 1]};
                for (int end = 0; end < 2; end++) ends[end][top] = ExactOperator(o, ends_left[end], ends_right[end]);
                Iv removable;
                if (o == OP_Div && !same && left.some && (!std::isfinite(left.lo) || !std::isfinite(left.hi)) &&
                    RemovableQuotient(left0, dstack[top], ends_left, right, dstack[top + 1], ends_right, &removable)) {
                    // its value from the derivatives; its own derivative unknown
                    left = removable;
                    dstack[top] = Everything(left, false, false);
                    vary[top] = true;
                    continue;
                }
                if (!left.some)
                    dstack[top] = Nowhere();
                else if (!lv && !rv)
                    dstack[top] = Flat0(left);
                else if (same && (o == OP_Sub || o == OP_Div))
                    dstack[top] = Flat0(left);  // a - a and a / a do not change
                else
                    dstack[top] = OperatorSlope(o, left0, right, left, dstack[top], dstack[top + 1], lv, rv);
                vary[top] = lv || rv;
            }
            continue;
        }
        switch (kind) {
        case CODE_CONST:
            stack[++top] = Value(*constant++);
            from[top] = (unsigned char)at;
            from_constant[top] = (unsigned char)(constant - 1 - pexpr->operand);
            dstack[top] = Value(0);
            vary[top] = false;
            ends[0][top] = ends[1][top] = {constant[-1], true};
            break;
        case CODE_VAR: {
            const int i = (code & 0xFF) % 26;
            stack[++top] = assigned >> i & 1 ? var[i] : i == range_var ? Iv{lo, hi, 1, 1, 1, 1} : Value(pexpr->parameter[i]);
            from[top] = (unsigned char)at;
            from_constant[top] = (unsigned char)(constant - pexpr->operand);
            dstack[top] = assigned >> i & 1 ? dvar[i] : Value(i == range_var ? 1 : 0);
            vary[top] = assigned >> i & 1 ? bool(varies >> i & 1) : i == range_var;
            // (what an assignment stored is not followed to the ends)
            ends[0][top] = {i == range_var ? lo : pexpr->parameter[i], !(assigned >> i & 1)};
            ends[1][top] = {i == range_var ? hi : pexpr->parameter[i], !(assigned >> i & 1)};
            break;
        }
        case CODE_ASSIGN: {
            const int i = (code & 0xFF) % 26;
            var[i] = stack[top];
            dvar[i] = dstack[top];
            assigned |= 1u << i;
            varies = (varies & ~(1u << i)) | unsigned(vary[top]) << i;
            break;
        }
        case CODE_FUNC:
            // a function's form keeps `full` where it takes its argument's
            // range onto the exact range of its values
            if (stack[top].some) {
                const Iv arg = stack[top];
                const bool known = (code & 0xFF) < FUNCTION_COUNT;
                stack[top] = Checked(known ? kFunctionForm[code & 0xFF](arg) : Both(arg, arg, -kInf, kInf));
                Keep(&stack[top]);
                if (slope && vary[top])
                    dstack[top] = known ? Checked((Ia(FunctionSlope(code & 0xFF, arg, stack[top])) * Ia(dstack[top])).iv)
                                        : Everything(stack[top], false, false);
                else if (slope)
                    dstack[top] = Flat0(stack[top]);
            } else if (slope) {
                dstack[top] = Nowhere();
            }
            if (slope)
                for (int end = 0; end < 2; end++)
                    ends[end][top] = (code & 0xFF) < FUNCTION_COUNT ? ExactFunction(code & 0xFF, ends[end][top]) : EndValue{0, false};
            break;
        default:  // the end
            op = pexpr->operat + EXPR_PROGRAM_LENGTH;
            break;
        }
        if (op == pexpr->operat + EXPR_PROGRAM_LENGTH) break;
    }
    *result = top < 0 ? Value(0.0) : stack[top];
    if (!slope) return;
    Iv d = top < 0 ? Value(0.0) : vary[top] ? dstack[top] : Flat0(stack[top]);
    // a slope exists only where the value does, and not across its jumps
    d.some = d.some && result->some;
    d.whole = d.whole && result->whole;
    d.cont = d.cont && result->cont;
    d.full = d.whole && d.cont && d.lo == d.hi;
    *slope = d;
}

}  // namespace

void ComputeExprInterval(const Expression *pexpr, int p, double lo, double hi, CalcInterval *result) {
    Evaluate(pexpr, p, lo, hi, result, nullptr);
}

void ComputeExprSlopeInterval(const Expression *pexpr, int p, double lo, double hi, CalcInterval *value,
                              CalcInterval *slope) {
    Evaluate(pexpr, p, lo, hi, value, slope);
}
