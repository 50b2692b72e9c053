// Runs before main: the toolkit's main opens the display before YALOMain
// sees the options, so the off-screen display has to be chosen here for
// --screenshot, and for the runs that end before any window (help,
// version, a bad command line) so that they need no display at all.
#include <cstdio>
#include <cstdlib>

#include "options.h"

// glibc hands the program's arguments to the constructors of the executable.
__attribute__((constructor)) static void ChooseDisplay(int argc, char **argv, char **) {
    CURVIX_OPTIONS opt;
    char message[256];
    int result = CurvixParseOptions(argc, argv, &opt, message, sizeof message);
    if (result == OPT_OK && !opt.screenshot && !opt.help && !opt.version) return;
    setenv("YALO_BACKEND", "headless", 1);
    if (opt.screenshot && opt.width && !std::getenv("YALO_SCREEN")) {
        // room for the window around a large plot
        char screen[32];
        int w = opt.width + 400 > 1024 ? opt.width + 400 : 1024;
        int h = opt.height + 300 > 768 ? opt.height + 300 : 768;
        std::snprintf(screen, sizeof screen, "%dx%d", w, h);
        setenv("YALO_SCREEN", screen, 1);
    }
}
