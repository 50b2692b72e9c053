// What the compiler, the evaluator and the row evaluator of calc share.
#ifndef CURVIX_CALC_INTERNAL_H
#define CURVIX_CALC_INTERNAL_H

#include <cstdint>
#include <cstring>

#include "calc.h"

namespace calc_internal {

// Only a result that is not an ordinary finite, non-zero normal number can
// come with an error: the status flags are looked at for those alone.
inline bool Suspicious(double r) {
    std::uint64_t bits;
    std::memcpy(&bits, &r, sizeof bits);
    // biased exponent 0 (zero, subnormal) or 0x7FF (infinity, NaN)
    return (((bits >> 52) + 1) & 0x7FF) <= 1;
}

// Calls f(a) (f null: pow(a, b)) again on a clean floating-point status and
// reports a failure through _matherr; returns what _matherr returned, or 0.
int ReportIfFailed(Func1 f, const char *name, double a, double b);

void SetMessage(const char *text);
void SetDivideByZero();

// Installs the floating-point exception handler the first time.
void InstallFPEHandler();

// The plan of a record whose program just compiled.
void BuildPlan(Expression *pexpr);
// ComputeExpr on the program code by code, after the flags are reset: for
// a record without a plan.
int RunProgram(Expression *pexpr, double *result);

// The row evaluator's kernel for AVX2 runs where the processor has it; the
// tests also run the baseline kernel by clearing this.
extern bool row_avx2;

}  // namespace calc_internal

#endif
