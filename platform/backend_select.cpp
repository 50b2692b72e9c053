// Which display backend runs: chosen by name from YALO_BACKEND, else the
// first real one that finds a display. Headless is only ever chosen by name.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "backend.h"

namespace {

const PlatBootstrap headless_bootstrap = {
    "headless", "in-memory screen with scripted input and virtual time (tests)",
    plat_headless_available, plat_headless_create};

// ---- backends with a real display: the sdl entry goes here ----
#ifdef YALO_HAVE_SDL
const PlatBootstrap sdl_bootstrap = {"sdl", "real windows through SDL2", plat_sdl_available,
                                     plat_sdl_create};
#endif

}  // namespace

const PlatBootstrap* const plat_bootstraps[] = {
#ifdef YALO_HAVE_SDL
    &sdl_bootstrap,
#endif
    &headless_bootstrap,  // last: never the default
    nullptr,
};

PlatBackend* plat_select_backend(const char* name) {
    if (!name || !*name) name = std::getenv("YALO_BACKEND");
    if (name && *name) {
        for (int i = 0; plat_bootstraps[i]; ++i)
            if (std::strcmp(plat_bootstraps[i]->name, name) == 0) return plat_bootstraps[i]->create();
        std::fprintf(stderr, "yalo: unknown display backend \"%s\" (YALO_BACKEND); known:", name);
        for (int i = 0; plat_bootstraps[i]; ++i) std::fprintf(stderr, " %s", plat_bootstraps[i]->name);
        std::fprintf(stderr, "\n");
        return nullptr;
    }
    bool any_display_backend = false;
    for (int i = 0; plat_bootstraps[i]; ++i) {
        const PlatBootstrap* b = plat_bootstraps[i];
        if (std::strcmp(b->name, "headless") == 0) continue;
        any_display_backend = true;
        if (b->available()) return b->create();
    }
    if (!any_display_backend) {
        // whatever DISPLAY says, nothing here could open a window
        std::fprintf(stderr,
                     "yalo: this program was built without a display backend (SDL2 was missing); "
                     "set YALO_BACKEND=headless to run without one\n");
        return nullptr;
    }
    std::fprintf(stderr,
                 "yalo: no display available (DISPLAY/WAYLAND_DISPLAY unset or unreachable); "
                 "set YALO_BACKEND=headless to run without one\n");
    return nullptr;
}
