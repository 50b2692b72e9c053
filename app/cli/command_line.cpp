// The view as a command line: what `curvix` needs to draw it again.
#include "command_line.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "options.h"
#include "plot_state.h"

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

int ViewCommandLine(const PLOT_STATE *st, char *text, int size) {
    std::string line = "curvix";
    // the curves, each as its kind writes itself (the derivatives: by
    // --derivative), those of the data sets after the parameters
    unsigned letters = 0;
    std::vector<std::string> words[2];
    for (int ii = 0; ii < int(st->curves.size()); ii++) {
        const CURVE_KIND *kind = st->curves[ii].kind;
        if (kind->options) letters |= kind->options(*st, ii, &words[kind->options_last ? 1 : 0]);
    }
    for (const std::string &w : words[0]) Word(&line, w);
    // the parameters' values, and their ends where they are not the first
    // ones: only those the copied curves read (a curve left out takes the
    // parameters only it had with it), as the command line takes no other
    letters = ParamRows(letters);
    for (int k = 0; k < st->n_params; k++) {
        const PLOT_PARAM &p = st->params[k];
        if (!(letters & (1u << (p.letter - 'a')))) continue;
        char set[128];
        int n = std::snprintf(set, sizeof set, "%c=%.17g", p.letter, p.value);
        if (p.lo != PARAM_LO || p.hi != PARAM_HI) std::snprintf(set + n, sizeof set - n, ",%s", Range(p.lo, p.hi).c_str());
        Word(&line, "--set");
        Word(&line, set);
    }
    for (const std::string &w : words[1]) Word(&line, w);
    Word(&line, "-x");
    Word(&line, Range(st->xmin, st->xmax));
    Word(&line, "-y");
    Word(&line, Range(st->ymin, st->ymax));
    if (st->y_locked) Word(&line, "--lock");
    if (st->grid_on) Word(&line, "--grid");
    if (st->exact_drawing) Word(&line, "--exact");
    if (st->derivatives) Word(&line, "--derivative");
    if (st->area_on) {
        Word(&line, "--area");
        Word(&line, Range(st->area_a, st->area_b));
    }
    Word(&line, "--size");
    Word(&line, std::to_string(st->wsize + 1) + "x" + std::to_string(st->hsize + 1));
    if (int(line.size()) >= size) return 0;
    std::memcpy(text, line.c_str(), line.size() + 1);
    return int(line.size());
}
