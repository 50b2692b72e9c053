// Copied into an installed tree's bin next to curvix: prints the system
// directory the toolkit finds from there and reads each standard bitmap by
// its bare name, which the toolkit looks up in that directory. Exit status
// 1 when one of them cannot be read.
#include <cstdio>

#include "yalo.h"

int main() {
    static const char *const names[] = {"pfpagup.bmp", "pfpagdw.bmp", "pfhome.bmp", "pfend.bmp",
                                         "pfrowup.bmp", "pfrowdw.bmp", "sbup.bmp",   "sbdown.bmp",
                                         "sbleft.bmp",  "sbright.bmp"};
    std::printf("%s\n", YGetSysDir());
    int missing = 0;
    for (const char *name : names) {
        YIMAGE image = YReadBMPFile(name);
        INT16 w = 0, h = 0;
        if (!image || YImageGetInfo(image, &w, &h, nullptr) <= 0 || w <= 0 || h <= 0) {
            std::fprintf(stderr, "cannot read %s\n", name);
            ++missing;
        }
        YFreeImage(image);
    }
    return missing ? 1 : 0;
}
