// calc: the expression compiler (text -> postfix program) and evaluator.
#include "calc.h"
#include "calc_internal.h"

#include <cfenv>
#include <cmath>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#if defined(__x86_64__) && defined(__SSE2__)
#include <xmmintrin.h>
#endif

/* ---- module state ---- */

// One entry per function row of the table, in its order.
#define CALC_FUNC_ENTRY(id, name, library, ...) {library, name},
Function func[calc_ops::FUNCTION_COUNT] = {CALC_FUNCTIONS(CALC_FUNC_ENTRY)};
#undef CALC_FUNC_ENTRY

int expr_err;
int math_err;
char serror[128];
const char *errors[5] = {"", "Brackets Error", "Unknown Function", "Invalid Symbol", "Syntax Error"};

namespace {

constexpr int kCapacity = EXPR_PROGRAM_LENGTH;  // operat, operand and the operator stack
constexpr int kTokenLength = 63;  // characters of one token, without the terminator

const char *const kStackOverflow = "Stack overflow";

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
int LetterIndex(char c) { return (c >= 'a' ? c - 'a' : c - 'A'); }
unsigned Level(unsigned code) { return code & 0x7000; }

}  // namespace

void calc_internal::SetMessage(const char *text) {
    size_t n = 0;
    for (; text[n] && n < sizeof serror - 1; n++) serror[n] = text[n];
    serror[n] = '\0';
}

void calc_internal::SetDivideByZero() {
    SetMessage("Divide by zero");
    math_err = 1;
}

void calc_internal::InstallFPEHandler() {
    // arithmetic here does not trap: the handler is installed once, not per call
    static bool installed = false;
    if (installed) return;
    installed = true;
    std::signal(SIGFPE, FPEHandler);
}

using calc_internal::ApplyFunction;
using calc_internal::ApplyOperator;
using calc_internal::SetMessage;

/* ---- scanner ---- */

const char *scan(const char *str, char *buf, int *tok) {
    while (*str == ' ' || *str == '\t') str++;
    if (*str == '\0') return nullptr;

    int n = 0;
    auto take = [&] { buf[n++] = *str++; };
    auto take_digits = [&] {
        while (n < kTokenLength && IsDigit(*str)) take();
    };

    if (IsDigit(*str) || *str == '.') {
        take();
        take_digits();
        if (n < kTokenLength && *str == '.') {
            take();
            take_digits();
        }
        if (n < kTokenLength && (*str == 'e' || *str == 'E')) {
            take();
            if (n < kTokenLength && (*str == '+' || *str == '-')) take();
            take_digits();
        }
        *tok = TOK_NUMBER;
    } else if (IsLetter(*str)) {
        while (n < kTokenLength && (IsLetter(*str) || IsDigit(*str))) take();
        *tok = n == 1 ? TOK_VARIABLE : TOK_NAME;
    } else {
        take();
        *tok = TOK_SYMBOL;
    }
    buf[n] = '\0';
    return str;
}

/* ---- sequence check ---- */

namespace {

bool Forbidden(int prev, int cur) {
    switch (prev) {
    case TOK_OPEN:
    case TOK_SYMBOL:
        return cur == TOK_SYMBOL || cur == TOK_ASSIGN || cur == TOK_CLOSE || cur == TOK_END;
    case TOK_CLOSE:
    case TOK_NUMBER:
        return cur == TOK_NAME || cur == TOK_VARIABLE || cur == TOK_NUMBER || cur == TOK_ASSIGN ||
               cur == TOK_OPEN;
    case TOK_ASSIGN:
        return cur == TOK_CLOSE || cur == TOK_SYMBOL || cur == TOK_END;
    case TOK_NAME:
        return cur != TOK_OPEN;
    case TOK_VARIABLE:
        return cur == TOK_NUMBER || cur == TOK_VARIABLE || cur == TOK_OPEN || cur == TOK_NAME;
    default:
        return false;
    }
}

}  // namespace

int g_err(int err, int tok1, int tok2, const char *s1, const char *s2) {
    if (err == 0 && Forbidden(tok1, tok2)) err = 4;
    if (expr_err == 5 || err == 5) {
        SetMessage(kStackOverflow);
    } else if (err == 4 && tok1 == TOK_NUMBER && (tok2 == TOK_NAME || tok2 == TOK_VARIABLE)) {
        // a number before a letter is most often a product written as on paper
        std::snprintf(serror, sizeof serror, "%s : %s%s (write %s*%s)", errors[err], s1, s2, s1, s2);
    } else if (err >= 1 && err <= 4) {
        // the two token texts may hold 63 characters each: cut to the buffer
        std::snprintf(serror, sizeof serror, "%s : %s%s", errors[err], s1, s2);
    }
    return err;
}

/* ---- bounded stores ---- */

void pushi(unsigned short *slot, unsigned short *base, unsigned code) {
    if (slot >= base && slot < base + kCapacity)
        *slot = static_cast<unsigned short>(code);
    else
        expr_err = 5;
}

void pushd(double *slot, double *base, double value) {
    if (slot >= base && slot < base + kCapacity)
        *slot = value;
    else
        expr_err = 5;
}

/* ---- compiler ---- */

namespace {

// Working state of one compile. Positions never pass the capacity, so every
// slot handed to pushi/pushd lies inside its array or just past its end.
struct Compiler {
    Expression *e;
    int n_operat = 0;
    int n_operand = 0;
    unsigned short stack[kCapacity];
    int n_stack = 0;

    void Emit(unsigned code) {
        pushi(e->operat + n_operat, e->operat, code);
        if (expr_err != 5 && n_operat < kCapacity) n_operat++;
    }
    void EmitConstant(double value) {
        Emit(CODE_CONST);
        pushd(e->operand + n_operand, e->operand, value);
        if (expr_err != 5 && n_operand < kCapacity) n_operand++;
    }
    // A sign that follows an operator waits on the operator stack as one of
    // these: its level lets the operand's powers go first and makes any
    // other operator that follows apply it at once. In the program it is
    // the ordinary + or -.
    static constexpr unsigned kOperandPlus = 0x2200, kOperandMinus = 0x2300;
    static_assert(calc_ops::OperatorOf(kOperandPlus) < 0 && calc_ops::OperatorOf(kOperandMinus) < 0,
                  "a waiting sign's code is no operator's");
    void EmitOperator(unsigned code) {
        Emit(code == kOperandPlus ? CODE_ADD : code == kOperandMinus ? CODE_SUB : code);
    }
    void Push(unsigned code) {
        pushi(stack + n_stack, stack, code);
        if (expr_err != 5 && n_stack < kCapacity) n_stack++;
    }
    unsigned Top() const { return stack[n_stack - 1]; }
    // Moves operators into the program until a bracket marker is on top or the stack is empty.
    void PopToBracket() {
        while (n_stack > 0 && Top() != CODE_BRACKET) EmitOperator(stack[--n_stack]);
    }

    void Name(const char *text);
    void Symbol(char c, int *cls, int *prev_cls);
};

void Compiler::Name(const char *text) {
    for (int i = 0; i < calc_ops::FUNCTION_COUNT; i++) {
        if (std::strcmp(text, func[i].funcname) == 0) {
            Push(CODE_FUNC + i);
            return;
        }
    }
    expr_err = 2;
}

void Compiler::Symbol(char c, int *cls, int *prev_cls) {
    unsigned pending = 0;
    switch (c) {
    case '(': case '[': case '{':
        Push(CODE_BRACKET);
        *cls = TOK_OPEN;
        return;
    case ')': case ']': case '}':
        PopToBracket();
        if (n_stack > 0)
            n_stack--;
        else
            expr_err = 1;
        *cls = TOK_CLOSE;
        return;
    case '=': {
        unsigned top = n_stack > 0 ? Top() : 0;
        bool allowed = *prev_cls == TOK_VARIABLE &&
                       (n_stack == 0 || top == CODE_BRACKET || (top & 0xFF00) == CODE_ASSIGN);
        if (allowed) {
            // the variable's push becomes a store into it
            n_operat--;
            Push(CODE_ASSIGN + (e->operat[n_operat] & 0xFF));
        } else {
            expr_err = 4;
        }
        *cls = TOK_ASSIGN;
        return;
    }
    default: {
        int op = calc_ops::OperatorOfSymbol(c);
        if (op < 0) {
            expr_err = 3;
            return;
        }
        pending = calc_ops::kOperators[op].code;
        break;
    }
    }
    if ((pending == CODE_ADD || pending == CODE_SUB) &&
        (*prev_cls == TOK_OPEN || *prev_cls == TOK_ASSIGN || *prev_cls == TOK_SYMBOL)) {
        // a unary sign is 0 and the ordinary operator: '-x^2' is 0 - x^2
        EmitConstant(0.0);
        if (*prev_cls == TOK_SYMBOL && expr_err == 0) {
            // after an operator it belongs to the operand that follows:
            // '2*-3' is 2 * (0 - 3), 'e^-x^2' is e^(0 - x^2)
            Push(pending == CODE_ADD ? kOperandPlus : kOperandMinus);
            *prev_cls = TOK_NUMBER;
            return;
        }
        *prev_cls = TOK_NUMBER;
    }
    if (expr_err != 0) return;
    while (n_stack > 0 && Level(Top()) >= Level(pending)) EmitOperator(stack[--n_stack]);
    Push(pending);
}

}  // namespace

int ParseExpr(Expression *pexpr) {
    math_err = 0;
    expr_err = 0;
    pexpr->plan.ready = 0;
    pexpr->buffer[sizeof pexpr->buffer - 1] = '\0';
    if (pexpr->buffer[0] == '\0') {
        pexpr->operat[0] = CODE_END;
        calc_internal::BuildPlan(pexpr);
        return 0;
    }

    Compiler c;
    c.e = pexpr;
    char prev_text[kTokenLength + 1] = "";
    char text[kTokenLength + 1];
    int prev_cls = TOK_OPEN;
    int cls = 0;
    const char *pos = pexpr->buffer;

    while (expr_err == 0 && (pos = scan(pos, text, &cls)) != nullptr) {
        switch (cls) {
        case TOK_NUMBER:
            c.EmitConstant(std::atof(text));
            break;
        case TOK_NAME:
            if (std::strcmp(text, "pi") == 0) {
                // pi: the name people write for the constant held in p
                cls = TOK_VARIABLE;
                c.Emit(CODE_VAR + LetterIndex('p'));
            } else {
                c.Name(text);
            }
            break;
        case TOK_VARIABLE:
            c.Emit(CODE_VAR + LetterIndex(text[0]));
            break;
        default:
            c.Symbol(text[0], &cls, &prev_cls);
            break;
        }
        expr_err = g_err(expr_err, prev_cls, cls, prev_text, text);
        prev_cls = cls;
        std::strcpy(prev_text, text);
    }
    if (expr_err != 0) return -1;

    c.PopToBracket();
    if (c.n_stack > 0) expr_err = 1;  // an opening bracket never closed
    expr_err = g_err(expr_err, prev_cls, TOK_END, prev_text, "");

    pushi(pexpr->operat + c.n_operat, pexpr->operat, CODE_END);
    if (expr_err == 5) SetMessage(kStackOverflow);
    if (expr_err != 0) return -1;
    calc_internal::BuildPlan(pexpr);
    return 0;
}

/* ---- evaluator ---- */

namespace {

const char *KindText(int type) {
    static const char *const kinds[] = {"Domain Error", "Singularity", "Overflow", "Underflow",
                                        "Total loss of significance", "Partial loss of significance"};
    return type >= 1 && type <= 6 ? kinds[type - 1] : "Undefined error";
}

#if !(defined(__x86_64__) && defined(__SSE2__))
// Maps the floating-point status of a failed library call to the error kind, 0 for none.
int KindFromStatus() {
    int raised = std::fetestexcept(FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW | FE_UNDERFLOW);
    if (raised & FE_INVALID) return 1;
    if (raised & FE_DIVBYZERO) return 2;
    if (raised & FE_OVERFLOW) return 3;
    if (raised & FE_UNDERFLOW) return 4;
    return 0;
}
#endif

}  // namespace

namespace {

// The library functions are pure: calling again on a clean status
// reproduces exactly the flags of the first call.
template <class Call>
int ReportIfFailedCall(Call call, const char *name, double a, double b) {
#if defined(__x86_64__) && defined(__SSE2__)
    // The library's double functions compute in SSE registers here: their
    // status is all in MXCSR, which is quicker to clear, read and restore
    // than the whole floating-point environment. The plot meets this path
    // at every column where its function fails.
    const unsigned saved = _mm_getcsr();
    _mm_setcsr(saved & ~0x3Fu);
    double r = call();
    const unsigned raised = _mm_getcsr();
    _mm_setcsr(saved);
    int kind = raised & 0x01 ? 1 : raised & 0x04 ? 2 : raised & 0x08 ? 3 : raised & 0x10 ? 4 : 0;
#else
    std::fenv_t saved;
    std::feholdexcept(&saved);
    double r = call();
    int kind = KindFromStatus();
    std::fesetenv(&saved);
#endif
    if (kind == 0) return 0;
    struct exception e = {kind, name, a, b, r};
    return _matherr(&e);
}

}  // namespace

// The function is called through a pointer the compiler cannot see into, so
// that the call stays between the clearing and the reading of the status.
int calc_internal::ReportIfFailed(Func1 f, const char *name, double a) {
    Func1 volatile call = f;
    return ReportIfFailedCall([&] { return call(a); }, name, a, 0.0);
}

int calc_internal::ReportIfFailed(calc_ops::Func2 f, const char *name, double a, double b) {
    calc_ops::Func2 volatile call = f;
    return ReportIfFailedCall([&] { return call(a, b); }, name, a, b);
}

int _matherr(struct exception *e) {
    // "%s: %s", put together by hand: it is written for every failing column of a plot
    size_t n = 0;
    for (const char *part : {e->name ? e->name : "(null)", ": ", KindText(e->type)})
        for (; *part && n < sizeof serror - 1; part++) serror[n++] = *part;
    serror[n] = '\0';
    math_err = 1;
    return 1;
}

void FPEHandler(int) { math_err = 1; }

void SetExprParameter(Expression *pexpr, int p, double value) {
    if (p >= 'a' && p <= 'z') pexpr->parameter[p - 'a'] = value;
}

// The program code by code, for a record without a plan (zeroed, or filled
// by hand): the top of the stack stays in a register, each step jumps
// straight to the next, and the floating-point status is looked at only
// after a library call gave a suspicious result. The arithmetic of this
// platform does not trap, so math_err can change only inside a library call
// or such a check, and the loop need not test it before every step.
// hot: its steps are jump targets worth aligning
[[gnu::hot]] int calc_internal::RunProgram(Expression *pexpr, double *result) {
    // kind_label: what a step does; rhs_label: what the step after a pushed
    // value does with that value while it is still in a register, so that an
    // operator right after its operand never goes through the stack
    static void *kind_label[256], *rhs_label[256];
    if (!kind_label[0]) {
        calc_internal::InstallFPEHandler();
        for (void *&label : kind_label) label = &&end;  // the end code and anything unknown
        for (void *&label : rhs_label) label = &&push_rhs;
        // unknown two-operand kinds still take their right operand before ending
        for (unsigned k = CODE_ADD >> 8; k < (CODE_FUNC >> 8); k++) {
            kind_label[k] = &&pop_and_end;
            rhs_label[k] = &&end;
        }
        kind_label[CODE_ASSIGN >> 8] = &&assign;
        kind_label[CODE_FUNC >> 8] = &&function;
        kind_label[CODE_CONST >> 8] = &&constant;
        kind_label[CODE_VAR >> 8] = &&variable;
#define CALC_OPERATOR_LABELS(id, symbol, code, ...) \
    kind_label[(code) >> 8] = &&id##_pop;           \
    rhs_label[(code) >> 8] = &&id##_rhs;
        CALC_OPERATORS(CALC_OPERATOR_LABELS)
#undef CALC_OPERATOR_LABELS
    }
    const unsigned short *op = pexpr->operat;
    if (*op == CODE_END) {
        *result = 0.0;
        return 0;
    }
    double *const var = pexpr->parameter;
    const double *next_constant = pexpr->operand;
    double stack[kCapacity];
    double *below = stack;  // where the next push puts the old top
    double top = 0.0;
    double rhs = 0.0;       // a pushed value not yet on the stack, or a right operand

#define NEXT_STEP() goto *kind_label[*++op >> 8]
    goto *kind_label[*op >> 8];

constant:
    rhs = *next_constant++;
    goto *rhs_label[*++op >> 8];
variable:
    rhs = var[*op & 0xFF];
    goto *rhs_label[*++op >> 8];
push_rhs:  // the value starts a new operand: the step at op has not run yet
    *below++ = top;
    top = rhs;
    goto *kind_label[*op >> 8];
assign:
    var[*op & 0xFF] = top;
    NEXT_STEP();

    // an operator: its right operand from the stack (pop), or the value
    // just pushed, still in a register (rhs)
#define CALC_OPERATOR_STEP(id, ...)                                     \
    id##_pop:                                                           \
    rhs = top;                                                          \
    top = *--below;                                                     \
    id##_rhs:                                                           \
    if (!ApplyOperator<calc_ops::OP_##id>(top, rhs)) return -1;         \
    NEXT_STEP();
    CALC_OPERATORS(CALC_OPERATOR_STEP)
#undef CALC_OPERATOR_STEP

function:
    if (!ApplyFunction(func[*op & 0xFF], top)) return -1;
    NEXT_STEP();
pop_and_end:
    top = *--below;
end:
#undef NEXT_STEP
    *result = top;
    return 0;
}
