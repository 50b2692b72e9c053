// Evaluator: values, math failures and their messages, variables.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "calc_fixture.h"

namespace {

// A quiet NaN can never equal a real expected value, so the test tells a failure case from a value
// case with std::isnan rather than with a separate flag.
constexpr double kFail = std::numeric_limits<double>::quiet_NaN();  // marks an expected failure

struct EvalCase {
    std::string text;
    double x;
    double value;         // kFail: the evaluation must fail
    std::string message;  // serror after a failure
};

// GoogleTest finds this overload through argument-dependent lookup, so a failing case is named by
// its text and x rather than by raw bytes.
void PrintTo(const EvalCase &c, std::ostream *os) { *os << '\'' << c.text << "' at x=" << c.x; }

class EvalTable : public ::testing::TestWithParam<EvalCase> {};

TEST_P(EvalTable, ValueOrFailure) {
    const EvalCase &c = GetParam();
    Expression e = MakeExpr(c.text);
    ASSERT_EQ(ParseExpr(&e), 0) << serror;
    SetExprParameter(&e, 'x', c.x);
    // An odd starting value lets the failure branch prove that ComputeExpr wrote nothing to the
    // result.
    double result = 12345.0;
    // A failure is checked three ways: the return code, the global math_err flag, and the message
    // left in serror.
    int rc = ComputeExpr(&e, &result);
    if (std::isnan(c.value)) {
        EXPECT_EQ(rc, -1);
        EXPECT_EQ(math_err, 1);
        EXPECT_EQ(result, 12345.0) << "a failed evaluation leaves the result alone";
        EXPECT_STREQ(serror, c.message.c_str());
    } else {
        EXPECT_EQ(rc, 0) << serror;
        EXPECT_EQ(math_err, 0);
        // EXPECT_DOUBLE_EQ allows a few units in the last place, so cases such as sin(1)^2 need
        // not match bit for bit.
        EXPECT_DOUBLE_EQ(result, c.value);
    }
}

// Power groups from the left, so "2^3^2" is (2^3)^2 = 64, not 2^9 = 512. A leading sign binds
// looser than the power, so "-x^2" at x=3 is -9. An assignment yields its value and stores it
// before later reads, so "2*(a=3)+a" is 6+3 = 9.
INSTANTIATE_TEST_SUITE_P(
    Values, EvalTable,
    ::testing::Values(
        EvalCase{"", 7, 0, ""}, EvalCase{"x", -2.5, -2.5, ""}, EvalCase{"2+3*4", 0, 14, ""},
        EvalCase{"(2+3)*4", 0, 20, ""}, EvalCase{"3-2-1", 0, 0, ""}, EvalCase{"8/4/2", 0, 1, ""},
        EvalCase{"2^3^2", 0, 64, ""}, EvalCase{"-x^2", 3, -9, ""}, EvalCase{"-(x+1)", 1, -2, ""},
        EvalCase{"+x", 4, 4, ""},
        EvalCase{"sin(x)^2", 1, std::sin(1.0) * std::sin(1.0), ""},
        EvalCase{"[x+1}*{x-1)", 3, 8, ""}, EvalCase{"2e", 0, 2, ""}, EvalCase{"1.5e1", 0, 15, ""},
        EvalCase{".5", 0, 0.5, ""}, EvalCase{"..5+1", 0, 1, ""}, EvalCase{"0/1", 0, 0, ""},
        EvalCase{"X*2", 3, 6, ""}, EvalCase{"2*(a=3)+a", 0, 9, ""}, EvalCase{"a=b=2", 0, 2, ""},
        EvalCase{"floor(x)", -1.5, -2, ""}, EvalCase{"ceil(x)", -1.5, -1, ""},
        EvalCase{"fabs(x)", -2, 2, ""}, EvalCase{"log10(x)", 1000, 3, ""},
        // results of zero and below the normal range are ordinary when nothing failed
        EvalCase{"sin(x)", 0, 0, ""}, EvalCase{"sqrt(x)", 0, 0, ""}, EvalCase{"log(x)", 1, 0, ""},
        EvalCase{"x^2", 0, 0, ""}, EvalCase{"tanh(x)", 0, 0, ""}, EvalCase{"floor(x)", 0.5, 0, ""},
        // plain arithmetic does not trap: an infinity passes through
        EvalCase{"x*x", 1e200, std::numeric_limits<double>::infinity(), ""},
        // failures
        EvalCase{"1/0", 0, kFail, "Divide by zero"}, EvalCase{"1/(x-x)", 2, kFail, "Divide by zero"},
        EvalCase{"1/-0", 0, kFail, "Divide by zero"},
        EvalCase{"sqrt(x)", -1, kFail, "sqrt: Domain Error"},
        EvalCase{"log(x)", 0, kFail, "log: Singularity"},
        EvalCase{"log(x)", -1, kFail, "log: Domain Error"},
        EvalCase{"log10(x)", 0, kFail, "log10: Singularity"},
        EvalCase{"asin(x)", 2, kFail, "asin: Domain Error"},
        EvalCase{"acos(x)", -2, kFail, "acos: Domain Error"},
        EvalCase{"exp(x)", 1000, kFail, "exp: Overflow"},
        EvalCase{"exp(x)", -1000, kFail, "exp: Underflow"},
        EvalCase{"cosh(x)", 1000, kFail, "cosh: Overflow"},
        EvalCase{"sinh(x)", -1000, kFail, "sinh: Overflow"},
        EvalCase{"x^0.5", -4, kFail, "pow: Domain Error"},
        EvalCase{"0^(0-1)", 0, kFail, "pow: Singularity"},
        EvalCase{"10^x", 400, kFail, "pow: Overflow"},
        EvalCase{"10^(0-x)", 400, kFail, "pow: Underflow"},
        EvalCase{"sin(x*x)", 1e200, kFail, "sin: Domain Error"},
        // a failing power as the last step is still noticed
        EvalCase{"a=x^0.5", -1, kFail, "pow: Domain Error"}));

// A sign at the start, after an opening bracket or after '=' is 0 and the
// ordinary operator; after another operator it belongs to the operand that
// follows, with that operand's powers.
INSTANTIATE_TEST_SUITE_P(
    Signs, EvalTable,
    ::testing::Values(
        EvalCase{"-x^2", 3, -9, ""}, EvalCase{"-(x+1)", 1, -2, ""}, EvalCase{"-2*3", 0, -6, ""},
        EvalCase{"(a=-5)+0*a", 0, -5, ""}, EvalCase{"x+(-x)^2", 2, 6, ""}, EvalCase{"-x+1", 3, -2, ""},
        EvalCase{"2*-3", 0, -6, ""}, EvalCase{"2^-1", 0, 0.5, ""}, EvalCase{"x/-2", 3, -1.5, ""},
        EvalCase{"2--3", 0, 5, ""}, EvalCase{"x-+1", 3, 2, ""}, EvalCase{"x*-x", 3, -9, ""},
        EvalCase{"2^-x^2", 2, 0.0625, ""},
        EvalCase{"2*-3*4", 0, -24, ""}, EvalCase{"2*-3+1", 0, -5, ""}, EvalCase{"2*--3", 0, 6, ""},
        EvalCase{"---x", 3, -3, ""}, EvalCase{"-+-x", 3, 3, ""}, EvalCase{"2^3^2", 0, 64, ""},
        EvalCase{"2^-3*4", 0, 0.5, ""}, EvalCase{"2*-sin(x)^2", 1, -2 * std::sin(1.0) * std::sin(1.0), ""},
        EvalCase{"2*-(x+1)", 1, -4, ""}, EvalCase{"x/-(x-x)", 1, kFail, "Divide by zero"},
        EvalCase{"0^-1", 0, kFail, "pow: Singularity"}));

// 'e' holds exp(1) as the plotter presets it: 'e^-x' is the decay, 'e^-x^2' the bell.
TEST(Signs, PowerOfASignedOperandWithItsPowers) {
    // Each case supplies its own x and expected value; the constant e is set per record, not
    // globally.
    struct { const char *text; double x, value; } cases[] = {
        {"e^-x", 1, std::exp(-1.0)}, {"e^-x", -2, std::exp(2.0)}, {"e^-x^2", 2, std::exp(-4.0)},
        {"e^-x^2", 0, 1}, {"e^--x", 1, std::exp(1.0)},
    };
    for (auto &c : cases) {
        Expression e = MakeExpr(c.text);
        ASSERT_EQ(ParseExpr(&e), 0) << c.text;
        // Every record starts with zeroed variables, so 'e' must be set before each evaluation,
        // like x.
        SetExprParameter(&e, 'e', std::exp(1.0));
        SetExprParameter(&e, 'x', c.x);
        double r = 0;
        ASSERT_EQ(ComputeExpr(&e, &r), 0) << c.text;
        // The tolerance is relative, about two machine epsilons of the positive expected value;
        // for "e^-x^2" at x=0 the expected value is 1, so the bound is 4e-16.
        EXPECT_NEAR(r, c.value, 4e-16 * c.value) << c.text << " at " << c.x;
    }
}

TEST(Evaluation, EveryFunctionMatchesTheLibrary) {
    // The entries are indexed together with func[], so their order must follow the evaluator's
    // function table entry for entry.
    double (*lib[16])(double) = {::sin,  ::cos,  ::tan,  ::asin, ::acos, ::atan, ::exp,  ::log,
                                 ::log10, ::sqrt, ::sinh, ::cosh, ::tanh, ::fabs, ::ceil, ::floor};
    for (int i = 0; i < 16; i++) {
        Expression e = MakeExpr(std::string(func[i].funcname) + "(x)");
        ASSERT_EQ(ParseExpr(&e), 0);
        // The loop covers about 23 points from -0.95 up to just under 3, which reaches into and
        // past the domains of asin, acos, log and sqrt.
        for (double x = -0.95; x < 3.0; x += 0.173) {
            double expected = lib[i](x);
            // Where the library gives NaN or an infinity, the evaluator is expected to fail
            // instead, so those points are left to the failure table.
            if (!std::isfinite(expected)) continue;  // outside the function's domain
            double r = 0;
            SetExprParameter(&e, 'x', x);
            ASSERT_EQ(ComputeExpr(&e, &r), 0) << func[i].funcname << " at " << x;
            // Exact equality holds because the evaluator calls the same library routine through
            // the table.
            EXPECT_EQ(r, expected) << func[i].funcname << " at " << x;
        }
    }
}

// math_err must be cleared at the start of each ComputeExpr. Otherwise the x=0 division failure
// would make the x=4 call report -1.
TEST(Evaluation, FailureDoesNotStickToTheNextCall) {
    Expression e = MakeExpr("1/x");
    ASSERT_EQ(ParseExpr(&e), 0);
    double r = 0;
    SetExprParameter(&e, 'x', 0);
    EXPECT_EQ(ComputeExpr(&e, &r), -1);
    SetExprParameter(&e, 'x', 4);
    EXPECT_EQ(ComputeExpr(&e, &r), 0);
    EXPECT_EQ(math_err, 0);
    EXPECT_EQ(r, 0.25);
}

// Variables live in each Expression's parameter array, indexed by letter minus 'a', so two records
// never share them.
TEST(Variables, AssignmentsPersistPerRecord) {
    Expression first = MakeExpr("a=x");
    Expression second = MakeExpr("a+1");
    ASSERT_EQ(ParseExpr(&first), 0);
    ASSERT_EQ(ParseExpr(&second), 0);
    double r = 0;
    SetExprParameter(&first, 'x', 5);
    ASSERT_EQ(ComputeExpr(&first, &r), 0);
    EXPECT_EQ(r, 5);
    EXPECT_EQ(first.parameter['a' - 'a'], 5);

    // a later compile of the same record still sees the assigned value
    std::strcpy(first.buffer, "a*2");
    // Parsing new text does not clear parameter, so the earlier a=5 gives a*2 = 10.
    ASSERT_EQ(ParseExpr(&first), 0);
    ASSERT_EQ(ComputeExpr(&first, &r), 0);
    EXPECT_EQ(r, 10);

    // The second record's a was never assigned, so it is still 0 and the result is 0+1.
    ASSERT_EQ(ComputeExpr(&second, &r), 0);
    EXPECT_EQ(r, 1) << "the other record's a is its own";
}

// The store into a runs before the division fails, and a failed evaluation does not undo it.
TEST(Variables, AssignmentBeforeAFailureStays) {
    Expression e = MakeExpr("(a=x)/0");
    ASSERT_EQ(ParseExpr(&e), 0);
    SetExprParameter(&e, 'x', 7);
    double r = 0;
    EXPECT_EQ(ComputeExpr(&e, &r), -1);
    EXPECT_EQ(e.parameter[0], 7);
}

TEST(Variables, UpperCaseLetterIsTheLowerCaseVariable) {
    Expression e = MakeExpr("A=Z+1");
    ASSERT_EQ(ParseExpr(&e), 0);
    SetExprParameter(&e, 'z', 2);
    double r = 0;
    ASSERT_EQ(ComputeExpr(&e, &r), 0);
    EXPECT_EQ(r, 3);
    EXPECT_EQ(e.parameter[0], 3);
}

TEST(Variables, SetterIgnoresAnythingButLowerCaseLetters) {
    Expression e{};
    // The probes cover both neighbours of the lower-case range, upper-case letters, zero,
    // negatives, the letter after 'z', and 'a' offset by 256, which would land on slot 0 if the
    // setter kept only the low byte.
    for (int p : {int('A'), int('Z'), int('{'), int('`'), 0, -1, 'a' + 26, 256 + 'a'}) SetExprParameter(&e, p, 9);
    for (double v : e.parameter) EXPECT_EQ(v, 0);
    SetExprParameter(&e, 'z', 9);
    EXPECT_EQ(e.parameter[25], 9);
}

// Types 1 to 6 select a named kind; any other type gives "Undefined error". The function name
// always prefixes the message.
TEST(MathErrorHook, FormatsTheKindAndSetsTheFlag) {
    struct { int type; const char *message; } cases[] = {
        {1, "f: Domain Error"}, {2, "f: Singularity"}, {3, "f: Overflow"}, {4, "f: Underflow"},
        {5, "f: Total loss of significance"}, {6, "f: Partial loss of significance"},
        {0, "f: Undefined error"}, {7, "f: Undefined error"},
    };
    for (auto &c : cases) {
        math_err = 0;
        // The fields are, in order, type, name, arg1, arg2 and retval, as in the classic matherr
        // structure.
        struct exception ex = {c.type, "f", 1, 2, 3};
        EXPECT_EQ(_matherr(&ex), 1);
        EXPECT_EQ(math_err, 1);
        EXPECT_STREQ(serror, c.message);
        EXPECT_EQ(ex.retval, 3) << "the library's default result stands";
    }
    // A 200-character name must be cut so that serror stays terminated and exactly fills its
    // buffer.
    std::string longname(200, 'n');
    struct exception ex = {1, longname.c_str(), 0, 0, 0};
    _matherr(&ex);
    EXPECT_EQ(std::strlen(serror), sizeof serror - 1);
}

TEST(MathErrorHook, SignalHandlerOnlySetsTheFlag) {
    math_err = 0;
    std::strcpy(serror, "kept");
    // The handler only raises the flag and leaves serror as it was.
    FPEHandler(8);
    EXPECT_EQ(math_err, 1);
    EXPECT_STREQ(serror, "kept");
}

}  // namespace

namespace {

// A table entry that reports through the hook, as a library function may.
double LossOfSignificance(double a) {
    // This reports a partial loss of significance yet still returns a value, so the evaluator must
    // stop on the flag and not on the return value.
    struct exception e = {6, "fake", a, 0, 0};
    _matherr(&e);
    return 2 * a;
}

// func[0] is the table slot that "sin" resolves to. The slot is overwritten and put back at the
// end.
TEST(FunctionTable, EvaluationCallsTheEntryAndStopsOnItsReport) {
    Function saved = func[0];
    func[0] = {[](double a) { return 2 * a; }, "sin"};
    Expression e = MakeExpr("a=sin(x)+1");
    ASSERT_EQ(ParseExpr(&e), 0);
    SetExprParameter(&e, 'x', 0.5);
    double r = 0;
    EXPECT_EQ(ComputeExpr(&e, &r), 0);
    EXPECT_EQ(r, 2.0);

    func[0] = {LossOfSignificance, "fake"};
    // a is reset from the 2 stored by the first run, so a later store would show.
    e.parameter[0] = 0;
    r = 77;
    EXPECT_EQ(ComputeExpr(&e, &r), -1);
    EXPECT_STREQ(serror, "fake: Partial loss of significance");
    EXPECT_EQ(r, 77);
    EXPECT_EQ(e.parameter[0], 0) << "the assignment after the failing step never ran";
    func[0] = saved;
}

// A hand-written code sequence goes straight into operat without ParseExpr. The evaluator must
// still succeed and yield the first operand, 1.
TEST(Evaluation, UnknownTwoOperandKindTakesItsOperandAndEnds) {
    Expression e{};
    const unsigned short program[] = {0x5000, 0x5000, 0x1300, 0x5300};
    std::memcpy(e.operat, program, sizeof program);
    e.operand[0] = 1;
    e.operand[1] = 2;
    double r = 0;
    EXPECT_EQ(ComputeExpr(&e, &r), 0);
    EXPECT_EQ(r, 1);
}

}  // namespace
