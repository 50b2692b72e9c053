// calc: the evaluator's own form of a compiled program (the plan), its
// one-value evaluation, and the evaluation of a whole row of values at once.
//
// The plan does exactly the arithmetic of the program, in the same order and
// with the same operands, so its values are the program's to the last bit:
// it only folds operators whose operands are both constants (the product of
// two constants is the same whenever it is computed), turns a power of the
// constant 2 into the product the evaluator computes for it anyway, and
// lets an operator take a constant or variable operand directly instead of
// through the stack. Library functions are called through `func` at run
// time, never folded: the table may change after a compile.
#include <cfloat>
#include <cmath>
#include <cstring>
#include <limits>
#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include "calc.h"
#include "calc_internal.h"

using calc_internal::ReportIfFailed;
using calc_internal::Suspicious;

namespace {

// Steps of the plan. A two-operand operator comes in three forms: right
// operand on the stack (S), a constant (K), a variable (V).
enum PlanOp : unsigned char {
    P_END,
    P_LOADK,   // push constant k
    P_LOADV,   // push variable index
    P_ASSIGN,  // variable index = top
    P_FUNC,    // top = func[index](top)
    P_SQR,     // top = top * top, the power of the constant 2
    P_ADD_S, P_SUB_S, P_MUL_S, P_DIV_S, P_POW_S,
    P_ADD_K, P_SUB_K, P_MUL_K, P_DIV_K, P_POW_K,
    P_ADD_V, P_SUB_V, P_MUL_V, P_DIV_V, P_POW_V,
    P_COUNT
};
constexpr int kForms = 5;  // distance between the S, K and V forms of an operator

// operator code of the program -> 0 add, 1 sub, 2 mul, 3 div, 4 pow; -1 other
int Binary(unsigned code) {
    switch (code & 0xFF00) {
    case CODE_ADD: return 0;
    case CODE_SUB: return 1;
    case CODE_MUL: return 2;
    case CODE_DIV: return 3;
    case CODE_POW: return 4;
    default: return -1;
    }
}

// An operand the builder has not yet turned into a step: it may still be
// folded or taken into the operator that uses it.
struct Pending {
    bool is_constant;
    double k;
    unsigned char index;
};

struct Builder {
    CalcPlan *plan;
    int n = 0;
    Pending pending[64];
    int n_pending = 0;  // the pending operands are the top n_pending entries of the stack
    int depth = 0;      // entries of the evaluation stack, pending ones included

    void Step(PlanOp op, unsigned char index = 0, double k = 0.0) {
        plan->step[n++] = {op, index, k};
    }
    void Materialize(int keep) {  // all but the top `keep` pending operands become steps
        for (int i = 0; i < n_pending - keep; i++)
            if (pending[i].is_constant)
                Step(P_LOADK, 0, pending[i].k);
            else
                Step(P_LOADV, pending[i].index);
        for (int i = 0; i < keep; i++) pending[i] = pending[n_pending - keep + i];
        n_pending = keep;
    }
    bool Operator(int b);
};

// Folds when both operands are constants and the operation cannot fail.
bool Builder::Operator(int b) {
    if (depth < 2) return false;
    if (n_pending >= 2 && pending[n_pending - 1].is_constant && pending[n_pending - 2].is_constant) {
        double l = pending[n_pending - 2].k, r = pending[n_pending - 1].k;
        bool fold = true;
        double v = 0.0;
        switch (b) {
        case 0: v = l + r; break;
        case 1: v = l - r; break;
        case 2: v = l * r; break;
        case 3: fold = r != 0.0; v = fold ? l / r : 0.0; break;
        default: fold = false; break;
        }
        if (fold) {
            n_pending--;
            pending[n_pending - 1].k = v;
            depth--;
            return true;
        }
    }
    if (n_pending >= 1) {
        Materialize(1);
        Pending r = pending[0];
        n_pending = 0;
        if (b == 4 && r.is_constant && r.k == 2.0)
            Step(P_SQR);
        else if (r.is_constant)
            Step(PlanOp(P_ADD_K + b), 0, r.k);
        else
            Step(PlanOp(P_ADD_V + b), r.index);
    } else {
        Step(PlanOp(P_ADD_S + b));
    }
    depth--;
    return true;
}

}  // namespace

void calc_internal::BuildPlan(Expression *pexpr) {
    InstallFPEHandler();
    CalcPlan *plan = &pexpr->plan;
    plan->ready = 0;
    plan->has_assign = 0;
    Builder bld;
    bld.plan = plan;
    const double *constant = pexpr->operand;
    for (const unsigned short *op = pexpr->operat; op < pexpr->operat + 64; op++) {
        unsigned code = *op, kind = code & 0xFF00;
        if (kind == CODE_CONST || kind == CODE_VAR) {
            if (bld.depth == 64) return;
            bld.pending[bld.n_pending++] =
                kind == CODE_CONST ? Pending{true, *constant++, 0} : Pending{false, 0.0, (unsigned char)(code & 0xFF)};
            bld.depth++;
        } else if (Binary(code) >= 0) {
            if (!bld.Operator(Binary(code))) return;
        } else if (kind == CODE_FUNC || kind == CODE_ASSIGN) {
            if (bld.depth < 1 || (code & 0xFF) >= (kind == CODE_FUNC ? 16 : 26)) return;
            bld.Materialize(0);
            bld.Step(kind == CODE_FUNC ? P_FUNC : P_ASSIGN, (unsigned char)(code & 0xFF));
            if (kind == CODE_ASSIGN) plan->has_assign = 1;
        } else if (code == CODE_END) {
            // the empty program is worth 0; otherwise the one value left is the result
            if (op == pexpr->operat) bld.pending[bld.n_pending++] = {true, 0.0, 0}, bld.depth = 1;
            if (bld.depth != 1) return;
            bld.Materialize(0);
            bld.Step(P_END);
            plan->ready = 1;
            return;
        } else {
            return;  // anything the compiler does not write: the program runs as it stands
        }
    }
}

// One value: the plan with the top of the stack in a register, a jump from
// step to step, and the status checks of the evaluator on the same results.
int calc_internal::RunPlan(Expression *pexpr, double *result) {
    static void *const label[P_COUNT] = {
        &&end,   &&loadk, &&loadv, &&assign, &&function, &&sqr,
        &&add_s, &&sub_s, &&mul_s, &&div_s,  &&pow_s,
        &&add_k, &&sub_k, &&mul_k, &&div_k,  &&pow_k,
        &&add_v, &&sub_v, &&mul_v, &&div_v,  &&pow_v,
    };
    const CalcStep *s = pexpr->plan.step;
    double *const var = pexpr->parameter;
    double stack[64];
    double *below = stack;  // where the next push puts the old top
    double top = 0.0, rhs, base;

#define NEXT() goto *label[(++s)->op]
    goto *label[s->op];

loadk:
    *below++ = top;
    top = s->k;
    NEXT();
loadv:
    *below++ = top;
    top = var[s->index];
    NEXT();
assign:
    var[s->index] = top;
    NEXT();
function: {
    const Function &f = func[s->index];
    double arg = top;
    top = f.funcp(arg);
    if (math_err) return -1;  // reported by the function itself
    if (Suspicious(top) && ReportIfFailed(f.funcp, f.funcname, arg, 0.0)) return -1;
    NEXT();
}
sqr:
    base = top;
    top = base * base;
    if (Suspicious(top) && ReportIfFailed(nullptr, "pow", base, 2.0)) return -1;
    NEXT();

add_s: rhs = top; top = *--below; goto add;
sub_s: rhs = top; top = *--below; goto sub;
mul_s: rhs = top; top = *--below; goto mul;
div_s: rhs = top; top = *--below; goto div;
pow_s: rhs = top; top = *--below; goto power;
add_k: rhs = s->k; goto add;
sub_k: rhs = s->k; goto sub;
mul_k: rhs = s->k; goto mul;
div_k: rhs = s->k; goto div;
pow_k: rhs = s->k; goto power;
add_v: rhs = var[s->index]; goto add;
sub_v: rhs = var[s->index]; goto sub;
mul_v: rhs = var[s->index]; goto mul;
div_v: rhs = var[s->index]; goto div;
pow_v: rhs = var[s->index]; goto power;

add:
    top = top + rhs;
    NEXT();
sub:
    top = top - rhs;
    NEXT();
mul:
    top = top * rhs;
    NEXT();
div:
    if (rhs == 0.0) {
        SetDivideByZero();
        return -1;
    }
    top = top / rhs;
    NEXT();
power:
    base = top;
    // the square is the exactly rounded product; anything unusual goes to pow
    top = rhs == 2.0 ? base * base : std::pow(base, rhs);
    if (Suspicious(top) && ReportIfFailed(nullptr, "pow", base, rhs)) return -1;
    NEXT();
end:
#undef NEXT
    *result = top;
    return 0;
}

/* ---- a row of values at once ---- */

namespace {

constexpr int kLanes = 256;  // values evaluated together; the rest of a row follows in turns

// One entry of the evaluation stack for all lanes: a row of values, or the
// same value in every lane (v null) — constants and the other variables.
struct Slot {
    const double *v;
    double k;
};

// The lanes of each stack depth; single-threaded like the rest of calc.
double lane_store[64][kLanes];

// Not an ordinary finite, non-zero normal number (NaN included): the same
// test as Suspicious, written so that a whole row is tested in a few vector
// instructions.
inline int Unusual(double v) {
    double a = std::fabs(v);
    return int(a < DBL_MIN) | int(!(a <= DBL_MAX));
}

bool AnyUnusual(const double *r, int n) {
    int i = 0;
    int any = 0;
#ifdef __SSE2__
    const __m128d sign = _mm_set1_pd(-0.0), min = _mm_set1_pd(DBL_MIN), max = _mm_set1_pd(DBL_MAX);
    __m128d acc = _mm_setzero_pd();
    for (; i + 2 <= n; i += 2) {
        __m128d a = _mm_andnot_pd(sign, _mm_loadu_pd(r + i));
        acc = _mm_or_pd(acc, _mm_or_pd(_mm_cmplt_pd(a, min), _mm_cmpnle_pd(a, max)));
    }
    any = _mm_movemask_pd(acc);
#endif
    for (; i < n; i++) any |= Unusual(r[i]);
    return any != 0;
}

struct Row {
    int n;                       // lanes in use
    unsigned char redo[kLanes];  // the lane must be evaluated again the exact way
    bool any_redo;               // some lane of redo is set
    bool redo_all;

    // Most rows hold no unusual value: one quick pass finds that out.
    void MarkUnusual(const double *r) {
        if (!AnyUnusual(r, n)) return;
        for (int i = 0; i < n; i++) redo[i] |= Unusual(r[i]);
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
    int pair_index;    // the function whose values wait: 0 sin, 1 cos
    double pair_arg[kLanes], pair_val[kLanes];
    bool SinCos(int index, const double *arg, double *dst);

    // a = a (op b) over the lanes; dst is the store of a's depth
    void Binary(int b, Slot *a, Slot r, double *dst);
    void Function(int index, Slot *a, double *dst);
};

void Row::Binary(int b, Slot *a, Slot r, double *dst) {
    if (!a->v && !r.v) {
        // the same operation in every lane: once, and every lane has its outcome
        double l = a->k, rk = r.k, v;
        switch (b) {
        case 0: v = l + rk; break;
        case 1: v = l - rk; break;
        case 2: v = l * rk; break;
        case 3: v = l / rk; redo_all |= rk == 0.0; break;
        default: v = rk == 2.0 ? l * l : std::pow(l, rk); redo_all |= Suspicious(v); break;
        }
        *a = Slot{nullptr, v};
        return;
    }
    switch (b) {
    case 0: Apply(*a, r, dst, [](double x, double y) { return x + y; }); break;
    case 1: Apply(*a, r, dst, [](double x, double y) { return x - y; }); break;
    case 2: Apply(*a, r, dst, [](double x, double y) { return x * y; }); break;
    case 3:
        // a zero divisor fails that lane; the quotient computed there is never used
        if (r.v)
            MarkZero(r.v);
        else
            redo_all |= r.k == 0.0;
        Apply(*a, r, dst, [](double x, double y) { return x / y; });
        break;
    default:
        if (!r.v && r.k == 2.0) {
            const double *x = a->v;
            for (int i = 0; i < n; i++) dst[i] = x[i] * x[i];
        } else {
            Apply(*a, r, dst, [](double x, double y) { return y == 2.0 ? x * x : std::pow(x, y); });
        }
        MarkUnusual(dst);
        break;
    }
    *a = Slot{dst, 0.0};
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
    if (f == static_cast<Func1>(::fabs)) {
        for (int i = 0; i < n; i++) dst[i] = std::fabs(arg[i]);  // exact, never fails
    } else if (f == static_cast<Func1>(::sqrt)) {
        // the square root is correctly rounded wherever it is computed; a
        // negative argument gives NaN here, and that lane goes the exact way
        int i = 0;
#ifdef __SSE2__
        for (; i + 2 <= n; i += 2) _mm_storeu_pd(dst + i, _mm_sqrt_pd(_mm_loadu_pd(arg + i)));
#endif
        for (; i < n; i++) dst[i] = arg[i] >= 0.0 ? std::sqrt(arg[i]) : std::numeric_limits<double>::quiet_NaN();
        MarkUnusual(dst);
    } else if (pair_wanted && index <= 1 && SinCos(index, arg, dst)) {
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

bool Row::SinCos(int index, const double *arg, double *dst) {
    if (pair_ready && pair_index == index && std::memcmp(arg, pair_arg, n * sizeof *arg) == 0) {
        std::memcpy(dst, pair_val, n * sizeof *dst);
        pair_ready = false;
        return true;
    }
    std::memcpy(pair_arg, arg, n * sizeof *arg);  // dst may be arg
    double *wanted = dst, *other = pair_val;
    for (int i = 0; i < n; i++) {
        double sv, cv;
        ::sincos(pair_arg[i], &sv, &cv);
        wanted[i] = index == 0 ? sv : cv;
        other[i] = index == 0 ? cv : sv;
    }
    pair_ready = true;
    pair_index = 1 - index;
    return true;
}

// Lanes of values[0 .. n-1] (n <= kLanes) into results and rc.
int RowOfLanes(Expression *pexpr, int p, const double *values, int n, double *results, signed char *rc) {
    Row row;
    row.n = n;
    row.redo_all = false;
    row.any_redo = false;
    std::memset(row.redo, 0, n);
    bool has_sin = false, has_cos = false;
    for (const CalcStep *s = pexpr->plan.step; s->op != P_END; s++) {
        has_sin |= s->op == P_FUNC && s->index == 0;
        has_cos |= s->op == P_FUNC && s->index == 1;
    }
    row.pair_wanted = has_sin && has_cos && func[0].funcp == static_cast<Func1>(::sin) &&
                      func[1].funcp == static_cast<Func1>(::cos);
    row.pair_ready = false;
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
        case P_SQR:
            row.Binary(4, &stack[top], Slot{nullptr, 2.0}, lane_store[top]);
            break;
        default:
            if (s->op >= P_ADD_V)
                row.Binary(s->op - P_ADD_V, &stack[top], operand(true, *s), lane_store[top]);
            else if (s->op >= P_ADD_K)
                row.Binary(s->op - P_ADD_K, &stack[top], operand(false, *s), lane_store[top]);
            else {
                top--;
                row.Binary(s->op - P_ADD_S, &stack[top], stack[top + 1], lane_store[top]);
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

}  // namespace

int ComputeExprRow(Expression *pexpr, int p, const double *values, int n, double *results, signed char *rc) {
    math_err = 0;
    expr_err = 0;
    if (n <= 0) return 0;
    int ok = 0;
    if (p < 'a' || p > 'z' || !pexpr->plan.ready || pexpr->plan.has_assign) {
        // an assignment makes the order of the values matter: one at a time
        for (int i = 0; i < n; i++) {
            SetExprParameter(pexpr, p, values[i]);
            rc[i] = static_cast<signed char>(ComputeExpr(pexpr, &results[i]));
            ok += rc[i] == 0;
        }
        return ok;
    }
    for (int done = 0; done < n; done += kLanes) {
        int lanes = n - done < kLanes ? n - done : kLanes;
        ok += RowOfLanes(pexpr, p - 'a', values + done, lanes, results + done, rc + done);
    }
    // as after the last of n single evaluations: a failing last value was
    // evaluated the exact way last of all, and left its message
    SetExprParameter(pexpr, p, values[n - 1]);
    if (rc[n - 1] == 0) math_err = 0;
    expr_err = 0;
    return ok;
}
