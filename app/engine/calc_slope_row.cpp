// calc: the kernel of the evaluator of slopes over a row (ComputeExprSlopeRow,
// calc_slope.cpp) on up to kRowLanes values. Built twice, as the row
// evaluator's kernel is: for the baseline instruction set and with
// CALC_ROW_AVX2 defined for AVX2; every loop does per lane exactly the
// steps of the one-value evaluator of slopes, so any width gives its bits.
#include <cmath>
#include <cstdint>
#include <cstring>

#include "calc.h"
#include "calc_internal.h"

// after the headers: what they define inline is the same in both builds
#ifdef CALC_ROW_AVX2
#pragma GCC target("avx2")
#define CALC_SLOPE_KERNEL slope_kernel_avx2
#else
#define CALC_SLOPE_KERNEL slope_kernel_base
#endif

namespace calc_internal::CALC_SLOPE_KERNEL {

namespace {

// A slope that is not a finite number is none: undefined, never a spike.
// (d - d is 0 exactly for the finite ones: a test the compiler vectorizes.)
inline double Defined(double d) { return d - d == 0 ? d : NAN; }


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
    bool any_redo = false;          // some lane of redo is set
    bool redo_all = false;

    void MarkUnusual(const double *r) {
        if (!AnyUnusual(r, n)) return;
        for (int i = 0; i < n; i++) redo[i] |= Suspicious(r[i]);
        any_redo = true;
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
        if (r.v) {
            int any = 0;
            for (int i = 0; i < n; i++) any |= int(r.v[i] == 0.0);
            if (any) {
                for (int i = 0; i < n; i++) redo[i] |= r.v[i] == 0.0;
                any_redo = true;
            }
        } else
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

}  // namespace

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
    if (!row.redo_all && !row.any_redo && !(r.v ? AnyUnusual(r.v, n) : Suspicious(r.k))) {
        // most rows: every lane an ordinary number, with no failure on the way
        if (r.v)
            std::memcpy(results, r.v, n * sizeof *results);
        else
            for (int i = 0; i < n; i++) results[i] = r.k;
        if (r.d)
            for (int i = 0; i < n; i++) slopes[i] = Defined(r.d[i]);
        else
            for (int i = 0; i < n; i++) slopes[i] = 0.0;
        std::memset(rc, 0, n);
        return n;
    }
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

}  // namespace calc_internal::CALC_SLOPE_KERNEL
