// Pictures from the command line.
#include "picture.h"

#include <cstdio>

#include "curvix.h"
#include "picture_file.h"

static int WriteWindowPicture(const char *path, void *) { return YShellWritePNG(mainshell, path); }

int CurvixWritePicture(const CURVIX_OPTIONS *opt) {
    char message[512];
    if (!WritePictureFile(opt->screenshot, WriteWindowPicture, nullptr, message, sizeof message)) {
        std::fprintf(stderr, "curvix: %s\n", message);
        return 0;
    }
    return 1;
}
