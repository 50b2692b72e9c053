// Carries the command line's values into the window through the same
// callbacks that typing them and pressing Enter would call.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "curvix.h"
#include "fit_curve.h"
#include "marked_areas.h"
#include "curvixcb.h"
#include "options.h"
#include "param_rows.h"
#include "picture.h"

// The field gets the text and is validated as by Enter. A number longer
// than a range field holds is judged whole, and the field then shows it as
// after a zoom.
static void Enter(YOBJECT field, const char *text, YCallbackProc validate, void *client,
                  int field_length = FUNC_FIELD_LENGTH) {
    const bool whole = int(std::strlen(text)) > field_length;
    if (!whole) YEditSetTextExt(field, text, 0, 0);
    EDIT_VAL val;
    std::memset(&val, 0, sizeof val);
    val.text = const_cast<char *>(whole ? text : YEditValue(field));
    val.len = INT16(std::strlen(val.text));
    val.key = KEY_ENTER;
    val.focus_leave = 1;
    validate(field, &val, client);
    if (whole && val.text_validated) SetObjectText(field, std::atof(text));
    YEditSetValidationStatus(field, val.text_validated);
}

// Both ends of a range, in the order in which each check passes on its own.
static void EnterRange(YOBJECT lo_field, const char *lo, YCallbackProc lo_cb, YOBJECT hi_field,
                       const char *hi, YCallbackProc hi_cb, double current_hi) {
    if (std::atof(lo) < current_hi) {
        Enter(lo_field, lo, lo_cb, nullptr, RANGE_FIELD_LENGTH);
        Enter(hi_field, hi, hi_cb, nullptr, RANGE_FIELD_LENGTH);
    } else {
        Enter(hi_field, hi, hi_cb, nullptr, RANGE_FIELD_LENGTH);
        Enter(lo_field, lo, lo_cb, nullptr, RANGE_FIELD_LENGTH);
    }
}

// --fit: f's parameters fitted to the first data set, from the values
// they have now; the sliders take the result. Its lines go to standard
// output, or to standard error when the picture goes there.
static int FitFromOptions(const CURVIX_OPTIONS *opt) {
    FILE *out = opt->screenshot && !std::strcmp(opt->screenshot, "-") ? stderr : stdout;
    FIT_RESULT r;
    char fitted[MAX_PARAMS];
    int n;
    if (!FitCurveToData(shown_plot, &r, fitted, &n)) {
        std::fprintf(stderr, "curvix: --fit: %s\n", r.message.c_str());
        return 0;
    }
    for (int j = 0; j < n; j++) {
        ParamRowShow(FindParam(shown_plot, fitted[j]));
        std::fprintf(out, "%c = %.10g \u00b1 %.3g\n", fitted[j], r.value[j], r.error[j]);
    }
    std::fprintf(out, "rss = %.10g\ndof = %d\n", r.rss, r.dof);
    std::fflush(out);
    return 1;
}

int CurvixApplyOptions(const CURVIX_OPTIONS *opt) {
    if (opt->has_x) EnterRange(x1_e, opt->x1, ValidateX1CB, x2_e, opt->x2, ValidateX2CB, shown_plot->xmax);
    if (opt->has_y) EnterRange(y1_e, opt->y1, ValidateY1CB, y2_e, opt->y2, ValidateY2CB, shown_plot->ymax);
    if (opt->lock) YTButtonActivate(y_x_tb);
    if (opt->exact) shown_plot->exact_drawing = 1;
    if (opt->derivative) SetDerivatives(shown_plot, 1);
    if (opt->grid) {
        shown_plot->grid_on = 1;
        YObjectRedraw(drawa);
    }
    for (int ii = 0; ii < int(opt->func.size()) && ii < int(curve_rows.size()); ii++)
        if (!opt->func[ii].empty()) Enter(curve_rows[ii].field, opt->func[ii].c_str(), ValidateFuncCB, nullptr);
    // the parameters' values (the fit takes the curves as they set them)
    for (int i = 0; i < opt->n_set; i++) {
        const OPTION_SET &s = opt->set[i];
        const int k = FindParam(shown_plot, s.letter);
        if (k < 0) continue;
        if (s.has_ends) SetParamRange(shown_plot, k, s.lo, s.hi);
        SetParamValue(shown_plot, k, s.value);
        ParamRowShow(k);
    }
    const int fitted = !opt->fit || DataSets(*shown_plot) == 0 || FitFromOptions(opt);
    if (opt->fit_y) FitView();
    if (opt->area) {
        SetAreaMarks(shown_plot, 1, opt->area_a, opt->area_b);
        AreaMarksChanged();
    }
    // what the command line asked for is where the program starts
    const VIEW_RANGES start = CurrentView();
    HistoryStart(&start);
    return fitted;
}

int CurvixScreenshot(const CURVIX_OPTIONS *opt, PLOT_STATE *st) {
    CurvixAddOptionCurves(opt, st);
    CurvixBuild(st);
    // laid out as when shown, the plot at its size; the fields take the
    // options while the window is not shown: none of their redraws reaches
    // a pixel
    YShellLayOut(mainshell);
    const int fitted = CurvixApplyOptions(opt);
    char message[256];
    if (!CurvixOptionsTaken(opt, message, sizeof message)) {
        std::fprintf(stderr, "curvix: %s\n", message);
        return 2;
    }
    // the window's picture paints it once, as the options left it; the plot
    // alone is drawn without it. In an SVG or a PDF the plot is drawn as
    // vectors over the window's pixels, which it covers: the window is
    // painted with the plot's background alone there.
    if (!opt->plot_only && opt->picture_kind != PICTURE_PNG) YDrawAreaSetExposeCallback(drawa, nullptr, nullptr);
    if (!opt->plot_only) YShellRealizeUnpainted(mainshell);
    const int status = CurvixPicture(opt, st, drawa);
    return status ? status : fitted ? 0 : 1;
}

int CurvixOptionsTaken(const CURVIX_OPTIONS *opt, char *message, int size) {
    if (opt->has_x && !(YIsEditValidated(x1_e) && YIsEditValidated(x2_e))) {
        std::snprintf(message, size, "-x %s:%s: %s", opt->x1, opt->x2, RANGE_NOT_SHOWN);
        return 0;
    }
    if (opt->has_y && !(YIsEditValidated(y1_e) && YIsEditValidated(y2_e))) {
        std::snprintf(message, size, "-y %s:%s: %s", opt->y1, opt->y2, RANGE_NOT_SHOWN);
        return 0;
    }
    if (opt->lock && !shown_plot->y_locked) {
        std::snprintf(message, size,
                      "--lock: the same scale on both axes would make the y range %.5G:%.5G, which the plot "
                      "cannot show",
                      shown_plot->ymin, shown_plot->ymin + shown_plot->hsize * shown_plot->dx);
        return 0;
    }
    return 1;
}
