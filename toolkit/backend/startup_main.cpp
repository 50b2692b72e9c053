// The program's entry: starts the toolkit, runs the application, stops the toolkit.
#include <cstdio>
#include <cstdlib>
#include <new>

#include "backend/startup.h"
#include "platform.h"

// The application's hook before the display opens; an application that
// defines its own replaces this one, which leaves the choice to the platform.
__attribute__((weak)) void YALOPreStart(int, char **) {}

int main(int argc, char **argv) {
    // memory the platform's own containers could not get ends the program
    // with a message, not with an abort
    try {
        YALOPreStart(argc, argv);
        if (!Initialize()) return EXIT_FAILURE;
        char *args[32];
        int n = BuildArgv(argc, argv, args);
        YALOMain(n, args);
        YALOTerm();
        plat_close();
    } catch (const std::bad_alloc &) {
        std::fputs("yalo: out of memory\n", stderr);
        return EXIT_FAILURE;
    }
    return 0;
}
