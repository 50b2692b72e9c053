// Drawing in object coordinates: each operation makes sure the object may
// draw (opening its target on demand), shifts its window positions by the
// object's place in the window and calls the primitive, which clips.
#include "core/objdraw.h"

#include "backend/draw.h"
#include "core/object.h"

// PrepareObject returns 0 for an object that is not mapped and realized, and then nothing is drawn
// and no error is reported. Otherwise obj_abs_x and obj_abs_y hold the object's corner in its
// shell window, so every coordinate here is object-relative: an object at (20, 30) drawing a point
// at (5, 5) lands on window pixel (25, 35).
void YDrawPoint(YOBJECT object, INT16 x, INT16 y, YTColor color) {
    if (!PrepareObject(object)) return;
    vDrawPoint(obj_abs_x + x, obj_abs_y + y, color);
}

void YDrawLine(YOBJECT object, INT16 x1, INT16 y1, INT16 x2, INT16 y2, YTColor color) {
    if (!PrepareObject(object)) return;
    vDrawLine(obj_abs_x + x1, obj_abs_y + y1, obj_abs_x + x2, obj_abs_y + y2, color);
}

// The point array is shifted in place and shifted back afterwards: no copy.
static void ShiftPoints(YPoint *points, INT16 count, INT16 dx, INT16 dy) {
    for (INT16 i = 0; i < count; ++i) {
        points[i].x += dx;
        points[i].y += dy;
    }
}

// Null points is refused. The caller's array must be writable, because for the length of the call
// it holds window coordinates.
void YDrawPolyline(YOBJECT object, YPoint *points, INT16 count, YTColor color) {
    if (!PrepareObject(object) || !points) return;
    // The offsets are copied once, so the shift back subtracts exactly what was added and the
    // caller gets its object-relative points back.
    INT16 dx = obj_abs_x, dy = obj_abs_y;
    ShiftPoints(points, count, dx, dy);
    vDrawPolyline(points, count, color);
    ShiftPoints(points, count, -dx, -dy);
}

// The doubles are const and cannot be shifted in place, so the object's corner is passed to the
// primitive as an offset instead.
void YDrawStroke(YOBJECT object, const double *xy, INT16 count, double width, YTColor color) {
    if (!PrepareObject(object) || !xy) return;
    vDrawStroke(xy, count, obj_abs_x, obj_abs_y, width, color);
}

// Same shift and restore as YDrawPolyline, with the filled primitive.
void YDrawFilledPolyline(YOBJECT object, YPoint *points, INT16 count, YTColor color) {
    if (!PrepareObject(object) || !points) return;
    INT16 dx = obj_abs_x, dy = obj_abs_y;
    ShiftPoints(points, count, dx, dy);
    vDrawFilledPolyline(points, count, color);
    ShiftPoints(points, count, -dx, -dy);
}

void YDrawBox(YOBJECT object, INT16 x, INT16 y, INT16 width, INT16 height, YTColor color) {
    if (!PrepareObject(object)) return;
    vDrawBox(obj_abs_x + x, obj_abs_y + y, width, height, color);
}

void YDrawFilledBox(YOBJECT object, INT16 x, INT16 y, INT16 width, INT16 height, YTColor color) {
    if (!PrepareObject(object)) return;
    vDrawFilledBox(obj_abs_x + x, obj_abs_y + y, width, height, color);
}

void YDrawCircle(YOBJECT object, INT16 cx, INT16 cy, INT16 radius, YTColor color) {
    if (!PrepareObject(object)) return;
    vDrawCircle(obj_abs_x + cx, obj_abs_y + cy, radius, color);
}

void YDrawFilledCircle(YOBJECT object, INT16 cx, INT16 cy, INT16 radius, YTColor color) {
    if (!PrepareObject(object)) return;
    vDrawFilledCircle(obj_abs_x + cx, obj_abs_y + cy, radius, color);
}

void YDrawArc(YOBJECT object, INT16 cx, INT16 cy, INT16 radius, INT16 a1, INT16 a2,
              YTColor color) {
    if (!PrepareObject(object)) return;
    vDrawArc(obj_abs_x + cx, obj_abs_y + cy, radius, a1, a2, color);
}

void YDrawFilledArc(YOBJECT object, INT16 cx, INT16 cy, INT16 radius, INT16 a1, INT16 a2,
                    YTColor color) {
    if (!PrepareObject(object)) return;
    vDrawFilledArc(obj_abs_x + cx, obj_abs_y + cy, radius, a1, a2, color);
}

// There is no colour argument. Only the position is shifted, as with the other line calls.
void YDrawXorLine(YOBJECT object, INT16 x1, INT16 y1, INT16 x2, INT16 y2) {
    if (!PrepareObject(object)) return;
    XorLine(obj_abs_x + x1, obj_abs_y + y1, obj_abs_x + x2, obj_abs_y + y2);
}

void YDrawXorBox(YOBJECT object, INT16 x, INT16 y, INT16 width, INT16 height) {
    if (!PrepareObject(object)) return;
    XorBox(obj_abs_x + x, obj_abs_y + y, width, height);
}

// ---------------------------------------------------------------- text

void YDrawText(YOBJECT object, INT16 x, INT16 y, INT16 width, INT16 height, const char *text,
               YTFont font, YTColor color, INT16 alignment) {
    if (!PrepareObject(object)) return;
    vDrawText(obj_abs_x + x, obj_abs_y + y, width, height, text, font, color, alignment);
}

void YDrawNText(YOBJECT object, INT16 x, INT16 y, INT16 width, INT16 height, const char *text,
                YTFont font, YTColor color, INT16 alignment, INT16 n) {
    if (!PrepareObject(object)) return;
    vDrawNText(obj_abs_x + x, obj_abs_y + y, width, height, text, font, color, alignment, n);
}

void YDrawBGText(YOBJECT object, INT16 x, INT16 y, INT16 width, INT16 height, const char *text,
                 YTFont font, YTColor bg, YTColor fg, INT16 alignment) {
    if (!PrepareObject(object)) return;
    vDrawBGText(obj_abs_x + x, obj_abs_y + y, width, height, text, font, bg, fg, alignment);
}

void YDrawBGNText(YOBJECT object, INT16 x, INT16 y, INT16 width, INT16 height, const char *text,
                  YTFont font, YTColor bg, YTColor fg, INT16 alignment, INT16 n) {
    if (!PrepareObject(object)) return;
    vDrawBGNText(obj_abs_x + x, obj_abs_y + y, width, height, text, font, bg, fg, alignment, n);
}

// The shadow is drawn first, so the text is laid over it. offset moves the shadow both right and
// down: with the object at (10, 5), x = 3, y = 4 and offset 2, the text starts at (13, 9) and its
// shadow at (15, 11).
void YDrawShadowedText(YOBJECT object, INT16 x, INT16 y, INT16 width, INT16 height,
                       const char *text, YTFont font, INT16 offset, YTColor color,
                       YTColor shadow, INT16 alignment) {
    if (!PrepareObject(object)) return;
    int ax = obj_abs_x + x, ay = obj_abs_y + y;
    vDrawText(ax + offset, ay + offset, width, height, text, font, shadow, alignment);
    vDrawText(ax, ay, width, height, text, font, color, alignment);
}

// Same two-pass order as YDrawShadowedText, passing n to both calls.
void YDrawShadowedNText(YOBJECT object, INT16 x, INT16 y, INT16 width, INT16 height,
                        const char *text, YTFont font, INT16 offset, YTColor color,
                        YTColor shadow, INT16 alignment, INT16 n) {
    if (!PrepareObject(object)) return;
    int ax = obj_abs_x + x, ay = obj_abs_y + y;
    vDrawNText(ax + offset, ay + offset, width, height, text, font, shadow, alignment, n);
    vDrawNText(ax, ay, width, height, text, font, color, alignment, n);
}

// ---------------------------------------------------------------- images and frames

void YDrawImage(YOBJECT object, YIMAGE image, INT16 sx, INT16 sy, INT16 width, INT16 height,
                INT16 dx, INT16 dy) {
    // Only the destination (dx, dy) is shifted. sx and sy select the part of the image and stay in
    // the image's own coordinates.
    if (!PrepareObject(object)) return;
    PutImage(image, sx, sy, width, height, obj_abs_x + dx, obj_abs_y + dy);
}

// Passing the same colour for both halves of DrawShadow gives a flat frame of the given thickness
// instead of a bevel.
void YDrawBorder(YOBJECT object, INT16 x, INT16 y, INT16 width, INT16 height, YTColor color,
                 INT16 thickness) {
    if (!PrepareObject(object)) return;
    DrawShadow(obj_abs_x + x, obj_abs_y + y, width, height, color, color, thickness);
}

void YDrawSubShadow(YOBJECT object, INT16 x, INT16 y, INT16 width, INT16 height,
                    YTColor top_left, YTColor bottom_right, INT16 thickness) {
    if (!PrepareObject(object)) return;
    DrawShadow(obj_abs_x + x, obj_abs_y + y, width, height, top_left, bottom_right, thickness);
}

// ---------------------------------------------------------------- boxes

void DrawBoxBevel(YOBJECT object, const BOX_DESC *box, INT16 px, INT16 py) {
    // Only SHADOW_IN and SHADOW_ETCHED_IN count as sunken. Every other style, including
    // SHADOW_NONE, takes the raised colour order.
    const bool sunken = box->shadow == SHADOW_IN || box->shadow == SHADOW_ETCHED_IN;
    // inner ring in the box's own shades
    YTColor tl = sunken ? box->dark_c : box->light_c;
    YTColor br = sunken ? box->light_c : box->dark_c;
    // The inner ring sits inside the outer one. For a 100x40 box with out_thick 2 and in_thick 1,
    // it is drawn at (px+2, py+2), 96x36, with thickness 1.
    int o = box->out_thick;
    DrawShadow(px + o, py + o, box->width - 2 * o, box->height - 2 * o, tl, br, box->in_thick);
    // outer ring in the parent's shades, the other way round
    YOBJECT source = object->parent ? object->parent : object;
    tl = sunken ? source->light_c : source->dark_c;
    br = sunken ? source->dark_c : source->light_c;
    DrawShadow(px, py, box->width, box->height, tl, br, box->out_thick);
}

// The object's own box is drawn at the object's corner: bevel only, with no background fill.
void YDrawShadow(YOBJECT object) {
    if (!PrepareObject(object)) return;
    DrawBoxBevel(object, &object->box, obj_abs_x, obj_abs_y);
}

// Background inside the rings, then the rings.
static void DrawBox(YOBJECT object, const BOX_DESC *box, int px, int py) {
    // The fill is inset by both ring thicknesses and drawn before the rings, so the rings are not
    // covered. With in_thick 1 and out_thick 2 on a 100x40 box, t is 3 and the fill is 94x34 at
    // (px+3, py+3).
    int t = box->in_thick + box->out_thick;
    vDrawFilledBox(px + t, py + t, box->width - 2 * t, box->height - 2 * t, box->bgc);
    DrawBoxBevel(object, box, px, py);
}

void YDrawWindow(YOBJECT object) {
    if (!PrepareObject(object)) return;
    DrawBox(object, &object->box, obj_abs_x, obj_abs_y);
}

// The box comes from the caller, not from the object. Its x and y are relative to the object's
// corner, and the box's own shades are used for the inner ring.
void YDrawSubWindow(YOBJECT object, const BOX_DESC *box) {
    if (!PrepareObject(object)) return;
    DrawBox(object, box, obj_abs_x + box->x, obj_abs_y + box->y);
}
