// Pictures from the command line.
#include "picture.h"

#include <cstdio>

#include "curvix.h"

int CurvixWritePicture(const CURVIX_OPTIONS *opt) {
    if (!YShellWritePNG(mainshell, opt->screenshot)) {
        std::fprintf(stderr, "curvix: cannot write %s\n", opt->screenshot);
        return 0;
    }
    return 1;
}
