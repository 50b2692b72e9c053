// Pictures of toolkit windows, taken from the off-screen display, after the
// window has been painted once more so that it shows the state of now.
#include "backend/picture.h"

#include "backend/loop.h"
#include "yalo.h"
#include "headless/headless.h"

int WriteWindowPNG(Window window, const char *path) {
    if (!window || !path || !headless_active()) return 0;
    PlatWindow w = PlatWindow(window);
    plat_invalidate(w, nullptr);
    YLoopWhileEvents(0);
    return headless_screenshot(w, path) ? 1 : 0;
}

// Paints the window once more, as for a picture of all of it.
static bool Repaint(Window window) {
    if (!window || !headless_active()) return false;
    plat_invalidate(PlatWindow(window), nullptr);
    YLoopWhileEvents(0);
    return true;
}

int WriteWindowRectPNG(Window window, INT16 x, INT16 y, INT16 width, INT16 height, const char *path) {
    if (!path || !Repaint(window)) return 0;
    return headless_screenshot_rect(PlatWindow(window), x, y, width, height, path) ? 1 : 0;
}

INT16 YDisplayScale() {
    const int k = plat_scale();
    return INT16(k > 0 ? k : 1);
}

int WindowRectPixels(Window window, INT16 x, INT16 y, INT16 width, INT16 height, CARD32 *out, INT32 *out_w,
                     INT32 *out_h) {
    if (!window || !headless_active() || width <= 0 || height <= 0) return 0;
    const int k = plat_scale();
    *out_w = width * k;
    *out_h = height * k;
    if (!out) return 1;
    return Repaint(window) && headless_window_pixels(PlatWindow(window), x, y, width, height, out) ? 1 : 0;
}
