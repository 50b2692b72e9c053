// calc: compiles an expression of single-letter variables into a postfix
// program and evaluates it. Plain procedural code with module state; it knows
// nothing of the toolkit.
#ifndef CURVIX_CALC_H
#define CURVIX_CALC_H

// The evaluator's own form of a compiled program, built by ParseExpr next to
// the program: constants folded, a square as one step, an operand taken
// straight into the operator that uses it. Private to calc; a record whose
// plan is not ready (zeroed, or filled by hand) runs its program directly.
struct CalcStep {
    unsigned char op;      // what the step does (PlanOp, calc_internal.h)
    unsigned char index;   // variable or function index
    unsigned char index2;  // a second variable, or the function of a variable
    double k;              // constant operand
};
// The most steps a compiled program has, its end code among them.
enum { EXPR_PROGRAM_LENGTH = 64 };

struct CalcPlan {
    unsigned char ready;       // 1: built from the record's current program
    unsigned char has_assign;  // the program stores into a variable
    CalcStep step[EXPR_PROGRAM_LENGTH];
};

// One compiled expression with its own variables. A compile rewrites the
// program and constants and never touches the variables.
struct Expression {
    double parameter[26];       // variables 'a'..'z'
    double operand[EXPR_PROGRAM_LENGTH];  // constants, in the order the program takes them
    unsigned short operat[EXPR_PROGRAM_LENGTH];  // program codes, the last one is the end code
    char buffer[128];           // source text, NUL-terminated, filled by the caller
    CalcPlan plan;              // private: see CalcPlan
};

typedef double (*Func1)(double);

// An entry of the function table: the index in `func` is the low byte of code 0x4000 + i.
struct Function {
    Func1 funcp;
    const char *funcname;
};

// The math library's error record as the error hook sees it.
struct exception {
    int type;          // 1 domain, 2 singularity, 3 overflow, 4 underflow, 5/6 loss of significance
    const char *name;  // library name of the failing function ("sqrt", "pow", ...)
    double arg1;
    double arg2;
    double retval;
};

// Program codes (high byte: kind of step; bits 0x7000 of an operator: its level).
enum : unsigned {
    CODE_BRACKET = 0x0100,  // opening bracket marker, only on the compiler's operator stack
    CODE_ASSIGN = 0x0300,   // + variable index: store the top, keep it
    CODE_ADD = 0x1100,
    CODE_SUB = 0x1200,
    CODE_MUL = 0x2000,
    CODE_DIV = 0x2100,
    CODE_POW = 0x3000,
    CODE_FUNC = 0x4000,     // + function index
    CODE_CONST = 0x5000,
    CODE_END = 0x5300,
    CODE_VAR = 0x5400,      // + variable index
};

// sin cos tan asin acos atan exp log log10 sqrt sinh cosh tanh fabs ceil floor:
// one entry per function of the language (calc_ops.h), in its order
extern Function func[];
extern int expr_err;            // error code of the last compile, 0 = none
extern int math_err;            // set when an evaluation fails
extern char serror[128];        // message of the last failure, always terminated
extern const char *errors[5];   // compile messages by error code 0..4

// Compiles pexpr->buffer. Returns 0, or -1 with expr_err and serror set.
int ParseExpr(Expression *pexpr);

// Evaluates the program of a record whose last compile succeeded.
// Returns 0 and stores the value, or -1 with math_err set and *result untouched.
int ComputeExpr(Expression *pexpr, double *result);

// Evaluates the record at n values of variable p ('a'..'z'), as n calls of
// SetExprParameter and ComputeExpr would, value and failure alike, but in one
// pass over the program for a whole row. rc[i] gets what ComputeExpr returned
// for values[i]; results[i] is written only where it succeeded. Afterwards
// variable p holds values[n - 1], and math_err and serror are those of the
// last value. Returns the number of values that succeeded.
int ComputeExprRow(Expression *pexpr, int p, const double *values, int n, double *results, signed char *rc);

// The value of a record whose last compile succeeded and its slope, the
// derivative with respect to variable p ('a'..'z'), at the variables'
// current values, carried along the program step by step (no difference
// quotient). Returns 0 with *value exactly what ComputeExpr gives and *slope
// the derivative, NaN where the expression has none (a jump of floor or
// ceil, fabs at 0, sqrt at 0, an infinite one); or -1 as ComputeExpr fails,
// with *value and *slope untouched. Variables change as in ComputeExpr.
int ComputeExprSlope(Expression *pexpr, int p, double *value, double *slope);

// ComputeExprSlope at n values of variable p, as ComputeExprRow is to
// ComputeExpr: rc[i] is what ComputeExprSlope returned for values[i],
// results[i] and slopes[i] are written only where it succeeded; afterwards p
// holds values[n - 1]. Returns the number of values that succeeded.
int ComputeExprSlopeRow(Expression *pexpr, int p, const double *values, int n, double *results, double *slopes,
                        signed char *rc);

// The variables a record whose last compile succeeded reads before it
// stores into them, as bits 1 << (letter - 'a'): those whose values come
// from outside the expression ('a*x' reads a and x; '(a=2)*x' only x).
unsigned ExprReadsFirst(const Expression *pexpr);
// The variables the record's program stores into anywhere, as the same bits
// ('(a=a+1)*x' stores into a, whose value then changes at every evaluation).
unsigned ExprStores(const Expression *pexpr);

// Sets variable p ('a'..'z') of the record; any other p is ignored.
void SetExprParameter(Expression *pexpr, int p, double value);

// Math error hook: writes "name: kind" into serror, sets math_err, returns 1.
int _matherr(struct exception *e);

// Floating-point exception signal handler: sets math_err.
void FPEHandler(int signal);

#endif
