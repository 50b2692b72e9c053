// The command line of curvix. Expressions and ranges are checked the way the
// fields check them: the same filters, the same compiler, the same messages.
#include "options.h"

#include <cctype>
#include <cmath>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <strings.h>

#include "calc.h"
#include "figure_text.h"
#include "params.h"
#include "view.h"

// A value as the messages show it: at most 40 characters, "..." after a cut.
struct Shown {
    char text[44];
    explicit Shown(const char *v) {
        std::snprintf(text, sizeof text, "%.40s%s", v, std::strlen(v) > 40 ? "..." : "");
    }
};

// Takes an expression as typing it into a field would: letters in lower
// case, blanks refused (and so dropped); any other refused character, or a
// text longer than the field, is an error. Then compiles it. option: what
// the messages name it by ("-f"); name: its curve's ("f").
static int CheckExpression(const char *arg, const char *option, const char *name, char *out, char *message,
                           int size) {
    int n = 0;
    for (const char *p = arg; *p; p++) {
        unsigned char c = static_cast<unsigned char>(*p);
        if (c == ' ' || c == '\t') continue;
        if (!std::isalnum(c) && !std::strchr(FUNC_FIELD_CHARS, c)) {
            std::snprintf(message, size, "%s: the character '%c' cannot be typed in a function field", option,
                          c);
            return 0;
        }
        if (n == FUNC_FIELD_LENGTH) {
            std::snprintf(message, size, "%s: longer than the %d characters of a function field", option,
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
        std::snprintf(text, sizeof text, "Error in function %s: %.*s", name,
                      int(sizeof text) - 21 - int(std::strlen(name)), serror);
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

// The view the window would start with, checked the way its range fields
// and its lock check it, at the plot's size: the x range (with the y range
// at start), then the y range, then the lock. Doubles must tell the plot's
// pixels apart and the ends and widths must be finite numbers.
static int CheckView(const CURVIX_OPTIONS *opt, char *message, int size) {
    const int w = (opt->width ? opt->width : START_PLOT_WIDTH) - 1;
    const int h = (opt->height ? opt->height : START_PLOT_HEIGHT) - 1;
    const double x1 = opt->has_x ? std::atof(opt->x1) : START_XMIN, x2 = opt->has_x ? std::atof(opt->x2) : START_XMAX;
    const double y1 = opt->has_y ? std::atof(opt->y1) : START_YMIN, y2 = opt->has_y ? std::atof(opt->y2) : START_YMAX;
    if (opt->has_x && !ViewResolvableAt(x1, x2, START_YMIN, START_YMAX, 0, w, h)) {
        std::snprintf(message, size, "-x %s:%s: %s", opt->x1, opt->x2, RANGE_NOT_SHOWN);
        return OPT_BAD_VALUE;
    }
    if (opt->has_y && !ViewResolvableAt(x1, x2, y1, y2, 0, w, h)) {
        std::snprintf(message, size, "-y %s:%s: %s", opt->y1, opt->y2, RANGE_NOT_SHOWN);
        return OPT_BAD_VALUE;
    }
    if (opt->lock && !ViewResolvableAt(x1, x2, y1, y2, 1, w, h)) {
        // the y range as the lock would make it
        std::snprintf(message, size,
                      "--lock: the same scale on both axes would make the y range %.5G:%.5G, "
                      "which the plot cannot show",
                      y1, y1 + h * ((x2 - x1) / w));
        return OPT_BAD_VALUE;
    }
    return OPT_OK;
}

// ---------------------------------------------------------------- what each option sets

// The curve whose option this is: the one of its letter.
static int TakeExpression(const OPTION_ROW *row, const char *value, CURVIX_OPTIONS *opt, char *message,
                          int size) {
    const char letter = row->name[1];
    int ii = 0;
    while (ii + 1 < LETTER_CURVES && CurveLook(ii).name[0] != letter) ii++;
    char text[FUNC_FIELD_LENGTH + 1];
    if (!CheckExpression(value, row->name, CurveLook(ii).name.c_str(), text, message, size)) return OPT_BAD_VALUE;
    if (int(opt->func.size()) <= ii) opt->func.resize(ii + 1);
    opt->func[ii] = text;
    return OPT_OK;
}

// --curve: one more curve after all before it (f3, f4 ...); an empty one
// keeps its place.
static int TakeCurve(const OPTION_ROW *row, const char *value, CURVIX_OPTIONS *opt, char *message, int size) {
    const int ii = int(opt->func.size());
    const std::string name = CurveLook(ii).name, option = std::string(row->name) + " (" + name + ")";
    char text[FUNC_FIELD_LENGTH + 1];
    if (!CheckExpression(value, option.c_str(), name.c_str(), text, message, size)) return OPT_BAD_VALUE;
    opt->func.push_back(text);
    return OPT_OK;
}

// -y auto fits the y range to the curves; the last of -y auto and -y MIN:MAX counts.
static int TakeRange(const OPTION_ROW *row, const char *value, CURVIX_OPTIONS *opt, char *message, int size) {
    const char axis = row->name[1];
    if (axis == 'y' && !std::strcmp(value, "auto")) {
        opt->fit_y = 1;
        opt->has_y = 0;
        return OPT_OK;
    }
    int *given = axis == 'x' ? &opt->has_x : &opt->has_y;
    *given = CheckRange(value, axis, axis == 'x' ? opt->x1 : opt->y1, axis == 'x' ? opt->x2 : opt->y2, message,
                        size);
    if (axis == 'y') opt->fit_y = 0;
    return *given ? OPT_OK : OPT_BAD_VALUE;
}

// --integrate A:B and --area A:B: each end a number as the range fields
// take it; B may lie left of A (the area is then negative). The marks of
// --area are the same either way round; two equal ends mark nothing.
static int TakeInterval(const OPTION_ROW *row, const char *value, CURVIX_OPTIONS *opt, char *message, int size) {
    char a[RANGE_ARG_LENGTH + 1], b[RANGE_ARG_LENGTH + 1];
    const char *colon = std::strchr(value, ':');
    const bool area = !std::strcmp(row->name, "--area");
    if (colon && RangeText(value, int(colon - value), a) && RangeText(colon + 1, int(std::strlen(colon + 1)), b) &&
        std::isfinite(std::atof(a)) && std::isfinite(std::atof(b))) {
        (area ? opt->area : opt->integrate) = 1;
        (area ? opt->area_a : opt->integrate_a) = std::atof(a);
        (area ? opt->area_b : opt->integrate_b) = std::atof(b);
        if (area && opt->area_a == opt->area_b) opt->area = 0;
        return OPT_OK;
    }
    std::snprintf(message, size, "%s %s: expected A:B, each a number as the range fields take it", row->name,
                  Shown(value).text);
    return OPT_BAD_VALUE;
}

static int TakeSize(const OPTION_ROW *, const char *value, CURVIX_OPTIONS *opt, char *message, int size) {
    if (CheckSize(value, &opt->width, &opt->height)) return OPT_OK;
    std::snprintf(message, size, "--size %s: expected WxH, each 2 to 8000 pixels", Shown(value).text);
    return OPT_USAGE;
}

// One side of --figure, from s to end: a whole number of pixels (2 to
// 8000), or a length in cm (up to 200) or in (up to 80), a decimal point
// allowed; no sign, no exponent.
static int FigureSide(const char *s, const char *end, double *value, int *unit) {
    int digits = 0, points = 0;
    const char *p = s;
    for (; p < end && (std::isdigit(static_cast<unsigned char>(*p)) || *p == '.'); p++)
        (*p == '.' ? points : digits)++;
    if (digits == 0 || points > 1 || p - s > 12) return 0;
    const std::string suffix(p, end);
    *unit = suffix.empty() ? FIGURE_PX : suffix == "cm" ? FIGURE_CM : suffix == "in" ? FIGURE_IN : -1;
    if (*unit < 0) return 0;
    *value = std::strtod(std::string(s, p).c_str(), nullptr);
    if (*unit == FIGURE_PX) return points == 0 && *value >= 2 && *value <= 8000;
    return *value > 0 && *value <= (*unit == FIGURE_CM ? 200 : 80);
}

static int TakeFigure(const OPTION_ROW *, const char *value, CURVIX_OPTIONS *opt, char *message, int size) {
    FIGURE_SIZE &f = opt->figure;
    const char *x = std::strchr(value, 'x');
    if (x && FigureSide(value, x, &f.width, &f.width_unit) &&
        FigureSide(x + 1, x + 1 + std::strlen(x + 1), &f.height, &f.height_unit))
        return OPT_OK;
    f = FIGURE_SIZE{};
    std::snprintf(message, size,
                  "--figure %s: expected WxH, each 2 to 8000 pixels, or in cm (up to 200) or in (up to 80), "
                  "e.g. 12cmx8cm",
                  Shown(value).text);
    return OPT_USAGE;
}

// --font-size PT: a number of points from 6 to 14, a decimal point allowed.
static int TakeFontSize(const OPTION_ROW *, const char *value, CURVIX_OPTIONS *opt, char *message, int size) {
    int digits = 0, points = 0;
    const char *p = value;
    for (; std::isdigit(static_cast<unsigned char>(*p)) || *p == '.'; p++) (*p == '.' ? points : digits)++;
    const double pt = std::strtod(value, nullptr);
    if (*p == '\0' && digits > 0 && digits + points <= 8 && points <= 1 && pt >= 6 && pt <= 14) {
        opt->font_size = pt;
        return OPT_OK;
    }
    std::snprintf(message, size, "--font-size %s: expected a size in points from 6 to 14", Shown(value).text);
    return OPT_USAGE;
}

static int TakeScale(const OPTION_ROW *, const char *value, CURVIX_OPTIONS *opt, char *message, int size) {
    if (CheckScale(value, &opt->scale)) return OPT_OK;
    std::snprintf(message, size, "--scale %s: expected a whole number from 1 to 8", Shown(value).text);
    return OPT_USAGE;
}

static int TakeScreenshot(const OPTION_ROW *, const char *value, CURVIX_OPTIONS *opt, char *message, int size) {
    opt->screenshot = value;
    if (PictureKind(value, &opt->picture_kind)) return OPT_OK;
    std::snprintf(message, size, "--screenshot %s: the name must end in .png, .svg or .pdf", Shown(value).text);
    return OPT_USAGE;
}

static int TakeBatch(const OPTION_ROW *, const char *value, CURVIX_OPTIONS *opt, char *, int) {
    opt->batch = value;
    return OPT_OK;
}

// ---------------------------------------------------------------- parameters

// --set A=V or A=V,MIN:MAX: each number as the range fields take it; the
// value widens the ends it lies beyond, as typed into its row. Whether A is
// a parameter is known once every expression is read (CheckSets).
static int TakeSet(const OPTION_ROW *, const char *value, CURVIX_OPTIONS *opt, char *message, int size) {
    char v[RANGE_ARG_LENGTH + 1], lo[RANGE_ARG_LENGTH + 1], hi[RANGE_ARG_LENGTH + 1];
    const unsigned char letter = static_cast<unsigned char>(std::tolower(static_cast<unsigned char>(value[0])));
    const char *comma = std::strchr(value, ',');
    const char *colon = comma ? std::strchr(comma, ':') : nullptr;
    const char *v_end = comma ? comma : value + std::strlen(value);
    bool ok = letter >= 'a' && letter <= 'z' && value[1] == '=' && RangeText(value + 2, int(v_end - value - 2), v);
    if (ok && comma)
        ok = colon && RangeText(comma + 1, int(colon - comma - 1), lo) &&
             RangeText(colon + 1, int(std::strlen(colon + 1)), hi);
    if (!ok) {
        std::snprintf(message, size, "--set %s: expected LETTER=VALUE or LETTER=VALUE,MIN:MAX, each number as the "
                      "range fields take it", Shown(value).text);
        return OPT_BAD_VALUE;
    }
    OPTION_SET s = {char(letter), std::atof(v), comma != nullptr, PARAM_LO, PARAM_HI};
    if (comma) {
        s.lo = std::atof(lo);
        s.hi = std::atof(hi);
        if (!(s.lo < s.hi)) {
            std::snprintf(message, size,
                          "--set %s: the left end of %c's slider (MIN) must be smaller than its right end (MAX)",
                          Shown(value).text, letter);
            return OPT_BAD_VALUE;
        }
    }
    const double w_lo = s.value < s.lo ? s.value : s.lo, w_hi = s.value > s.hi ? s.value : s.hi;
    if (!std::isfinite(s.value) || !std::isfinite(w_lo) || !std::isfinite(w_hi) || !std::isfinite(w_hi - w_lo)) {
        std::snprintf(message, size, "--set %s: a number too large for the slider", Shown(value).text);
        return OPT_BAD_VALUE;
    }
    int i = 0;
    while (i < opt->n_set && opt->set[i].letter != s.letter) i++;
    if (i == opt->n_set) opt->n_set++;
    opt->set[i] = s;
    return OPT_OK;
}

// Every letter --set names is one of the parameters of the expressions given.
static int CheckSets(const CURVIX_OPTIONS *opt, char *message, int size) {
    if (opt->n_set == 0) return OPT_OK;
    unsigned letters = 0;
    for (const std::string &func : opt->func) {
        Expression e;
        std::memset(&e, 0, sizeof e);
        std::snprintf(e.buffer, sizeof e.buffer, "%s", func.c_str());
        if (ParseExpr(&e) == 0) letters |= ParamLettersOf(&e);
    }
    letters = ParamRows(letters);
    for (int i = 0; i < opt->n_set; i++) {
        const char letter = opt->set[i].letter;
        if (letters & (1u << (letter - 'a'))) continue;
        std::string curves;
        const int n = opt->func.size() > LETTER_CURVES ? int(opt->func.size()) : int(LETTER_CURVES);
        for (int ii = 0; ii < n; ii++)
            curves += std::string(ii == 0 ? "" : ii + 1 < n ? ", " : " or ") + CurveLook(ii).caption;
        std::snprintf(message, size, "--set %c: %c is not a parameter of %s", letter, letter, curves.c_str());
        return OPT_BAD_VALUE;
    }
    return OPT_OK;
}

// ---------------------------------------------------------------- data

// --data FILE[:X:Y]: the file is read once every option is known.
static int TakeData(const OPTION_ROW *, const char *value, CURVIX_OPTIONS *opt, char *message, int size) {
    if (opt->n_data == MAX_DATA_OPTIONS) {
        std::snprintf(message, size, "--data %s: at most %d data files", Shown(value).text, MAX_DATA_OPTIONS);
        return OPT_USAGE;
    }
    if (!value[0]) {
        std::snprintf(message, size, "--data: expected FILE or FILE:X:Y");
        return OPT_USAGE;
    }
    opt->data[opt->n_data++] = value;
    return OPT_OK;
}

// --fit needs the points and parameters of f to fit.
static int CheckFit(const CURVIX_OPTIONS *opt, char *message, int size) {
    if (!opt->fit) return OPT_OK;
    if (opt->n_data == 0) {
        std::snprintf(message, size, "--fit needs --data FILE");
        return OPT_USAGE;
    }
    Expression e;
    std::memset(&e, 0, sizeof e);
    const std::string f = opt->func.empty() ? "" : opt->func[0];
    std::snprintf(e.buffer, sizeof e.buffer, "%s", f.c_str());
    if (f.empty() || ParseExpr(&e) != 0 || ParamRows(ParamLettersOf(&e)) == 0) {
        std::snprintf(message, size, "--fit: %s reads no parameter to fit", CurveLook(0).caption.c_str());
        return OPT_BAD_VALUE;
    }
    return OPT_OK;
}

static int TakeStyle(const OPTION_ROW *, const char *value, CURVIX_OPTIONS *opt, char *message, int size) {
    if (!std::strcmp(value, "paper") || !std::strcmp(value, "screen")) {
        opt->screen_style = value[0] == 's';
        return OPT_OK;
    }
    std::snprintf(message, size, "--style %s: expected paper or screen", Shown(value).text);
    return OPT_USAGE;
}

// A text for a figure: see figure_text.h.
static int TakeFigureText(const OPTION_ROW *row, const char *value, CURVIX_OPTIONS *opt, char *message,
                          int size) {
    if (!FigureTextOk(value)) {
        std::snprintf(message, size, "%s: expected a line of UTF-8 text of at most 200 bytes", row->name);
        return OPT_USAGE;
    }
    const char *CURVIX_OPTIONS::*target = !std::strcmp(row->name, "--title")    ? &CURVIX_OPTIONS::title
                                          : !std::strcmp(row->name, "--xlabel") ? &CURVIX_OPTIONS::xlabel
                                                                                : &CURVIX_OPTIONS::ylabel;
    opt->*target = value;
    return OPT_OK;
}

// ---------------------------------------------------------------- the table

// The options after the curves'.
static const OPTION_ROW fixed_options[] = {
    {"--curve", "EXPR", "one more curve, f3, f4 ... in the order given", OPTION_LINE_PLOT, nullptr, TakeCurve},
    {"-x", "MIN:MAX", "visible x range (default -3:3)", OPTION_LINE_PLOT, nullptr, TakeRange},
    {"-y", "MIN:MAX|auto", "visible y range (default -2:2); -y auto fits it to the curves", OPTION_LINE_PLOT,
     nullptr, TakeRange},
    {"--set", "A=V[,MIN:MAX]",
     "set the parameter A (a letter the expressions read but do\n"
     "not assign: a row with a slider below their fields) to V,\n"
     "and the slider's ends to MIN:MAX (default -10:10); repeatable",
     OPTION_LINE_PLOT, nullptr, TakeSet},
    {"--data", "FILE[:X:Y]",
     "draw the points of columns X and Y (numbers from 1, or header\n"
     "names; default the first two) of a CSV file, or of text with its\n"
     "cells between tabs or blanks; repeatable",
     OPTION_LINE_PLOT, nullptr, TakeData},
    {"--fit", nullptr,
     "fit the parameters f reads to the first data set (least\n"
     "squares from their --set values); print each as a = VALUE\n"
     "\u00b1 ERROR, then rss and dof",
     OPTION_LINE_PLOT, &CURVIX_OPTIONS::fit, nullptr},
    {"--lock", nullptr, "same scale on both axes (Y/X=1)", OPTION_LINE_PLOT, &CURVIX_OPTIONS::lock, nullptr},
    {"--grid", nullptr, "numbered grid on the plot (G on the plot)", OPTION_LINE_PLOT, &CURVIX_OPTIONS::grid,
     nullptr},
    {"--exact", nullptr,
     "draw the curves exactly: each pixel column inked over every\n"
     "row the function reaches there (key E in the plot toggles it)",
     OPTION_LINE_PLOT, &CURVIX_OPTIONS::exact, nullptr},
    {"--derivative", nullptr,
     "draw the derivative f' of each curve, dashed in its colour\n"
     "(key D in the plot toggles it)",
     OPTION_LINE_PLOT, &CURVIX_OPTIONS::derivative, nullptr},
    {"--area", "A:B",
     "mark x = A to B as Ctrl with a drag on the plot does: the area\n"
     "between each curve and the x axis there shaded, its value read out",
     OPTION_LINE_PLOT, nullptr, TakeInterval},
    {"--integrate", "A:B",
     "print the area between each curve and the x axis from x = A\n"
     "to x = B, one line each (f: VALUE ± ERROR, with the digits\n"
     "its error allows), and exit; status 1 when no curve has one;\n"
     "with --screenshot the picture shows the areas shaded instead",
     OPTION_LINE_OUTPUT, nullptr, TakeInterval},
    {"--size", "WxH", "size of the plot area in pixels (default 497x302)", OPTION_LINE_OUTPUT, nullptr, TakeSize},
    {"--figure", "WxH",
     "with --plot-only: size of the whole picture, the plot fitted\n"
     "inside; pixels, or for .svg and .pdf a length in cm or in\n"
     "(e.g. 12cmx8cm: text and lines in points); a PNG drawn at\n"
     "--scale K is W x H pixels; without --screenshot, Ctrl+S's size",
     OPTION_LINE_OUTPUT, nullptr, TakeFigure},
    {"--font-size", "PT",
     "the text of a --figure in cm or in: PT points from 6 to 14\n"
     "(default 9), the title a step larger",
     OPTION_LINE_OUTPUT, nullptr, TakeFontSize},
    {"--scale", "K",
     "draw K screen pixels for each pixel of the window, each way,\n"
     "K from 1 to 8 (default: found from the desktop)",
     OPTION_LINE_OUTPUT, nullptr, TakeScale},
    {"--screenshot", "FILE",
     "draw the window off screen, write it and exit; FILE.png,\n"
     "FILE.svg or FILE.pdf (the curves as vector paths); - : PNG\n"
     "to standard output",
     OPTION_LINE_OUTPUT, nullptr, TakeScreenshot},
    {"--batch", "FILE",
     "write the picture of each line of FILE (- : standard input),\n"
     "a command line of the options above with its --screenshot;\n"
     "blank lines and lines starting with # skipped; lines at once,\n"
     "on every core; status 1 when a picture was not written",
     OPTION_LINE_OUTPUT, nullptr, TakeBatch},
    {"--plot-only", nullptr,
     "--screenshot writes the plot alone as a figure: numbers and\n"
     "frame around it, a legend clear of the curves",
     OPTION_LINE_OUTPUT, &CURVIX_OPTIONS::plot_only, nullptr},
    {"--style", "paper|screen",
     "the plot alone on white paper (default) or in the window's\n"
     "colours (then numbers and legend only with --grid)",
     OPTION_LINE_OUTPUT, nullptr, TakeStyle},
    {"--title", "TEXT", "a title above the plot alone (here and for Ctrl+S)", OPTION_LINE_OUTPUT, nullptr,
     TakeFigureText},
    {"--xlabel", "TEXT", "a label below its x axis", OPTION_LINE_OUTPUT, nullptr, TakeFigureText},
    {"--ylabel", "TEXT", "a label along its y axis, upright", OPTION_LINE_OUTPUT, nullptr, TakeFigureText},
    {"--help", nullptr, nullptr, OPTION_LINE_INFO, &CURVIX_OPTIONS::help, nullptr},
    {"--version", nullptr, "show this text or the version and exit", OPTION_LINE_INFO, &CURVIX_OPTIONS::version,
     nullptr},
};
enum { OPTION_COUNT = LETTER_CURVES + int(sizeof fixed_options / sizeof fixed_options[0]) };

static OPTION_ROW option_table[OPTION_COUNT];
static std::string curve_option_names[LETTER_CURVES];  // "-f"
static std::string curve_option_help;                  // "plot f(x) and g(x), ..."

// One option for each curve, "-" and its letter, described together on the
// last one's line; then the fixed ones.
static void MakeOptionTable() {
    if (option_table[0].name) return;
    curve_option_help = "plot ";
    for (int ii = 0; ii < LETTER_CURVES; ii++) {
        const CURVE_LOOK look = CurveLook(ii);
        if (ii > 0) curve_option_help += ii + 1 < LETTER_CURVES ? ", " : " and ";
        curve_option_help += look.caption;
        curve_option_names[ii] = "-" + look.name;
        option_table[ii] = OPTION_ROW{curve_option_names[ii].c_str(), "EXPR", nullptr, OPTION_LINE_PLOT, nullptr,
                                      TakeExpression};
    }
    curve_option_help += ", as if typed and entered in their fields";
    option_table[LETTER_CURVES - 1].help = curve_option_help.c_str();
    for (int i = LETTER_CURVES; i < OPTION_COUNT; i++) option_table[i] = fixed_options[i - LETTER_CURVES];
}

const OPTION_ROW *CurvixOptionTable(int *count) {
    MakeOptionTable();
    *count = OPTION_COUNT;
    return option_table;
}

static const OPTION_ROW *FindOption(const char *name) {
    MakeOptionTable();
    for (const OPTION_ROW &row : option_table)
        if (!std::strcmp(row.name, name)) return &row;
    return nullptr;
}

// --figure is the plot alone's, its plot fitted inside (so not beside
// --size), and a PNG's is in pixels: a PNG has no size on paper. Without
// --screenshot it is the size Ctrl+S saves at. --font-size sets a length
// on paper's text.
static int CheckFigure(const CURVIX_OPTIONS *opt, char *message, int size) {
    const FIGURE_SIZE &f = opt->figure;
    if (opt->font_size > 0 && (f.width == 0 || (f.width_unit == FIGURE_PX && f.height_unit == FIGURE_PX))) {
        std::snprintf(message, size, "--font-size needs --figure with a size in cm or in");
        return OPT_USAGE;
    }
    if (f.width == 0 || !opt->screenshot) return OPT_OK;
    if (!opt->plot_only) {
        std::snprintf(message, size, "--figure needs --plot-only and --screenshot FILE");
        return OPT_USAGE;
    }
    if (opt->width) {
        std::snprintf(message, size, "--figure and --size: the figure's size sets the plot's; give one of them");
        return OPT_USAGE;
    }
    if (opt->picture_kind == PICTURE_PNG && (f.width_unit != FIGURE_PX || f.height_unit != FIGURE_PX)) {
        std::snprintf(message, size,
                      "--figure: a PNG's size is given in pixels (cm and in are for .svg and .pdf files)");
        return OPT_BAD_VALUE;
    }
    return OPT_OK;
}

int CurvixParseOptions(int argc, char **argv, CURVIX_OPTIONS *opt, char *message, int size) {
    *opt = CURVIX_OPTIONS{};
    opt->func.assign(LETTER_CURVES, std::string());
    message[0] = '\0';
    for (int i = 1; i < argc; i++) {
        const char *a = argv[i];
        const OPTION_ROW *row = FindOption(a);
        if (!row) {
            std::snprintf(message, size, "unknown option '%s'", Shown(a).text);
            return OPT_USAGE;
        }
        if (!row->argument) {
            opt->*row->flag = 1;
            continue;
        }
        if (i + 1 >= argc) {
            std::snprintf(message, size, "option '%s' needs a value", Shown(a).text);
            return OPT_USAGE;
        }
        const int result = row->take(row, argv[++i], opt, message, size);
        if (result != OPT_OK) return result;
    }
    // the options of a batch are on its lines
    if (opt->batch && argc != 3) {
        std::snprintf(message, size, "--batch FILE takes the options from the lines of FILE: give it alone");
        return OPT_USAGE;
    }
    if (CheckSets(opt, message, size) != OPT_OK) return OPT_BAD_VALUE;
    if (!opt->help && !opt->version)
        if (const int fit_result = CheckFit(opt, message, size)) return fit_result;
    if (opt->plot_only && !opt->screenshot && !opt->help && !opt->version) {
        std::snprintf(message, size, "--plot-only needs --screenshot FILE");
        return OPT_USAGE;
    }
    if (opt->help || opt->version) return OPT_OK;
    if (opt->integrate && opt->screenshot) {
        // the picture shows the areas instead of their lines
        opt->integrate = 0;
        opt->area = opt->integrate_a != opt->integrate_b;
        opt->area_a = opt->integrate_a;
        opt->area_b = opt->integrate_b;
    }
    const int figure_result = CheckFigure(opt, message, size);
    if (figure_result != OPT_OK) return figure_result;
    return CheckView(opt, message, size);
}

// ---------------------------------------------------------------- the usage text

// The synopsis begins "usage: curvix " and its later lines line up under its
// first option; a line of the synopsis is cut before it grows past this width.
static const char usage_start[] = "usage: curvix ";
enum { USAGE_WIDTH = 96, USAGE_TEXT_COLUMN = 23 };

static std::string MakeUsage() {
    MakeOptionTable();
    std::string text = usage_start;
    const std::string indent(sizeof usage_start - 1, ' ');
    size_t line_start = 0;
    int line = option_table[0].synopsis_line;
    bool first_on_line = true;
    for (const OPTION_ROW &row : option_table) {
        std::string item = std::string("[") + row.name + (row.argument ? std::string(" ") + row.argument : "") + "]";
        if (row.synopsis_line != line ||
            (!first_on_line && text.size() - line_start + 1 + item.size() > USAGE_WIDTH)) {
            text += "\n";
            line_start = text.size();
            text += indent;
            line = row.synopsis_line;
            first_on_line = true;
        }
        if (!first_on_line) text += " ";
        text += item;
        first_on_line = false;
    }
    text += "\n";
    // each text after the names it describes, its further lines under it
    std::string names;
    for (const OPTION_ROW &row : option_table) {
        if (!names.empty()) names += ", ";
        names += row.name;
        if (row.argument) names += std::string(" ") + row.argument;
        if (!row.help) continue;
        std::string head = "  " + names;
        if (head.size() + 1 > USAGE_TEXT_COLUMN)
            head += "\n" + std::string(USAGE_TEXT_COLUMN, ' ');
        else
            head.resize(USAGE_TEXT_COLUMN, ' ');
        text += head;
        for (const char *p = row.help; *p; p++) {
            text += *p;
            if (*p == '\n') text += std::string(USAGE_TEXT_COLUMN, ' ');
        }
        text += "\n";
        names.clear();
    }
    return text;
}

const char *CurvixUsage() {
    static const std::string usage = MakeUsage();
    return usage.c_str();
}
