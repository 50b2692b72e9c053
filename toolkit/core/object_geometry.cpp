// Where objects are: hit tests, positions and visible parts in their windows,
// the drawing target, and the pointer's way down through nested forms.
#include "core/object.h"

#include <cstring>

#include "backend/draw.h"

// drawing target
YOBJECT drawing_obj = nullptr;
// obj_abs_x and obj_abs_y hold the origin of drawing_obj in its shell window's coordinates, taken
// from GetObjClip or from an expose event's x_off and y_off; UngrabDrawing puts both back to 0.
INT16 obj_abs_x = 0;
INT16 obj_abs_y = 0;

// The scroll position of a clipped form; null for anything else.
static const FORM_CLIP *ScrollOffset(YOBJECT object) {
    // The type is tested before spec is cast, so only a form's spec is ever read as a FORM_SPEC.
    if (!object || object->type != T_FORM || !object->spec) return nullptr;
    return static_cast<const FORM_SPEC *>(object->spec)->clip;
}

// A parentless object is tested in its own coordinates (origin 0, 0), any other in its parent's;
// the right and bottom edges are exclusive, so a child at x 10 with width 20 takes event x 10 to
// 29 and misses 30.
INT16 MouseInObj(YOBJECT object, const YMouseEvent *event) {
    INT16 left = object->parent ? object->x : 0;
    INT16 top = object->parent ? object->y : 0;
    return event->x >= left && event->x < left + object->width && event->y >= top &&
           event->y < top + object->height;
}

// Works on the event in place: each level adds the form's scroll offset and then takes off the hit
// child's position, so on return the event is in the returned object's coordinates. The first
// child of the current page, in page order, that contains the point wins.
YOBJECT FindPointerChild(YOBJECT form, YMouseEvent *event) {
    for (;;) {
        if (const FORM_CLIP *clip = ScrollOffset(form)) {
            event->x += clip->clip_x;
            event->y += clip->clip_y;
        }
        const FORM_SPEC *spec = static_cast<const FORM_SPEC *>(form->spec);
        if (!spec || !spec->pages) return form;
        const FORM_PAGE &page = spec->pages[spec->cur_page];
        YOBJECT hit = nullptr;
        for (INT16 i = 0; i < page.count && !hit; ++i)
            if (MouseInObj(page.children[i], event)) hit = page.children[i];
        // an unmapped child shields what lies behind it
        if (!hit || !MappedAndRealized(hit)) return form;
        // Example: a pointer at (50, 40) in a form scrolled by (0, 100) becomes (50, 140); a hit
        // child at (20, 120) leaves (30, 20).
        event->x -= hit->x;
        event->y -= hit->y;
        if (hit->type != T_FORM) return hit;
        form = hit;
    }
}

// Sums the positions of the object and each ancestor below the parentless root, taking scroll
// offsets off along the way; a null object gives (0, 0).
void AbsoluteObjXY(YOBJECT object, INT16 *x, INT16 *y) {
    INT16 ax = 0, ay = 0;
    for (YOBJECT c = object; c && c->parent; c = c->parent) {
        ax += c->x;
        ay += c->y;
        if (const FORM_CLIP *clip = ScrollOffset(c)) {
            ax -= clip->clip_x;
            ay -= clip->clip_y;
        }
    }
    *x = ax;
    *y = ay;
}

// Climbs one parent per step: sx and sy gather the object's offset within that parent, less the
// parent's scroll, so the parent's box expressed in the object's coordinates is (-sx, -sy).
// Example: a 100 x 50 object at x 80 in a parent 120 wide meets the box at x -80, which leaves x
// 0, width 40.
void GetObjClip(YOBJECT object, YRECT *rect, INT16 *ax, INT16 *ay) {
    YRECT r = {0, 0, object->width, object->height};
    INT16 sx = 0, sy = 0;
    for (YOBJECT c = object; c->parent; c = c->parent) {
        YOBJECT p = c->parent;
        sx += c->x;
        sy += c->y;
        if (const FORM_CLIP *clip = ScrollOffset(p)) {
            sx -= clip->clip_x;
            sy -= clip->clip_y;
        }
        YRECT parent_box = {INT16(-sx), INT16(-sy), p->width, p->height};
        YRECT out[5];
        // An empty overlap at any level means nothing is visible: the rectangle and the origin are
        // all 0.
        if (!RectIntersect(&r, &parent_box, out)) {
            *rect = {0, 0, 0, 0};
            *ax = *ay = 0;
            return;
        }
        // Only the overlap is kept; the four strips beside it are not needed here.
        r = out[0];
    }
    *rect = r;
    *ax = sx;
    *ay = sy;
}

// out[0] is the overlap of a and b, and 1 is returned only when it has a positive width and
// height. out[1] is the strip of the higher-topped rectangle above the other's top, out[2] and
// out[3] are the strips left and right of the overlap within its band, and out[4] is the strip of
// the deeper-reaching rectangle below the other's bottom. Example: (0, 0, 10, 10) and (5, 5, 10,
// 10) overlap in (5, 5, 5, 5).
INT16 RectIntersect(const YRECT *a, const YRECT *b, YRECT out[5]) {
    // by top edge
    const YRECT *hi = a->y >= b->y ? a : b, *lo = hi == a ? b : a;
    out[0].y = out[2].y = out[3].y = hi->y;
    out[1] = {lo->x, lo->y, lo->width, INT16(hi->y - lo->y)};
    // by left edge
    hi = a->x >= b->x ? a : b, lo = hi == a ? b : a;
    out[0].x = hi->x;
    out[2].x = lo->x;
    out[2].width = hi->x - lo->x;
    // by right edge
    int ra = a->x + a->width, rb = b->x + b->width;
    int r_hi = ra >= rb ? ra : rb, r_lo = ra >= rb ? rb : ra;
    out[0].width = r_lo - out[0].x;
    out[3].x = r_lo;
    out[3].width = r_hi - r_lo;
    // by bottom edge
    int ba = a->y + a->height, bb = b->y + b->height;
    hi = ba >= bb ? a : b;
    int b_hi = ba >= bb ? ba : bb, b_lo = ba >= bb ? bb : ba;
    out[0].height = out[2].height = out[3].height = b_lo - out[0].y;
    out[4] = {hi->x, INT16(out[0].y + out[0].height), hi->width, INT16(b_hi - b_lo)};
    return out[0].width > 0 && out[0].height > 0;
}

// Climbs past every AT_COMPONENT object to the first one without it; when that is a shell, its
// child stands for it. Null input gives null.
YOBJECT GetCompMainObject(YOBJECT object) {
    while (object && (object->attrib & AT_COMPONENT)) object = object->parent;
    if (object && object->type == T_SHELL)
        object = object->spec ? static_cast<SHELL_SPEC *>(object->spec)->child : nullptr;
    return object;
}

// ---------------------------------------------------------------- drawing target

void GrabDrawing(YOBJECT object, const YExposeEvent *event) {
    // Without an event the clip is the whole visible part; with one it is the event's rectangle,
    // which is relative to the object's origin and is moved into window coordinates by x_off and
    // y_off.
    Window window = YShellGetWindow(object);
    if (!event) {
        YRECT rect;
        GetObjClip(object, &rect, &obj_abs_x, &obj_abs_y);
        SetClipArea(window, obj_abs_x + rect.x, obj_abs_y + rect.y, rect.width, rect.height);
    } else {
        obj_abs_x = event->x_off;
        obj_abs_y = event->y_off;
        SetClipArea(window, event->x_off + event->x, event->y_off + event->y, event->width,
                    event->height);
    }
    drawing_obj = object;
}

void UngrabDrawing() {
    drawing_obj = nullptr;
    obj_abs_x = obj_abs_y = 0;
    ResetClipArea();
}

// Returns 0 for a null object or one that is not shown. When the object already holds the drawing
// target, its clip, such as a smaller one from an expose, stays in force.
INT16 PrepareObject(YOBJECT object) {
    if (!object || !MappedAndRealized(object)) return 0;
    if (drawing_obj != object) GrabDrawing(object, nullptr);
    return 1;
}
