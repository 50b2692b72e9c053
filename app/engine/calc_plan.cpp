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
#include <cmath>
#include <cstdint>
#include <cstring>

#include "calc.h"
#include "calc_internal.h"

using calc_internal::ReportIfFailed;
using calc_internal::SetDivideByZero;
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
    // push the result of an operator whose two operands are a constant or a
    // variable each: k op var[index], var[index] op k, var[index] op var[index2]
    P_ADD_KV, P_SUB_KV, P_MUL_KV, P_DIV_KV, P_POW_KV,
    P_ADD_VK, P_SUB_VK, P_MUL_VK, P_DIV_VK, P_POW_VK,
    P_ADD_VV, P_SUB_VV, P_MUL_VV, P_DIV_VV, P_POW_VV,
    P_FUNCV,  // push func[index2](var[index])
    P_COUNT
};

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
    if (n_pending >= 2 && !(pending[n_pending - 1].is_constant && pending[n_pending - 2].is_constant)) {
        // both operands are still pending: one step pushes the result
        Materialize(2);
        Pending l = pending[0], r = pending[1];
        n_pending = 0;
        if (l.is_constant)
            Step(PlanOp(P_ADD_KV + b), r.index, l.k);
        else if (r.is_constant)
            Step(PlanOp(P_ADD_VK + b), l.index, r.k);
        else
            Step(PlanOp(P_ADD_VV + b), l.index, 0.0, r.index);
    } else if (n_pending >= 1) {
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
        const Function &f = func[s->index2];
        double arg = pexpr->parameter[s->index];
        double r = f.funcp(arg);
        if (math_err) return -1;
        if (Suspicious(r) && ReportIfFailed(f.funcp, f.funcname, arg, 0.0)) return -1;
        *result = r;
        return 0;
    }
    return RunPlan(pexpr, result);
}

namespace {

int RunPlan(Expression *pexpr, double *result) {
    static void *const label[P_COUNT] = {
        &&end,   &&loadk, &&loadv, &&assign, &&function, &&sqr,
        &&add_s, &&sub_s, &&mul_s, &&div_s,  &&pow_s,
        &&add_k, &&sub_k, &&mul_k, &&div_k,  &&pow_k,
        &&add_v, &&sub_v, &&mul_v, &&div_v,  &&pow_v,
        &&add_kv, &&sub_kv, &&mul_kv, &&div_kv, &&pow_kv,
        &&add_vk, &&sub_vk, &&mul_vk, &&div_vk, &&pow_vk,
        &&add_vv, &&sub_vv, &&mul_vv, &&div_vv, &&pow_vv,
        &&function_of_variable,
    };
    const CalcStep *s = pexpr->plan.step;
    double *const var = pexpr->parameter;
    double stack[64];
    double *below = stack;  // where the next push puts the old top
    double top = 0.0, rhs, base;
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
call: {
    const Function &f = *fn;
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
#define PAIR(name) \
    name##_kv: *below++ = top; top = s->k; rhs = var[s->index]; goto name; \
    name##_vk: *below++ = top; top = var[s->index]; rhs = s->k; goto name; \
    name##_vv: *below++ = top; top = var[s->index]; rhs = var[s->index2]; goto name;
    PAIR(add)
    PAIR(sub)
    PAIR(mul)
    PAIR(div)
#undef PAIR
pow_kv: *below++ = top; top = s->k; rhs = var[s->index]; goto power;
pow_vk: *below++ = top; top = var[s->index]; rhs = s->k; goto power;
pow_vv: *below++ = top; top = var[s->index]; rhs = var[s->index2]; goto power;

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

}  // namespace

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

}  // namespace

// The kernel for the baseline instruction set, and once more for AVX2 where
// the processor has it: a row step then handles four lanes per instruction.
namespace row_base {
#include "calc_row.inc"
}  // namespace row_base
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
#pragma GCC push_options
#pragma GCC target("avx2")
namespace row_avx2 {
#include "calc_row.inc"
}  // namespace row_avx2
#pragma GCC pop_options
#define CALC_ROW_AVX2 1
#endif

namespace {

bool HasAvx2() {
#ifdef CALC_ROW_AVX2
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2");
#else
    return false;
#endif
}

}  // namespace

bool calc_internal::row_avx2 = HasAvx2();

namespace {

int RowOfLanes(Expression *pexpr, int p, const double *values, int n, double *results, signed char *rc) {
#ifdef CALC_ROW_AVX2
    if (calc_internal::row_avx2) return row_avx2::RowOfLanes(pexpr, p, values, n, results, rc);
#endif
    return row_base::RowOfLanes(pexpr, p, values, n, results, rc);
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
