// The view as a command line: what `curvix` needs to draw it again.
#include "command_line.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "grid.h"
#include "params.h"
#include "view.h"

// A word as a POSIX shell reads it back: as it is when it holds only
// characters no shell treats specially, else in single quotes, each quote
// inside closed, escaped and opened again.
static void Word(std::string *line, const std::string &w) {
    static const char plain[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_@%+=:,./-";
    line->push_back(' ');
    if (!w.empty() && w.find_first_not_of(plain) == std::string::npos) {
        *line += w;
        return;
    }
    line->push_back('\'');
    for (char c : w) {
        if (c == '\'')
            *line += "'\\''";
        else
            line->push_back(c);
    }
    line->push_back('\'');
}

// Both ends of a range with the 17 significant digits that read back as
// the same doubles.
static std::string Range(double lo, double hi) {
    char text[64];
    std::snprintf(text, sizeof text, "%.17g:%.17g", lo, hi);
    return text;
}

int ViewCommandLine(char *text, int size) {
    std::string line = "curvix";
    unsigned letters = 0;
    for (int ii = 0; ii < CURVE_COUNT; ii++) {
        if (!CurveShown(ii)) continue;
        const char *value = YEditValue(curve_table[ii].field);
        Word(&line, std::string("-") + curve_table[ii].letter);
        Word(&line, value);
        Expression e;
        std::memset(&e, 0, sizeof e);
        std::snprintf(e.buffer, sizeof e.buffer, "%s", value);
        if (ParseExpr(&e) == 0) letters |= ParamLettersOf(&e);
    }
    // the parameters' values, and their ends where they are not the first
    // ones: only those the copied curves read (a field edited and not
    // entered is left out, and so are the parameters only it had), as the
    // command line takes no other
    letters = ParamRows(letters);
    for (int k = 0; k < n_params; k++) {
        const PLOT_PARAM &p = params[k];
        if (!(letters & (1u << (p.letter - 'a')))) continue;
        char set[128];
        int n = std::snprintf(set, sizeof set, "%c=%.17g", p.letter, p.value);
        if (p.lo != PARAM_LO || p.hi != PARAM_HI) std::snprintf(set + n, sizeof set - n, ",%s", Range(p.lo, p.hi).c_str());
        Word(&line, "--set");
        Word(&line, set);
    }
    Word(&line, "-x");
    Word(&line, Range(xmin, xmax));
    Word(&line, "-y");
    Word(&line, Range(ymin, ymax));
    if (y_locked) Word(&line, "--lock");
    if (grid_on) Word(&line, "--grid");
    if (exact_drawing) Word(&line, "--exact");
    Word(&line, "--size");
    Word(&line, std::to_string(wsize + 1) + "x" + std::to_string(hsize + 1));
    if (int(line.size()) >= size) return 0;
    std::memcpy(text, line.c_str(), line.size() + 1);
    return int(line.size());
}
