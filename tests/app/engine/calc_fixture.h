// Shared helpers of the engine's suites.
#pragma once
#include <cstring>
#include <string>

#include "calc.h"

// A fresh record holding `text` (cut to the buffer, as a field would).
inline Expression MakeExpr(const std::string &text) {
    Expression e{};
    std::strncpy(e.buffer, text.c_str(), sizeof e.buffer - 1);
    return e;
}

// `unit` repeated n times, joined by `sep`.
inline std::string Repeat(const std::string &unit, int n, const std::string &sep = "") {
    std::string s;
    for (int i = 0; i < n; i++) s += (i ? sep : "") + unit;
    return s;
}
