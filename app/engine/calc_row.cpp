// calc: the row evaluator's kernel, ComputeExprRow's work on up to
// kRowLanes values. It is built twice: for the baseline instruction set, and
// with CALC_ROW_AVX2 defined for AVX2, where a row step then handles four
// lanes per instruction. Every loop does per lane exactly the operation of
// the one-value evaluator, so any vector width gives its bits.
#include <cmath>
#include <cstdint>
#include <cstring>

#include "calc.h"
#include "calc_internal.h"

// after the headers: what they define inline is the same in both builds
#ifdef CALC_ROW_AVX2
#pragma GCC target("avx2")
#define CALC_ROW_KERNEL row_kernel_avx2
#else
#define CALC_ROW_KERNEL row_kernel_base
#endif

namespace calc_internal::CALC_ROW_KERNEL {

namespace {


constexpr int kLanes = kRowLanes;

// One entry of the evaluation stack for all lanes: a row of values, or the
// same value in every lane (v null) — constants and the other variables.
struct Slot {
    const double *v;
    double k;
};

// The lanes of each stack depth; single-threaded like the rest of calc.
double lane_store[64][kLanes];

// Whether some value is not an ordinary finite, non-zero normal number (NaN
// included): the test of Suspicious, in integer steps that the compiler
// turns into vector instructions. With e the biased exponent, e - 1 and
// e + 1 both stay below 0x800 exactly for the normal numbers. Kept out of
// line: a copy inlined into its callers is left a plain loop.
[[gnu::noinline]] bool AnyUnusual(const double *r, int n) {
    std::uint64_t acc = 0;
    for (int i = 0; i < n; i++) {
        std::uint64_t bits;
        std::memcpy(&bits, r + i, sizeof bits);
        std::uint64_t e = (bits >> 52) & 0x7FF;
        acc |= (e - 1) | (e + 1);
    }
    return (acc & 0x800) != 0;
}

struct Row {
    int n;                       // lanes in use
    unsigned char redo[kLanes];  // the lane must be evaluated again the exact way
    bool any_redo;               // some lane of redo is set
    bool redo_all;

    // Most rows hold no unusual value: one quick pass finds that out.
    void MarkUnusual(const double *r) {
        if (!AnyUnusual(r, n)) return;
        for (int i = 0; i < n; i++) redo[i] |= Suspicious(r[i]);
        any_redo = true;
    }
    void MarkZero(const double *r) {
        int any = 0;
        for (int i = 0; i < n; i++) any |= int(r[i] == 0.0);
        if (!any) return;
        for (int i = 0; i < n; i++) redo[i] |= r[i] == 0.0;
        any_redo = true;
    }

    template <class Op>
    void Apply(Slot a, Slot b, double *dst, Op op) {
        const int n = this->n;
        if (a.v && b.v) {
            const double *x = a.v, *y = b.v;
            for (int i = 0; i < n; i++) dst[i] = op(x[i], y[i]);
        } else if (a.v) {
            const double *x = a.v, k = b.k;
            for (int i = 0; i < n; i++) dst[i] = op(x[i], k);
        } else {
            const double *y = b.v, k = a.k;
            for (int i = 0; i < n; i++) dst[i] = op(k, y[i]);
        }
    }

    // sin and cos of the same row of arguments come from one sincos call per
    // lane, which gives the bits of each; the one not asked for yet waits here
    bool pair_wanted;  // the plan applies both, and they are the library's
    bool pair_ready;
    int pair_index;    // the function whose values wait: FN_Sin or FN_Cos
    double pair_arg[kLanes], pair_val[kLanes];
    const double *values;        // the row's own values of the variable
    const double *pair_source;   // the row the waiting values belong to, if it is values
    // out of line: inlined, its loop of calls keeps more registers alive
    [[gnu::noinline]] void SinCos(int index, const double *arg, double *dst);

    // a = a (op b) over the lanes; dst is the store of a's depth
    void Binary(int b, Slot *a, Slot r, double *dst);
    template <int op>
    [[gnu::always_inline]] inline void BinaryOf(Slot *a, Slot r, double *dst);
    void Function(int index, Slot *a, double *dst);
    bool InlineFunction(int index, const double *arg, double *dst);
};

void Row::Binary(int b, Slot *a, Slot r, double *dst) {
    switch (b) {
#define CALC_ROW_OPERATOR(id, ...) \
    case calc_ops::OP_##id:        \
        BinaryOf<calc_ops::OP_##id>(a, r, dst); \
        break;
        CALC_OPERATORS(CALC_ROW_OPERATOR)
#undef CALC_ROW_OPERATOR
    }
}

template <int op>
inline void Row::BinaryOf(Slot *a, Slot r, double *dst) {
    constexpr calc_ops::OperatorRow row = calc_ops::kOperators[op];
    if (!a->v && !r.v) {
        // the same operation in every lane: once, and every lane has its outcome
        double v = row.value(a->k, r.k);
        if constexpr (row.failure == calc_ops::FAIL_ZERO_DIVISOR) redo_all |= r.k == 0.0;
        if constexpr (row.failure == calc_ops::FAIL_LIBRARY) redo_all |= Suspicious(v);
        *a = Slot{nullptr, v};
        return;
    }
    if constexpr (row.failure == calc_ops::FAIL_ZERO_DIVISOR) {
        // a zero divisor fails that lane; the value computed there is never used
        if (r.v)
            MarkZero(r.v);
        else
            redo_all |= r.k == 0.0;
    }
    if (op == calc_ops::OP_Pow && !r.v && r.k == 2.0) {
        // the square of a row, as the value of the power computes it
        const double *x = a->v;
        for (int i = 0; i < n; i++) dst[i] = x[i] * x[i];
    } else {
        Apply(*a, r, dst, [](double x, double y) { return calc_ops::kOperators[op].value(x, y); });
    }
    if constexpr (row.failure == calc_ops::FAIL_LIBRARY) MarkUnusual(dst);
    *a = Slot{dst, 0.0};
}

// The row's own form of a function, where the table gives one and the
// entry of `func` is still that library function; false where there is none.
bool Row::InlineFunction(int index, const double *arg, double *dst) {
    if (func[index].funcp != calc_ops::kFunctions[index].library) return false;
    switch (index) {
#define CALC_ROW_FUNCTION(id, name, library, form, ...)                  \
    case calc_ops::FN_##id:                                              \
        if constexpr (calc_ops::form == calc_ops::ROW_CALL) {            \
            return false;                                                \
        } else {                                                         \
            for (int i = 0; i < n; i++) dst[i] = calc_ops::id(arg[i]);   \
            if (calc_ops::form == calc_ops::ROW_INLINE) MarkUnusual(dst); \
            return true;                                                 \
        }
        CALC_FUNCTIONS(CALC_ROW_FUNCTION)
#undef CALC_ROW_FUNCTION
    }
    return false;
}

void Row::Function(int index, Slot *a, double *dst) {
    Func1 f = func[index].funcp;
    if (!a->v) {
        double v = f(a->k);
        redo_all |= math_err != 0 || Suspicious(v);
        math_err = 0;
        *a = Slot{nullptr, v};
        return;
    }
    const double *arg = a->v;
    if (InlineFunction(index, arg, dst)) {
        // computed in the loop
    } else if (pair_wanted && (index == calc_ops::FN_Sin || index == calc_ops::FN_Cos)) {
        SinCos(index, arg, dst);
        MarkUnusual(dst);
    } else {
        // one call per lane, as the one-value evaluation makes it
        for (int i = 0; i < n; i++) dst[i] = f(arg[i]);
        // a function that reported through the hook did so for some lane:
        // the exact way finds out which
        redo_all |= math_err != 0;
        math_err = 0;
        MarkUnusual(dst);
    }
    *a = Slot{dst, 0.0};
}

void Row::SinCos(int index, const double *arg, double *dst) {
    if (pair_ready && pair_index == index &&
        (pair_source ? arg == pair_source : std::memcmp(arg, pair_arg, n * sizeof *arg) == 0)) {
        std::memcpy(dst, pair_val, n * sizeof *dst);
        pair_ready = false;
        return;
    }
    // the row's own values stay as they are; a computed row may be
    // overwritten (dst may be arg) and is kept as it was
    pair_source = arg == values ? arg : nullptr;
    if (!pair_source) {
        std::memcpy(pair_arg, arg, n * sizeof *arg);
        arg = pair_arg;
    }
    const bool sin_asked = index == calc_ops::FN_Sin;
    double *sin_out = sin_asked ? dst : pair_val, *cos_out = sin_asked ? pair_val : dst;
    for (int i = 0; i < n; i++) ::sincos(arg[i], sin_out + i, cos_out + i);
    pair_ready = true;
    pair_index = sin_asked ? calc_ops::FN_Cos : calc_ops::FN_Sin;
}

}  // namespace

// Lanes of values[0 .. n-1] (n <= kLanes) into results and rc.
int RowOfLanes(Expression *pexpr, int p, const double *values, int n, double *results, signed char *rc) {
    Row row;
    row.n = n;
    row.redo_all = false;
    row.any_redo = false;
    std::memset(row.redo, 0, n);
    bool has_sin = false, has_cos = false;
    for (const CalcStep *s = pexpr->plan.step; s->op != P_END; s++) {
        int f = s->op == P_FUNC ? s->index : s->op == P_FUNCV ? s->index2 : -1;
        has_sin |= f == calc_ops::FN_Sin;
        has_cos |= f == calc_ops::FN_Cos;
    }
    row.pair_wanted = has_sin && has_cos && func[calc_ops::FN_Sin].funcp == calc_ops::kFunctions[calc_ops::FN_Sin].library &&
                      func[calc_ops::FN_Cos].funcp == calc_ops::kFunctions[calc_ops::FN_Cos].library;
    row.pair_ready = false;
    row.values = values;
    const double *var = pexpr->parameter;
    auto operand = [&](bool is_var, const CalcStep &s) {
        if (!is_var) return Slot{nullptr, s.k};
        return s.index == p ? Slot{values, 0.0} : Slot{nullptr, var[s.index]};
    };
    Slot stack[64];
    int top = -1;
    for (const CalcStep *s = pexpr->plan.step; s->op != P_END; s++) {
        switch (s->op) {
        case P_LOADK:
        case P_LOADV:
            stack[++top] = operand(s->op == P_LOADV, *s);
            break;
        case P_FUNC:
            row.Function(s->index, &stack[top], lane_store[top]);
            break;
        case P_FUNCV:
            stack[++top] = operand(true, *s);
            row.Function(s->index2, &stack[top], lane_store[top]);
            break;
        case P_SQR:
            row.Binary(calc_ops::OP_Pow, &stack[top], Slot{nullptr, 2.0}, lane_store[top]);
            break;
        default:
            if (s->op >= P_VV) {
                stack[++top] = operand(true, *s);
                CalcStep right = *s;
                right.index = s->index2;
                row.Binary(s->op - P_VV, &stack[top], operand(true, right), lane_store[top]);
            } else if (s->op >= P_VK) {
                stack[++top] = operand(true, *s);
                row.Binary(s->op - P_VK, &stack[top], operand(false, *s), lane_store[top]);
            } else if (s->op >= P_KV) {
                stack[++top] = operand(false, *s);
                row.Binary(s->op - P_KV, &stack[top], operand(true, *s), lane_store[top]);
            } else if (s->op >= P_V)
                row.Binary(s->op - P_V, &stack[top], operand(true, *s), lane_store[top]);
            else if (s->op >= P_K)
                row.Binary(s->op - P_K, &stack[top], operand(false, *s), lane_store[top]);
            else {
                top--;
                row.Binary(s->op - P_S, &stack[top], stack[top + 1], lane_store[top]);
            }
            break;
        }
    }
    Slot r = stack[top];
    if (r.v) {
        row.MarkUnusual(r.v);
    } else {
        row.redo_all |= Suspicious(r.k);
    }
    if (!row.redo_all && !row.any_redo) {
        if (r.v)
            std::memcpy(results, r.v, n * sizeof *results);
        else
            for (int i = 0; i < n; i++) results[i] = r.k;
        std::memset(rc, 0, n);
        return n;
    }
    int ok = 0;
    for (int i = 0; i < n; i++) {
        double v = r.v ? r.v[i] : r.k;
        if (row.redo_all || row.redo[i] || Suspicious(v)) {
            // the value may come with a failure: the exact way decides, and reports
            pexpr->parameter[p] = values[i];
            rc[i] = static_cast<signed char>(ComputeExpr(pexpr, &results[i]));
        } else {
            results[i] = v;
            rc[i] = 0;
        }
        ok += rc[i] == 0;
    }
    return ok;
}

}  // namespace calc_internal::CALC_ROW_KERNEL
