// Which display backend runs: chosen by name from YALO_BACKEND, else the
// first real one that finds a display. Headless is only ever chosen by name.
#include <dlfcn.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "backend.h"
#include "internal.h"

namespace {

const PlatBootstrap headless_bootstrap = {
    "headless", "in-memory screen with scripted input and virtual time (tests)",
    plat_headless_available, plat_headless_create};

// ---- backends with a real display: the sdl entry goes here ----
#ifdef YALO_HAVE_SDL
// The sdl backend is a module, loaded at the first need: next to the
// installed program, else where the build put it.
struct SdlModule {
    bool tried = false;
    bool (*available)() = nullptr;
    PlatBackend* (*create)() = nullptr;
    const char* (*why_not)() = nullptr;
} sdl_module;

bool load_sdl_module() {
    if (sdl_module.tried) return sdl_module.create != nullptr;
    sdl_module.tried = true;
    std::string candidates[2];
    char exe[PATH_MAX];
    ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
    if (n > 0) {
        exe[n] = '\0';
        if (char* slash = std::strrchr(exe, '/')) {
            *slash = '\0';
            candidates[0] = std::string(exe) + "/" + YALO_SDL_MODULE_FROM_BIN;
        }
    }
    candidates[1] = YALO_SDL_MODULE_BUILT;
    std::string error = "not found";
    for (const std::string& path : candidates) {
        if (path.empty() || access(path.c_str(), F_OK) != 0) continue;
        void* module = dlopen(path.c_str(), RTLD_LAZY | RTLD_LOCAL);
        if (!module) {
            error = dlerror();
            continue;
        }
        sdl_module.available = reinterpret_cast<bool (*)()>(dlsym(module, "yalo_sdl_available"));
        sdl_module.create = reinterpret_cast<PlatBackend* (*)()>(dlsym(module, "yalo_sdl_create"));
        sdl_module.why_not = reinterpret_cast<const char* (*)()>(dlsym(module, "yalo_sdl_unavailable_reason"));
        if (sdl_module.available && sdl_module.create) {
            // before SDL opens its input method, which reads the compose table
            auto x_display_opens = reinterpret_cast<bool (*)()>(dlsym(module, "yalo_sdl_x_display_opens"));
            if (x_display_opens) compose_cache_prepare(x_display_opens);
            return true;
        }
        sdl_module.create = nullptr;
        error = path + ": not a display backend";
    }
    std::fprintf(stderr, "yalo: cannot load the sdl display backend (%s)\n", error.c_str());
    return false;
}

bool sdl_available() { return load_sdl_module() && sdl_module.available(); }
PlatBackend* sdl_create() { return load_sdl_module() ? sdl_module.create() : nullptr; }

const char* sdl_why_not() { return sdl_module.why_not ? sdl_module.why_not() : ""; }

const PlatBootstrap sdl_bootstrap = {"sdl", "real windows through SDL2", sdl_available, sdl_create, sdl_why_not};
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
    std::string why;  // what the display backends said of their displays
    for (int i = 0; plat_bootstraps[i]; ++i) {
        const PlatBootstrap* b = plat_bootstraps[i];
        if (std::strcmp(b->name, "headless") == 0) continue;
        any_display_backend = true;
        if (b->available()) return b->create();
        const char* reason = b->why_not ? b->why_not() : nullptr;
        if (reason && *reason) why += std::string(why.empty() ? "" : "; ") + b->name + ": " + reason;
    }
    if (!any_display_backend) {
        // whatever DISPLAY says, nothing here could open a window
        std::fprintf(stderr,
                     "yalo: this program was built without a display backend (SDL2 was missing); "
                     "set YALO_BACKEND=headless to run without one\n");
        return nullptr;
    }
    std::fprintf(stderr,
                 "yalo: no display available (DISPLAY/WAYLAND_DISPLAY unset or unreachable%s%s); "
                 "set YALO_BACKEND=headless to run without one\n",
                 why.empty() ? "" : ": ", why.c_str());
    return nullptr;
}
