// Drawing: the one drawing target (window, context, clip rectangle), the
// cached pen and brush, and the primitives. Coordinates are window pixels,
// x right, y down, origin at the client area's top-left corner. Primitives
// draw nothing while no target is open.
#pragma once

#include "platform.h"
#include "yalo.h"
#include "yalodefs.h"

// The drawing target. Written only by the drawing code; the colour module
// reads act_win, tests read the pen and brush numbers.
struct DRAW_TARGET {
    Window act_win;       // window of the open target; 0 when none
    PlatDC *dc;           // its context; null when none
    INT16 max_x, max_y;   // screen width - 1 and height - 1
    INT32 cur_pen;        // number of the pen selected into dc (pens are numbered as made); 0 = none
    YTColor pen_color;    // colour of cur_pen
    INT32 cur_brush;      // the same for the brush
    YTColor brush_color;
    INT32 pens_made, brushes_made;
};
extern DRAW_TARGET draw_target;

// ---------------------------------------------------------------- start and stop

// Reads the screen size into max_x, max_y and clears the target and caches
// (Initialize).
void InitDrawing();
// Reads the screen size into max_x, max_y again: the screen a window is on
// may change its size (its scale changed, or the window moved to another),
// and a window is sized anew then.
void ReadScreenSize();
// Drops the cached pen and brush and releases an open target (YALOTerm).
void TermDrawing();

// ---------------------------------------------------------------- the target

// Opens the target on window (keeping the context when it is the same
// window) clipped to x, y, width, height; a negative x or y is cut off at 0,
// and a rectangle empty after that or beyond the screen clips everything.
void SetClipArea(Window window, int x, int y, int width, int height);
// Closes the target; the cached pen and brush stay until the next window.
void ResetClipArea();

// ---------------------------------------------------------------- primitives

// One pixel (the raster operation does not apply).
void vDrawPoint(int x, int y, YTColor color);
// Both end points included.
void vDrawLine(int x1, int y1, int x2, int y2, YTColor color);
// Segments joining the count points in order; null or count <= 0 draws nothing.
void vDrawPolyline(const YPoint *points, int count, YTColor color);
// The closed polygon filled (alternate rule) and outlined in the colour.
void vDrawFilledPolyline(const YPoint *points, int count, YTColor color);
// A smooth line width pixels across through count points (xy: x, y pairs,
// each moved by dx, dy; pixel x covers x .. x + 1), each pixel taking the
// colour in the share the line covers of it, as text's glyphs do.
void vDrawStroke(const double *xy, int count, double dx, double dy, double width, YTColor color);
// Outline of the pixels x .. x + width - 1, y .. y + height - 1.
void vDrawBox(int x, int y, int width, int height, YTColor color);
// The width x height pixels from (x, y).
void vDrawFilledBox(int x, int y, int width, int height, YTColor color);
// Circle outline through (cx +- r, cy) and (cx, cy +- r).
void vDrawCircle(int cx, int cy, int r, YTColor color);
// The disc, filled and outlined in the colour.
void vDrawFilledCircle(int cx, int cy, int r, YTColor color);
// Arc counter-clockwise from angle a1 to the absolute angle a2 (degrees, 0 = 3 o'clock).
void vDrawArc(int cx, int cy, int r, int a1, int a2, YTColor color);
// The sector of that arc, filled and outlined.
void vDrawFilledArc(int cx, int cy, int r, int a1, int a2, YTColor color);
// Exclusive-or with white: drawing the same line or box twice restores the screen.
void XorLine(int x1, int y1, int x2, int y2);
void XorBox(int x, int y, int width, int height);
// Bevel frame of thickness rings: top and left in c1, bottom and right in c2.
void DrawShadow(int x, int y, int width, int height, YTColor c1, YTColor c2, int thickness);
// Moves the rectangle's pixels to (nx, ny) inside the rectangle and marks the
// uncovered strip valid: the caller redraws it.
void MoveArea(int x, int y, int width, int height, int nx, int ny);
// The part MoveArea marks valid, per axis (right and bottom exclusive).
PlatRect MoveAreaValidRect(int x, int y, int width, int height, int nx, int ny);
// Nothing to restore on this platform.
void ReStoreArea();
// Copies width x height pixels at (sx, sy) of an installed image to (dx, dy);
// null or not installed images draw nothing.
void PutImage(YIMAGE image, int sx, int sy, int width, int height, int dx, int dy);

// ---------------------------------------------------------------- text

// n characters with the top-left of the first cell at (x, y), transparent.
void PutText(int x, int y, const char *text, YTFont font, YTColor color, int n);
// The same with the cells filled in the background colour.
void PutBGText(int x, int y, const char *text, YTFont font, YTColor bg, YTColor fg, int n);
// Text aligned in the box (0 left, 1 right, 2 centred; other values left),
// vertically centred; the N forms draw the first n characters (at most the
// whole string). Null text draws nothing.
void vDrawText(int x, int y, int width, int height, const char *text, YTFont font, YTColor color,
               INT16 alignment);
void vDrawNText(int x, int y, int width, int height, const char *text, YTFont font, YTColor color,
                INT16 alignment, int n);
void vDrawBGText(int x, int y, int width, int height, const char *text, YTFont font, YTColor bg,
                 YTColor fg, INT16 alignment);
void vDrawBGNText(int x, int y, int width, int height, const char *text, YTFont font, YTColor bg,
                  YTColor fg, INT16 alignment, int n);
