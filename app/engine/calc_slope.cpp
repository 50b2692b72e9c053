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

/* ---- a row of values ---- */

namespace {

// One entry of the stack for all lanes: a row of values with their slopes
// (d null: the slope 0 in every lane), or the same value in every lane (v
// null) that does not vary.
struct Lanes {
    const double *v;
    double k;
    const double *d;
};

// The lanes of each depth, values and slopes; single-threaded like the rest of calc.
double value_store[EXPR_PROGRAM_LENGTH][kRowLanes], slope_store[EXPR_PROGRAM_LENGTH][kRowLanes];
// a function's arguments kept, the slope 1 and 0
double kept[kRowLanes], ones[kRowLanes], zeros[kRowLanes];

bool AnyUnusual(const double *r, int n) {
    std::uint64_t acc = 0;
    for (int i = 0; i < n; i++) {
        std::uint64_t bits;
        std::memcpy(&bits, r + i, sizeof bits);
        const std::uint64_t e = (bits >> 52) & 0x7FF;
        acc |= (e - 1) | (e + 1);
    }
    return (acc & 0x800) != 0;
}

struct SlopeRow {
    int n;
    unsigned char redo[kRowLanes];  // the lane is evaluated again the one-value way
    bool redo_all = false;

    void MarkUnusual(const double *r) {
        if (!AnyUnusual(r, n)) return;
        for (int i = 0; i < n; i++) redo[i] |= Suspicious(r[i]);
    }

    template <int op>
    void Operator(Lanes *a, const Lanes &r, double *dv, double *dd);
    void Function(int index, Lanes *a, double *dv, double *dd);
};

// f(i, l, r) over the lanes, a constant operand taken as it is.
template <class F>
[[gnu::always_inline]] inline void Each(int n, const Lanes &a, const Lanes &b, F f) {
    if (a.v && b.v) {
        const double *x = a.v, *y = b.v;
        for (int i = 0; i < n; i++) f(i, x[i], y[i]);
    } else if (a.v) {
        const double *x = a.v, k = b.k;
        for (int i = 0; i < n; i++) f(i, x[i], k);
    } else {
        const double *y = b.v, k = a.k;
        for (int i = 0; i < n; i++) f(i, k, y[i]);
    }
}

template <int op>
void SlopeRow::Operator(Lanes *a, const Lanes &r, double *dv, double *dd) {
    constexpr calc_ops::OperatorRow row = calc_ops::kOperators[op];
    if (!a->v && !r.v) {
        // the same in every lane: once, and every lane has its outcome
        const double v = row.value(a->k, r.k);
        if constexpr (row.failure == calc_ops::FAIL_ZERO_DIVISOR) redo_all |= r.k == 0.0;
        if constexpr (row.failure == calc_ops::FAIL_LIBRARY) redo_all |= Suspicious(v);
        *a = Lanes{nullptr, v, nullptr};
        return;
    }
    if constexpr (row.failure == calc_ops::FAIL_ZERO_DIVISOR) {
        if (r.v)
            for (int i = 0; i < n; i++) redo[i] |= r.v[i] == 0.0;
        else
            redo_all |= r.k == 0.0;
    }
    const bool l_varies = a->d != nullptr, r_varies = r.d != nullptr;
    if (!l_varies && !r_varies) {
        Each(n, *a, r, [&](int i, double l, double rr) { dv[i] = row.value(l, rr); });
        if constexpr (row.failure == calc_ops::FAIL_LIBRARY) MarkUnusual(dv);
        *a = Lanes{dv, 0.0, nullptr};
        return;
    }
    const double *dx = l_varies ? a->d : zeros, *dy = r_varies ? r.d : zeros;
    if (op == calc_ops::OP_Pow && !r.v && r.k == 2.0) {
        // the square, as its value and its rule compute it
        const double *x = a->v;
        for (int i = 0; i < n; i++) {
            const double l = x[i];
            dd[i] = 2.0 * l * dx[i];
            dv[i] = l * l;
        }
    } else {
        Each(n, *a, r, [&](int i, double l, double rr) {
            const double v = row.value(l, rr);
            dd[i] = calc_ops::SlopeOf<op>(l, rr, v, dx[i], dy[i], l_varies, r_varies);
            dv[i] = v;
        });
    }
    if constexpr (row.failure == calc_ops::FAIL_LIBRARY) MarkUnusual(dv);
    *a = Lanes{dv, 0.0, dd};
}

void SlopeRow::Function(int index, Lanes *a, double *dv, double *dd) {
    const Func1 f = func[index].funcp;
    if (!a->v) {
        const double v = f(a->k);
        redo_all |= math_err != 0 || Suspicious(v);
        math_err = 0;
        *a = Lanes{nullptr, v, nullptr};
        return;
    }
    const double *x = a->v, *dx = a->d;
    const bool library = f == calc_ops::kFunctions[index].library;
    if (library && dx && (index == calc_ops::FN_Sin || index == calc_ops::FN_Cos)) {
        // the value and the slope from one call per lane
        const bool is_sin = index == calc_ops::FN_Sin;
        for (int i = 0; i < n; i++) {
            double s, c;
            ::sincos(x[i], &s, &c);
            dv[i] = is_sin ? s : c;
            dd[i] = (is_sin ? c : -s) * dx[i];
        }
        MarkUnusual(dv);
        *a = Lanes{dv, 0.0, dd};
        return;
    }
    if (dx && x == dv) {  // the arguments are needed for the slopes
        std::memcpy(kept, x, n * sizeof *x);
        x = kept;
    }
    if (library && calc_ops::kFunctions[index].row != calc_ops::ROW_CALL) {
        switch (index) {
#define CALC_SLOPE_INLINE(id, name, library, form, ...)                              \
    case calc_ops::FN_##id:                                                          \
        if constexpr (calc_ops::form != calc_ops::ROW_CALL)                          \
            for (int i = 0; i < n; i++) dv[i] = calc_ops::id(x[i]);                  \
        break;
            CALC_FUNCTIONS(CALC_SLOPE_INLINE)
#undef CALC_SLOPE_INLINE
        }
    } else {
        for (int i = 0; i < n; i++) dv[i] = f(x[i]);
        redo_all |= math_err != 0;  // some lane reported: the one-value way finds out which
        math_err = 0;
    }
    MarkUnusual(dv);
    if (!dx) {
        *a = Lanes{dv, 0.0, nullptr};
        return;
    }
    switch (index) {
#define CALC_SLOPE_LANES(id, ...)                                                              \
    case calc_ops::FN_##id:                                                                    \
        for (int i = 0; i < n; i++) dd[i] = calc_ops::id##Slope<double>(x[i], dv[i]) * dx[i]; \
        break;
        CALC_FUNCTIONS(CALC_SLOPE_LANES)
#undef CALC_SLOPE_LANES
    }
    *a = Lanes{dv, 0.0, dd};
}

// values[0 .. n-1], n <= kRowLanes, of variable index p of a record with a
// ready plan and no assignment.
int SlopeLanes(Expression *pexpr, int p, const double *values, int n, double *results, double *slopes,
               signed char *rc) {
    SlopeRow row;
    row.n = n;
    std::memset(row.redo, 0, n);
    if (ones[0] != 1.0)
        for (double &one : ones) one = 1.0;
    const double *var = pexpr->parameter;
    const double *constant = pexpr->operand;
    Lanes stack[EXPR_PROGRAM_LENGTH];
    int top = -1;
    for (const unsigned short *op = pexpr->operat; *op != CODE_END; op++) {
        const unsigned code = *op, kind = code & 0xFF00;
        const int o = calc_ops::OperatorOf(code);
        if (o >= 0) {
            top--;
            switch (o) {
#define CALC_SLOPE_ROW_OPERATOR(id, ...)                                                              \
    case calc_ops::OP_##id:                                                                           \
        row.Operator<calc_ops::OP_##id>(&stack[top], stack[top + 1], value_store[top], slope_store[top]); \
        break;
                CALC_OPERATORS(CALC_SLOPE_ROW_OPERATOR)
#undef CALC_SLOPE_ROW_OPERATOR
            }
        } else if (kind == CODE_CONST) {
            stack[++top] = Lanes{nullptr, *constant++, nullptr};
        } else if (kind == CODE_VAR) {
            const int i = code & 0xFF;
            stack[++top] = i == p ? Lanes{values, 0.0, ones} : Lanes{nullptr, var[i], nullptr};
        } else {  // a function: the plan was built, so nothing else is left
            row.Function(code & 0xFF, &stack[top], value_store[top], slope_store[top]);
        }
    }
    const Lanes r = top < 0 ? Lanes{nullptr, 0.0, nullptr} : stack[top];
    int ok = 0;
    for (int i = 0; i < n; i++) {
        const double v = r.v ? r.v[i] : r.k;
        if (row.redo_all || row.redo[i] || Suspicious(v)) {
            // the value may come with a failure: the one-value way decides, and reports
            pexpr->parameter[p] = values[i];
            rc[i] = static_cast<signed char>(ComputeExprSlope(pexpr, p + 'a', &results[i], &slopes[i]));
        } else {
            results[i] = v;
            slopes[i] = r.d ? Defined(r.d[i]) : 0.0;
            rc[i] = 0;
        }
        ok += rc[i] == 0;
    }
    return ok;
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
