// The sdl backend as a module of its own, loaded by backend_select.cpp only
// when the program opens a real display: SDL2 pulls in some fifty libraries
// (X11, Wayland, sound, D-Bus), whose loading would otherwise slow down every
// start, off-screen runs included. The module calls back into the program's
// common layer, whose symbols the executable exports.
#include "backend.h"

extern "C" __attribute__((visibility("default"))) bool yalo_sdl_available() { return plat_sdl_available(); }
extern "C" __attribute__((visibility("default"))) PlatBackend* yalo_sdl_create() { return plat_sdl_create(); }
extern "C" __attribute__((visibility("default"))) bool yalo_sdl_x_display_opens() { return plat_sdl_x_display_opens(); }
extern "C" __attribute__((visibility("default"))) const char* yalo_sdl_unavailable_reason() {
    return plat_sdl_unavailable_reason();
}
