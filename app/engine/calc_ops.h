// The operations of the expression language, each described once, in one
// table. Every evaluator of the engine takes its form of an operation from
// these rows: the program's own interpreter (calc.cpp), the plan
// (calc_plan.cpp), the row evaluator (calc_row.cpp), the interval
// evaluator (calc_interval.cpp) and the evaluators of slopes, which carry
// the derivative along with each value (calc_slope.cpp, and the interval
// evaluator's dual form).
//
// A new function is one more row of CALC_FUNCTIONS; an evaluator that has
// its own form of each function then needs that form too (the row's is the
// `row` column; an evaluator of another kind of number names its forms after
// the row's id and takes them with the same X-macro, so that a row without
// a form is a compile error). Every row has its slope, the derivative rule
// that the evaluators of slopes read for any kind of number. The compiler,
// the function table `func`, the plan's steps and the folding of constants
// follow from the rows by themselves.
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
//   X(id, symbol, program code, value of l and r, failure, library function, library name,
//     slope)
// The level of an operator (its precedence) is its code & 0x7000. The square
// is the exactly rounded product, which is what the library's pow gives for
// it; anything unusual goes to pow.
// The slope is the change of the value for a change of the variable, from
// the operands l and r, the value v and the operands' slopes dl and dr
// (l_varies, r_varies: whether an operand depends on the variable at all).
// It is written once for every kind of number the evaluators of slopes use
// (doubles, intervals): see the rules below the tables.
#define CALC_OPERATORS(X)                                                                           \
    X(Add, '+', CODE_ADD, l + r, FAIL_NEVER, nullptr, nullptr, dl + dr)                             \
    X(Sub, '-', CODE_SUB, l - r, FAIL_NEVER, nullptr, nullptr, dl - dr)                             \
    X(Mul, '*', CODE_MUL, l * r, FAIL_NEVER, nullptr, nullptr, dl * r + l * dr)                     \
    X(Div, '/', CODE_DIV, l / r, FAIL_ZERO_DIVISOR, nullptr, nullptr, (dl - v * dr) / r)            \
    X(Pow, '^', CODE_POW, r == 2.0 ? l * l : std::pow(l, r), FAIL_LIBRARY, ::pow, "pow",             \
      PowerSlope(l, r, v, dl, dr, l_varies, r_varies))

// Functions, in the order of their index i in code 0x4000 + i (never reorder):
//   X(id, name, library function, row form, slope)
// Each is the library function of the same name and fails as FAIL_LIBRARY,
// reported under its name; the program calls it through `func` at run time.
// The slope is the derivative at the argument a, where the value is v; it is
// undefined (NaN, or a divisor of 0) where the function has no derivative:
// at the jumps of floor and ceil, at 0 for fabs, at the ends of the domains
// of sqrt, asin and acos.
#define CALC_FUNCTIONS(X)                                            \
    X(Sin, "sin", ::sin, ROW_CALL, Cos(a))                           \
    X(Cos, "cos", ::cos, ROW_CALL, -Sin(a))                          \
    X(Tan, "tan", ::tan, ROW_CALL, 1 + v * v)                        \
    X(Asin, "asin", ::asin, ROW_CALL, 1 / Sqrt((1 - a) * (1 + a)))   \
    X(Acos, "acos", ::acos, ROW_CALL, -1 / Sqrt((1 - a) * (1 + a)))  \
    X(Atan, "atan", ::atan, ROW_CALL, 1 / (1 + a * a))               \
    X(Exp, "exp", ::exp, ROW_CALL, v)                                \
    X(Log, "log", ::log, ROW_CALL, 1 / a)                            \
    X(Log10, "log10", ::log10, ROW_CALL, 1 / (a * Log(T(10))))       \
    X(Sqrt, "sqrt", ::sqrt, ROW_INLINE, 0.5 / v)                     \
    X(Sinh, "sinh", ::sinh, ROW_CALL, Cosh(a))                       \
    X(Cosh, "cosh", ::cosh, ROW_CALL, Sinh(a))                       \
    X(Tanh, "tanh", ::tanh, ROW_CALL, 1 - v * v)                     \
    X(Fabs, "fabs", ::fabs, ROW_INLINE_EXACT, Sign(a))               \
    X(Ceil, "ceil", ::ceil, ROW_CALL, Flat(a))                       \
    X(Floor, "floor", ::floor, ROW_CALL, Flat(a))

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
#define CALC_OPS_CALL(id, name, library, ...) \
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

#define CALC_OPS_RECORD(id, symbol, code, value, failure, library, report, ...) \
    OperatorRow{symbol, code, id, failure, library, report},
inline constexpr OperatorRow kOperators[OPERATOR_COUNT] = {CALC_OPERATORS(CALC_OPS_RECORD)};
#undef CALC_OPS_RECORD
#define CALC_OPS_RECORD(id, name, library, row, ...) FunctionRow{name, library, row},
inline constexpr FunctionRow kFunctions[FUNCTION_COUNT] = {CALC_FUNCTIONS(CALC_OPS_RECORD)};
#undef CALC_OPS_RECORD

/* ---- slopes ---- */

// What the slopes' column reads besides the arithmetic, for doubles; an
// evaluator of another kind of number gives the same names for its own
// (found there by argument-dependent lookup).
inline double Sign(double a) { return a > 0 ? 1.0 : a < 0 ? -1.0 : NAN; }        // fabs: none at 0
inline double Flat(double a) { return a == std::floor(a) ? NAN : 0.0; }        // floor, ceil: none at a step
inline bool IsZero(double a) { return a == 0; }
// l^(r-1), the plain products where the power is a square or a cube
inline double PowerBelow(double l, double r) { return r == 2 ? l : r == 3 ? l * l : std::pow(l, r - 1); }

// d(l^r) = r l^(r-1) dl + l^r ln(l) dr, each term only where its operand
// varies: a constant exponent never takes the logarithm of a negative base,
// and u^0 (worth 1 everywhere) never the power -1 of 0.
template <class T>
T PowerSlope(const T &l, const T &r, const T &v, const T &dl, const T &dr, bool l_varies, bool r_varies) {
    T s = !l_varies || (!r_varies && IsZero(r)) ? T(0) : r * PowerBelow(l, r) * dl;
    if (r_varies) s = s + v * Log(l) * dr;
    return s;
}

// The slope of each row, as a function template of the kind of number T:
// AddSlope(l, r, v, dl, dr, l_varies, r_varies) .. and SinSlope(a, v) ..;
// an evaluator of slopes takes them with the X-macros, so that a row without
// its slope does not compile.
#define CALC_OPS_SLOPE(id, symbol, code, value, failure, library, report, slope)                      \
    template <class T>                                                                                 \
    T id##Slope(const T &l, const T &r, const T &v, const T &dl, const T &dr, bool l_varies,           \
                bool r_varies) {                                                                       \
        (void)l, (void)r, (void)v, (void)dl, (void)dr, (void)l_varies, (void)r_varies;                 \
        return slope;                                                                                  \
    }
CALC_OPERATORS(CALC_OPS_SLOPE)
#undef CALC_OPS_SLOPE
#define CALC_OPS_SLOPE(id, name, library, row, slope) \
    template <class T>                                \
    T id##Slope(const T &a, const T &v) {             \
        (void)a, (void)v;                             \
        return slope;                                 \
    }
CALC_FUNCTIONS(CALC_OPS_SLOPE)
#undef CALC_OPS_SLOPE

// The slope of operator op (an OperatorId known when compiling).
template <int op, class T>
T SlopeOf(const T &l, const T &r, const T &v, const T &dl, const T &dr, bool l_varies, bool r_varies) {
#define CALC_OPS_SLOPE_OF(id, ...) \
    if constexpr (op == OP_##id) return id##Slope<T>(l, r, v, dl, dr, l_varies, r_varies); else
    CALC_OPERATORS(CALC_OPS_SLOPE_OF)
#undef CALC_OPS_SLOPE_OF
    static_assert(op >= 0 && op < OPERATOR_COUNT, "an operator of the table");
}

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
