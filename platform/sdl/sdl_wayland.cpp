// Wayland windows of the sdl backend. SDL 2.26 gives its Wayland windows no
// software surface, and OpenGL through a renderer costs a software OpenGL's
// start (hundreds of milliseconds) on machines without a graphics driver.
// The pixels go instead straight into shared-memory buffers attached to the
// window's own surface, at the output's resolution. SDL keeps the window
// itself: its role, configuration and input. An output of a fractional scale
// (1.5) gets buffers at the next whole scale, which the compositor fits to
// the window through a viewport of ours (SDL makes none for windows that do
// not ask it for high resolution); a compositor without viewports gets them
// with that whole scale as their buffer scale.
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
    wl_proxy* viewport = nullptr;  // wp_viewport: the buffer shown at the window's size
    std::vector<ShmBuffer*> buffers;
    std::vector<ShmBuffer*> retired;  // of an old size, still held by the compositor
    ShmBuffer* shown = nullptr;       // attached last
};

namespace {

wl_shm* shm = nullptr;  // one per program, on SDL's connection
wl_display* connection = nullptr;  // SDL's, once a window has shown through it
wl_proxy* viewporter = nullptr;  // wp_viewporter, when the compositor has one

// The two interfaces of the viewporter protocol that we use: a viewport for
// a surface, and its destination size. (Source rectangles stay unset: the
// whole buffer is shown.)
extern const wl_interface kViewportInterface;
const wl_interface* kViewporterTypes[] = {nullptr, nullptr, &kViewportInterface, &wl_surface_interface};
const wl_message kViewporterRequests[] = {
    {"destroy", "", kViewporterTypes},
    {"get_viewport", "no", kViewporterTypes + 2},
};
const wl_interface kViewporterInterface = {"wp_viewporter", 1, 2, kViewporterRequests, 0, nullptr};
const wl_message kViewportRequests[] = {
    {"destroy", "", kViewporterTypes},
    {"set_source", "ffff", kViewporterTypes},
    {"set_destination", "ii", kViewporterTypes},
};
const wl_interface kViewportInterface = {"wp_viewport", 1, 3, kViewportRequests, 0, nullptr};
enum { kViewporterDestroy = 0, kViewporterGetViewport = 1, kViewportDestroy = 0, kViewportSetDestination = 2 };

wl_proxy* new_viewport(wl_surface* surface) {
    return wl_proxy_marshal_flags(viewporter, kViewporterGetViewport, &kViewportInterface,
                                  wl_proxy_get_version(viewporter), 0, nullptr, surface);
}
void destroy_proxy(wl_proxy* p, std::uint32_t destroy_opcode) {
    wl_proxy_marshal_flags(p, destroy_opcode, nullptr, wl_proxy_get_version(p), WL_MARSHAL_FLAG_DESTROY);
}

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

// The outputs: the whole scale each announces (wl_output's own, the
// output's scale rounded up) and its size in the compositor's units
// (xdg-output's), on a registry of ours kept for outputs that come and go.
struct Output {
    wl_output* output = nullptr;
    wl_proxy* xdg = nullptr;  // zxdg_output_v1
    std::uint32_t name = 0;
    int scale = 1, pending = 1;
    int width = 0, height = 0, pending_w = 0, pending_h = 0;
};
std::vector<Output*> outputs;
wl_registry* registry_kept = nullptr;
wl_proxy* xdg_manager = nullptr;  // zxdg_output_manager_v1, when the compositor has one

// The xdg-output interfaces we use (version 1): an output's logical size,
// complete at its done event.
extern const wl_interface kXdgOutputInterface;
const wl_interface* kXdgTypes[] = {nullptr, nullptr, &kXdgOutputInterface, &wl_output_interface};
const wl_message kXdgManagerRequests[] = {
    {"destroy", "", kXdgTypes},
    {"get_xdg_output", "no", kXdgTypes + 2},
};
const wl_interface kXdgManagerInterface = {"zxdg_output_manager_v1", 1, 2, kXdgManagerRequests, 0, nullptr};
const wl_message kXdgOutputRequests[] = {{"destroy", "", kXdgTypes}};
const wl_message kXdgOutputEvents[] = {
    {"logical_position", "ii", kXdgTypes},
    {"logical_size", "ii", kXdgTypes},
    {"done", "", kXdgTypes},
};
const wl_interface kXdgOutputInterface = {"zxdg_output_v1", 1, 1, kXdgOutputRequests, 3, kXdgOutputEvents};
enum { kXdgManagerDestroy = 0, kXdgManagerGetOutput = 1, kXdgOutputDestroy = 0 };

struct XdgOutputListener {
    void (*logical_position)(void*, wl_proxy*, std::int32_t, std::int32_t);
    void (*logical_size)(void*, wl_proxy*, std::int32_t, std::int32_t);
    void (*done)(void*, wl_proxy*);
};
void xdg_position(void*, wl_proxy*, std::int32_t, std::int32_t) {}
void xdg_size(void* data, wl_proxy*, std::int32_t w, std::int32_t h) {
    auto* o = static_cast<Output*>(data);
    o->pending_w = w;
    o->pending_h = h;
}
void xdg_done(void* data, wl_proxy*) {
    auto* o = static_cast<Output*>(data);
    o->width = o->pending_w;
    o->height = o->pending_h;
}
const XdgOutputListener kXdgOutputListener = {xdg_position, xdg_size, xdg_done};

void watch_logical_size(Output* o) {
    if (!xdg_manager || o->xdg) return;
    o->xdg = wl_proxy_marshal_flags(xdg_manager, kXdgManagerGetOutput, &kXdgOutputInterface,
                                    wl_proxy_get_version(xdg_manager), 0, nullptr, o->output);
    if (o->xdg) wl_proxy_add_listener(o->xdg, reinterpret_cast<void (**)(void)>(const_cast<XdgOutputListener*>(&kXdgOutputListener)), o);
}

void output_geometry(void*, wl_output*, int32_t, int32_t, int32_t, int32_t, int32_t, const char*, const char*,
                     int32_t) {}
void output_mode(void*, wl_output*, uint32_t, int32_t, int32_t, int32_t) {}
void output_done(void* data, wl_output*) {
    auto* o = static_cast<Output*>(data);
    o->scale = o->pending;
}
void output_scale(void* data, wl_output*, int32_t factor) { static_cast<Output*>(data)->pending = std::max(1, factor); }
void output_name(void*, wl_output*, const char*) {}
void output_description(void*, wl_output*, const char*) {}
const wl_output_listener kOutputListener = {output_geometry, output_mode, output_done, output_scale, output_name,
                                            output_description};

void registry_global(void*, wl_registry* registry, std::uint32_t name, const char* interface, std::uint32_t version) {
    if (std::strcmp(interface, wl_output_interface.name) == 0 && version >= 2) {
        auto* o = new Output;
        o->name = name;
        o->output = static_cast<wl_output*>(wl_registry_bind(registry, name, &wl_output_interface, 2));
        wl_output_add_listener(o->output, &kOutputListener, o);
        outputs.push_back(o);
        watch_logical_size(o);
    }
    if (!xdg_manager && std::strcmp(interface, kXdgManagerInterface.name) == 0) {
        xdg_manager = static_cast<wl_proxy*>(wl_registry_bind(registry, name, &kXdgManagerInterface, 1));
        for (Output* o : outputs) watch_logical_size(o);
    }
    if (!shm && std::strcmp(interface, wl_shm_interface.name) == 0)
        shm = static_cast<wl_shm*>(wl_registry_bind(registry, name, &wl_shm_interface, 1));
    if (!viewporter && std::strcmp(interface, kViewporterInterface.name) == 0)
        viewporter = static_cast<wl_proxy*>(wl_registry_bind(registry, name, &kViewporterInterface, 1));
}
void registry_remove(void*, wl_registry*, std::uint32_t name) {
    std::erase_if(outputs, [name](Output* o) {
        if (o->name != name) return false;
        if (o->xdg) destroy_proxy(o->xdg, kXdgOutputDestroy);
        wl_output_destroy(o->output);
        delete o;
        return true;
    });
}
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

// The window's size in the compositor's units for a buffer of the given
// size: the client area it holds, as SDL counts it.
void destination(const State& s, int width, int height, int* dw, int* dh) {
    const int k = std::max(1, s.scale);
    *dw = std::max(1, size_to_sdl(s, (width + k - 1) / k));
    *dh = std::max(1, size_to_sdl(s, (height + k - 1) / k));
}

void commit(const State& s, WaylandWindow& ww, ShmBuffer* b, PlatRect damage) {
    wl_surface_attach(ww.surface, b->buffer, 0, 0);
    if (ww.viewport) {
        // buffer pixels are surface units; the viewport fits them to the window
        int dw, dh;
        destination(s, b->width, b->height, &dw, &dh);
        wl_surface_set_buffer_scale(ww.surface, 1);
        wl_proxy_marshal_flags(ww.viewport, kViewportSetDestination, nullptr, wl_proxy_get_version(ww.viewport), 0,
                               dw, dh);
    } else {
        wl_surface_set_buffer_scale(ww.surface, s.den);
    }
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
        if (!registry_kept) {
            connection = info.info.wl.display;
            registry_kept = wl_display_get_registry(info.info.wl.display);
            wl_registry_add_listener(registry_kept, &kRegistryListener, nullptr);
            // the globals, then the outputs' first announcements
            wl_display_roundtrip(info.info.wl.display);
            wl_display_roundtrip(info.info.wl.display);
            if (!shm) std::fprintf(stderr, "yalo: the Wayland compositor offers no shared memory for pixels\n");
        }
        if (!shm) return false;
        win.wayland = new WaylandWindow;
        win.wayland->display = info.info.wl.display;
        win.wayland->surface = info.info.wl.surface;
        if (viewporter) win.wayland->viewport = new_viewport(info.info.wl.surface);
    }
    WaylandWindow& ww = *win.wayland;
    // nothing more to show on a connection that has failed
    if (wl_display_get_error(ww.display)) return true;
    // through a viewport the buffer is the surface's pixels as they are;
    // under a buffer scale its size must be a whole number of the
    // compositor's units
    const int unit = ww.viewport ? 1 : s.den;
    const int bw = (width + unit - 1) / unit * unit, bh = (height + unit - 1) / unit * unit;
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
    if (win.wayland->viewport) destroy_proxy(win.wayland->viewport, kViewportDestroy);
    delete win.wayland;
    win.wayland = nullptr;
}

int wayland_announced_scale(int index) {
    if (outputs.empty()) return 0;
    if (index >= 0 && std::size_t(index) < outputs.size()) return outputs[std::size_t(index)]->scale;
    int most = 1;
    for (const Output* o : outputs) most = std::max(most, o->scale);
    return most;
}

bool wayland_output_size(int index, int* width, int* height) {
    const Output* o = index >= 0 && std::size_t(index) < outputs.size() ? outputs[std::size_t(index)]
                      : outputs.empty()                                    ? nullptr
                                                                           : outputs.front();
    if (!o || o->width <= 0 || o->height <= 0) return false;
    *width = o->width;
    *height = o->height;
    return true;
}

bool wayland_gone(int* error) {
    *error = connection ? wl_display_get_error(connection) : 0;
    return *error != 0;
}

void wayland_stop() {
    for (Output* o : outputs) {
        if (o->xdg) destroy_proxy(o->xdg, kXdgOutputDestroy);
        wl_output_destroy(o->output);
        delete o;
    }
    outputs.clear();
    if (xdg_manager) destroy_proxy(xdg_manager, kXdgManagerDestroy);
    xdg_manager = nullptr;
    if (registry_kept) wl_registry_destroy(registry_kept);
    registry_kept = nullptr;
    if (shm) wl_shm_destroy(shm);
    shm = nullptr;
    if (viewporter) destroy_proxy(viewporter, kViewporterDestroy);
    viewporter = nullptr;
}

}  // namespace yalo::sdl
