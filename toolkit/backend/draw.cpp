// Drawing target, pen and brush cache, and the graphic primitives.
#include "backend/draw.h"

#include <vector>

#include "backend/colors.h"
#include "backend/image.h"

// Starts with no window or context; the pen and brush numbers are 0, so the first YSelectPen or
// YSelectBrush reaches the platform whatever its colour.
DRAW_TARGET draw_target = {0, nullptr, 0, 0, 0, ~YTColor(0), 0, ~YTColor(0), 0, 0};

namespace {

// Points of the last polyline in the platform's form; kept to spare an
// allocation per plotted curve.
std::vector<PlatPoint> poly_points;

// Fills the shared vector and returns its data, which stays valid only until the next call;
// callers hand it straight to the platform and have already rejected count <= 0.
const PlatPoint *platform_points(const YPoint *points, int count) {
    poly_points.resize(std::size_t(count));
    for (int i = 0; i < count; ++i) poly_points[std::size_t(i)] = PlatPoint{points[i].x, points[i].y};
    return poly_points.data();
}

}  // namespace

// ---------------------------------------------------------------- start and stop

void InitDrawing() {
    // Releasing first means a second call does not leave an earlier context open.
    TermDrawing();
    ReadScreenSize();
    draw_target.pen_color = draw_target.brush_color = ~YTColor(0);
}

void ReadScreenSize() {
    int w = 0, h = 0;
    plat_screen_size(&w, &h);
    // A 1920 by 1080 screen gives max_x 1919 and max_y 1079, the last pixel SetClipArea accepts as
    // a clip origin.
    draw_target.max_x = INT16(w - 1);
    draw_target.max_y = INT16(h - 1);
}

void TermDrawing() {
    ResetClipArea();
    // The numbers go back to 0, but pens_made and brushes_made keep counting, so a later pen still
    // gets a number not used before.
    draw_target.cur_pen = draw_target.cur_brush = 0;
}

// ---------------------------------------------------------------- the target

void SetClipArea(Window window, int x, int y, int width, int height) {
    DRAW_TARGET &t = draw_target;
    // A new window gets its own context, which has none of the cached pen and brush selected, so
    // their numbers drop to 0; the old context is released before the new one is taken.
    if (window != t.act_win) {
        // pens and brushes belong to the old context
        t.cur_pen = t.cur_brush = 0;
        if (t.dc) plat_release_dc(t.dc);
        t.dc = plat_get_dc(window);
        t.act_win = window;
    }
    // For example x = -5, width 20 becomes x 0, width 15: the clip still ends at 15.
    if (x < 0) {
        width += x;  // the right edge stays where it was
        x = 0;
    }
    if (y < 0) {
        height += y;
        y = 0;
    }
    // An all-zero rectangle clips everything; only the top-left corner is compared with the
    // screen.
    if (width <= 0 || height <= 0 || x > t.max_x || y > t.max_y) x = y = width = height = 0;
    PlatRect clip{x, y, x + width, y + height};
    plat_dc_set_clip(t.dc, &clip);
    // The palette is selected on every call, since the context may be new, whenever the colour
    // module has one.
    if (PlatPalette *pal = ColorPalette()) plat_dc_select_palette(t.dc, pal);
}

void ResetClipArea() {
    if (draw_target.dc) plat_release_dc(draw_target.dc);
    draw_target.dc = nullptr;
    draw_target.act_win = 0;
}

// ---------------------------------------------------------------- pen and brush

void YSelectPen(YTColor color) {
    DRAW_TARGET &t = draw_target;
    // A colour counts as cached only while a pen number is set, so after a window change or
    // TermDrawing the same colour is selected again.
    if (color == t.pen_color && t.cur_pen != 0) return;
    t.pen_color = color;
    plat_dc_set_pen(t.dc, PlatformColor(color));
    // Each real selection gets a new number, which tests read to tell whether the platform was
    // called.
    t.cur_pen = ++t.pens_made;
}

void YSelectBrush(YTColor color) {
    DRAW_TARGET &t = draw_target;
    if (color == t.brush_color && t.cur_brush != 0) return;
    t.brush_color = color;
    plat_dc_set_brush(t.dc, PlatformColor(color));
    t.cur_brush = ++t.brushes_made;
}

// ---------------------------------------------------------------- primitives

void vDrawPoint(int x, int y, YTColor color) { plat_set_pixel(draw_target.dc, x, y, PlatformColor(color)); }

void vDrawLine(int x1, int y1, int x2, int y2, YTColor color) {
    YSelectPen(color);
    // the platform's line includes its end point and honours exclusive-or there too
    plat_draw_line(draw_target.dc, x1, y1, x2, y2);
}

void vDrawPolyline(const YPoint *points, int count, YTColor color) {
    if (!points || count <= 0) return;
    YSelectPen(color);
    plat_draw_polyline(draw_target.dc, platform_points(points, count), count);
}

void vDrawStroke(const double *xy, int count, double dx, double dy, double width, YTColor color) {
    if (!xy || count <= 0) return;
    YSelectPen(color);
    plat_draw_stroke(draw_target.dc, xy, count, dx, dy, width);
}

// The pen draws the outline and the brush the inside, both in the same colour.
void vDrawFilledPolyline(const YPoint *points, int count, YTColor color) {
    if (!points || count <= 0) return;
    YSelectPen(color);
    YSelectBrush(color);
    plat_fill_polygon(draw_target.dc, platform_points(points, count), count);
}

void vDrawBox(int x, int y, int width, int height, YTColor color) {
    YSelectPen(color);
    plat_draw_box(draw_target.dc, x, y, width, height);
}

void vDrawFilledBox(int x, int y, int width, int height, YTColor color) {
    YSelectBrush(color);
    plat_fill_rect(draw_target.dc, x, y, width, height);
}

void vDrawCircle(int cx, int cy, int r, YTColor color) {
    YSelectPen(color);
    plat_draw_arc(draw_target.dc, cx, cy, r, 0, 0);  // equal angles: the whole circle
}

void vDrawFilledCircle(int cx, int cy, int r, YTColor color) {
    YSelectPen(color);
    YSelectBrush(color);
    plat_draw_ellipse(draw_target.dc, cx, cy, r, r, true);
}

void vDrawArc(int cx, int cy, int r, int a1, int a2, YTColor color) {
    YSelectPen(color);
    plat_draw_arc(draw_target.dc, cx, cy, r, a1, a2);
}

void vDrawFilledArc(int cx, int cy, int r, int a1, int a2, YTColor color) {
    YSelectPen(color);
    YSelectBrush(color);
    plat_draw_pie(draw_target.dc, cx, cy, r, a1, a2);
}

// Exclusive-or is set only around this line and copy is put back, so later primitives draw
// normally.
void XorLine(int x1, int y1, int x2, int y2) {
    plat_dc_set_rop(draw_target.dc, PLAT_ROP_XOR);
    vDrawLine(x1, y1, x2, y2, YWhiteColor());
    plat_dc_set_rop(draw_target.dc, PLAT_ROP_COPY);
}

void XorBox(int x, int y, int width, int height) {
    plat_dc_set_rop(draw_target.dc, PLAT_ROP_XOR);
    vDrawBox(x, y, width, height, YWhiteColor());
    plat_dc_set_rop(draw_target.dc, PLAT_ROP_COPY);
}

// Ring i is inset by i on every side; with x 0, width 10 and thickness 2, ring 0 spans 0..9 and
// ring 1 spans 1..8. Bottom and right are drawn after top and left, so the bottom-left and
// top-right corners end in c2.
void DrawShadow(int x, int y, int width, int height, YTColor c1, YTColor c2, int thickness) {
    int w = width - 1, h = height - 1;
    for (int i = 0; i < thickness; ++i) {
        vDrawLine(x + i, y + i, x + w - i, y + i, c1);          // top
        vDrawLine(x + i, y + i, x + i, y + h - i, c1);          // left
        vDrawLine(x + i, y + h - i, x + w - i, y + h - i, c2);  // bottom
        vDrawLine(x + w - i, y + h - i, x + w - i, y + i, c2);  // right
    }
}

// ---------------------------------------------------------------- areas and images

PlatRect MoveAreaValidRect(int x, int y, int width, int height, int nx, int ny) {
    PlatRect r;
    // Moving from y 10 to 30 with height 50 gives 10..30; moving up to y 0 gives 50..60, the strip
    // at the bottom the block left.
    if (ny == y) r.top = y, r.bottom = y + height;
    else if (y < ny) r.top = y, r.bottom = ny;  // moving down uncovers the top
    else r.top = ny + height, r.bottom = y + height;
    if (nx == x) r.left = x, r.right = x + width;
    else if (x < nx) r.left = x, r.right = nx;
    else r.left = nx + width, r.right = x + width;
    return r;
}

// Needs an open target, because the scroll works on its window; the uncovered strip is then marked
// valid, leaving its redraw to the caller.
void MoveArea(int x, int y, int width, int height, int nx, int ny) {
    Window w = draw_target.act_win;
    if (!w) return;
    PlatRect area{x, y, x + width, y + height};
    plat_scroll(w, &area, nx - x, ny - y);
    PlatRect valid = MoveAreaValidRect(x, y, width, height, nx, ny);
    plat_validate(w, &valid);
}

void ReStoreArea() {}

// Only installed images have a drawable copy; width and height are passed on unchecked against the
// image.
void PutImage(YIMAGE image, int sx, int sy, int width, int height, int dx, int dy) {
    const PlatDib *bits = ImageBitmap(image);
    if (bits) plat_draw_dib(draw_target.dc, bits, sx, sy, width, height, dx, dy);
}

void YBeep() { plat_beep(); }
