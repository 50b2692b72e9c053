// The program's entry: starts the toolkit, runs the application, stops the toolkit.
#include <cstdlib>

#include "backend/startup.h"
#include "platform.h"

int main(int argc, char **argv) {
    if (!Initialize()) return EXIT_FAILURE;
    char *args[32];
    int n = BuildArgv(argc, argv, args);
    YALOMain(n, args);
    YALOTerm();
    plat_close();
    return 0;
}
