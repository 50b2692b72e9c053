// yalo-gallery: shows every widget class of the toolkit, one page each.
#include "gallery.h"

int YALOMain(int, char **) {
    YOBJECT shell = GalleryCreate();
    YShellRealize(shell);
    return YMainLoop();
}
