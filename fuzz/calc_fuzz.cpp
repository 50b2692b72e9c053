// Any text of up to 127 bytes compiles or fails cleanly; a compiled program
// evaluates at a few values of x; every message stays terminated. The
// evaluator's plan and the program run code by code agree on every value
// (the same outcome, the same bits, any NaN for a NaN), and the row
// evaluator gives exactly what the evaluator gives value by value. The
// interval evaluator runs cleanly and, for a program without assignments
// (whose values do not hang on the order of evaluations), encloses every
// value of x from -1 to 3 that the evaluator gives.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

#include "calc.h"
#include "calc_interval.h"

namespace {

void CheckMessage() {
    if (!std::memchr(serror, '\0', sizeof serror)) std::abort();
}

bool SameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    if (size > 127) return 0;
    Expression e{};
    std::memcpy(e.buffer, data, size);
    for (int i = 0; i < 26; i++) e.parameter[i] = 0.25 * i - 3;

    int rc = ParseExpr(&e);
    CheckMessage();
    if (expr_err < 0 || expr_err > 5 || (rc == 0) != (expr_err == 0)) std::abort();
    if (rc != 0) return 0;

    const double xs[] = {0.0, -1.0, 0.5, 3.0, 1e300, -1e-310, -0.0, 1.0, 2.0, INFINITY, NAN};
    constexpr int n = sizeof xs / sizeof xs[0];
    Expression start = e, program = e;
    program.plan.ready = 0;
    double single[n];
    int single_rc[n];
    for (int i = 0; i < n; i++) {
        SetExprParameter(&e, 'x', xs[i]);
        double r = 42.0;
        int ok = ComputeExpr(&e, &r);
        CheckMessage();
        if (ok != 0 && (ok != -1 || math_err != 1 || r != 42.0)) std::abort();
        single[i] = r;
        single_rc[i] = ok;

        SetExprParameter(&program, 'x', xs[i]);
        double by_code = 42.0;
        // which NaN comes out of two NaN operands is the compiler's choice of operand order
        if (ComputeExpr(&program, &by_code) != ok || !(SameBits(by_code, r) || (by_code != by_code && r != r)))
            std::abort();
    }

    Expression row = start;
    double values[n];
    signed char row_rc[n];
    for (double &v : values) v = 42.0;
    int succeeded = ComputeExprRow(&row, 'x', xs, n, values, row_rc);
    CheckMessage();
    int expected = 0;
    for (int i = 0; i < n; i++) {
        expected += single_rc[i] == 0;
        if (row_rc[i] != single_rc[i] || !SameBits(values[i], single[i])) std::abort();
    }
    if (succeeded != expected) std::abort();

    CalcInterval v;
    ComputeExprInterval(&start, 'x', -1.0, 3.0, &v);
    for (double lo_hi : {0.5, -1.0}) {
        CalcInterval one;
        ComputeExprInterval(&start, 'x', lo_hi, lo_hi, &one);
    }
    if (!start.plan.has_assign && start.plan.ready)
        for (int i = 0; i < n; i++) {
            if (single_rc[i] != 0 || !(xs[i] >= -1.0 && xs[i] <= 3.0) || single[i] != single[i]) continue;
            if (!v.some || single[i] < v.lo || single[i] > v.hi) std::abort();
        }
    return 0;
}
