// The interval evaluator: every value the program computes for an x of the
// range lies in the enclosure, for every operation of the table of
// operations; where the expression is undefined, jumps or has no value at
// all the flags say so; a single value is enclosed tightly.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "calc_fixture.h"
#include "calc_interval.h"
#include "calc_ops.h"

namespace {

CalcInterval Over(Expression *e, double lo, double hi) {
    CalcInterval v;
    ComputeExprInterval(e, 'x', lo, hi, &v);
    return v;
}

// Each operation of the table in a few shapes, as the row evaluator's test
// builds them: the operators between x and a constant and between two
// expressions of x, the functions of x and of 3*x.
std::vector<std::string> EveryOperation() {
    std::vector<std::string> texts;
    for (const calc_ops::OperatorRow &op : calc_ops::kOperators)
        for (const char *form : {"x@2", "2@x", "x@x", "(x+1)@(x-1)", "x@0.5", "x@-3", "(0-2)@x"}) {
            std::string t = form;
            for (char &c : t)
                if (c == '@') c = op.symbol;
            texts.push_back(t);
        }
    for (const calc_ops::FunctionRow &f : calc_ops::kFunctions)
        for (const char *form : {"@(x)", "@(3*x)", "@(x/4)"}) {
            std::string t;
            for (const char *c = form; *c; c++) t += *c == '@' ? std::string(f.name) : std::string(1, *c);
            texts.push_back(t);
        }
    return texts;
}

// Ranges from a wide one down to a few units in the last place, spread
// over -5 .. 5, and all the point values a program takes in them.
TEST(Interval, EnclosesEveryValueOfEveryOperationOfTheTable) {
    for (const std::string &text : EveryOperation()) {
        Expression e = MakeExpr(text);
        ASSERT_EQ(ParseExpr(&e), 0) << text;
        int outside = 0;
        for (double width : {4.0, 0.3, 0.01, 1e-9, 0.0}) {
            for (double lo = -5.0; lo + width <= 5.0; lo += 0.37 + width) {
                const double hi = lo + width;
                const CalcInterval v = Over(&e, lo, hi);
                for (int i = 0; i <= 64; i++) {
                    double y;
                    SetExprParameter(&e, 'x', lo + (hi - lo) * i / 64);
                    if (ComputeExpr(&e, &y) != 0 || std::isnan(y)) continue;
                    if ((!v.some || y < v.lo || y > v.hi) && outside++ < 3)
                        ADD_FAILURE() << text << " over " << lo << " .. " << hi << ": " << y << " outside " << v.lo
                                      << " .. " << v.hi << (v.some ? "" : " (none)");
                }
            }
        }
        EXPECT_EQ(outside, 0) << text;
    }
}

TEST(Interval, OneValueIsEnclosedTightly) {
    for (const std::string &text : EveryOperation()) {
        Expression e = MakeExpr(text);
        ASSERT_EQ(ParseExpr(&e), 0) << text;
        for (double x : {-2.75, -0.5, 0.25, 1.5, 3.125}) {
            double y;
            SetExprParameter(&e, 'x', x);
            if (ComputeExpr(&e, &y) != 0 || !std::isfinite(y)) continue;
            const CalcInterval v = Over(&e, x, x);
            ASSERT_TRUE(v.some) << text << " at " << x;
            EXPECT_LE(v.hi - v.lo, 1e-13 * std::fabs(y) + 1e-300) << text << " at " << x;
        }
    }
}

struct FlagCase {
    const char *text;
    double lo, hi;
    int some, whole, cont;
    double want_lo, want_hi;  // the enclosure must reach these (NaN: not checked)
};

// Domains, poles and steps.
TEST(Interval, SaysWhereTheExpressionIsUndefinedOrJumps) {
    const double n = NAN, inf = INFINITY;
    const FlagCase cases[] = {
        {"sqrt(x)", -1, 4, 1, 0, 1, 0, 2},
        {"sqrt(x)", -4, -1, 0, 0, 1, n, n},
        {"log(x)", 0, 1, 1, 0, 1, -inf, 0},
        {"log10(x)", 1, 100, 1, 1, 1, 0, 2},
        {"asin(x)", 0.5, 2, 1, 0, 1, n, M_PI / 2},
        {"acos(x)", -3, -2, 0, 0, 1, n, n},
        {"1/x", -1, 1, 1, 0, 0, -inf, inf},
        {"1/x", 0, 1, 1, 0, 1, 1, inf},
        {"1/x", 0, 0, 0, 0, 1, n, n},
        {"1/x^2", -1, 1, 1, 0, 1, 1, inf},  // up to +infinity on both sides: no jump
        {"x^-1", -1, 1, 1, 0, 0, -inf, inf},
        {"tan(x)", 1, 2, 1, 0, 0, -inf, inf},
        {"tan(x)", -1, 1, 1, 1, 1, std::tan(-1.0), std::tan(1.0)},
        {"floor(x)", 0.5, 1.5, 1, 1, 0, 0, 1},
        {"ceil(x)", 0.25, 0.75, 1, 1, 1, 1, 1},
        {"fabs(x)", -1, 2, 1, 1, 1, 0, 2},
        {"x^0.5", -1, 4, 1, 0, 1, 0, 2},
        {"x^(1/3)", -8, -1, 0, 0, 1, n, n},
        {"(0-2)^x", 0.25, 0.75, 0, 0, 1, n, n},
        {"(x-2)^7888777602852232", -1, 1, 1, 1, 1, n, inf},  // a whole exponent beyond 2^52
        {"x^2", -1, 2, 1, 1, 1, 0, 4},
        {"x^3", -1, 2, 1, 1, 1, -1, 8},
        {"sin(x)", 1, 2, 1, 1, 1, std::sin(1.0), 1},
        {"cos(x)", 3, 7, 1, 1, 1, -1, 1},
        {"cosh(x)", -1, 2, 1, 1, 1, 1, std::cosh(2.0)},
        {"exp(x)", -1000, 0, 1, 1, 1, 0, 1},
        {"exp(x)", 800, 1000, 1, 1, 1, n, inf},
        {"x*1e300*1e300-x*1e300*1e300", 1, 2, 1, 1, 1, -inf, inf},
        {"2^x", -1, 3, 1, 1, 1, 0.5, 8},
        {"(x=x+1)*x", 1, 2, 1, 1, 1, 4, 9},
        {"", 1, 2, 1, 1, 1, 0, 0},
        // an operand less or over itself: one function, not two independent ones
        {"x-x", -1, 1, 1, 1, 1, 0, 0},
        {"1/(x-x)", -1, 1, 0, 0, 1, n, n},
        {"sqrt(x-x-1e-300)", -1, 1, 0, 0, 1, n, n},
        {"x/x", -1, 1, 1, 0, 1, 1, 1},
        {"x/x", 1, 2, 1, 1, 1, 1, 1},
        {"sin(x)/sin(x)", 1, 2, 1, 1, 1, 1, 1},
        {"tan(x)-tan(x)", -1, 1, 1, 1, 1, 0, 0},
        {"floor(x)-floor(x)", 0.5, 1.5, 1, 1, 1, 0, 0},
        {"x*x", -1, 2, 1, 1, 1, 0, 4},
        {"(x+1)-(x+2)", 1, 2, 1, 1, 1, -2, 0},
        {"(x+1)-(x+1)*1", 1, 2, 1, 1, 1, -1, 1},
    };
    for (const FlagCase &c : cases) {
        Expression e = MakeExpr(c.text);
        ASSERT_EQ(ParseExpr(&e), 0) << c.text;
        const CalcInterval v = Over(&e, c.lo, c.hi);
        SCOPED_TRACE(std::string(c.text) + " over " + std::to_string(c.lo) + " .. " + std::to_string(c.hi));
        EXPECT_EQ(v.some, c.some);
        if (!c.some) continue;
        EXPECT_FALSE(std::isnan(v.lo) || std::isnan(v.hi));
        EXPECT_EQ(v.whole, c.whole);
        EXPECT_EQ(v.cont, c.cont);
        if (!std::isnan(c.want_lo)) {
            EXPECT_LE(v.lo, c.want_lo);
            EXPECT_GE(v.lo, c.want_lo - 1e-9);
        }
        if (!std::isnan(c.want_hi)) {
            EXPECT_GE(v.hi, c.want_hi);
            EXPECT_LE(v.hi, c.want_hi + 1e-9);
        }
    }
}

// `full`: the enclosure is the range of the values itself, which evaluating
// densely over the range comes close to at both ends; it is never claimed
// where an operation may leave a gap or overestimate (two operands that vary,
// a pole, a step, a bound that overflowed).
TEST(Interval, SaysWhenEveryValueOfTheEnclosureIsTaken) {
    struct FullCase {
        const char *text;
        double lo, hi;
        bool full;
    };
    const FullCase cases[] = {
        {"sin(1000*x)", 0, 1, true},
        {"sin(1/x)", 0.01, 0.02, true},
        {"sqrt(4-x^2)", -1, 1.5, true},
        {"1/(1+100000000*(x-0.3)^2)", 0.2, 0.4, true},
        {"exp(3*x)*2-1", -1, 1, true},
        {"x^3", -1, 2, true},
        {"cos(x)", -0.0000004, 0.0000004, true},
        {"floor(x)", 0.25, 0.75, true},
        {"x-x", 1, 2, true},
        {"2^x+log(x)", 1, 2, false},  // two operands that vary: maybe not
        {"x^3-2*x+1", -3, 3, false},
        {"sin(x)/x", 1, 2, false},
        {"tan(x)", 1, 2, false},
        {"sqrt(x)", -1, 1, false},
        {"1/x", -1, 1, false},
        {"floor(x)", 0.5, 1.5, false},
        {"exp(x)", 700, 720, false},
        {"sin(x*1e300*1e300)", 1, 2, false},
    };
    for (const FullCase &c : cases) {
        Expression e = MakeExpr(c.text);
        ASSERT_EQ(ParseExpr(&e), 0) << c.text;
        const CalcInterval v = Over(&e, c.lo, c.hi);
        EXPECT_EQ(v.full != 0, c.full) << c.text;
        if (!v.full) continue;
        EXPECT_TRUE(v.some && v.whole && v.cont) << c.text;
        double least = INFINITY, most = -INFINITY;
        for (int i = 0; i <= 100000; i++) {
            double y;
            SetExprParameter(&e, 'x', c.lo + (c.hi - c.lo) * i / 100000);
            if (ComputeExpr(&e, &y) != 0) continue;
            least = std::min(least, y);
            most = std::max(most, y);
        }
        const double near = 1e-4 * (v.hi - v.lo) + 1e-12;
        EXPECT_LE(least, v.lo + near) << c.text;
        EXPECT_GE(most, v.hi - near) << c.text;
    }
}

// Two operands written alike are not one function when the first assigns
// what the second reads: (a=a+x)-(a=a+x) is -x.
TEST(Interval, AnAssignmentMakesOperandsWrittenAlikeTwo) {
    Expression e = MakeExpr("(a=a+x)-(a=a+x)");
    ASSERT_EQ(ParseExpr(&e), 0);
    const CalcInterval v = Over(&e, 1, 2);
    ASSERT_TRUE(v.some);
    EXPECT_LE(v.lo, -2);
    EXPECT_GE(v.hi, -1);
}

// The other variables hold their values; an assignment lasts for the one
// evaluation and leaves the record as it was.
TEST(Interval, VariablesAndAssignments) {
    Expression e = MakeExpr("(a=x*2)+a+p");
    ASSERT_EQ(ParseExpr(&e), 0);
    SetExprParameter(&e, 'p', 10);
    SetExprParameter(&e, 'a', 100);
    const CalcInterval v = Over(&e, 1, 2);
    EXPECT_LE(v.lo, 14);
    EXPECT_GE(v.lo, 14 - 1e-9);
    EXPECT_GE(v.hi, 18);
    EXPECT_LE(v.hi, 18 + 1e-9);
    EXPECT_EQ(e.parameter['a' - 'a'], 100);
    EXPECT_EQ(e.parameter['x' - 'a'], 0);
}

}  // namespace
