// Wayland windows of the sdl backend. SDL 2.26 gives its Wayland windows no
// software surface, and OpenGL through a renderer costs a software OpenGL's
// start (hundreds of milliseconds) on machines without a graphics driver.
// The pixels go instead straight into shared-memory buffers attached to the
// window's own surface, at the output's resolution (its buffer scale). SDL
// keeps the window itself: its role, configuration and input.
#include <SDL.h>
#include <SDL_syswm.h>
#include <sys/mman.h>
#include <unistd.h>
#include <wayland-client.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "sdl_state.h"

namespace yalo::sdl {

struct WaylandWindow;

struct ShmBuffer {
    WaylandWindow* owner = nullptr;
    wl_buffer* buffer = nullptr;
    std::uint32_t* data = nullptr;
    std::size_t bytes = 0;
    int width = 0, height = 0;
    bool busy = false;     // held by the compositor until it lets go
    bool stale = false;    // of an old size: destroyed once let go
    PlatRect behind{};     // what changed since it was last written
};

struct WaylandWindow {
    wl_display* display = nullptr;
    wl_surface* surface = nullptr;
    std::vector<ShmBuffer*> buffers;
    std::vector<ShmBuffer*> retired;  // of an old size, still held by the compositor
    ShmBuffer* shown = nullptr;       // attached last
};

namespace {

wl_shm* shm = nullptr;  // one per program, on SDL's connection

void free_buffer(ShmBuffer* b) {
    if (b->buffer) wl_buffer_destroy(b->buffer);
    if (b->data) munmap(b->data, b->bytes);
    delete b;
}

void buffer_release(void* data, wl_buffer*) {
    auto* b = static_cast<ShmBuffer*>(data);
    b->busy = false;
    if (b->stale) {
        std::erase(b->owner->retired, b);
        free_buffer(b);
    }
}
const wl_buffer_listener kBufferListener = {buffer_release};

void registry_global(void*, wl_registry* registry, std::uint32_t name, const char* interface, std::uint32_t) {
    if (!shm && std::strcmp(interface, wl_shm_interface.name) == 0)
        shm = static_cast<wl_shm*>(wl_registry_bind(registry, name, &wl_shm_interface, 1));
}
void registry_remove(void*, wl_registry*, std::uint32_t) {}
const wl_registry_listener kRegistryListener = {registry_global, registry_remove};

ShmBuffer* new_buffer(WaylandWindow* owner, int width, int height) {
    auto* b = new ShmBuffer;
    b->owner = owner;
    b->width = width;
    b->height = height;
    b->bytes = std::size_t(width) * height * 4;
    int fd = memfd_create("yalo-window", MFD_CLOEXEC);
    if (fd < 0 || ftruncate(fd, off_t(b->bytes)) != 0) {
        if (fd >= 0) close(fd);
        delete b;
        return nullptr;
    }
    void* p = mmap(nullptr, b->bytes, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    if (p == MAP_FAILED) {
        close(fd);
        delete b;
        return nullptr;
    }
    b->data = static_cast<std::uint32_t*>(p);
    wl_shm_pool* pool = wl_shm_create_pool(shm, fd, int(b->bytes));
    b->buffer = wl_shm_pool_create_buffer(pool, 0, width, height, width * 4, WL_SHM_FORMAT_XRGB8888);
    wl_shm_pool_destroy(pool);
    close(fd);
    wl_buffer_add_listener(b->buffer, &kBufferListener, b);
    b->behind = {0, 0, width, height};  // new memory shows nothing yet
    return b;
}

PlatRect unite(PlatRect a, PlatRect b) {
    if (a.left >= a.right || a.top >= a.bottom) return b;
    if (b.left >= b.right || b.top >= b.bottom) return a;
    return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
            std::max(a.bottom, b.bottom)};
}

void commit(const State& s, WaylandWindow& ww, ShmBuffer* b, PlatRect damage) {
    wl_surface_attach(ww.surface, b->buffer, 0, 0);
    wl_surface_set_buffer_scale(ww.surface, s.den);
    if (wl_proxy_get_version(reinterpret_cast<wl_proxy*>(ww.surface)) >= WL_SURFACE_DAMAGE_BUFFER_SINCE_VERSION) {
        wl_surface_damage_buffer(ww.surface, damage.left, damage.top, damage.right - damage.left,
                                 damage.bottom - damage.top);
    } else {
        // older surfaces count damage in the compositor's units
        const int d = s.den;
        wl_surface_damage(ww.surface, damage.left / d, damage.top / d, (damage.right + d - 1) / d - damage.left / d,
                          (damage.bottom + d - 1) / d - damage.top / d);
    }
    wl_surface_commit(ww.surface);
    b->busy = true;
    ww.shown = b;
    wl_display_flush(ww.display);
}

}  // namespace

bool wayland_present(State& s, SdlWindow& win, const std::uint32_t* xrgb, int width, int height, int pitch,
                     PlatRect dirty) {
    if (!win.wayland) {
        SDL_SysWMinfo info;
        SDL_VERSION(&info.version);
        if (!SDL_GetWindowWMInfo(win.window, &info) || info.subsystem != SDL_SYSWM_WAYLAND) return false;
        if (!shm) {
            wl_registry* registry = wl_display_get_registry(info.info.wl.display);
            wl_registry_add_listener(registry, &kRegistryListener, nullptr);
            wl_display_roundtrip(info.info.wl.display);
            wl_registry_destroy(registry);
            if (!shm) {
                std::fprintf(stderr, "yalo: the Wayland compositor offers no shared memory for pixels\n");
                return false;
            }
        }
        win.wayland = new WaylandWindow;
        win.wayland->display = info.info.wl.display;
        win.wayland->surface = info.info.wl.surface;
    }
    WaylandWindow& ww = *win.wayland;
    // a buffer's size must be a whole number of the compositor's units
    const int bw = (width + s.den - 1) / s.den * s.den, bh = (height + s.den - 1) / s.den * s.den;
    // buffers of another size go, now or when the compositor lets go of them
    std::erase_if(ww.buffers, [&](ShmBuffer* b) {
        if (b->width == bw && b->height == bh) return false;
        if (ww.shown == b) ww.shown = nullptr;
        if (b->busy) {
            b->stale = true;
            ww.retired.push_back(b);
        } else {
            free_buffer(b);
        }
        return true;
    });
    dirty.left = std::max(dirty.left, 0);
    dirty.top = std::max(dirty.top, 0);
    dirty.right = std::min(dirty.right, width);
    dirty.bottom = std::min(dirty.bottom, height);
    for (ShmBuffer* b : ww.buffers) b->behind = unite(b->behind, dirty);
    ShmBuffer* b = nullptr;
    for (ShmBuffer* c : ww.buffers)
        if (!c->busy) b = c;
    if (!b) {
        b = new_buffer(&ww, bw, bh);
        if (!b) {
            std::fprintf(stderr, "yalo: no memory for a %dx%d window buffer\n", bw, bh);
            return true;
        }
        ww.buffers.push_back(b);
    }
    // the free buffer gets everything that changed since it was last shown
    PlatRect r = b->behind;
    r.right = std::min(r.right, width);
    r.bottom = std::min(r.bottom, height);
    for (int y = r.top; y < r.bottom; ++y)
        std::memcpy(b->data + std::size_t(y) * bw + r.left, xrgb + std::size_t(y) * pitch + r.left,
                    sizeof(std::uint32_t) * std::size_t(std::max(0, r.right - r.left)));
    b->behind = {0, 0, 0, 0};
    commit(s, ww, b, unite(dirty, r));
    return true;
}

void wayland_show_again(State& s, SdlWindow& win) {
    // hiding took the buffer off the surface: the last frame goes back on
    if (!win.wayland || !win.wayland->shown) return;
    ShmBuffer* b = win.wayland->shown;
    commit(s, *win.wayland, b, {0, 0, b->width, b->height});
}

void wayland_forget(SdlWindow& win) {
    if (!win.wayland) return;
    // the surface goes with the window: the compositor needs none of them
    for (ShmBuffer* b : win.wayland->buffers) free_buffer(b);
    for (ShmBuffer* b : win.wayland->retired) free_buffer(b);
    delete win.wayland;
    win.wayland = nullptr;
}

void wayland_stop() {
    if (shm) wl_shm_destroy(shm);
    shm = nullptr;
}

}  // namespace yalo::sdl
