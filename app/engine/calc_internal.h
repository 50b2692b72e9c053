// What the compiler, the evaluators and the engine's tests share, and no one
// outside the engine sees.
#ifndef CURVIX_CALC_INTERNAL_H
#define CURVIX_CALC_INTERNAL_H

#include <cstdint>
#include <cstring>

#include "calc.h"
#include "calc_ops.h"

// Token classes used by the scanner and the sequence check.
enum : int {
    TOK_OPEN = 0x0100,      // opening bracket, also the class before the first token
    TOK_CLOSE = 0x0200,
    TOK_ASSIGN = 0x0300,
    TOK_NUMBER = 0x5000,
    TOK_NAME = 0x5100,
    TOK_SYMBOL = 0x5200,
    TOK_END = 0x5300,
    TOK_VARIABLE = 0x5400,
};

// The compiler's own steps.
// Reads one token into buf (at most 63 characters) and its class into *tok;
// returns the position after it, or null at the end of the text.
const char *scan(const char *str, char *buf, int *tok);
// Sequence check of the pair (tok1 -> tok2) and the message; returns the error code.
int g_err(int err, int tok1, int tok2, const char *s1, const char *s2);
// Store into the 64-entry array at base when slot is one of its entries, else set error 5.
void pushi(unsigned short *slot, unsigned short *base, unsigned code);
void pushd(double *slot, double *base, double value);

namespace calc_internal {

// Only a result that is not an ordinary finite, non-zero normal number can
// come with an error: the status flags are looked at for those alone.
inline bool Suspicious(double r) {
    std::uint64_t bits;
    std::memcpy(&bits, &r, sizeof bits);
    // biased exponent 0 (zero, subnormal) or 0x7FF (infinity, NaN)
    return (((bits >> 52) + 1) & 0x7FF) <= 1;
}

// Calls f again on a clean floating-point status and reports a failure
// through _matherr under name; returns what _matherr returned, or 0.
int ReportIfFailed(Func1 f, const char *name, double a);
int ReportIfFailed(calc_ops::Func2 f, const char *name, double a, double b);

void SetMessage(const char *text);
void SetDivideByZero();

// Installs the floating-point exception handler the first time.
void InstallFPEHandler();

// Operator op of the table applied the way a one-value evaluator applies
// it: top = top op rhs, or false when it failed, the failure reported.
template <int op>
[[gnu::always_inline]] inline bool ApplyOperator(double &top, double rhs) {
    constexpr calc_ops::OperatorRow row = calc_ops::kOperators[op];
    if constexpr (row.failure == calc_ops::FAIL_ZERO_DIVISOR) {
        if (rhs == 0.0) [[unlikely]] {
            SetDivideByZero();
            return false;
        }
    }
    const double l = top;
    top = row.value(l, rhs);
    if constexpr (row.failure == calc_ops::FAIL_LIBRARY) {
        if (Suspicious(top)) [[unlikely]] {
            if (ReportIfFailed(row.library, row.report, l, rhs)) return false;
        }
    }
    return true;
}

// The function entry f applied to top the same way.
[[gnu::always_inline]] inline bool ApplyFunction(const Function &f, double &top) {
    const double arg = top;
    top = f.funcp(arg);
    if (math_err) [[unlikely]]
        return false;  // reported by the function itself
    if (Suspicious(top)) [[unlikely]] {
        if (ReportIfFailed(f.funcp, f.funcname, arg)) return false;
    }
    return true;
}

// The plan of a record whose program just compiled.
void BuildPlan(Expression *pexpr);
// ComputeExpr on the program code by code, after the flags are reset: for
// a record without a plan.
int RunProgram(Expression *pexpr, double *result);

// Steps of the plan. A two-operand operator comes in six forms, each a block
// of OPERATOR_COUNT steps in the order of the table: right operand on the
// stack (S), a constant (K) or a variable (V); or both operands taken
// directly, the result pushed: k op var[index] (KV), var[index] op k (VK),
// var[index] op var[index2] (VV).
enum PlanOp : unsigned char {
    P_END,
    P_LOADK,   // push constant k
    P_LOADV,   // push variable index
    P_ASSIGN,  // variable index = top
    P_FUNC,    // top = func[index](top)
    P_FUNCV,   // push func[index2](var[index])
    P_SQR,     // top = top * top, the power of the constant 2
    P_S,
    P_K = P_S + calc_ops::OPERATOR_COUNT,
    P_V = P_K + calc_ops::OPERATOR_COUNT,
    P_KV = P_V + calc_ops::OPERATOR_COUNT,
    P_VK = P_KV + calc_ops::OPERATOR_COUNT,
    P_VV = P_VK + calc_ops::OPERATOR_COUNT,
    P_COUNT = P_VV + calc_ops::OPERATOR_COUNT
};

// The row evaluator evaluates this many values together; a longer row
// follows in turns.
constexpr int kRowLanes = 256;

// The row evaluator's kernel (calc_row.cpp) on values[0 .. n-1], n <= kRowLanes,
// of variable index p of a record with a ready plan and no assignment: one
// kernel for the baseline instruction set, and one for AVX2 where the build has it.
namespace row_kernel_base {
int RowOfLanes(Expression *pexpr, int p, const double *values, int n, double *results, signed char *rc);
}
namespace row_kernel_avx2 {
int RowOfLanes(Expression *pexpr, int p, const double *values, int n, double *results, signed char *rc);
}

// The slope evaluator's kernel (calc_slope_row.cpp) on values[0 .. n-1], n <=
// kRowLanes, likewise: the values with their slopes with respect to variable
// index p, in the two builds.
namespace slope_kernel_base {
int SlopeLanes(Expression *pexpr, int p, const double *values, int n, double *results, double *slopes,
               signed char *rc);
}
namespace slope_kernel_avx2 {
int SlopeLanes(Expression *pexpr, int p, const double *values, int n, double *results, double *slopes,
               signed char *rc);
}

// The AVX2 kernel runs where the processor has it; the tests also run the
// baseline kernel by clearing this.
extern bool row_avx2;
// Whether this build has the AVX2 kernel at all (GCC on x86-64 builds it).
extern const bool row_avx2_built;

}  // namespace calc_internal

#endif
