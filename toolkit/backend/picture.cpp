// Pictures of toolkit windows, taken from the off-screen display, after the
// window has been painted once more so that it shows the state of now.
#include "backend/picture.h"

#include "backend/loop.h"
#include "headless/headless.h"

int WriteWindowPNG(Window window, const char *path) {
    if (!window || !path || !headless_active()) return 0;
    PlatWindow w = PlatWindow(window);
    plat_invalidate(w, nullptr);
    YLoopWhileEvents(0);
    return headless_screenshot(w, path) ? 1 : 0;
}
