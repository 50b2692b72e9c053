// Any text of up to 127 bytes compiles or fails cleanly; a compiled program
// evaluates at a few values of x; every message stays terminated.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "calc.h"

namespace {

void CheckMessage() {
    if (!std::memchr(serror, '\0', sizeof serror)) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    if (size > 127) return 0;
    Expression e{};
    std::memcpy(e.buffer, data, size);
    for (int i = 0; i < 26; i++) e.parameter[i] = 0.25 * i - 3;

    int rc = ParseExpr(&e);
    CheckMessage();
    if (expr_err < 0 || expr_err > 5 || (rc == 0) != (expr_err == 0)) std::abort();
    if (rc != 0) return 0;

    const double xs[] = {0.0, -1.0, 0.5, 3.0, 1e300, -1e-310};
    for (double x : xs) {
        SetExprParameter(&e, 'x', x);
        double r = 42.0;
        int ok = ComputeExpr(&e, &r);
        CheckMessage();
        if (ok != 0 && (ok != -1 || math_err != 1 || r != 42.0)) std::abort();
    }
    return 0;
}
