// The command line of curvix. Expressions and ranges are checked the way the
// fields check them: the same filters, the same compiler, the same messages.
#include "options.h"

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <strings.h>

#include "calc.h"

const char curvix_usage[] =
    "usage: curvix [-f EXPR] [-g EXPR] [-x MIN:MAX] [-y MIN:MAX|auto] [--lock] [--grid] [--exact]\n"
    "              [--size WxH] [--scale K] [--screenshot FILE] [--plot-only]\n"
    "              [--help] [--version]\n"
    "  -f EXPR, -g EXPR     plot f(x) and g(x), as if typed and entered in their fields\n"
    "  -x MIN:MAX           visible x range (default -3:3)\n"
    "  -y MIN:MAX           visible y range (default -2:2); -y auto fits it to the curves\n"
    "  --lock               same scale on both axes (Y/X=1)\n"
    "  --grid               numbered grid on the plot (G on the plot)\n"
    "  --exact              draw the curves exactly: each pixel column inked over every\n"
    "                       row the function reaches there (key E in the plot toggles it)\n"
    "  --size WxH           size of the plot area in pixels (default 497x302)\n"
    "  --scale K            draw K screen pixels for each pixel of the window, each way,\n"
    "                       K from 1 to 8 (default: found from the desktop)\n"
    "  --screenshot FILE    draw the window off screen, write it and exit; FILE.png,\n"
    "                       FILE.svg or FILE.pdf (the curves as vector paths); - : PNG\n"
    "                       to standard output\n"
    "  --plot-only          --screenshot writes the plot alone; with --grid its numbers\n"
    "                       beside it and a legend\n"
    "  --help, --version    show this text or the version and exit\n";

// A value as the messages show it: at most 40 characters, "..." after a cut.
struct Shown {
    char text[44];
    explicit Shown(const char *v) {
        std::snprintf(text, sizeof text, "%.40s%s", v, std::strlen(v) > 40 ? "..." : "");
    }
};

// Takes an expression as typing it into a field would: letters in lower
// case, blanks refused (and so dropped); any other refused character, or a
// text longer than the field, is an error. Then compiles it.
static int CheckExpression(const char *arg, char letter, char *out, char *message, int size) {
    int n = 0;
    for (const char *p = arg; *p; p++) {
        unsigned char c = static_cast<unsigned char>(*p);
        if (c == ' ' || c == '\t') continue;
        if (!std::isalnum(c) && !std::strchr(FUNC_FIELD_CHARS, c)) {
            std::snprintf(message, size, "-%c: the character '%c' cannot be typed in a function field",
                          letter, c);
            return 0;
        }
        if (n == FUNC_FIELD_LENGTH) {
            std::snprintf(message, size, "-%c: longer than the %d characters of a function field", letter,
                          FUNC_FIELD_LENGTH);
            return 0;
        }
        out[n++] = char(std::tolower(c));
    }
    out[n] = '\0';
    Expression e;
    std::memset(&e, 0, sizeof e);
    std::snprintf(e.buffer, sizeof e.buffer, "%s", out);
    if (n > 0 && ParseExpr(&e) != 0) {
        char text[128];
        std::snprintf(text, sizeof text, "Error in function %c: %.*s", letter, int(sizeof text) - 22, serror);
        for (char *p = text; *p; p++)
            if (*p == '\n') *p = ' ';
        std::snprintf(message, size, "%s", text);
        return 0;
    }
    return 1;
}

// One end of a range in the characters a range field takes: at most
// RANGE_ARG_LENGTH characters (more than the field shows: a view reached by
// zooming needs all its digits to be given back), digits, a sign at the start, one decimal point, and an
// exponent: 'e' or 'E' after a digit, a sign right after it, digits; and at
// least one digit, since an empty end is no number.
static int RangeText(const char *s, int len, char *out) {
    if (len > RANGE_ARG_LENGTH) return 0;
    int points = 0, exp_at = -1, digits = 0;
    for (int i = 0; i < len; i++) {
        char c = s[i];
        if (c == '+' || c == '-') {
            if (i != 0 && !(exp_at >= 0 && i == exp_at + 1)) return 0;
        } else if (c == '.') {
            if (exp_at >= 0 || ++points > 1) return 0;
        } else if (c == 'e' || c == 'E') {
            if (exp_at >= 0 || i == 0 || !std::isdigit(static_cast<unsigned char>(s[i - 1]))) return 0;
            exp_at = i;
        } else if (!std::isdigit(static_cast<unsigned char>(c))) {
            return 0;
        } else {
            digits++;
        }
    }
    if (digits == 0) return 0;
    std::memcpy(out, s, len);
    out[len] = '\0';
    return 1;
}

static int CheckRange(const char *arg, char axis, char *lo, char *hi, char *message, int size) {
    const char *colon = std::strchr(arg, ':');
    if (!colon || !RangeText(arg, int(colon - arg), lo) ||
        !RangeText(colon + 1, int(std::strlen(colon + 1)), hi)) {
        std::snprintf(message, size, "-%c %s: expected MIN:MAX, each a number as the range fields take it",
                      axis, Shown(arg).text);
        return 0;
    }
    if (!(std::atof(lo) < std::atof(hi))) {
        std::snprintf(message, size, "%c1 must be smaller than %c2!!!", axis, axis);
        return 0;
    }
    return 1;
}

// A whole number of pixels of at most 8000, written in decimal digits only;
// end points past the number. Read digit by digit so that no value can wrap
// around into the allowed range.
static int SizePart(const char *s, const char **end, int *value) {
    long v = 0;
    const char *p = s;
    for (; *p >= '0' && *p <= '9'; p++) {
        v = v * 10 + (*p - '0');
        if (v > 8000) return 0;
    }
    if (p == s) return 0;
    *end = p;
    *value = int(v);
    return 1;
}

// Decimal digits only, checked for overflow: a number too large for a long
// is refused, never wrapped into the allowed range.
static int CheckScale(const char *arg, int *k) {
    if (!std::isdigit(static_cast<unsigned char>(arg[0]))) return 0;
    char *end = nullptr;
    errno = 0;
    long v = std::strtol(arg, &end, 10);
    if (errno == ERANGE || *end != '\0' || v < 1 || v > 8) return 0;
    *k = int(v);
    return 1;
}

static int CheckSize(const char *arg, int *w, int *h) {
    const char *p = arg;
    if (!SizePart(p, &p, w) || *p++ != 'x' || !SizePart(p, &p, h) || *p) return 0;
    // at least two pixels each way: the scale divides by the last column and row
    return *w >= 2 && *h >= 2;
}

// The kind of picture a file name asks for, by its suffix (in any case);
// standard output ("-") takes a PNG.
static int PictureKind(const char *name, int *kind) {
    if (!std::strcmp(name, "-")) {
        *kind = PICTURE_PNG;
        return 1;
    }
    static const struct {
        const char *suffix;
        int kind;
    } kinds[] = {{".png", PICTURE_PNG}, {".svg", PICTURE_SVG}, {".pdf", PICTURE_PDF}};
    size_t len = std::strlen(name);
    for (const auto &k : kinds)
        if (len > 4 && !strcasecmp(name + len - 4, k.suffix)) {
            *kind = k.kind;
            return 1;
        }
    return 0;
}

int CurvixParseOptions(int argc, char **argv, CURVIX_OPTIONS *opt, char *message, int size) {
    std::memset(opt, 0, sizeof *opt);
    message[0] = '\0';
    for (int i = 1; i < argc; i++) {
        const char *a = argv[i];
        if (!std::strcmp(a, "--lock")) { opt->lock = 1; continue; }
        if (!std::strcmp(a, "--exact")) { opt->exact = 1; continue; }
        if (!std::strcmp(a, "--help")) { opt->help = 1; continue; }
        if (!std::strcmp(a, "--version")) { opt->version = 1; continue; }
        if (!std::strcmp(a, "--grid")) { opt->grid = 1; continue; }
        if (!std::strcmp(a, "--plot-only")) { opt->plot_only = 1; continue; }
        int takes_value = !std::strcmp(a, "-f") || !std::strcmp(a, "-g") || !std::strcmp(a, "-x") ||
                          !std::strcmp(a, "-y") || !std::strcmp(a, "--size") ||
                          !std::strcmp(a, "--scale") || !std::strcmp(a, "--screenshot");
        if (!takes_value) {
            std::snprintf(message, size, "unknown option '%s'", Shown(a).text);
            return OPT_USAGE;
        }
        if (i + 1 >= argc) {
            std::snprintf(message, size, "option '%s' needs a value", Shown(a).text);
            return OPT_USAGE;
        }
        const char *v = argv[++i];
        int ok = 1;
        if (a[1] == 'f' || a[1] == 'g') {
            ok = CheckExpression(v, a[1], a[1] == 'f' ? opt->f : opt->g, message, size);
        } else if (a[1] == 'x') {
            ok = opt->has_x = CheckRange(v, 'x', opt->x1, opt->x2, message, size);
        } else if (a[1] == 'y' && !std::strcmp(v, "auto")) {
            opt->fit_y = 1;
            opt->has_y = 0;
        } else if (a[1] == 'y') {
            ok = opt->has_y = CheckRange(v, 'y', opt->y1, opt->y2, message, size);
            opt->fit_y = 0;
        } else if (!std::strcmp(a, "--size")) {
            if (!CheckSize(v, &opt->width, &opt->height)) {
                std::snprintf(message, size, "--size %s: expected WxH, each 2 to 8000 pixels", Shown(v).text);
                return OPT_USAGE;
            }
        } else if (!std::strcmp(a, "--scale")) {
            if (!CheckScale(v, &opt->scale)) {
                std::snprintf(message, size, "--scale %s: expected a whole number from 1 to 8", Shown(v).text);
                return OPT_USAGE;
            }
        } else if (!std::strcmp(a, "--screenshot")) {
            opt->screenshot = v;
            if (!PictureKind(v, &opt->picture_kind)) {
                std::snprintf(message, size, "--screenshot %s: the name must end in .png, .svg or .pdf",
                              Shown(v).text);
                return OPT_USAGE;
            }
        }
        if (!ok) return OPT_BAD_VALUE;
    }
    if (opt->plot_only && !opt->screenshot && !opt->help && !opt->version) {
        std::snprintf(message, size, "--plot-only needs --screenshot FILE");
        return OPT_USAGE;
    }
    // YALO_EXIT_AT_FIRST_FRAME times the start of the window; a picture
    // asked for is written all the same, and the program ends after it
    if (opt->screenshot) unsetenv("YALO_EXIT_AT_FIRST_FRAME");
    // the display reads its scale when it opens, which happens after the
    // command line is read (on screen and off screen alike)
    if (opt->scale) {
        char k[4];
        std::snprintf(k, sizeof k, "%d", opt->scale);
        setenv("YALO_SCALE", k, 1);
    }
    return OPT_OK;
}
