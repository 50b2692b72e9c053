// CURVIXCB: what the user does on the plot: arrow keys pan, a drag zooms
// in (left button) or out (other buttons), the pointer shows the read-out.
#include <cmath>
#include <cstddef>

#include "curvix.h"
#include "curvixcb.h"

RUBBER_BAND rubber;

// The new view becomes the view, or a beep says that doubles cannot show it.
static bool TakeView(double x_lo, double x_hi, double y_lo, double y_hi) {
    if (!ViewResolvable(x_lo, x_hi, y_lo, y_hi)) {
        YBeep();
        return false;
    }
    xmin = x_lo;
    xmax = x_hi;
    ymin = y_lo;
    ymax = y_hi;
    return true;
}

// The scale of the new view, its four fields and the lock.
static void ShowRanges() {
    dx = (xmax - xmin) / wsize;
    dy = (ymax - ymin) / hsize;
    SetObjectText(x1_e, xmin);
    SetObjectText(x2_e, xmax);
    SetObjectText(y2_e, ymax);
    SetObjectText(y1_e, ymin);
    CheckYLock(0);
}

static void DrawRubberBox() {
    YDrawXorBox(drawa, rubber.x1, rubber.y1, rubber.x2 - rubber.x1, rubber.y2 - rubber.y1);
}

// An arrow key shifts the view by half its width or height; the scale
// stays. A shift that would leave what doubles can show beeps instead.
static void Pan(CARD16 keycode) {
    double half_h = hsize * dy / 2, half_w = wsize * dx / 2;
    double nx1 = xmin, nx2 = xmax, ny1 = ymin, ny2 = ymax;
    switch (keycode) {
    case KEY_UP: ny1 += half_h; ny2 += half_h; break;
    case KEY_DOWN: ny1 -= half_h; ny2 -= half_h; break;
    case KEY_LEFT: nx1 -= half_w; nx2 -= half_w; break;
    case KEY_RIGHT: nx1 += half_w; nx2 += half_w; break;
    default: return;
    }
    if (!TakeView(nx1, nx2, ny1, ny2)) return;
    if (keycode == KEY_UP || keycode == KEY_DOWN) {
        SetObjectText(y1_e, ymin);
        SetObjectText(y2_e, ymax);
    } else {
        SetObjectText(x1_e, xmin);
        SetObjectText(x2_e, xmax);
    }
    YObjectRedraw(drawa);
}

static void StartDrag(const YMouseEvent *me) {
    if (rubber.zooming) return;
    rubber.zoom_in = me->button == 1 ? 1 : 0;
    rubber.zooming = 1;
    rubber.x1 = rubber.x2 = me->x;
    rubber.y1 = rubber.y2 = me->y;
    DrawRubberBox();
    YObjectSetCursor(drawa, CURSOR_ARROW);
}

// One read-out label: the expression's value at the x already set, or
// empty when the field is not validated or the evaluation fails.
static void ShowValue(YOBJECT field, Expression *e, YOBJECT label) {
    double v;
    if (YIsEditValidated(field) && ComputeExpr(e, &v) == 0)
        SetObjectText(label, v);
    else
        YObjectSetText(label, "");
}

static void Motion(const YMouseEvent *me) {
    double x = me->x * dx + xmin;
    double y = (hsize - me->y) * dy + ymin;
    SetObjectText(x_l, x);
    SetObjectText(y_l, y);
    SetExprParameter(&expr[0], 'x', x);
    SetExprParameter(&expr[1], 'x', x);
    ShowValue(func1_e, &expr[0], f_l);
    ShowValue(func2_e, &expr[1], g_l);
    if (rubber.zooming) {
        DrawRubberBox();  // erase the old box
        rubber.x2 = me->x;
        rubber.y2 = me->y;
        DrawRubberBox();
    }
}

static void Swap(INT16 *a, INT16 *b) {
    INT16 t = *a;
    *a = *b;
    *b = t;
}

static void EndDrag() {
    if (!rubber.zooming) return;
    rubber.zooming = 0;
    DrawRubberBox();
    YObjectSetCursor(drawa, CURSOR_CROSSHAIR);
    if (rubber.x1 == rubber.x2 || rubber.y1 == rubber.y2) return;
    // rows counted upward, and each pair in order
    rubber.y1 = hsize - rubber.y1;
    rubber.y2 = hsize - rubber.y2;
    if (rubber.x1 > rubber.x2) Swap(&rubber.x1, &rubber.x2);
    if (rubber.y1 > rubber.y2) Swap(&rubber.y1, &rubber.y2);
    double bx1 = rubber.x1, bx2 = rubber.x2, by1 = rubber.y1, by2 = rubber.y2;
    double nx1, nx2, ny1, ny2;
    if (rubber.zoom_in) {
        // the box becomes the view
        nx2 = bx2 * dx + xmin;
        ny2 = by2 * dy + ymin;
        nx1 = bx1 * dx + xmin;
        ny1 = by1 * dy + ymin;
    } else {
        // the view shrinks into the box
        nx2 = xmax + (wsize - bx2) * dx * wsize / (bx2 - bx1);
        ny2 = ymax + (hsize - by2) * dy * hsize / (by2 - by1);
        nx1 = xmin - bx1 * dx * wsize / (bx2 - bx1);
        ny1 = ymin - by1 * dy * hsize / (by2 - by1);
    }
    if (!TakeView(nx1, nx2, ny1, ny2)) return;
    ShowRanges();
    YObjectSetText(f_l, "");
    YObjectRedraw(drawa);
}

// The fields, the lock and the read-outs after the wheel changed the view.
static void ShowView(const YMouseEvent *me) {
    ShowRanges();
    Motion(me);
    YObjectRedraw(drawa);
}

// One notch away from the user zooms in by 1.25, towards the user out by
// 1.25, around the plot point under the pointer; a sideways notch (or the
// wheel with Shift) pans by a tenth of the width. Nothing during a drag.
static void Wheel(const YMouseEvent *me) {
    if (rubber.zooming) return;
    const bool shift = (me->state & STATE_SHIFT) != 0;
    double nx1, nx2, ny1 = ymin, ny2 = ymax;
    if (me->button == WHEEL_LEFT || me->button == WHEEL_RIGHT || shift) {
        const bool right = me->button == WHEEL_RIGHT || me->button == WHEEL_TOWARDS;
        const double shift_x = (xmax - xmin) / 10 * (right ? 1 : -1);
        nx1 = xmin + shift_x;
        nx2 = xmax + shift_x;
    } else if (me->button == WHEEL_AWAY || me->button == WHEEL_TOWARDS) {
        const double f = me->button == WHEEL_AWAY ? 1 / 1.25 : 1.25;
        const double px = me->x, py = hsize - me->y;
        const double ndx = dx * f, ndy = dy * f;
        // the point under the pointer keeps its pixel
        nx1 = (px * dx + xmin) - px * ndx;
        nx2 = nx1 + wsize * ndx;
        ny1 = (py * dy + ymin) - py * ndy;
        ny2 = ny1 + hsize * ndy;
    } else {
        return;
    }
    if (!TakeView(nx1, nx2, ny1, ny2)) return;
    ShowView(me);
}

// G shows or hides the numbered grid (a box being dragged stays on it); E
// switches between the sampled and the exact drawing of the curves.
static void Key(CARD16 keycode) {
    if (keycode == 'g' || keycode == 'G') {
        grid_on = !grid_on;
        YObjectRedraw(drawa);
        if (rubber.zooming) DrawRubberBox();
        return;
    }
    if (keycode == 'e' || keycode == 'E') {
        exact_drawing = !exact_drawing;
        YObjectRedraw(drawa);
        if (rubber.zooming) DrawRubberBox();
        return;
    }
    Pan(keycode);
}

void DrawAreaInputCB(YOBJECT, void *call_data, void *) {
    YEvent *pe = static_cast<YEvent *>(call_data);
    switch (pe->type) {
    case E_KEY_PRESS: Key(pe->key.keycode); break;
    case E_BUTTON_PRESS: StartDrag(&pe->mouse); break;
    case E_POINTER_MOTION: Motion(&pe->mouse); break;
    case E_BUTTON_RELEASE: EndDrag(); break;
    case E_WHEEL: Wheel(&pe->mouse); break;
    default: break;  // enter, leave, selection and grab changes
    }
}
