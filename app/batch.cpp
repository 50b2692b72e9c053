// The one place where the application reaches below the toolkit: writing
// the off-screen display's picture of a window for --screenshot.
#include "headless/headless.h"
#include "options.h"

int CurvixScreenshot(YOBJECT shell, const char *path) {
    if (!headless_active()) return 0;
    Window w = YShellGetWindow(shell);
    // the picture is taken from the window's own pixels, which hold the
    // command line's curves already: only what is still to be painted is
    YLoopWhileEvents(0);
    return headless_screenshot(w, path) ? 1 : 0;
}
