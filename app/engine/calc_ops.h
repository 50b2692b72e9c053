// The operations of the expression language, each described once, in one
// table. Every evaluator of the engine takes its form of an operation from
// these rows: the program's own interpreter (calc.cpp), the plan
// (calc_plan.cpp), the row evaluator (calc_row.cpp) and the interval
// evaluator (calc_interval.cpp).
//
// A new function is one more row of CALC_FUNCTIONS; an evaluator that has
// its own form of each function then needs that form too (the row's is the
// `row` column; an evaluator of another kind of number names its forms after
// the row's id and takes them with the same X-macro, so that a row without
// a form is a compile error). The compiler, the function table `func`, the
// plan's steps and the folding of constants follow from the rows by
// themselves.
#ifndef CURVIX_CALC_OPS_H
#define CURVIX_CALC_OPS_H

#include <cmath>

#include "calc.h"

namespace calc_ops {

// How an operation fails, and what it reports then.
enum Failure : unsigned char {
    FAIL_NEVER,         // exact or plain rounded arithmetic: the platform does not trap
    FAIL_ZERO_DIVISOR,  // a zero right operand fails with "Divide by zero", before any division
    FAIL_LIBRARY,       // a library call: a result that is not an ordinary number is looked at
                        // again and a failure reported under the row's library name
};

// The row evaluator's form of a function, for a row of arguments at once.
enum RowForm : unsigned char {
    ROW_CALL,          // one library call per value, as the one-value evaluators make it
    ROW_INLINE,        // the compiler computes it in the loop, correctly rounded like the
                       // library; an unusual result is evaluated again the exact way
    ROW_INLINE_EXACT,  // as ROW_INLINE, and exact: it never fails
};

// Two-operand operators:
//   X(id, symbol, program code, value of l and r, failure, library function, library name)
// The level of an operator (its precedence) is its code & 0x7000. The square
// is the exactly rounded product, which is what the library's pow gives for
// it; anything unusual goes to pow.
#define CALC_OPERATORS(X)                                                                           \
    X(Add, '+', CODE_ADD, l + r, FAIL_NEVER, nullptr, nullptr)                                      \
    X(Sub, '-', CODE_SUB, l - r, FAIL_NEVER, nullptr, nullptr)                                      \
    X(Mul, '*', CODE_MUL, l * r, FAIL_NEVER, nullptr, nullptr)                                      \
    X(Div, '/', CODE_DIV, l / r, FAIL_ZERO_DIVISOR, nullptr, nullptr)                               \
    X(Pow, '^', CODE_POW, r == 2.0 ? l * l : std::pow(l, r), FAIL_LIBRARY, ::pow, "pow")

// Functions, in the order of their index i in code 0x4000 + i (never reorder):
//   X(id, name, library function, row form)
// Each is the library function of the same name and fails as FAIL_LIBRARY,
// reported under its name; the program calls it through `func` at run time.
#define CALC_FUNCTIONS(X)                  \
    X(Sin, "sin", ::sin, ROW_CALL)         \
    X(Cos, "cos", ::cos, ROW_CALL)         \
    X(Tan, "tan", ::tan, ROW_CALL)         \
    X(Asin, "asin", ::asin, ROW_CALL)      \
    X(Acos, "acos", ::acos, ROW_CALL)      \
    X(Atan, "atan", ::atan, ROW_CALL)      \
    X(Exp, "exp", ::exp, ROW_CALL)         \
    X(Log, "log", ::log, ROW_CALL)         \
    X(Log10, "log10", ::log10, ROW_CALL)   \
    X(Sqrt, "sqrt", ::sqrt, ROW_INLINE)    \
    X(Sinh, "sinh", ::sinh, ROW_CALL)      \
    X(Cosh, "cosh", ::cosh, ROW_CALL)      \
    X(Tanh, "tanh", ::tanh, ROW_CALL)      \
    X(Fabs, "fabs", ::fabs, ROW_INLINE_EXACT) \
    X(Ceil, "ceil", ::ceil, ROW_CALL)      \
    X(Floor, "floor", ::floor, ROW_CALL)

// Indices of the rows: OP_Add .. and FN_Sin ..
#define CALC_OPS_ID(id, ...) OP_##id,
enum OperatorId : int { CALC_OPERATORS(CALC_OPS_ID) OPERATOR_COUNT };
#undef CALC_OPS_ID
#define CALC_OPS_ID(id, ...) FN_##id,
enum FunctionId : int { CALC_FUNCTIONS(CALC_OPS_ID) FUNCTION_COUNT };
#undef CALC_OPS_ID

// The value of each operator, as a function of its two operands: Add(l, r) ..
#define CALC_OPS_VALUE(id, symbol, code, value, ...) \
    [[gnu::always_inline]] inline double id(double l, double r) { return value; }
CALC_OPERATORS(CALC_OPS_VALUE)
#undef CALC_OPS_VALUE

// The library function of each function row, called directly: Sin(a) ..
#define CALC_OPS_CALL(id, name, library, row) \
    [[gnu::always_inline]] inline double id(double a) { return library(a); }
CALC_FUNCTIONS(CALC_OPS_CALL)
#undef CALC_OPS_CALL

typedef double (*Func2)(double, double);

// The rows as records, for code that reads them as data.
struct OperatorRow {
    char symbol;
    unsigned code;
    double (*value)(double, double);
    Failure failure;
    Func2 library;       // what fails as FAIL_LIBRARY, called again to find out how
    const char *report;  // the library name a failure is reported under
};
struct FunctionRow {
    const char *name;
    Func1 library;
    RowForm row;
};

#define CALC_OPS_RECORD(id, symbol, code, value, failure, library, report) \
    OperatorRow{symbol, code, id, failure, library, report},
inline constexpr OperatorRow kOperators[OPERATOR_COUNT] = {CALC_OPERATORS(CALC_OPS_RECORD)};
#undef CALC_OPS_RECORD
#define CALC_OPS_RECORD(id, name, library, row) FunctionRow{name, library, row},
inline constexpr FunctionRow kFunctions[FUNCTION_COUNT] = {CALC_FUNCTIONS(CALC_OPS_RECORD)};
#undef CALC_OPS_RECORD

// The operator of a program code (its kind, code & 0xFF00), or -1.
constexpr int OperatorOf(unsigned code) {
    for (int i = 0; i < OPERATOR_COUNT; i++)
        if (kOperators[i].code == (code & 0xFF00)) return i;
    return -1;
}

// The operator written with the character c, or -1.
constexpr int OperatorOfSymbol(char c) {
    for (int i = 0; i < OPERATOR_COUNT; i++)
        if (kOperators[i].symbol == c) return i;
    return -1;
}

}  // namespace calc_ops

// The function table holds one entry per function row.
extern Function func[calc_ops::FUNCTION_COUNT];

#endif
