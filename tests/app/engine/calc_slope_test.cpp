// The slopes: derivatives carried along the program, for one value, for a
// row of values and over a range. Every operation of the table against its
// derivative worked out by hand and computed here in long double; the value
// beside the slope is the one-value evaluator's to the last bit; where there
// is no derivative there is none (NaN), never a spike.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "calc_fixture.h"
#include "calc_internal.h"
#include "calc_interval.h"

namespace {

using Ld = long double;
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

bool SameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

struct SlopeCase {
    const char *text;
    double x;
    std::function<Ld(Ld)> slope;  // the derivative in x, worked out by hand; null: there is none
};

const Ld kLn10 = std::log(10.0L), kLn2 = std::log(2.0L);

// Every function and operator of the table, inside its domain and at its
// edges, and the chain of two.
const SlopeCase kSlopes[] = {
    {"sin(x)", 0.0, [](Ld x) { return std::cos(x); }},
    {"sin(x)", -2.5, [](Ld x) { return std::cos(x); }},
    {"sin(x)", 1e6, [](Ld x) { return std::cos(x); }},
    {"cos(x)", 1.0, [](Ld x) { return -std::sin(x); }},
    {"cos(x)", 0.0, [](Ld x) { return -std::sin(x); }},
    {"tan(x)", 1.5, [](Ld x) { return 1 / (std::cos(x) * std::cos(x)); }},
    {"tan(x)", -1.0, [](Ld x) { return 1 / (std::cos(x) * std::cos(x)); }},
    {"asin(x)", 0.5, [](Ld x) { return 1 / std::sqrt(1 - x * x); }},
    {"asin(x)", -0.999, [](Ld x) { return 1 / std::sqrt(1 - x * x); }},
    {"asin(x)", 1.0, nullptr},  // the edge of the domain: an infinite slope
    {"asin(x)", -1.0, nullptr},
    {"acos(x)", 0.25, [](Ld x) { return -1 / std::sqrt(1 - x * x); }},
    {"acos(x)", 1.0, nullptr},
    {"atan(x)", 10.0, [](Ld x) { return 1 / (1 + x * x); }},
    {"atan(x)", -1e3, [](Ld x) { return 1 / (1 + x * x); }},
    {"exp(x)", -3.0, [](Ld x) { return std::exp(x); }},
    {"exp(x)", 5.0, [](Ld x) { return std::exp(x); }},
    {"log(x)", 5.0, [](Ld x) { return 1 / x; }},
    {"log(x)", 1e-300, [](Ld x) { return 1 / x; }},
    {"log10(x)", 3.0, [](Ld x) { return 1 / (x * kLn10); }},
    {"log10(x)", 1e-5, [](Ld x) { return 1 / (x * kLn10); }},
    {"sqrt(x)", 4.0, [](Ld x) { return 0.5L / std::sqrt(x); }},
    {"sqrt(x)", 1e-10, [](Ld x) { return 0.5L / std::sqrt(x); }},
    {"sqrt(x)", 0.0, nullptr},
    {"sinh(x)", 2.0, [](Ld x) { return std::cosh(x); }},
    {"cosh(x)", -2.0, [](Ld x) { return std::sinh(x); }},
    {"cosh(x)", 0.0, [](Ld x) { return std::sinh(x); }},
    {"tanh(x)", 0.7, [](Ld x) { return 1 / (std::cosh(x) * std::cosh(x)); }},
    {"fabs(x)", -2.0, [](Ld) { return -1.0L; }},
    {"fabs(x)", 3.0, [](Ld) { return 1.0L; }},
    {"fabs(x)", 0.0, nullptr},
    {"floor(x)", -1.5, [](Ld) { return 0.0L; }},
    {"floor(x)", 2.0, nullptr},  // a step
    {"ceil(x)", 0.5, [](Ld) { return 0.0L; }},
    {"ceil(x)", -3.0, nullptr},
    {"x+x", 7.0, [](Ld) { return 2.0L; }},
    {"x-3*x", 7.0, [](Ld) { return -2.0L; }},
    {"x*x", -3.0, [](Ld x) { return 2 * x; }},
    {"1/x", 2.0, [](Ld x) { return -1 / (x * x); }},
    {"x/(1+x^2)", 0.3, [](Ld x) { return (1 - x * x) / ((1 + x * x) * (1 + x * x)); }},
    {"x^2", -3.0, [](Ld x) { return 2 * x; }},
    {"x^3", 2.0, [](Ld x) { return 3 * x * x; }},
    {"x^-2", 0.5, [](Ld x) { return -2 / (x * x * x); }},
    {"x^0.5", 2.0, [](Ld x) { return 0.5L / std::sqrt(x); }},
    {"x^0.5", 0.0, nullptr},
    {"x^0", 0.0, [](Ld) { return 0.0L; }},
    {"2^x", 1.5, [](Ld x) { return std::pow(2.0L, x) * kLn2; }},
    {"x^x", 2.0, [](Ld x) { return std::pow(x, x) * (1 + std::log(x)); }},
    {"(-2)^x", 3.0, nullptr},  // no logarithm of a negative base: defined at whole exponents only
    {"sin(x^2)", 1.3, [](Ld x) { return 2 * x * std::cos(x * x); }},
    {"exp(sin(x))*log(x)", 1.2, [](Ld x) { return std::exp(std::sin(x)) * (std::cos(x) * std::log(x) + 1 / x); }},
    {"sqrt(fabs(x))", -4.0, [](Ld x) { return -0.5L / std::sqrt(-x); }},
    // constants have no slope, whatever their function would have there
    {"floor(2)*x", 1.0, [](Ld) { return 2.0L; }},
    {"sqrt(0)+x", 1.0, [](Ld) { return 1.0L; }},
    {"fabs(0)*x+x", 1.0, [](Ld) { return 1.0L; }},
    {"x^(1-1)", 0.0, [](Ld) { return 0.0L; }},
    // an assignment carries its slope to where the variable is read again
    {"(a=x^2)+a*x", 3.0, [](Ld x) { return 2 * x + 3 * x * x; }},
    {"a=3", 1.0, [](Ld) { return 0.0L; }},
    {"", 1.0, [](Ld) { return 0.0L; }},
};

TEST(Slope, EveryOperationAgainstItsDerivative) {
    for (const SlopeCase &c : kSlopes) {
        Expression e = MakeExpr(c.text);
        ASSERT_EQ(ParseExpr(&e), 0) << c.text;
        SetExprParameter(&e, 'x', c.x);
        double value = -777, slope = -777, want_value = -555;
        Expression plain = e;
        ASSERT_EQ(ComputeExpr(&plain, &want_value), 0) << c.text << " at " << c.x;
        ASSERT_EQ(ComputeExprSlope(&e, 'x', &value, &slope), 0) << c.text << " at " << c.x;
        EXPECT_TRUE(SameBits(value, want_value)) << c.text << " at " << c.x;
        if (!c.slope) {
            EXPECT_TRUE(std::isnan(slope)) << c.text << " at " << c.x << " has no slope, not " << slope;
            continue;
        }
        const Ld want = c.slope(c.x);
        EXPECT_NEAR(slope, double(want), 4e-15 * std::fabs(double(want)) + 1e-300) << c.text << " at " << c.x;
    }
}

// Every function row of the table appears in the table of slopes above: a
// new function comes with its derivative checked.
TEST(Slope, TheTableOfSlopesCoversEveryOperation) {
    for (const calc_ops::FunctionRow &f : calc_ops::kFunctions) {
        bool found = false;
        for (const SlopeCase &c : kSlopes) found |= std::string(c.text).rfind(std::string(f.name) + "(x)", 0) == 0;
        EXPECT_TRUE(found) << f.name;
    }
    for (const calc_ops::OperatorRow &o : calc_ops::kOperators) {
        bool found = false;
        for (const SlopeCase &c : kSlopes) found |= std::string(c.text).find(o.symbol) != std::string::npos;
        EXPECT_TRUE(found) << o.symbol;
    }
}

// With respect to another letter: the slope a fit needs for its parameters.
TEST(Slope, WithRespectToAnyVariable) {
    struct {
        const char *text;
        int p;
        double slope;  // at x = 3, a = 2, b = -1
    } const cases[] = {
        {"a*x^2+b", 'a', 9}, {"a*x^2+b", 'b', 1}, {"a*x^2+b", 'x', 12}, {"exp(a*x)", 'a', 3 * std::exp(6.0)},
        {"sin(x)", 'a', 0},  {"a^x", 'a', 3 * 4}, {"x/a", 'a', -0.75},
    };
    for (const auto &c : cases) {
        Expression e = MakeExpr(c.text);
        ASSERT_EQ(ParseExpr(&e), 0);
        SetExprParameter(&e, 'x', 3);
        SetExprParameter(&e, 'a', 2);
        SetExprParameter(&e, 'b', -1);
        double v, s;
        ASSERT_EQ(ComputeExprSlope(&e, c.p, &v, &s), 0) << c.text;
        EXPECT_NEAR(s, c.slope, 1e-13 * std::fabs(c.slope)) << c.text << " d/d" << char(c.p);
    }
}

// The value beside the slope, success or failure, message included, is the
// one-value evaluator's; a row gives what each value alone gives.
const char *const kAgreeing[] = {
    "sin(x)", "x^2+3*x-1", "sin(x)*cos(x)+x^2/(1+x^2)", "log(exp(x)+2*sin(x)/(1-x^2))", "sqrt(fabs(x))*tanh(x)",
    "tan(x)", "1/x", "floor(x)", "ceil(x)-x", "sqrt(x)", "log(x)", "log10(x)", "x^0.5", "e^-x^2", "2^-x",
    "1/(x-x)", "exp(x)", "cosh(x)", "sinh(x)", "x^x", "0^x", "x^-1", "asin(x)", "acos(x/3)", "atan(x)",
    "1/(1-x^2)", "x*1e300*1e10", "(a=x)*a", "y*x+y", "", "3", "sin(y)+cos(x)*y", "cos(x)-sin(x)",
    "fabs(x)+floor(2)", "x/(2-2)", "log(0)+x",
};

std::vector<double> Xs() {
    std::vector<double> xs;
    for (int c = 0; c < 601; c++) xs.push_back(-3 + c * 0.01);  // hits 0, +-1, +-2 exactly
    const double inf = std::numeric_limits<double>::infinity();
    for (double v : {0.0, -0.0, 1.0, -1.0, inf, -inf, kNaN, 1e-310, DBL_MAX, -DBL_MAX, 710.0, -745.2, 1e-300})
        xs.push_back(v);
    return xs;
}

TEST(Slope, ValueIsTheEvaluatorsToTheLastBit) {
    const std::vector<double> xs = Xs();
    for (const char *text : kAgreeing) {
        Expression plain = MakeExpr(text);
        ASSERT_EQ(ParseExpr(&plain), 0) << text;
        SetExprParameter(&plain, 'e', std::exp(1.0));
        SetExprParameter(&plain, 'y', -0.75);
        Expression dual = plain;
        for (double x : xs) {
            SetExprParameter(&plain, 'x', x);
            SetExprParameter(&dual, 'x', x);
            double want = -777, got = -777, slope = -777;
            std::strcpy(serror, "stale");
            const int want_rc = ComputeExpr(&plain, &want);
            const std::string want_message = serror;
            std::strcpy(serror, "stale");
            const int rc = ComputeExprSlope(&dual, 'x', &got, &slope);
            ASSERT_EQ(rc, want_rc) << text << " at " << x;
            ASSERT_TRUE(SameBits(got, want)) << text << " at " << x << ": " << got << " against " << want;
            if (rc) {
                EXPECT_EQ(serror, want_message) << text << " at " << x;
                EXPECT_EQ(slope, -777) << text << " at " << x;
            } else {
                EXPECT_TRUE(std::isnan(slope) || std::isfinite(slope)) << text << " at " << x << ": " << slope;
            }
        }
    }
}

// Each kernel of the row, the baseline one and the AVX2 one where the
// processor has it.
TEST(Slope, RowGivesWhatEachValueGives) {
    const std::vector<double> xs = Xs();
    const int n = int(xs.size());
    const bool avx2 = calc_internal::row_avx2;
    for (bool use_avx2 : {false, true})
    for (const char *text : kAgreeing) {
        if (use_avx2 && !avx2) continue;
        calc_internal::row_avx2 = use_avx2;
        SCOPED_TRACE(use_avx2 ? "AVX2" : "baseline");
        Expression single = MakeExpr(text);
        ASSERT_EQ(ParseExpr(&single), 0) << text;
        SetExprParameter(&single, 'y', 1.5);
        Expression row = single;
        std::vector<double> want(n), want_slope(n), got(n, -777), got_slope(n, -777);
        std::vector<int> want_rc(n);
        std::vector<signed char> rc(n, 99);
        int want_ok = 0;
        for (int i = 0; i < n; i++) {
            SetExprParameter(&single, 'x', xs[i]);
            want_rc[i] = ComputeExprSlope(&single, 'x', &want[i], &want_slope[i]);
            want_ok += want_rc[i] == 0;
        }
        const std::string want_message = serror;
        EXPECT_EQ(ComputeExprSlopeRow(&row, 'x', xs.data(), n, got.data(), got_slope.data(), rc.data()), want_ok)
            << text;
        for (int i = 0; i < n; i++) {
            ASSERT_EQ(rc[i], want_rc[i]) << text << " at " << xs[i];
            if (rc[i]) continue;
            ASSERT_TRUE(SameBits(got[i], want[i])) << text << " at " << xs[i];
            // the same rules in another order of lanes: the same bits, or both none
            ASSERT_TRUE(SameBits(got_slope[i], want_slope[i]) || (std::isnan(got_slope[i]) && std::isnan(want_slope[i])))
                << text << " at " << xs[i] << ": " << got_slope[i] << " against " << want_slope[i];
        }
        if (want_rc[n - 1]) {
            EXPECT_EQ(serror, want_message) << text;
        }
        EXPECT_TRUE(SameBits(row.parameter['x' - 'a'], xs.back())) << text;
    }
    calc_internal::row_avx2 = avx2;
}

// Across a jump or a kink the slope is undefined at that point only; on a
// row of values around it, no value is far from the true slopes on either side.
TEST(Slope, NoSpikeWhereThereIsNoDerivative) {
    struct {
        const char *text;
        double at, left, right;  // where, and the slopes on either side
    } const cases[] = {
        {"floor(x)", 2.0, 0, 0}, {"ceil(3*x)", 1.0 / 3, 0, 0}, {"fabs(x)", 0.0, -1, 1}, {"fabs(x-1)*2", 1.0, -2, 2},
    };
    for (const auto &c : cases) {
        Expression e = MakeExpr(c.text);
        ASSERT_EQ(ParseExpr(&e), 0);
        std::vector<double> xs;
        for (int k = -50; k <= 50; k++) xs.push_back(c.at + k * 1e-3);
        xs.push_back(c.at);
        std::vector<double> v(xs.size()), s(xs.size());
        std::vector<signed char> rc(xs.size());
        ComputeExprSlopeRow(&e, 'x', xs.data(), int(xs.size()), v.data(), s.data(), rc.data());
        for (size_t i = 0; i < xs.size(); i++) {
            ASSERT_EQ(rc[i], 0) << c.text << " at " << xs[i];
            if (xs[i] == c.at) {
                EXPECT_TRUE(std::isnan(s[i])) << c.text << " at its jump " << xs[i] << ": " << s[i];
            } else if (!std::isnan(s[i])) {
                EXPECT_EQ(s[i], xs[i] < c.at ? c.left : c.right) << c.text << " at " << xs[i];
            }
        }
    }
}

// The enclosure of the slope over a range holds every slope taken there,
// and is defined on the whole range only where the derivative is.
TEST(Slope, IntervalEnclosesEverySlope) {
    struct {
        const char *text;
        double lo, hi;
        bool whole;  // the derivative is defined everywhere in lo .. hi
    } const cases[] = {
        {"sin(x)", -1, 2, true},        {"x^3-2*x", -2, 2, true},       {"exp(x)*cos(3*x)", 0, 1, true},
        {"1/x", 0.5, 3, true},          {"1/x", -1, 1, false},          {"sqrt(x)", 0, 1, false},
        {"sqrt(x)", 0.01, 1, true},     {"fabs(x)", -1, 1, false},      {"fabs(x)", 0.5, 1, true},
        {"floor(x)", 0.2, 0.8, true},   {"floor(x)", 0.5, 1.5, false},  {"log(x)+atan(x)", 1, 5, true},
        {"tan(x)", -1, 1, true},        {"asin(x/2)", -1, 1, true},     {"x^x", 0.5, 2, true},
        {"sinh(x)*tanh(x)+cosh(x)", -2, 2, true}, {"log10(x)/x", 2, 3, true}, {"x-x", -1, 1, true},
    };
    for (const auto &c : cases) {
        Expression e = MakeExpr(c.text);
        ASSERT_EQ(ParseExpr(&e), 0);
        CalcInterval value, slope;
        ComputeExprSlopeInterval(&e, 'x', c.lo, c.hi, &value, &slope);
        CalcInterval plain;
        ComputeExprInterval(&e, 'x', c.lo, c.hi, &plain);
        EXPECT_TRUE(value.lo == plain.lo && value.hi == plain.hi && value.whole == plain.whole) << c.text;
        EXPECT_EQ(bool(slope.whole), c.whole) << c.text << " over " << c.lo << " .. " << c.hi;
        ASSERT_TRUE(slope.some) << c.text;
        for (int k = 0; k <= 200; k++) {
            const double x = c.lo + (c.hi - c.lo) * k / 200;
            SetExprParameter(&e, 'x', x);
            double v, s;
            if (ComputeExprSlope(&e, 'x', &v, &s) != 0 || std::isnan(s)) continue;
            EXPECT_TRUE(s >= slope.lo && s <= slope.hi)
                << c.text << " at " << x << ": " << s << " outside " << slope.lo << " .. " << slope.hi;
        }
    }
}

}  // namespace
