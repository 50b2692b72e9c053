// CURVIXCB: what the user does on the plot: arrow keys pan, a drag zooms
// in (left button) or out (other buttons), the pointer shows the read-out.
#include <cstddef>

#include "curvix.h"
#include "curvixcb.h"

RUBBER_BAND rubber;

static void DrawRubberBox() {
    YDrawXorBox(drawa, rubber.x1, rubber.y1, rubber.x2 - rubber.x1, rubber.y2 - rubber.y1);
}

// An arrow key shifts the view by half its width or height; the scale stays.
static void Pan(CARD16 keycode) {
    double half_h = hsize * dy / 2, half_w = wsize * dx / 2;
    switch (keycode) {
    case KEY_UP: ymin += half_h; ymax += half_h; break;
    case KEY_DOWN: ymin -= half_h; ymax -= half_h; break;
    case KEY_LEFT: xmin -= half_w; xmax -= half_w; break;
    case KEY_RIGHT: xmin += half_w; xmax += half_w; break;
    default: return;
    }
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
    YObjectSetCursor(drawa, 1);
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
    YObjectSetCursor(drawa, 2);
    if (rubber.x1 == rubber.x2 || rubber.y1 == rubber.y2) return;
    // rows counted upward, and each pair in order
    rubber.y1 = hsize - rubber.y1;
    rubber.y2 = hsize - rubber.y2;
    if (rubber.x1 > rubber.x2) Swap(&rubber.x1, &rubber.x2);
    if (rubber.y1 > rubber.y2) Swap(&rubber.y1, &rubber.y2);
    double bx1 = rubber.x1, bx2 = rubber.x2, by1 = rubber.y1, by2 = rubber.y2;
    if (rubber.zoom_in) {
        // the box becomes the view
        xmax = bx2 * dx + xmin;
        ymax = by2 * dy + ymin;
        xmin = bx1 * dx + xmin;
        ymin = by1 * dy + ymin;
    } else {
        // the view shrinks into the box
        xmax = xmax + (wsize - bx2) * dx * wsize / (bx2 - bx1);
        ymax = ymax + (hsize - by2) * dy * hsize / (by2 - by1);
        xmin = xmin - bx1 * dx * wsize / (bx2 - bx1);
        ymin = ymin - by1 * dy * hsize / (by2 - by1);
    }
    dx = (xmax - xmin) / wsize;
    dy = (ymax - ymin) / hsize;
    SetObjectText(x1_e, xmin);
    SetObjectText(x2_e, xmax);
    SetObjectText(y2_e, ymax);
    SetObjectText(y1_e, ymin);
    CheckYLock(0);
    YObjectSetText(f_l, "");
    YObjectRedraw(drawa);
}

void DrawAreaInputCB(YOBJECT, void *call_data, void *) {
    YEvent *pe = static_cast<YEvent *>(call_data);
    switch (pe->type) {
    case E_KEY_PRESS: Pan(pe->key.keycode); break;
    case E_BUTTON_PRESS: StartDrag(&pe->mouse); break;
    case E_POINTER_MOTION: Motion(&pe->mouse); break;
    case E_BUTTON_RELEASE: EndDrag(); break;
    default: break;  // enter, leave, selection and grab changes
    }
}
