// The plot's state: made, given colours, curves added and taken away.
#include "plot_state.h"

#include <cstdio>

#include "fields.h"

void PlotStateInit(PLOT_STATE *st) {
    *st = PLOT_STATE{};
    st->xmin = START_XMIN;
    st->xmax = START_XMAX;
    st->ymin = START_YMIN;
    st->ymax = START_YMAX;
    ViewSetPlotSize(*st, START_PLOT_WIDTH, START_PLOT_HEIGHT);
    for (int ii = 0; ii < 2; ii++) st->curves.push_back(NewCurve(ii, CURVE_EXPRESSION));
}

// The toolkit's colour of rgb: black and white as the toolkit has them
// (nothing to give back), any other allocated.
static YTColor ScreenColor(CARD32 rgb) {
    if (rgb == 0x000000) return YBlackColor();
    if (rgb == 0xFFFFFF) return YWhiteColor();
    return YAllocColor(CARD8(rgb >> 16), CARD8(rgb >> 8), CARD8(rgb));
}

static bool Allocated(CARD32 rgb) { return rgb != 0x000000 && rgb != 0xFFFFFF; }

void PlotStateCurveColors(PLOT_STATE *st) {
    for (PLOT_CURVE &c : st->curves)
        if (!c.screen) c.screen = ScreenColor(c.screen_rgb);
}

void PlotStateColors(PLOT_STATE *st) {
    if (!st->background && !st->axes) {
        st->background = YAllocDefaultBackgroundColor();
        st->axes = YAllocColor(56, 112, 112);
        st->owns_colors = 1;
    }
    PlotStateCurveColors(st);
}

static void FreeCurveColor(PLOT_CURVE *c) {
    if (c->screen && Allocated(c->screen_rgb)) YFreeColor(c->screen);
    c->screen = 0;
}

void PlotStateFree(PLOT_STATE *st) {
    for (PLOT_CURVE &c : st->curves) FreeCurveColor(&c);
    if (st->owns_colors) {
        YFreeColor(st->background);
        YFreeColor(st->axes);
    }
    st->background = st->axes = 0;
    st->owns_colors = 0;
}

int AddCurve(PLOT_STATE *st, int kind) {
    const int ii = int(st->curves.size());
    st->curves.push_back(NewCurve(ii, kind));
    // the parameters every curve reads alike
    for (int k = 0; k < st->n_params; k++)
        SetExprParameter(&st->curves[ii].expr, st->params[k].letter, st->params[k].value);
    if (st->curves[0].screen) st->curves[ii].screen = ScreenColor(st->curves[ii].screen_rgb);
    ForgetViewPoints(st);
    return ii;
}

int RemoveCurve(PLOT_STATE *st, int ii) {
    if (ii < 2 || ii >= int(st->curves.size())) return 0;
    FreeCurveColor(&st->curves[ii]);
    st->curves.erase(st->curves.begin() + ii);
    // the later ones move up: names and colours go by place
    for (int k = ii; k < int(st->curves.size()); k++) {
        PLOT_CURVE &c = st->curves[k];
        const CURVE_LOOK look = CurveLook(k);
        const bool had_color = c.screen != 0;
        FreeCurveColor(&c);
        c.name = look.name;
        c.caption = look.caption;
        c.screen_rgb = look.screen_rgb;
        c.report_rgb = look.report_rgb;
        if (had_color) c.screen = ScreenColor(c.screen_rgb);
    }
    ForgetViewPoints(st);
    return 1;
}

int SetCurveText(PLOT_STATE *st, int ii, const char *text) {
    PLOT_CURVE &c = st->curves[ii];
    c.shown = 0;
    c.param_letters = 0;
    c.text = text;
    if (!*text) return 1;
    std::snprintf(c.expr.buffer, sizeof c.expr.buffer, "%s", text);
    if (ParseExpr(&c.expr) != 0) return 0;
    c.shown = 1;
    c.param_letters = ParamLettersOf(&c.expr);
    return 1;
}

std::vector<int> CurvesShown(const PLOT_STATE &st) {
    std::vector<int> shown;
    for (const PLOT_CURVE &c : st.curves) shown.push_back(c.shown);
    return shown;
}

int AnyCurveShown(const PLOT_STATE &st) {
    for (const PLOT_CURVE &c : st.curves)
        if (c.shown) return 1;
    return 0;
}
