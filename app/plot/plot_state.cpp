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

int ExpressionCurves(const PLOT_STATE &st) {
    int n = 0;
    while (n < int(st.curves.size()) && st.curves[n].kind == &curve_kinds[CURVE_EXPRESSION]) n++;
    return n;
}

// Whether the state's curves have their screen colours (the window's, or
// given by PlotStateColors): a new curve then gets its own at once.
static bool Colored(const PLOT_STATE &st) { return st.background != 0 || st.curves[0].screen != 0; }

// The curves just made get their screen colours when the others have theirs.
static void GiveNewCurvesColors(PLOT_STATE *st) {
    if (Colored(*st)) PlotStateCurveColors(st);
}

// The derivatives made anew after the expressions changed: one for each
// expression while D is on, in their order, after every other curve.
static void SyncDerivatives(PLOT_STATE *st) {
    for (int ii = int(st->curves.size()) - 1; ii >= 0; ii--)
        if (st->curves[ii].kind == &curve_kinds[CURVE_DERIVATIVE]) {
            FreeCurveColor(&st->curves[ii]);
            st->curves.erase(st->curves.begin() + ii);
        }
    if (!st->derivatives) return;
    const int n = ExpressionCurves(*st);
    for (int ii = 0; ii < n; ii++) st->curves.push_back(NewDerivative(st->curves[ii], ii));
    GiveNewCurvesColors(st);
}

int DataSets(const PLOT_STATE &st) {
    int n = 0;
    for (const PLOT_CURVE &c : st.curves) n += c.kind == &curve_kinds[CURVE_DATA];
    return n;
}

const DATA_SET *DataSetOf(const PLOT_STATE &st, int k) {
    for (const PLOT_CURVE &c : st.curves)
        if (c.kind == &curve_kinds[CURVE_DATA] && k-- == 0) return &c.data;
    return nullptr;
}

int AddDataSet(PLOT_STATE *st, DATA_SET set) {
    const int k = DataSets(*st), ii = ExpressionCurves(*st) + k;
    st->curves.insert(st->curves.begin() + ii, NewDataCurve(k, std::move(set)));
    GiveNewCurvesColors(st);
    ForgetViewPoints(st);
    return ii;
}

void SetDerivatives(PLOT_STATE *st, int on) {
    st->derivatives = on ? 1 : 0;
    SyncDerivatives(st);
    ForgetViewPoints(st);
}

int AddCurve(PLOT_STATE *st, int kind) {
    const int ii = ExpressionCurves(*st);
    st->curves.insert(st->curves.begin() + ii, NewCurve(ii, kind));
    // the parameters every curve reads alike
    for (int k = 0; k < st->n_params; k++)
        SetExprParameter(&st->curves[ii].expr, st->params[k].letter, st->params[k].value);
    GiveNewCurvesColors(st);
    SyncDerivatives(st);
    ForgetViewPoints(st);
    return ii;
}

int RemoveCurve(PLOT_STATE *st, int ii) {
    if (ii < 2 || ii >= ExpressionCurves(*st)) return 0;
    FreeCurveColor(&st->curves[ii]);
    st->curves.erase(st->curves.begin() + ii);
    // the later ones move up: names and colours go by place
    for (int k = ii; k < ExpressionCurves(*st); k++) {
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
    SyncDerivatives(st);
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
    for (int ii = 0; ii < int(st.curves.size()); ii++) shown.push_back(CurveShown(st, ii));
    return shown;
}

int AnyCurveShown(const PLOT_STATE &st) {
    for (int ii = 0; ii < int(st.curves.size()); ii++)
        if (CurveShown(st, ii)) return 1;
    return 0;
}
