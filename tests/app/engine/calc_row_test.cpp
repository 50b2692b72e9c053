// The row evaluator and the evaluator's own form of the program agree with
// the program evaluated one value at a time: the same success or failure,
// the same value to the last bit, the same message.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <limits>
#include <vector>

#include "calc_fixture.h"
#include "calc_internal.h"

namespace {

bool SameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

const char *const kExpressions[] = {
    "sin(x)", "x^2+3*x-1", "sin(x)*cos(x)+x^2/(1+x^2)", "log(exp(x)+2*sin(x)/(1-x^2))",
    "sqrt(fabs(x))*tanh(x)", "tan(x)", "1/x", "floor(x)", "ceil(x)-x", "sqrt(x)", "log(x)", "log10(x)",
    "x^0.5", "e^-x^2", "2^-x", "x/-2", "1/(x-x)", "exp(x)", "cosh(x)", "x^x", "0^x", "x^-1", "asin(x)",
    "acos(x/3)", "1/(1-x^2)", "10^x", "x*1e-300*1e-10", "x*1e300*1e10", "0*x", "-x", "x-x", "2*3+x",
    "(2-2)/x", "x/(2-2)", "1/0+x", "sin(2)*x", "log(0)+x", "x+log(2)^2", "2^3^x", "x*-x^2", "e^x^2",
    "(x+1)*(x-1)/(x*x-1)", "y*x+y", "",
    // sin and cos of the same arguments, in either order and interleaved
    "cos(x)-sin(x)", "sin(2*x)+cos(x)+cos(2*x)*sin(x)", "sin(x)^2+cos(x)^2", "sqrt(x-1)*sin(sqrt(x-1))",
    "cos(1/x)*sin(1/x)", "sin(x^0)*cos(x^0)", "sin(x)+y*cos(x^0)",
    // operators whose operands are both constants or variables
    "x^y+y^x-x/y*y/x", "3/x-x/3+x*y-y*x", "2^x-x^3+(y+x)*(x-y)", "sin(y)+cos(x)*y",
};

struct Range {
    const char *what;
    double from, to;
    int n;
};

const Range kRanges[] = {
    {"plot", -3, 3, 1921},                     // hits 0, +-1 and +-2 exactly
    {"poles", 1 - 1e-12, 1 + 1e-12, 301},
    {"subnormals", -1e-307, 1e-307, 517},
    {"huge", -1.7e308, 1.7e308, 401},
    {"overflow", -800, 800, 999},
};

std::vector<double> Values(const Range &r) {
    std::vector<double> v;
    double d = (r.to - r.from) / (r.n - 1);
    for (int c = 0; c < r.n; c++) v.push_back(c * d + r.from);
    return v;
}

std::vector<double> SpecialValues() {
    const double inf = std::numeric_limits<double>::infinity();
    return {0.0, -0.0, 1.0, -1.0, 2.0, inf, -inf, std::numeric_limits<double>::quiet_NaN(), 1e-310, -4.9e-324,
            DBL_MAX, -DBL_MAX, DBL_MIN, 0.5, 710.0, -745.2};
}

// Each value one at a time, then the whole row; every lane must agree.
void ExpectRowAgrees(const char *text, const std::vector<double> &xs, const char *what) {
    Expression single = MakeExpr(text);
    ASSERT_EQ(ParseExpr(&single), 0) << text;
    SetExprParameter(&single, 'e', std::exp(1.0));
    SetExprParameter(&single, 'y', -0.75);
    Expression row = single;

    int n = int(xs.size());
    std::vector<double> want(n, -777.0), got(n, -777.0);
    std::vector<int> want_rc(n);
    std::vector<signed char> rc(n, 99);
    int want_ok = 0;
    for (int i = 0; i < n; i++) {
        SetExprParameter(&single, 'x', xs[i]);
        want_rc[i] = ComputeExpr(&single, &want[i]);
        want_ok += want_rc[i] == 0;
    }
    std::string want_message = serror;
    int want_math_err = math_err;

    std::strcpy(serror, "stale");
    EXPECT_EQ(ComputeExprRow(&row, 'x', xs.data(), n, got.data(), rc.data()), want_ok) << text << ' ' << what;
    for (int i = 0; i < n; i++) {
        ASSERT_EQ(rc[i], want_rc[i]) << text << ' ' << what << " at x=" << xs[i];
        ASSERT_TRUE(SameBits(got[i], want[i])) << text << ' ' << what << " at x=" << xs[i] << ": " << got[i]
                                               << " against " << want[i];
    }
    EXPECT_EQ(math_err, want_math_err) << text << ' ' << what;
    if (want_math_err) {
        EXPECT_EQ(serror, want_message) << text << ' ' << what;
    }
    EXPECT_TRUE(SameBits(row.parameter['x' - 'a'], xs.back()));
}

// Each kernel of the row evaluator, the baseline one and the AVX2 one, on
// every expression and range.
void ExpectKernelAgrees(bool use_avx2) {
    const bool avx2 = calc_internal::row_avx2;
    calc_internal::row_avx2 = use_avx2;
    for (const char *text : kExpressions) {
        for (const Range &r : kRanges) ExpectRowAgrees(text, Values(r), r.what);
        ExpectRowAgrees(text, SpecialValues(), use_avx2 ? "special values (AVX2)" : "special values");
    }
    calc_internal::row_avx2 = avx2;
}

TEST(Row, AgreesWithOneAtATimeOverEveryRange) { ExpectKernelAgrees(false); }

// The AVX2 kernel runs only where the processor has AVX2 (the evaluator
// found out at start).
TEST(Row, Avx2KernelAgreesWithOneAtATimeOverEveryRange) {
    if (!calc_internal::row_avx2_built) GTEST_SKIP() << "this build has no AVX2 kernel (only GCC on x86-64 builds one)";
    if (!calc_internal::row_avx2) GTEST_SKIP() << "this processor has no AVX2: its kernel is never used here";
    ExpectKernelAgrees(true);
}

// The plan the evaluator runs gives the program's own results: the same
// record with the plan set aside runs the program code by code.
void ExpectPlanAgrees(const char *text, const std::vector<double> &xs) {
    Expression planned = MakeExpr(text);
    ASSERT_EQ(ParseExpr(&planned), 0) << text;
    ASSERT_TRUE(planned.plan.ready) << text;
    SetExprParameter(&planned, 'e', std::exp(1.0));
    SetExprParameter(&planned, 'y', 3.25);
    Expression program = planned;
    program.plan.ready = 0;
    for (double x : xs) {
        double a = -1, b = -1;
        SetExprParameter(&planned, 'x', x);
        SetExprParameter(&program, 'x', x);
        int rc_a = ComputeExpr(&planned, &a);
        std::string message_a = serror;
        int rc_b = ComputeExpr(&program, &b);
        ASSERT_EQ(rc_a, rc_b) << text << " at x=" << x;
        // which NaN comes out of two NaN operands is the compiler's choice of operand order
        ASSERT_TRUE(SameBits(a, b) || (std::isnan(a) && std::isnan(b)))
            << text << " at x=" << x << ": " << a << " against " << b;
        if (rc_a) {
            EXPECT_EQ(message_a, serror) << text << " at x=" << x;
        }
    }
}

std::vector<double> PlotAndSpecialValues() {
    std::vector<double> xs = Values(kRanges[0]);
    for (double v : SpecialValues()) xs.push_back(v);
    return xs;
}

TEST(Row, PlanAgreesWithTheProgramItself) {
    std::vector<double> xs = PlotAndSpecialValues();
    for (const char *text : kExpressions) ExpectPlanAgrees(text, xs);
}

// Every operation of the table, in every evaluator: the compiler gives it
// its code, the program computes the row's value, and the plan and both row
// kernels give the program's results, failures and messages. An operation
// added to the table is checked here without a word more.
TEST(Row, EveryOperationOfTheTableAgreesInEveryEvaluator) {
    std::vector<std::string> texts;
    for (const calc_ops::OperatorRow &op : calc_ops::kOperators) {
        std::string s(1, op.symbol);
        Expression e = MakeExpr("x" + s + "y");
        ASSERT_EQ(ParseExpr(&e), 0) << s;
        EXPECT_EQ(e.operat[2], op.code) << s;
        for (double x : {-2.5, -0.0, 0.5, 3.0}) {
            SetExprParameter(&e, 'x', x);
            SetExprParameter(&e, 'y', 2.0);
            double r = 0;
            ASSERT_EQ(ComputeExpr(&e, &r), 0) << s << " at " << x;
            EXPECT_TRUE(SameBits(r, op.value(x, 2.0))) << s << " at " << x;
        }
        // atan keeps an infinite value ordinary: only the operator itself can fail there
        for (const char *form : {"x@y", "x@2", "2@x", "x@x", "(x+1)@(x-1)", "2@3+x", "0@x", "atan(1@x)"}) {
            std::string t = form;
            for (char &c : t)
                if (c == '@') c = op.symbol;
            texts.push_back(t);
        }
    }
    for (int i = 0; i < calc_ops::FUNCTION_COUNT; i++) {
        const calc_ops::FunctionRow &f = calc_ops::kFunctions[i];
        EXPECT_EQ(func[i].funcp, f.library) << f.name;
        EXPECT_STREQ(func[i].funcname, f.name);
        Expression e = MakeExpr(std::string(f.name) + "(x)");
        ASSERT_EQ(ParseExpr(&e), 0) << f.name;
        EXPECT_EQ(e.operat[1], CODE_FUNC + i) << f.name;
        for (const char *form : {"@(x)", "@(x*y)", "@(2)*x", "@(x)+@(-x)"}) {
            std::string t;
            for (const char *c = form; *c; c++) t += *c == '@' ? std::string(f.name) : std::string(1, *c);
            texts.push_back(t);
        }
    }
    std::vector<double> xs = PlotAndSpecialValues();
    const bool avx2 = calc_internal::row_avx2;
    for (const std::string &t : texts) {
        ExpectPlanAgrees(t.c_str(), xs);
        for (bool use_avx2 : {false, true}) {
            if (use_avx2 && !avx2) continue;
            calc_internal::row_avx2 = use_avx2;
            ExpectRowAgrees(t.c_str(), xs, use_avx2 ? "table (AVX2)" : "table");
        }
        calc_internal::row_avx2 = avx2;
    }
}

// A failure in the middle of a row, reported by the function itself through
// the hook, fails that value only.
double ReportsBelowZero(double a) {
    if (a < 0) {
        struct exception e = {4, "fake", a, 0, 0};
        _matherr(&e);
    }
    return a + 1;
}

TEST(Row, FunctionReportingThroughTheHookFailsItsValueOnly) {
    Expression e = MakeExpr("cos(x)*2");
    ASSERT_EQ(ParseExpr(&e), 0);
    struct Restore {
        Function saved = func[1];
        ~Restore() { func[1] = saved; }
    } restore;
    func[1] = {ReportsBelowZero, "fake"};
    std::vector<double> xs = {1, -1, 2, -0.5, 3}, r(5, 0);
    std::vector<signed char> rc(5);
    EXPECT_EQ(ComputeExprRow(&e, 'x', xs.data(), 5, r.data(), rc.data()), 3);
    EXPECT_EQ(std::vector<signed char>(rc.begin(), rc.end()), (std::vector<signed char>{0, -1, 0, -1, 0}));
    EXPECT_EQ(r[0], 4);
    EXPECT_EQ(r[2], 6);
    EXPECT_EQ(r[4], 8);
    EXPECT_EQ(math_err, 0) << "the last value succeeded";
}

// With an assignment the values are taken in order, one at a time.
TEST(Row, AssignmentsKeepTheirOrder) {
    Expression e = MakeExpr("a=a+x");
    ASSERT_EQ(ParseExpr(&e), 0);
    std::vector<double> xs = {1, 2, 3, 4}, r(4);
    std::vector<signed char> rc(4);
    EXPECT_EQ(ComputeExprRow(&e, 'x', xs.data(), 4, r.data(), rc.data()), 4);
    EXPECT_EQ(r, (std::vector<double>{1, 3, 6, 10}));
    EXPECT_EQ(e.parameter[0], 10);
}

TEST(Row, LastFailureLeavesItsMessage) {
    Expression e = MakeExpr("sqrt(x)+1/(x-1)");
    ASSERT_EQ(ParseExpr(&e), 0);
    std::vector<double> xs = {4, -1, 1}, r(3, 9);
    std::vector<signed char> rc(3);
    EXPECT_EQ(ComputeExprRow(&e, 'x', xs.data(), 3, r.data(), rc.data()), 1);
    EXPECT_EQ(math_err, 1);
    EXPECT_STREQ(serror, "Divide by zero");
    EXPECT_EQ(r[1], 9) << "a failed value leaves its result alone";
    EXPECT_EQ(ComputeExprRow(&e, 'x', xs.data(), 2, r.data(), rc.data()), 1);
    EXPECT_STREQ(serror, "sqrt: Domain Error");
}

}  // namespace
