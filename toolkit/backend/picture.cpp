// Pictures of toolkit windows: the headless display keeps the presented
// pixels of every window; a real display hands them to the window system.
#include "backend/picture.h"

#include "backend/loop.h"
#include "headless/headless.h"

int WriteWindowPNG(Window window, const char *path) {
    if (!window || !path || !headless_active()) return 0;
    PlatWindow w = PlatWindow(window);
    // the picture is taken from the window's own pixels, which already hold
    // what was drawn outside a message: only what is still to be painted is
    YLoopWhileEvents(0);
    return headless_screenshot(w, path) ? 1 : 0;
}
