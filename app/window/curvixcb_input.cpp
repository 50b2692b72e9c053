// CURVIXCB: what the user does on the plot: arrow keys pan, a drag zooms
// in (left button) or out (other buttons), Shift with the left button
// drags the view along, Ctrl with the left button marks an area, the pointer shows the read-out and marks the
// points of interest near it, the keys go through the views and fit them.
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <cstring>

#include "curvix.h"
#include "curvixcb.h"
#include "fit.h"
#include "points.h"
#include "plot_state.h"

RUBBER_BAND rubber;

// A drag with Shift and the left button: where it began and the view then.
static struct {
    INT16 on;
    INT16 x0, y0;
    double xmin, xmax, ymin, ymax;
} pan_drag;

// The point the read-out shows and its ring, and the view it belongs to.
static struct {
    int on;
    PLOT_POINT p;
    INT16 col, row;
    PLOT_FRAME frame;
} marked;

// What the read-out shows now (a point, or the pointer's place), for Ctrl+C.
static struct {
    int on;
    double x, y;
    bool full;  // a point's digits, as many as fit
} shown_at;

// Whether the pointer is over the plot (since its last motion there).
static int pointer_on_plot;

void ResetPlotInput() {
    pointer_on_plot = 0;
    std::memset(&pan_drag, 0, sizeof pan_drag);
    std::memset(&marked, 0, sizeof marked);
    std::memset(&shown_at, 0, sizeof shown_at);
    ForgetViewPoints(shown_plot);
}

// The new view becomes the view, or a beep says that doubles cannot show it.
static bool TakeView(double x_lo, double x_hi, double y_lo, double y_hi) {
    if (!ViewResolvable(*shown_plot, x_lo, x_hi, y_lo, y_hi)) {
        YBeep();
        return false;
    }
    shown_plot->xmin = x_lo;
    shown_plot->xmax = x_hi;
    shown_plot->ymin = y_lo;
    shown_plot->ymax = y_hi;
    return true;
}

static void DrawRubberBox() {
    YDrawXorBox(drawa, rubber.x1, rubber.y1, rubber.x2 - rubber.x1, rubber.y2 - rubber.y1);
}

// An arrow key shifts the view by half its width or height; the scale
// stays. A shift that would leave what doubles can show beeps instead.
static void Pan(CARD16 keycode) {
    double half_h = shown_plot->hsize * shown_plot->dy / 2, half_w = shown_plot->wsize * shown_plot->dx / 2;
    double nx1 = shown_plot->xmin, nx2 = shown_plot->xmax, ny1 = shown_plot->ymin, ny2 = shown_plot->ymax;
    switch (keycode) {
    case KEY_UP: ny1 += half_h; ny2 += half_h; break;
    case KEY_DOWN: ny1 -= half_h; ny2 -= half_h; break;
    case KEY_LEFT: nx1 -= half_w; nx2 -= half_w; break;
    case KEY_RIGHT: nx1 += half_w; nx2 += half_w; break;
    default: return;
    }
    if (!TakeView(nx1, nx2, ny1, ny2)) return;
    if (keycode == KEY_UP || keycode == KEY_DOWN) {
        SetObjectText(y1_e, shown_plot->ymin);
        SetObjectText(y2_e, shown_plot->ymax);
    } else {
        SetObjectText(x1_e, shown_plot->xmin);
        SetObjectText(x2_e, shown_plot->xmax);
    }
    ViewChanged();
}

static void StartDrag(const YMouseEvent *me) {
    if (rubber.zooming || pan_drag.on || AreaDragging()) return;
    if (me->button == 1 && (me->state & STATE_CONTROL)) {
        AreaDragStart(me->x);
        return;
    }
    if (me->button == 1 && (me->state & STATE_SHIFT)) {
        pan_drag.on = 1;
        pan_drag.x0 = me->x;
        pan_drag.y0 = me->y;
        pan_drag.xmin = shown_plot->xmin;
        pan_drag.xmax = shown_plot->xmax;
        pan_drag.ymin = shown_plot->ymin;
        pan_drag.ymax = shown_plot->ymax;
        YObjectSetCursor(drawa, CURSOR_ARROW);
        return;
    }
    rubber.zoom_in = me->button == 1 ? 1 : 0;
    rubber.zooming = 1;
    rubber.x1 = rubber.x2 = me->x;
    rubber.y1 = rubber.y2 = me->y;
    DrawRubberBox();
    YObjectSetCursor(drawa, CURSOR_ARROW);
}

// A number in the 12 characters of a read-out label, with as many
// significant digits as fit.
static void FitLabel(double v, char *text, int size) {
    for (int digits = 12; digits > 1; digits--) {
        std::snprintf(text, size, "%.*G", digits, v);
        if (std::strlen(text) <= 12) return;
    }
    std::snprintf(text, size, "%.1G", v);
}

static void ShowFull(YOBJECT label, double v) {
    char text[40];
    FitLabel(v, text, sizeof text);
    YObjectSetText(label, text);
}

// The read-out label of curve ii: its value at x, or empty when it is not
// shown or has no value there.
static void ShowValue(int ii, double x, bool full) {
    if (ii >= int(curve_rows.size())) return;  // a curve without a row yet
    PLOT_CURVE &curve = shown_plot->curves[ii];
    const YOBJECT label = curve_rows[ii].label;
    double v;
    if (CurveShown(*shown_plot, ii) && curve.kind->value_at(shown_plot, ii, x, &v)) {
        if (full)
            ShowFull(label, v);
        else
            SetObjectText(label, v);
    } else {
        YObjectSetText(label, "");
    }
}

// How near the pointer a point of interest is taken, in pixels.
enum { POINT_REACH = 6 };

// Of the points of interest of the curves shown (with like, only those of
// its kind and curves), the one nearest to the pixel (col, row) whose squared
// distance is below reach2, or null.
static const PLOT_POINT *NearestPoint(double col, double row, double reach2, const PLOT_POINT *like) {
    if (!AnyCurveShown(*shown_plot)) return nullptr;
    const std::vector<PLOT_POINT> &points = ViewPoints(shown_plot);
    const PLOT_POINT *best = nullptr;
    for (std::size_t i = 0; i < points.size(); i++) {
        const PLOT_POINT &q = points[i];
        if (like && (q.kind != like->kind || q.curve != like->curve || q.other != like->other)) continue;
        const double dc = ColumnAt(*shown_plot, q.x) - col, dr = RowAt(*shown_plot, q.y) - row;
        const double d = dc * dc + dr * dr;
        if (d < reach2) {
            reach2 = d;
            best = &q;
        }
    }
    return best;
}

// The point of interest nearest to the pointer within POINT_REACH pixels, or null.
static const PLOT_POINT *PointNear(INT16 px, INT16 py) {
    // one of exactly POINT_REACH pixels still counts
    return NearestPoint(px, py, POINT_REACH * POINT_REACH + 0.5, nullptr);
}

// Whether the marked point still belongs to the view and the curves shown.
static bool MarkStands() {
    if (!marked.on || !SamePlotFrame(marked.frame, PlotFrameOf(*shown_plot))) return false;
    return CurveShown(*shown_plot, marked.p.curve) && CurveShown(*shown_plot, marked.p.other);
}

// A ring in the point's curve's colour; where two cross, a second one
// around it in the other's.
static void DrawPointRing() {
    if (!MarkStands()) return;
    YDrawCircle(drawa, marked.col, marked.row, 4, shown_plot->curves[marked.p.curve].screen);
    if (marked.p.other != marked.p.curve)
        YDrawCircle(drawa, marked.col, marked.row, 5, shown_plot->curves[marked.p.other].screen);
}

void DrawPlotMarks() {
    DrawPointRing();
    // the box being dragged, over what was just drawn (exclusive-or: drawn
    // once on the fresh plot, as it stands on the rest of it)
    if (rubber.zooming) DrawRubberBox();
    RedrawAreaBand();
}

static bool SamePoint(const PLOT_POINT &a, const PLOT_POINT &b) {
    return a.x == b.x && a.y == b.y && a.curve == b.curve && a.other == b.other && a.kind == b.kind;
}

// The plot around the ring drawn again: with the ring while the point is
// marked, without it once it is not.
static void RedrawRingArea() {
    expose_joins_edges = 1;
    YObjectRedrawArea(drawa, INT16(marked.col - 6), INT16(marked.row - 6), 13, 13);
    expose_joins_edges = 0;
}

static void EraseRing() {
    const bool stands = MarkStands();
    marked.on = 0;
    if (stands) RedrawRingArea();
}

static void Mark(const PLOT_POINT *p) {
    if (MarkStands() && SamePoint(marked.p, *p)) return;
    EraseRing();
    marked.on = 1;
    marked.p = *p;
    marked.col = INT16(PixelColumnOf(*shown_plot, p->x));
    marked.row = INT16(PixelRowOf(*shown_plot, p->y));
    marked.frame = PlotFrameOf(*shown_plot);
    RedrawRingArea();
}

// The read-out of x and y and of both curves at x: five significant digits
// for the pointer's place, as many as fit for a point of interest.
static void ReadOut(double x, double y, bool full) {
    if (full) {
        ShowFull(x_l, x);
        ShowFull(y_l, y);
    } else {
        SetObjectText(x_l, x);
        SetObjectText(y_l, y);
    }
    for (int ii = 0; ii < int(shown_plot->curves.size()); ii++) ShowValue(ii, x, full);
    shown_at.on = 1;
    shown_at.x = x;
    shown_at.y = y;
    shown_at.full = full;
    ShowRatesAt(x, full);
}

// During a drag with Shift the plot point where it began stays under the pointer.
static void DragView(const YMouseEvent *me) {
    const double ox = (me->x - pan_drag.x0) * shown_plot->dx, oy = (me->y - pan_drag.y0) * shown_plot->dy;
    const double nx1 = pan_drag.xmin - ox, nx2 = pan_drag.xmax - ox;
    const double ny1 = pan_drag.ymin + oy, ny2 = pan_drag.ymax + oy;
    if (nx1 == shown_plot->xmin && ny1 == shown_plot->ymin) return;
    if (!ViewResolvable(*shown_plot, nx1, nx2, ny1, ny2)) return;
    shown_plot->xmin = nx1;
    shown_plot->xmax = nx2;
    shown_plot->ymin = ny1;
    shown_plot->ymax = ny2;
    SetObjectText(x1_e, shown_plot->xmin);
    SetObjectText(x2_e, shown_plot->xmax);
    SetObjectText(y2_e, shown_plot->ymax);
    SetObjectText(y1_e, shown_plot->ymin);
    YObjectRedraw(drawa);
}

// Pixels from the pointer within which the read-out shows a data point.
enum { DATA_POINT_REACH = 5 };

// The point of a curve (a data set's) nearest to the pointer at column c,
// row r, within reach.
static bool DataPointNear(INT16 c, INT16 r, double *x, double *y) {
    const PLOT_VIEW &v = *shown_plot;
    const double px = XOfColumn(v, c), py = YOfRow(v, r);
    double best = DATA_POINT_REACH;
    bool found = false;
    for (int ii = 0; ii < int(shown_plot->curves.size()); ii++) {
        double qx, qy;
        if (!CurveShown(*shown_plot, ii) ||
            !shown_plot->curves[ii].kind->nearest(*shown_plot, ii, px, py, v.dx, v.dy, best, &qx, &qy))
            continue;
        best = std::hypot((qx - px) / v.dx, (qy - py) / v.dy);
        *x = qx;
        *y = qy;
        found = true;
    }
    return found;
}

static void Motion(const YMouseEvent *me) {
    pointer_on_plot = 1;
    if (pan_drag.on) DragView(me);
    const bool free = !rubber.zooming && !pan_drag.on && !AreaDragging();
    const PLOT_POINT *p = free ? PointNear(me->x, me->y) : nullptr;
    double px, py;
    if (p) {
        Mark(p);
        ReadOut(p->x, p->y, true);
    } else if (free && DataPointNear(me->x, me->y, &px, &py)) {
        EraseRing();
        ReadOut(px, py, true);
    } else {
        EraseRing();
        ReadOut(XOfColumn(*shown_plot, me->x), YOfRow(*shown_plot, me->y), false);
    }
    if (rubber.zooming) {
        DrawRubberBox();  // erase the old box
        rubber.x2 = me->x;
        rubber.y2 = me->y;
        DrawRubberBox();
    }
    AreaDragMotion(me->x);
}

static void Swap(INT16 *a, INT16 *b) {
    INT16 t = *a;
    *a = *b;
    *b = t;
}

static void EndDrag() {
    if (AreaDragging()) {
        AreaDragEnd();
        return;
    }
    if (pan_drag.on) {
        pan_drag.on = 0;
        YObjectSetCursor(drawa, CURSOR_CROSSHAIR);
        ViewChanged();  // one view for the whole drag
        return;
    }
    if (!rubber.zooming) return;
    rubber.zooming = 0;
    DrawRubberBox();
    YObjectSetCursor(drawa, CURSOR_CROSSHAIR);
    if (rubber.x1 == rubber.x2 || rubber.y1 == rubber.y2) {
        // a click, not a box: it clears the marks of an area
        if (rubber.x1 == rubber.x2 && rubber.y1 == rubber.y2) ClearAreaMarks();
        return;
    }
    // rows counted upward, and each pair in order
    rubber.y1 = shown_plot->hsize - rubber.y1;
    rubber.y2 = shown_plot->hsize - rubber.y2;
    if (rubber.x1 > rubber.x2) Swap(&rubber.x1, &rubber.x2);
    if (rubber.y1 > rubber.y2) Swap(&rubber.y1, &rubber.y2);
    double bx1 = rubber.x1, bx2 = rubber.x2, by1 = rubber.y1, by2 = rubber.y2;
    double nx1, nx2, ny1, ny2;
    if (rubber.zoom_in) {
        // the box becomes the view
        nx2 = XOfColumn(*shown_plot, bx2);
        ny2 = YOfRow(*shown_plot, shown_plot->hsize - by2);
        nx1 = XOfColumn(*shown_plot, bx1);
        ny1 = YOfRow(*shown_plot, shown_plot->hsize - by1);
    } else {
        // the view shrinks into the box
        nx2 = shown_plot->xmax + (shown_plot->wsize - bx2) * shown_plot->dx * shown_plot->wsize / (bx2 - bx1);
        ny2 = shown_plot->ymax + (shown_plot->hsize - by2) * shown_plot->dy * shown_plot->hsize / (by2 - by1);
        nx1 = shown_plot->xmin - bx1 * shown_plot->dx * shown_plot->wsize / (bx2 - bx1);
        ny1 = shown_plot->ymin - by1 * shown_plot->dy * shown_plot->hsize / (by2 - by1);
    }
    if (!TakeView(nx1, nx2, ny1, ny2)) return;
    ShowRanges();
    YObjectSetText(curve_rows[0].label, "");
    ViewChanged();
}

// A drag whose release will not come (a window took the focus or the
// release, the window was hidden) ends with nothing done: no box, and the
// view where the drag found it.
static void CancelDrag() {
    AreaDragCancel();
    if (pan_drag.on) {
        pan_drag.on = 0;
        YObjectSetCursor(drawa, CURSOR_CROSSHAIR);
        if (shown_plot->xmin == pan_drag.xmin && shown_plot->ymin == pan_drag.ymin) return;
        shown_plot->xmin = pan_drag.xmin;
        shown_plot->xmax = pan_drag.xmax;
        shown_plot->ymin = pan_drag.ymin;
        shown_plot->ymax = pan_drag.ymax;
        ShowRanges();
        YObjectRedraw(drawa);
        return;
    }
    if (!rubber.zooming) return;
    rubber.zooming = 0;
    DrawRubberBox();
    YObjectSetCursor(drawa, CURSOR_CROSSHAIR);
}

// The fields, the lock and the read-outs after the wheel changed the view.
static void ShowView(const YMouseEvent *me) {
    ShowRanges();
    Motion(me);
    ViewChanged();
}

// One notch away from the user zooms in by 1.25, towards the user out by
// 1.25, around the plot point under the pointer; a sideways notch (or the
// wheel with Shift) pans by a tenth of the width. Nothing during a drag.
static void Wheel(const YMouseEvent *me) {
    if (rubber.zooming || pan_drag.on || AreaDragging()) return;
    const bool shift = (me->state & STATE_SHIFT) != 0;
    double nx1, nx2, ny1 = shown_plot->ymin, ny2 = shown_plot->ymax;
    if (me->button == WHEEL_LEFT || me->button == WHEEL_RIGHT || shift) {
        const bool right = me->button == WHEEL_RIGHT || me->button == WHEEL_TOWARDS;
        const double shift_x = (shown_plot->xmax - shown_plot->xmin) / 10 * (right ? 1 : -1);
        nx1 = shown_plot->xmin + shift_x;
        nx2 = shown_plot->xmax + shift_x;
    } else if (me->button == WHEEL_AWAY || me->button == WHEEL_TOWARDS) {
        const double f = me->button == WHEEL_AWAY ? 1 / 1.25 : 1.25;
        const double px = me->x, py = shown_plot->hsize - me->y;
        const double ndx = shown_plot->dx * f, ndy = shown_plot->dy * f;
        // the point under the pointer keeps its pixel
        nx1 = XOfColumn(*shown_plot, px) - px * ndx;
        nx2 = nx1 + shown_plot->wsize * ndx;
        ny1 = YOfRow(*shown_plot, me->y) - py * ndy;
        ny2 = ny1 + shown_plot->hsize * ndy;
    } else {
        return;
    }
    if (!TakeView(nx1, nx2, ny1, ny2)) return;
    ShowView(me);
}

// ---------------------------------------------------------------- views

int FitView() {
    double lo, hi;
    if (!FitYRange(*shown_plot, &lo, &hi)) {
        YBeep();
        return 0;
    }
    if (shown_plot->y_locked) {
        // the lock keeps the scale: the same height, centred on the curves
        const double mid = lo / 2 + hi / 2, height = shown_plot->hsize * shown_plot->dx;
        lo = mid - height / 2;
        hi = lo + height;
    }
    if (!TakeView(shown_plot->xmin, shown_plot->xmax, lo, hi)) return 0;
    ShowRanges();
    ViewChanged();
    return 1;
}

static void Back() {
    VIEW_RANGES v;
    if (HistoryBack(&v))
        GoToView(&v);
    else
        YBeep();
}

static void Forward() {
    VIEW_RANGES v;
    if (HistoryForward(&v))
        GoToView(&v);
    else
        YBeep();
}

static void Home() {
    VIEW_RANGES v;
    HistoryHome(&v);
    GoToView(&v);
}

// Alt+Left, Alt+Right, Alt+Home; true when the key is one of them.
static bool HistoryKey(const YKeyEvent *ke) {
    if (!(ke->state & STATE_ALT)) return false;
    switch (ke->keycode) {
    case KEY_LEFT: Back(); return true;
    case KEY_RIGHT: Forward(); return true;
    case KEY_HOME: Home(); return true;
    default: return false;
    }
}

void ViewHistoryCB(YOBJECT, void *call_data, void *) {
    YEvent *pe = static_cast<YEvent *>(call_data);
    // not in the middle of a drag on the plot
    if (rubber.zooming || pan_drag.on || AreaDragging()) return;
    if (pe->type == E_KEY_PRESS) {
        if (HistoryKey(&pe->key)) pe->type = 0;
    } else if (pe->type == E_WHEEL && (pe->mouse.button == WHEEL_BACK || pe->mouse.button == WHEEL_FORWARD)) {
        if (pe->mouse.button == WHEEL_BACK)
            Back();
        else
            Forward();
        pe->type = 0;
    }
}

// Ctrl+C: the point the read-out shows (or the pointer's place) as "x y".
static void CopyShown() {
    if (!shown_at.on || !pointer_on_plot) {
        YBeep();
        return;
    }
    char text[64];
    std::snprintf(text, sizeof text, "%.17g %.17g", shown_at.x, shown_at.y);
    YClipboardSetText(drawa, text);
}

void RedrawPlot() { YObjectRedraw(drawa); }

// A switch of the plot's drawing, and the plot drawn again.
template <typename T> static void Switch(T *on) {
    *on = !*on;
    RedrawPlot();
}

// G shows or hides the numbered grid; E switches between the sampled and
// the exact drawing of the curves; D shows or hides their derivatives (and
// their read-out, and the inflection points among the points); Escape
// takes the marks of an area away.
static void Key(const YKeyEvent *ke) {
    const bool dragging = rubber.zooming || pan_drag.on || AreaDragging();
    if (ke->keycode == 'g' || ke->keycode == 'G') {
        Switch(&shown_plot->grid_on);
        return;
    }
    if (ke->keycode == 'e' || ke->keycode == 'E') {
        Switch(&shown_plot->exact_drawing);
        return;
    }
    if (ke->keycode == 'd' || ke->keycode == 'D') {
        SetDerivatives(shown_plot, !shown_plot->derivatives);
        CurvesChanged();
        ShowRatesLine();
        return;
    }
    if (ke->keycode == KEY_ESC) {
        if (AreaDragging())
            AreaDragCancel();
        else
            ClearAreaMarks();
        return;
    }
    // Alt+Left, Alt+Right, Alt+Home go through the views (ViewHistoryCB, on
    // the window, before the plot sees them), except during a drag: no pan
    // then either
    if ((ke->state & STATE_ALT) &&
        (ke->keycode == KEY_LEFT || ke->keycode == KEY_RIGHT || ke->keycode == KEY_HOME))
        return;
    if (dragging) {
        Pan(ke->keycode);
        return;
    }
    switch (ke->keycode) {
    case KEY_BACKSPACE: Back(); return;
    case KEY_HOME: Home(); return;
    case 'f':
    case 'F': FitView(); return;
    case KEY_CTRL_C: CopyShown(); return;
    default: Pan(ke->keycode); return;
    }
}

void DrawAreaInputCB(YOBJECT, void *call_data, void *) {
    YEvent *pe = static_cast<YEvent *>(call_data);
    switch (pe->type) {
    case E_KEY_PRESS: Key(&pe->key); break;
    case E_LEAVE:
        // the pointer is elsewhere: Ctrl+C has nothing to copy until it is back
        EraseRing();
        pointer_on_plot = 0;
        break;
    case E_BUTTON_PRESS: StartDrag(&pe->mouse); break;
    case E_POINTER_MOTION: Motion(&pe->mouse); break;
    case E_BUTTON_RELEASE: EndDrag(); break;
    case E_GRAB_CANCEL: CancelDrag(); break;
    case E_WHEEL: Wheel(&pe->mouse); break;
    default: break;  // enter, selection changes
    }
}

// ---------------------------------------------------------------- the curves changed

// The point of the kind and curve of old nearest to it, or null.
static const PLOT_POINT *Follow(const PLOT_POINT *old) {
    return NearestPoint(ColumnAt(*shown_plot, old->x), RowAt(*shown_plot, old->y), INFINITY, old);
}

void CurvesChanged() {
    ForgetViewPoints(shown_plot);
    const bool had = MarkStands();
    const PLOT_POINT old = marked.p;
    marked.on = 0;
    RedrawPlot();
    const PLOT_POINT *p = had ? Follow(&old) : nullptr;
    if (p) {
        Mark(p);
        ReadOut(p->x, p->y, true);
    } else if (shown_at.on) {
        ReadOut(shown_at.x, shown_at.y, shown_at.full);
    }
    // the areas of the curves as they are now
    ShowRatesLine();
}

void CurveRemoved(int ii) {
    if (marked.on && (marked.p.curve == ii || marked.p.other == ii)) {
        marked.on = 0;
        shown_at.full = false;
    }
    // the curves after it move up a place
    if (marked.p.curve > ii) marked.p.curve--;
    if (marked.p.other > ii) marked.p.other--;
}

void CurveEntered(int ii) {
    // another curve: its points are not the old one's, wherever they lie
    if (marked.on && (marked.p.curve == ii || marked.p.other == ii)) {
        marked.on = 0;
        shown_at.full = false;
    }
    CurvesChanged();
}
