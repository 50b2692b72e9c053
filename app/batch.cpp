// The one place where the application reaches below the toolkit: writing
// the off-screen display's picture of a window for --screenshot.
#include "headless/headless.h"
#include "options.h"

int CurvixScreenshot(YOBJECT shell, const char *path) {
    if (!headless_active()) return 0;
    Window w = YShellGetWindow(shell);
    // the display keeps what was last presented, and drawing done outside
    // a message (the command line's curves) is not presented yet: paint
    // the whole window once more through the message loop
    plat_invalidate(w, nullptr);
    YLoopWhileEvents(0);
    return headless_screenshot(w, path) ? 1 : 0;
}
