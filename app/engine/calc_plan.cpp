// calc: the evaluator's own form of a compiled program (the plan), its
// one-value evaluation, and the evaluation of a whole row of values at once
// (whose kernel is calc_row.cpp).
//
// The plan does exactly the arithmetic of the program, in the same order and
// with the same operands, so its values are the program's to the last bit:
// it only folds operators whose operands are both constants (the product of
// two constants is the same whenever it is computed), turns a power of the
// constant 2 into the product the evaluator computes for it anyway, and
// lets an operator take a constant or variable operand directly instead of
// through the stack. Library functions are called through `func` at run
// time, never folded: the table may change after a compile.
#include <cmath>
#include <cstdint>
#include <cstring>

#include "calc.h"
#include "calc_internal.h"

using namespace calc_internal;  // the plan's steps P_..., the operators' application

namespace {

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

    void Step(PlanOp op, unsigned char index = 0, double k = 0.0, unsigned char index2 = 0) {
        plan->step[n++] = {op, index, index2, k};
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
        const calc_ops::OperatorRow &row = calc_ops::kOperators[b];
        double l = pending[n_pending - 2].k, r = pending[n_pending - 1].k;
        if (row.failure == calc_ops::FAIL_NEVER || (row.failure == calc_ops::FAIL_ZERO_DIVISOR && r != 0.0)) {
            n_pending--;
            pending[n_pending - 1].k = row.value(l, r);
            depth--;
            return true;
        }
    }
    if (n_pending >= 2 && !(pending[n_pending - 1].is_constant && pending[n_pending - 2].is_constant)) {
        // both operands are still pending: one step pushes the result
        Materialize(2);
        Pending l = pending[0], r = pending[1];
        n_pending = 0;
        if (l.is_constant)
            Step(PlanOp(P_KV + b), r.index, l.k);
        else if (r.is_constant)
            Step(PlanOp(P_VK + b), l.index, r.k);
        else
            Step(PlanOp(P_VV + b), l.index, 0.0, r.index);
    } else if (n_pending >= 1) {
        Materialize(1);
        Pending r = pending[0];
        n_pending = 0;
        if (b == calc_ops::OP_Pow && r.is_constant && r.k == 2.0)
            Step(P_SQR);
        else if (r.is_constant)
            Step(PlanOp(P_K + b), 0, r.k);
        else
            Step(PlanOp(P_V + b), r.index);
    } else {
        Step(PlanOp(P_S + b));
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
        } else if (calc_ops::OperatorOf(code) >= 0) {
            if (!bld.Operator(calc_ops::OperatorOf(code))) return;
        } else if (kind == CODE_FUNC || kind == CODE_ASSIGN) {
            if (bld.depth < 1 || (code & 0xFF) >= (kind == CODE_FUNC ? calc_ops::FUNCTION_COUNT : 26)) return;
            if (kind == CODE_FUNC && bld.n_pending >= 1 && !bld.pending[bld.n_pending - 1].is_constant) {
                bld.Materialize(1);
                bld.n_pending = 0;
                bld.Step(P_FUNCV, bld.pending[0].index, 0.0, (unsigned char)(code & 0xFF));
                continue;
            }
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
// The arithmetic of this platform does not trap, so math_err can change
// only inside a library call or such a check.
namespace {

__attribute__((noinline)) int RunPlan(Expression *pexpr, double *result);

}  // namespace

int ComputeExpr(Expression *pexpr, double *result) {
    math_err = 0;
    expr_err = 0;
    if (!pexpr->plan.ready) return calc_internal::RunProgram(pexpr, result);
    const CalcStep *s = pexpr->plan.step;
    if (s[0].op == P_FUNCV && s[1].op == P_END) {
        // a function of a variable, as 'sin(x)': no stack and no dispatch
        double r = pexpr->parameter[s->index];
        if (!ApplyFunction(func[s->index2], r)) return -1;
        *result = r;
        return 0;
    }
    return RunPlan(pexpr, result);
}

namespace {

int RunPlan(Expression *pexpr, double *result) {
    static void *const label[] = {
        &&end, &&loadk, &&loadv, &&assign, &&function, &&function_of_variable, &&sqr,
#define CALC_PLAN_LABEL(id, ...) &&id##_s,
        CALC_OPERATORS(CALC_PLAN_LABEL)
#undef CALC_PLAN_LABEL
#define CALC_PLAN_LABEL(id, ...) &&id##_k,
        CALC_OPERATORS(CALC_PLAN_LABEL)
#undef CALC_PLAN_LABEL
#define CALC_PLAN_LABEL(id, ...) &&id##_v,
        CALC_OPERATORS(CALC_PLAN_LABEL)
#undef CALC_PLAN_LABEL
#define CALC_PLAN_LABEL(id, ...) &&id##_kv,
        CALC_OPERATORS(CALC_PLAN_LABEL)
#undef CALC_PLAN_LABEL
#define CALC_PLAN_LABEL(id, ...) &&id##_vk,
        CALC_OPERATORS(CALC_PLAN_LABEL)
#undef CALC_PLAN_LABEL
#define CALC_PLAN_LABEL(id, ...) &&id##_vv,
        CALC_OPERATORS(CALC_PLAN_LABEL)
#undef CALC_PLAN_LABEL
    };
    static_assert(sizeof label / sizeof *label == P_COUNT, "one label per step of the plan");
    const CalcStep *s = pexpr->plan.step;
    double *const var = pexpr->parameter;
    double stack[64];
    double *below = stack;  // where the next push puts the old top
    double top = 0.0, rhs;
    const Function *fn;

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
function_of_variable:
    *below++ = top;
    top = var[s->index];
    fn = &func[s->index2];
    goto call;
function:
    fn = &func[s->index];
call:
    if (!ApplyFunction(*fn, top)) return -1;
    NEXT();
sqr:
    if (!ApplyOperator<calc_ops::OP_Pow>(top, 2.0)) return -1;
    NEXT();

    // each form of an operator takes its operands, then the operator applies
#define CALC_PLAN_STEPS(id, ...)                                          \
    id##_s: rhs = top; top = *--below; goto id##_apply;                   \
    id##_k: rhs = s->k; goto id##_apply;                                  \
    id##_v: rhs = var[s->index]; goto id##_apply;                         \
    id##_kv: *below++ = top; top = s->k; rhs = var[s->index]; goto id##_apply;  \
    id##_vk: *below++ = top; top = var[s->index]; rhs = s->k; goto id##_apply;  \
    id##_vv: *below++ = top; top = var[s->index]; rhs = var[s->index2]; goto id##_apply; \
    id##_apply:                                                           \
    if (!ApplyOperator<calc_ops::OP_##id>(top, rhs)) return -1;           \
    NEXT();
    CALC_OPERATORS(CALC_PLAN_STEPS)
#undef CALC_PLAN_STEPS
end:
#undef NEXT
    *result = top;
    return 0;
}

}  // namespace

/* ---- a row of values at once ---- */

namespace {

bool HasAvx2() {
#ifdef CALC_ROW_AVX2_KERNEL
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2");
#else
    return false;
#endif
}

int RowOfLanes(Expression *pexpr, int p, const double *values, int n, double *results, signed char *rc) {
#ifdef CALC_ROW_AVX2_KERNEL
    if (calc_internal::row_avx2) return row_kernel_avx2::RowOfLanes(pexpr, p, values, n, results, rc);
#endif
    return row_kernel_base::RowOfLanes(pexpr, p, values, n, results, rc);
}

}  // namespace

bool calc_internal::row_avx2 = HasAvx2();
#ifdef CALC_ROW_AVX2_KERNEL
const bool calc_internal::row_avx2_built = true;
#else
const bool calc_internal::row_avx2_built = false;
#endif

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
    for (int done = 0; done < n; done += kRowLanes) {
        int lanes = n - done < kRowLanes ? n - done : kRowLanes;
        ok += RowOfLanes(pexpr, p - 'a', values + done, lanes, results + done, rc + done);
    }
    // as after the last of n single evaluations: a failing last value was
    // evaluated the exact way last of all, and left its message
    SetExprParameter(pexpr, p, values[n - 1]);
    if (rc[n - 1] == 0) math_err = 0;
    expr_err = 0;
    return ok;
}
