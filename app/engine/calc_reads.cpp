// calc: which variables a compiled program takes from outside, found from
// the program itself. The program runs straight through from its first step
// to its end code, so the order of its steps is the order of their effects.
#include "calc.h"

unsigned ExprReadsFirst(const Expression *pexpr) {
    unsigned read = 0, stored = 0;
    for (int i = 0; i < EXPR_PROGRAM_LENGTH; i++) {
        const unsigned code = pexpr->operat[i];
        const unsigned kind = code & 0xFF00, index = code & 0xFF;
        if (kind == CODE_END) break;
        if (index >= 26) continue;
        const unsigned bit = 1u << index;
        if (kind == CODE_VAR && !(stored & bit)) read |= bit;
        if (kind == CODE_ASSIGN) stored |= bit;
    }
    return read;
}

unsigned ExprStores(const Expression *pexpr) {
    unsigned stored = 0;
    for (int i = 0; i < EXPR_PROGRAM_LENGTH; i++) {
        const unsigned code = pexpr->operat[i];
        const unsigned kind = code & 0xFF00, index = code & 0xFF;
        if (kind == CODE_END) break;
        if (kind == CODE_ASSIGN && index < 26) stored |= 1u << index;
    }
    return stored;
}
