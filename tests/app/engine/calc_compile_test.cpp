// Compiler: token scanning, the sequence check, messages and capacities.
#include <gtest/gtest.h>

#include <vector>

#include "calc_fixture.h"
#include "calc_internal.h"

namespace {

// One row of the table: the text compiled, the expr_err it must leave, and the serror it must
// leave. The message is checked only when err is nonzero; otherwise serror must still read
// "untouched".
struct CompileCase {
    std::string text;
    int err;              // expected expr_err
    std::string message;  // expected serror when err != 0
};

// Quotes the text so that the empty and all-blank cases can be told apart in a failure.
void PrintTo(const CompileCase &c, std::ostream *os) { *os << '\'' << c.text << '\''; }

class CompileTable : public ::testing::TestWithParam<CompileCase> {};

TEST_P(CompileTable, ResultCodeAndMessage) {
    const CompileCase &c = GetParam();
    Expression e = MakeExpr(c.text);
    // The marker written first shows that a text that compiles writes no message at all, and that
    // a text that fails overwrites it.
    std::strcpy(serror, "untouched");
    int rc = ParseExpr(&e);
    // ParseExpr returns -1 for every kind of error, and expr_err tells the kinds apart. The tables
    // use 1 for brackets, 2 for an unknown function, 3 for an invalid symbol, 4 for syntax and 5
    // for stack overflow.
    EXPECT_EQ(rc, c.err ? -1 : 0);
    EXPECT_EQ(expr_err, c.err);
    EXPECT_STREQ(serror, c.err ? c.message.c_str() : "untouched");
}

// The scanner keeps at most 63 characters of a token, so a 70-letter name shows as 63 letters in
// its message.
const std::string k63a(63, 'a');

// A message is the kind of error followed by the token before the fault and the faulty token, with
// blanks dropped. "x+x2" gives "+x2", and "sin x" gives "sinx". A number written against a letter
// adds a "(write …)" hint.
INSTANTIATE_TEST_SUITE_P(
    Rules, CompileTable,
    ::testing::Values(
        CompileCase{"", 0, ""}, CompileCase{"x", 0, ""}, CompileCase{"sin(x)^2+cos(x)", 0, ""},
        CompileCase{"(x]", 0, ""}, CompileCase{"{x)", 0, ""}, CompileCase{"2e", 0, ""},
        CompileCase{"a=b=2", 0, ""}, CompileCase{"2*(a=3)", 0, ""}, CompileCase{"-x", 0, ""},
        CompileCase{"2*-3", 0, ""}, CompileCase{"a=-2", 0, ""}, CompileCase{"2*--+-3", 0, ""}, CompileCase{"X*Y", 0, ""},
        CompileCase{"log10(x)", 0, ""}, CompileCase{" \tx\t+ 1 ", 0, ""},
        // sequence errors
        CompileCase{"   ", 4, "Syntax Error : "}, CompileCase{"sin x", 4, "Syntax Error : sinx"},
        CompileCase{"2+", 4, "Syntax Error : +"}, CompileCase{"sin", 4, "Syntax Error : sin"},
        CompileCase{"2(x)", 4, "Syntax Error : 2("}, CompileCase{"x(2)", 4, "Syntax Error : x("},
        CompileCase{"1.5.3", 4, "Syntax Error : 1.5.3"}, CompileCase{"2x", 4, "Syntax Error : 2x (write 2*x)"},
        // a number before a letter: the product, as it is written on paper
        CompileCase{"1.5 a", 4, "Syntax Error : 1.5a (write 1.5*a)"},
        CompileCase{"2sin(x)", 4, "Syntax Error : 2sin (write 2*sin)"},
        CompileCase{"x+2pi", 4, "Syntax Error : 2pi (write 2*pi)"},
        CompileCase{"2e3x", 4, "Syntax Error : 2e3x (write 2e3*x)"},
        // pi is another name of p, a variable like it
        CompileCase{"pi", 0, ""}, CompileCase{"2*pi*x", 0, ""}, CompileCase{"pi=3", 0, ""},
        CompileCase{"pi(x)", 4, "Syntax Error : pi("}, CompileCase{"pix", 2, "Unknown Function : pix"},
        CompileCase{"x y", 4, "Syntax Error : xy"}, CompileCase{"()", 4, "Syntax Error : ()"},
        CompileCase{"*x", 4, "Syntax Error : *"}, CompileCase{"x+*2", 4, "Syntax Error : +*"},
        CompileCase{"x*-", 4, "Syntax Error : -"}, CompileCase{"x^-*2", 4, "Syntax Error : -*"},
        CompileCase{"x*-)", 1, "Brackets Error : -)"},
        CompileCase{"(x)2", 4, "Syntax Error : )2"}, CompileCase{"a=", 4, "Syntax Error : ="},
        CompileCase{"a=)", 1, "Brackets Error : =)"},
        // assignment in a forbidden place
        CompileCase{"2=a", 4, "Syntax Error : 2="}, CompileCase{"x+a=2", 4, "Syntax Error : a="},
        CompileCase{"(x)=2", 4, "Syntax Error : )="},
        // brackets
        CompileCase{"(x", 1, "Brackets Error : x"}, CompileCase{"x)", 1, "Brackets Error : x)"},
        CompileCase{"sin(x", 1, "Brackets Error : x"}, CompileCase{"((x)", 1, "Brackets Error : )"},
        // names and symbols
        CompileCase{"foo(x)", 2, "Unknown Function : foo"},
        CompileCase{"SIN(x)", 2, "Unknown Function : SIN"},
        CompileCase{"x+x2", 2, "Unknown Function : +x2"},
        CompileCase{std::string(70, 'a') + "(x)", 2, "Unknown Function : " + k63a},
        CompileCase{"2#x", 3, "Invalid Symbol : 2#"}, CompileCase{"x,y", 3, "Invalid Symbol : x,"},
        CompileCase{"x\xe9", 3, "Invalid Symbol : x\xe9"},
        CompileCase{"\xff", 3, "Invalid Symbol : \xff"}));

// pi reads and stores the variable p: whatever p holds, pi is.
TEST(CompileNames, PiIsTheVariableP) {
    // p is stored before the run, value is the result, and p_after is what p holds afterwards. In
    // "(pi=2)+p", pi=2 stores 2 into p, and p then reads 2, so the result is 4 and p stays 2.
    const struct {
        const char *text;
        double p, value, p_after;
    } cases[] = {
        {"pi", 3.25, 3.25, 3.25},
        {"2*pi*x", 0.5, 3, 0.5},  // x = 3
        {"(pi=2)+p", 7, 4, 2},
        {"(p=5)*pi", 1, 25, 5},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        Expression e = MakeExpr(c.text);
        ASSERT_EQ(ParseExpr(&e), 0) << serror;
        // The variables are set after compiling, and x is 3 in every case. For "2*pi*x" with p
        // 0.5, that gives 2*0.5*3 = 3.
        SetExprParameter(&e, 'p', c.p);
        SetExprParameter(&e, 'x', 3);
        double v = 0;
        ASSERT_EQ(ComputeExpr(&e, &v), 0) << serror;
        EXPECT_DOUBLE_EQ(v, c.value);
        // Variables are indexed by letter minus 'a'.
        EXPECT_DOUBLE_EQ(e.parameter['p' - 'a'], c.p_after);
    }
}

// The message of two long tokens is cut to the buffer, never overrun.
TEST(CompileMessage, LongTokensAreCutAndTerminated) {
    // The first text is 63 ones, '+', 63 q's and "(x)". The number is accepted and the name is
    // not, so the message is the '+' and the whole 63-letter name, which still fits.
    std::string name(63, 'q');
    Expression e = MakeExpr(std::string(63, '1') + "+" + name + "(x)");
    serror[sizeof serror - 1] = 'Z';
    ASSERT_EQ(ParseExpr(&e), -1);
    EXPECT_EQ(expr_err, 2);
    std::string expected = "Unknown Function : +" + name;
    EXPECT_STREQ(serror, expected.c_str());

    // both tokens 63 characters: "Syntax Error : " + 126 characters does not fit
    Expression f = MakeExpr(std::string(63, '1') + std::string(63, '2') + "x");
    // The text is 63 ones, 63 twos and 'x', 127 characters, terminated in place. The scanner cuts
    // the digits into two 63-character numbers. A number after a number is a syntax error, and its
    // message is 15 + 126 characters, cut to fill serror exactly.
    f.buffer[127] = '\0';
    ASSERT_EQ(ParseExpr(&f), -1);
    EXPECT_EQ(std::strlen(serror), sizeof serror - 1);
    EXPECT_EQ(std::string(serror).rfind("Syntax Error : 111", 0), 0u);
}

// what names the case in the test output through PrintTo below.
struct CapacityCase {
    const char *what;
    std::string text;
    int err;
    const char *message;
};

void PrintTo(const CapacityCase &c, std::ostream *os) { *os << c.what; }

class Capacity : public ::testing::TestWithParam<CapacityCase> {};

TEST_P(Capacity, LimitsOfTheProgramAndStacks) {
    const CapacityCase &c = GetParam();
    Expression e = MakeExpr(c.text);
    // The text must fit the buffer whole, so the limit met is the stacks' and not a cut text.
    ASSERT_LT(c.text.size(), sizeof e.buffer) << "case does not fit the buffer";
    int rc = ParseExpr(&e);
    EXPECT_EQ(rc, c.err ? -1 : 0);
    EXPECT_EQ(expr_err, c.err);
    if (c.err) {
        EXPECT_STREQ(serror, c.message);
    }
}

// The message that goes with expr_err 5.
const char *const kOverflow = "Stack overflow";

// Repeat("x", 32, "+") has 32 terms and 31 pluses, which is 63 steps plus the end code, 64 in all.
// "sin(x)+" with 31 more x's needs 2 + 31 + 31 = 64 steps and leaves no room for the end. Each
// "sin(" holds two operator entries, so 16 of them and 32 brackets fill all 64. Each "x^(" also
// holds two, so 33 of them need 66.
INSTANTIATE_TEST_SUITE_P(
    Limits, Capacity,
    ::testing::Values(
        // n terms joined by '+' need 2n-1 steps and the end code
        CapacityCase{"64 steps with the end code", Repeat("x", 32, "+"), 0, ""},
        CapacityCase{"65 steps", Repeat("x", 32, "+") + "+1", 5, kOverflow},
        CapacityCase{"64 steps and no room for the end", "sin(x)+" + Repeat("x", 31, "+"), 5, kOverflow},
        CapacityCase{"32 numbers", Repeat("1", 32, "+"), 0, ""},
        CapacityCase{"40 numbers", Repeat("9", 40, "+"), 5, kOverflow},
        CapacityCase{"40 numbers with unary signs", Repeat("-1", 20, "*"), 5, kOverflow},
        CapacityCase{"25 nested functions", Repeat("sin(", 25) + "x" + Repeat(")", 25), 0, ""},
        // 64 entries fill the operator stack exactly: only the unclosed brackets are wrong
        CapacityCase{"64 pending brackets", Repeat("(", 64) + "x" + Repeat(")", 62), 1,
                     "Brackets Error : )"},
        CapacityCase{"64 pending functions and brackets", Repeat("sin(", 16) + Repeat("(", 32) + "x", 1,
                     "Brackets Error : x"},
        CapacityCase{"65 pending brackets", Repeat("(", 65) + "x", 5, kOverflow},
        CapacityCase{"65 pending functions and brackets", Repeat("sin(", 16) + Repeat("(", 33) + "x", 5,
                     kOverflow},
        CapacityCase{"65 pending operators", Repeat("x^(", 33) + "x", 5, kOverflow}));

// pushi and pushd take the slot and the array's start. They store only inside the 64 entries; at
// slot 64, one past the end, they set expr_err to 5 instead.
TEST(BoundedStores, OnlyInsideTheirArray) {
    unsigned short codes[64] = {};
    double values[64] = {};
    struct { int slot; bool stored; } cases[] = {{0, true}, {63, true}, {64, false}};
    for (auto c : cases) {
        // Reset before each store, so that each result is judged on its own.
        expr_err = 0;
        pushi(codes + c.slot, codes, 0x1234);
        EXPECT_EQ(expr_err, c.stored ? 0 : 5) << c.slot;
        expr_err = 0;
        pushd(values + c.slot, values, 2.5);
        EXPECT_EQ(expr_err, c.stored ? 0 : 5) << c.slot;
    }
    // Slot 63 holds the value stored there, which shows the last valid slot was written.
    EXPECT_EQ(codes[63], 0x1234);
    EXPECT_EQ(values[63], 2.5);
}

// The program codes and token classes are fixed numbers: programs are
// read by code, not by name.
static_assert(CODE_BRACKET == 0x0100 && CODE_ASSIGN == 0x0300 && CODE_ADD == 0x1100 && CODE_SUB == 0x1200 &&
              CODE_MUL == 0x2000 && CODE_DIV == 0x2100 && CODE_POW == 0x3000 && CODE_FUNC == 0x4000 &&
              CODE_CONST == 0x5000 && CODE_END == 0x5300 && CODE_VAR == 0x5400);
// Several token classes share the value of a program code: TOK_ASSIGN equals CODE_ASSIGN,
// TOK_NUMBER equals CODE_CONST, TOK_END equals CODE_END and TOK_VARIABLE equals CODE_VAR.
static_assert(TOK_OPEN == 0x0100 && TOK_CLOSE == 0x0200 && TOK_ASSIGN == 0x0300 && TOK_NUMBER == 0x5000 &&
              TOK_NAME == 0x5100 && TOK_SYMBOL == 0x5200 && TOK_END == 0x5300 && TOK_VARIABLE == 0x5400);

// The codes of variable v: taking it, and storing into it.
constexpr unsigned Var(char v) { return CODE_VAR + unsigned(v - 'a'); }
// The variable's index is added to CODE_ASSIGN, so 'b' stores with 0x0301. In the same way
// Var('x') is 0x5417.
constexpr unsigned Store(char v) { return CODE_ASSIGN + unsigned(v - 'a'); }
// floor is entry 15 of the function table, so its code is 0x400F.
constexpr unsigned kFloor = CODE_FUNC + 15;  // the last of the function table

TEST(Program, PostfixOrderAndCodes) {
    // a constant is CODE_CONST (its value in the operands); a sign is the
    // constant 0 and a subtraction
    const unsigned K = CODE_CONST, END = CODE_END;
    // "-x^2" is 0 minus x^2, so a power binds tighter than a sign. "2^3^2" computes (2^3)^2.
    // "a=b=2" stores into b first and then into a.
    struct { const char *text; std::vector<unsigned> codes; } cases[] = {
        {"", {END}},
        {"x+2*y", {Var('x'), K, Var('y'), CODE_MUL, CODE_ADD, END}},
        {"-x^2", {K, Var('x'), K, CODE_POW, CODE_SUB, END}},
        {"sin(x)^2", {Var('x'), CODE_FUNC + 0, K, CODE_POW, END}},
        {"a=b=2", {K, Store('b'), Store('a'), END}},
        {"floor(X)", {Var('x'), kFloor, END}},
        {"2^3^2", {K, K, CODE_POW, K, CODE_POW, END}},
        // a sign after an operator: 0 and the ordinary step, applied to the operand
        {"2*-3", {K, K, K, CODE_SUB, CODE_MUL, END}},
        {"x^-x^2", {Var('x'), K, Var('x'), K, CODE_POW, CODE_SUB, CODE_POW, END}},
        {"2*-3*4", {K, K, K, CODE_SUB, CODE_MUL, K, CODE_MUL, END}},
        {"x-+-x", {Var('x'), K, K, Var('x'), CODE_SUB, CODE_ADD, CODE_SUB, END}},
        {"a=-x", {K, Var('x'), CODE_SUB, Store('a'), END}},
    };
    for (auto &c : cases) {
        Expression e = MakeExpr(c.text);
        ASSERT_EQ(ParseExpr(&e), 0) << c.text;
        // Only as many codes as the case lists are compared.
        std::vector<unsigned> got(e.operat, e.operat + c.codes.size());
        EXPECT_EQ(got, c.codes) << c.text;
    }
    Expression e = MakeExpr("2*-3");
    ASSERT_EQ(ParseExpr(&e), 0);
    // The constants of "2*-3" lie in the operands in order, with the sign's 0 between 2 and 3.
    EXPECT_EQ(std::vector<double>(e.operand, e.operand + 3), (std::vector<double>{2, 0, 3}));
}

// The variables hold values before compiling. Neither a compile that succeeds nor one that fails
// changes them, so "a=1" stores only when it is computed.
TEST(Program, CompileLeavesVariablesAlone) {
    Expression e = MakeExpr("a=1");
    for (int i = 0; i < 26; i++) e.parameter[i] = i + 0.5;
    ASSERT_EQ(ParseExpr(&e), 0);
    std::strcpy(e.buffer, "a=(");
    ASSERT_EQ(ParseExpr(&e), -1);
    for (int i = 0; i < 26; i++) EXPECT_EQ(e.parameter[i], i + 0.5);
}

// in is the text scanned, text the token it yields, cls its class and rest what follows. Leading
// blanks are skipped, but a newline is a symbol. An exponent marker is kept in the number even
// without digits. One letter of either case is a variable, and a letter followed by more
// characters is a name.
TEST(Scanner, Tokens) {
    struct { const char *in; const char *text; int cls; const char *rest; } cases[] = {
        {"  12.5e-3x", "12.5e-3", TOK_NUMBER, "x"}, {"1.5.3", "1.5", TOK_NUMBER, ".3"},
        {"..5", "..5", TOK_NUMBER, ""},            {"2e", "2e", TOK_NUMBER, ""},
        {"2E+", "2E+", TOK_NUMBER, ""},            {"\tx2+1", "x2", TOK_NAME, "+1"},
        {"Q", "Q", TOK_VARIABLE, ""},              {"2x", "2", TOK_NUMBER, "x"},
        {" (", "(", TOK_SYMBOL, ""},               {"\n", "\n", TOK_SYMBOL, ""},
    };
    for (auto &c : cases) {
        char buf[64];
        int tok = 0;
        const char *rest = scan(c.in, buf, &tok);
        ASSERT_NE(rest, nullptr) << c.in;
        EXPECT_STREQ(buf, c.text) << c.in;
        EXPECT_EQ(tok, c.cls) << c.in;
        EXPECT_STREQ(rest, c.rest) << c.in;
    }
}

// An all-blank text returns null and leaves the class as it was. A 70-digit number yields 63
// digits, and the 7 left over remain to be scanned.
TEST(Scanner, EndOfTextAndLongTokens) {
    char buf[64];
    int tok = 77;
    EXPECT_EQ(scan(" \t ", buf, &tok), nullptr);
    EXPECT_EQ(tok, 77);

    std::string digits(70, '7');
    const char *rest = scan(digits.c_str(), buf, &tok);
    EXPECT_EQ(std::strlen(buf), 63u);
    EXPECT_STREQ(rest, "7777777");
}

// A function's place in the table is its code offset. In "name(x)", operat[0] takes x, and
// operat[1] is CODE_FUNC plus the index.
TEST(FunctionTable, OrderIsTheCodeIndex) {
    const char *names[16] = {"sin",  "cos",  "tan",  "asin", "acos", "atan", "exp",  "log",
                             "log10", "sqrt", "sinh", "cosh", "tanh", "fabs", "ceil", "floor"};
    for (int i = 0; i < 16; i++) {
        EXPECT_STREQ(func[i].funcname, names[i]);
        Expression e = MakeExpr(std::string(names[i]) + "(x)");
        ASSERT_EQ(ParseExpr(&e), 0);
        EXPECT_EQ(e.operat[1], CODE_FUNC + i);
    }
    // The message for expr_err 0 is empty.
    EXPECT_STREQ(errors[0], "");
}

}  // namespace
