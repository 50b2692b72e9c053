// calc: the evaluators of slopes. Each value of the program carries its
// derivative with respect to one variable along with it (forward-mode
// automatic differentiation, by the rules of the table of operations), for
// one value of the variable or for a row of them.
//
// The values are computed by the very steps of the one-value evaluator
// (ApplyOperator, ApplyFunction), so they are its values to the last bit and
// fail where it fails, with its messages. A value that does not depend on
// the variable has the slope 0 whatever its rule would say there: floor(2)
// and sqrt(0) are constants, not jumps.
#include <cmath>
#include <cstdint>
#include <cstring>

#include "calc.h"
#include "calc_internal.h"

using namespace calc_internal;

namespace {

/* ---- one value ---- */

struct Dual {
    double v, d;  // value and slope
    bool varies;  // depends on the variable: otherwise d is 0
};

double FunctionSlope(int index, double a, double v) {
    switch (index) {
#define CALC_SLOPE_FUNCTION(id, ...) \
    case calc_ops::FN_##id: return calc_ops::id##Slope<double>(a, v);
        CALC_FUNCTIONS(CALC_SLOPE_FUNCTION)
#undef CALC_SLOPE_FUNCTION
    }
    return NAN;
}

template <int op>
bool DualOperator(Dual &l, const Dual &r) {
    double v = l.v;
    if (!ApplyOperator<op>(v, r.v)) return false;
    if (l.varies || r.varies) {
        l.d = calc_ops::SlopeOf<op>(l.v, r.v, v, l.d, r.d, l.varies, r.varies);
        l.varies = true;
    }
    l.v = v;
    return true;
}

bool Operator(int o, Dual &l, const Dual &r) {
    switch (o) {
#define CALC_SLOPE_OPERATOR(id, ...) \
    case calc_ops::OP_##id: return DualOperator<calc_ops::OP_##id>(l, r);
        CALC_OPERATORS(CALC_SLOPE_OPERATOR)
#undef CALC_SLOPE_OPERATOR
    }
    return true;
}

// A slope that is not a finite number is none: undefined, never a spike.
inline double Defined(double d) { return std::isfinite(d) ? d : NAN; }

}  // namespace

int ComputeExprSlope(Expression *pexpr, int p, double *value, double *slope) {
    math_err = 0;
    expr_err = 0;
    InstallFPEHandler();
    // the variables' slopes: 1 for p, 0 for the others, until assigned
    double dvar[26] = {};
    unsigned varies = 0;
    if (p >= 'a' && p <= 'z') {
        dvar[p - 'a'] = 1;
        varies = 1u << (p - 'a');
    }
    double *const var = pexpr->parameter;
    const double *constant = pexpr->operand;
    Dual stack[EXPR_PROGRAM_LENGTH];
    int top = -1;
    for (const unsigned short *op = pexpr->operat; op < pexpr->operat + EXPR_PROGRAM_LENGTH; op++) {
        const unsigned code = *op, kind = code & 0xFF00;
        const int o = calc_ops::OperatorOf(code);
        if (o >= 0 && top >= 1) {
            const Dual r = stack[top--];
            if (!Operator(o, stack[top], r)) return -1;
            continue;
        }
        if (kind >= CODE_ADD && kind < CODE_FUNC) {  // an unknown operator takes its operand and ends
            if (top >= 1) top--;
            break;
        }
        if (kind == CODE_CONST) {
            stack[++top] = {*constant++, 0.0, false};
        } else if (kind == CODE_VAR) {
            const int n = (code & 0xFF) % 26;
            stack[++top] = {var[n], dvar[n], bool(varies >> n & 1)};
        } else if (kind == CODE_ASSIGN && top >= 0) {
            const int n = (code & 0xFF) % 26;
            var[n] = stack[top].v;
            dvar[n] = stack[top].d;
            varies = (varies & ~(1u << n)) | unsigned(stack[top].varies) << n;
        } else if (kind == CODE_FUNC && top >= 0 && (code & 0xFF) < calc_ops::FUNCTION_COUNT) {
            Dual &a = stack[top];
            const int i = code & 0xFF;
            double v = a.v;
            if (!ApplyFunction(func[i], v)) return -1;
            if (a.varies) a.d = FunctionSlope(i, a.v, v) * a.d;
            a.v = v;
        } else {
            break;  // the end
        }
    }
    if (top < 0) {
        *value = 0.0;
        *slope = 0.0;
        return 0;
    }
    *value = stack[top].v;
    *slope = stack[top].varies ? Defined(stack[top].d) : 0.0;
    return 0;
}

/* ---- a row of values: the kernel (calc_slope_row.cpp) for this processor ---- */

namespace {

int SlopeLanes(Expression *pexpr, int p, const double *values, int n, double *results, double *slopes,
               signed char *rc) {
#ifdef CALC_ROW_AVX2_KERNEL
    if (row_avx2) return slope_kernel_avx2::SlopeLanes(pexpr, p, values, n, results, slopes, rc);
#endif
    return slope_kernel_base::SlopeLanes(pexpr, p, values, n, results, slopes, rc);
}

}  // namespace

int ComputeExprSlopeRow(Expression *pexpr, int p, const double *values, int n, double *results, double *slopes,
                        signed char *rc) {
    math_err = 0;
    expr_err = 0;
    if (n <= 0) return 0;
    int ok = 0;
    if (p < 'a' || p > 'z' || !pexpr->plan.ready || pexpr->plan.has_assign) {
        // an assignment makes the order of the values matter: one at a time
        for (int i = 0; i < n; i++) {
            SetExprParameter(pexpr, p, values[i]);
            rc[i] = static_cast<signed char>(ComputeExprSlope(pexpr, p, &results[i], &slopes[i]));
            ok += rc[i] == 0;
        }
        return ok;
    }
    for (int done = 0; done < n; done += kRowLanes) {
        const int lanes = n - done < kRowLanes ? n - done : kRowLanes;
        ok += SlopeLanes(pexpr, p - 'a', values + done, lanes, results + done, slopes + done, rc + done);
    }
    // as after the last of n single evaluations
    SetExprParameter(pexpr, p, values[n - 1]);
    if (rc[n - 1] == 0) math_err = 0;
    expr_err = 0;
    return ok;
}
