// The sdl display backend: real windows through SDL2. One SDL window per
// platform window; the common layer draws into its own software surfaces,
// already at the display's scale, and hands finished pixels to `present`,
// which copies them to the SDL window surface (on Wayland, to buffers of
// sdl_wayland.cpp). Window geometry is scaled
// here, pointer positions in sdl_events.cpp, where input comes in.
#include <SDL.h>
#include <SDL_syswm.h>
#if defined(YALO_SDL_X11)
#include <X11/Xatom.h>
#include <X11/Xproto.h>
#endif

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <sys/stat.h>

#include "icon_pixels.h"
#include "internal.h"
#include "sdl_state.h"

namespace yalo::sdl {

State& state(PlatBackend* b) { return *static_cast<State*>(b->data); }

SdlWindow* find(State& s, PlatWindow w) {
    auto it = s.windows.find(w);
    return it == s.windows.end() ? nullptr : &it->second;
}

SdlWindow* find_sdl(State& s, Uint32 sdl_window_id) {
    auto it = s.by_sdl_id.find(sdl_window_id);
    return it == s.by_sdl_id.end() ? nullptr : find(s, it->second);
}

double wayland_output_scale(SDL_Window* window) {
    const int display = window ? std::max(0, SDL_GetWindowDisplayIndex(window)) : 0;
    SDL_DisplayMode desktop, native;
    if (SDL_GetDesktopDisplayMode(display, &desktop) != 0 || SDL_GetDisplayMode(display, 0, &native) != 0) return 0;
    // SDL reports the output's own mode in pixels and the desktop in the
    // compositor's units; a rotated output may report one of them turned:
    // compare the long sides
    const int logical = std::max(desktop.w, desktop.h), pixels = std::max(native.w, native.h);
    return logical > 0 && pixels > 0 ? double(pixels) / logical : 0;
}

const SdlWindow* main_window(const State& s) {
    const SdlWindow* first = nullptr;
    for (const auto& [id, win] : s.windows)
        if (!first || id < first->id) first = &win;
    return first;
}

void apply_min_size(const State& s, const SdlWindow& win) {
    // SDL takes no 0; one pixel is no limit either
    SDL_SetWindowMinimumSize(win.window, std::max(1, size_to_sdl(s, win.min_width)),
                             std::max(1, size_to_sdl(s, win.min_height)));
}

void remember_sizes(State& s) {
    for (auto& [id, win] : s.windows) SDL_GetWindowSize(win.window, &win.sdl_width, &win.sdl_height);
}

void follow_output_scale(State& s) {
    // the window made first (the main window) decides for all
    const SdlWindow* first = s.wayland ? main_window(s) : nullptr;
    if (!first) return;
    // SDL 2.26 forgets an output's modes when its scale changes: the
    // scale the compositor announces for the output is asked first
    const int index = SDL_GetWindowDisplayIndex(first->window);
    int den = wayland_announced_scale(index);
    if (den == 0) den = scale_whole_output(wayland_output_scale(first->window));
    if (den == 0 || den == s.den) return;
    s.den = den;
    if (s.scale_follows_output) {
        s.scale = s.num = den;
        plat_input_scale(den);
    }
    for (auto& [id, win] : s.windows) {
        int x = 0, y = 0, w = 0, h = 0;
        SDL_GetWindowPosition(win.window, &x, &y);
        SDL_GetWindowSize(win.window, &w, &h);
        const int cw = win.client.right - win.client.left, ch = win.client.bottom - win.client.top;
        // a scale the user fixed keeps the window's pixels: a window whose
        // size the compositor left alone asks for that size in its new units,
        // as a start at the new scale would; one given a size with the new
        // scale (a tile) takes it
        const bool kept = w == win.sdl_width && h == win.sdl_height;
        const bool held = SDL_GetWindowFlags(win.window) & (SDL_WINDOW_MAXIMIZED | SDL_WINDOW_FULLSCREEN);
        if (!s.scale_follows_output && kept && !held) {
            // the old least size would hold the window at its old units
            // (the new one follows the size)
            SDL_SetWindowMinimumSize(win.window, 1, 1);
            SDL_SetWindowSize(win.window, std::max(1, size_to_sdl(s, cw)), std::max(1, size_to_sdl(s, ch)));
            w = size_to_sdl(s, cw);
            h = size_to_sdl(s, ch);
        }
        apply_min_size(s, win);
        x = from_sdl(s, x);
        y = from_sdl(s, y);
        const PlatRect r{x, y, x + from_sdl(s, w), y + from_sdl(s, h)};
        win.client = r;
        plat_input_moved(id, r);
        // the pixels kept go out again, fitted to the window's new units
        plat_input_expose(id);
    }
}

namespace {

// Titles are Latin-1 inside the toolkit; SDL wants UTF-8.
std::string latin1_to_utf8(const char* text) {
    std::string out;
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text ? text : ""); *p; ++p) {
        if (*p < 0x80) {
            out += char(*p);
        } else {
            out += char(0xC0 | *p >> 6);
            out += char(0x80 | (*p & 0x3F));
        }
    }
    return out;
}

// The X resource Xft.dpi, which desktops set for scaled sessions; "" when
// the display is no X display or has none. SDL does not read it for us.
std::string x_resource_dpi() {
#if defined(YALO_SDL_X11)
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver || std::strcmp(driver, "x11") != 0) return "";
    Display* d = XOpenDisplay(nullptr);
    if (!d) return "";
    std::string dpi = scale_x_resource(XResourceManagerString(d), "Xft.dpi");
    XCloseDisplay(d);
    return dpi;
#else
    return "";
#endif
}

bool on_wayland() {
    const char* driver = SDL_GetCurrentVideoDriver();
    return driver && std::strcmp(driver, "wayland") == 0;
}

int detect_scale(bool* follows_output) {
    ScaleSources src;
    src.yalo_scale = std::getenv("YALO_SCALE");
    src.gdk_scale = std::getenv("GDK_SCALE");
    if (on_wayland()) src.output_scale = wayland_output_scale(nullptr);
    *follows_output = on_wayland() && !scale_given_by_user(src);
    std::string xft = x_resource_dpi();
    src.xft_dpi = xft.c_str();
    float dpi = 0;
    if (SDL_GetDisplayDPI(0, &dpi, nullptr, nullptr) == 0) src.display_dpi = dpi;
    std::string warning;
    int k = scale_choose(src, &warning);
    if (!warning.empty()) std::fprintf(stderr, "%s\n", warning.c_str());
    return k;
}

// The program's icon, for task bars and window switchers.
void set_icon(SDL_Window* window) {
    SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<std::uint32_t*>(kIconPixels), kIconSize, kIconSize, 32, kIconSize * 4,
        SDL_PIXELFORMAT_ARGB8888);
    if (!icon) return;
    SDL_SetWindowIcon(window, icon);
    SDL_FreeSurface(icon);
}

bool env_set(const char* name) {
    const char* v = std::getenv(name);
    return v && *v;
}

// Only the desktop window systems: SDL would otherwise fall back to its
// offscreen driver and run a program nobody can see. SDL_VIDEODRIVER, when
// the user sets it, still wins.
const char* desktop_drivers() {
    if (env_set("DISPLAY")) return env_set("WAYLAND_DISPLAY") ? "x11,wayland" : "x11";
    return env_set("WAYLAND_DISPLAY") ? "wayland" : nullptr;
}

#if defined(YALO_SDL_X11)
XErrorHandler previous_x_error_handler = nullptr;

// SDL wakes its own event wait by sending a message to one of our windows
// over a second X connection; when that window is destroyed meanwhile, the
// server answers BadWindow, and Xlib's default handler would end the
// program. Such an error is harmless; every other one goes on as before.
int x_error(Display* d, XErrorEvent* e) {
    if (e->request_code == X_SendEvent && e->error_code == BadWindow) return 0;
    return previous_x_error_handler ? previous_x_error_handler(d, e) : 0;
}
#endif

void set_hints() {
    if (const char* drivers = desktop_drivers())
        SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, drivers, SDL_HINT_DEFAULT);
    // SDL must not turn Ctrl+C in the terminal into a quit event we never read.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    // Our pixels are made in software: present them through the window
    // system's own framebuffer, without probing OpenGL on every new surface.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    // The first click on an inactive window is a click; activation and its
    // refusal are decided by the common layer.
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
}

// ------------------------------------------------------------ windows

bool window_create(PlatBackend* b, PlatWindow w, const char* title, std::uint32_t flags,
                   PlatRect client) {
    State& s = state(b);
    Uint32 sdl_flags = SDL_WINDOW_HIDDEN;
    if (flags & PLAT_WIN_POPUP)
        sdl_flags |= SDL_WINDOW_BORDERLESS | SDL_WINDOW_SKIP_TASKBAR;
    else if (flags & PLAT_WIN_FRAME)
        sdl_flags |= SDL_WINDOW_RESIZABLE;
    // On Wayland the window is sized in the compositor's units and its
    // buffers, at the output's resolution, are ours (sdl_wayland.cpp): SDL
    // is not asked for high resolution, which would give the surface a
    // buffer scale and, on a fractional output, a viewport of its own that
    // our buffers do not match.
    int width = std::max(1, client.right - client.left);
    int height = std::max(1, client.bottom - client.top);
    int x = client.left == PLAT_DEFAULT ? int(SDL_WINDOWPOS_UNDEFINED) : to_sdl(s, client.left);
    int y = client.top == PLAT_DEFAULT ? int(SDL_WINDOWPOS_UNDEFINED) : to_sdl(s, client.top);
    std::string utf8 = latin1_to_utf8(title);
    SDL_Window* sw = SDL_CreateWindow(utf8.c_str(), x, y, size_to_sdl(s, width), size_to_sdl(s, height), sdl_flags);
    if (!sw) {
        std::fprintf(stderr, "yalo: SDL could not create a window: %s\n", SDL_GetError());
        return false;
    }
    set_icon(sw);
    SdlWindow& win = s.windows[w];
    win.id = w;
    win.window = sw;
    SDL_GetWindowSize(sw, &win.sdl_width, &win.sdl_height);
    win.client = client;
    win.resizable = (sdl_flags & SDL_WINDOW_RESIZABLE) != 0;
    s.by_sdl_id[SDL_GetWindowID(sw)] = w;
    return true;
}

void window_destroy(PlatBackend* b, PlatWindow w) {
    State& s = state(b);
    SdlWindow* win = find(s, w);
    if (!win) return;
    if (s.capture == w) {
        SDL_CaptureMouse(SDL_FALSE);
        s.capture = 0;
    }
    if (s.ptr_window == w) s.ptr_window = 0;
    s.by_sdl_id.erase(SDL_GetWindowID(win->window));
    wayland_forget(*win);
    SDL_DestroyWindow(win->window);
    s.windows.erase(w);
}

// Asks the window manager not to give the focus to the window when it is
// next mapped (a user time of 0 means "not shown in answer to the user").
void ask_no_focus_on_map(SDL_Window* window) {
#if defined(YALO_SDL_X11)
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return;
    Display* d = info.info.x11.display;
    Atom user_time = XInternAtom(d, "_NET_WM_USER_TIME", False);
    long zero = 0;
    XChangeProperty(d, info.info.x11.window, user_time, XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<unsigned char*>(&zero), 1);
#else
    (void)window;
#endif
}

void window_show(PlatBackend* b, PlatWindow w, bool activate) {
    State& s = state(b);
    SdlWindow* win = find(s, w);
    if (!win) return;
    if (!activate && !(SDL_GetWindowFlags(win->window) & SDL_WINDOW_SHOWN))
        ask_no_focus_on_map(win->window);
    SDL_ShowWindow(win->window);
    // A Wayland window gets its role when shown: only then can it be told
    // whose it is, before its first picture maps it (compositors decide
    // then whether it floats above its owner or takes a place of its own).
    if (s.wayland && win->owner)
        if (SdlWindow* own = find(s, win->owner)) SDL_SetWindowModalFor(win->window, own->window);
    if (activate) {
        SDL_RaiseWindow(win->window);
        // Without a window manager nobody hands out the focus: take it.
        SDL_SetWindowInputFocus(win->window);
    }
    if (s.wayland) wayland_show_again(s, *win);
    else blit(s, *win, {0, 0, win->width, win->height});
}

void window_hide(PlatBackend* b, PlatWindow w) {
    if (SdlWindow* win = find(state(b), w)) SDL_HideWindow(win->window);
}

void window_move(PlatBackend* b, PlatWindow w, PlatRect client) {
    State& s = state(b);
    SdlWindow* win = find(s, w);
    if (!win) return;
    // A maximised or full-screen window keeps what the window system gave
    // it (which would refuse a new size, or drop the maximised state): the
    // program is told that size back and lays itself out in it.
    if (SDL_GetWindowFlags(win->window) & (SDL_WINDOW_MAXIMIZED | SDL_WINDOW_FULLSCREEN)) {
        const PlatRect held = client_rect(s, win->window);
        win->client = held;
        plat_input_moved(w, held);
        return;
    }
    win->client = client;
    SDL_SetWindowPosition(win->window, to_sdl(s, client.left), to_sdl(s, client.top));
    SDL_SetWindowSize(win->window, size_to_sdl(s, std::max(1, client.right - client.left)),
                      size_to_sdl(s, std::max(1, client.bottom - client.top)));
    SDL_GetWindowSize(win->window, &win->sdl_width, &win->sdl_height);
}

void window_set_min_size(PlatBackend* b, PlatWindow w, int width, int height) {
    State& s = state(b);
    SdlWindow* win = find(s, w);
    if (!win) return;
    win->min_width = width;
    win->min_height = height;
    apply_min_size(s, *win);
}

void window_set_title(PlatBackend* b, PlatWindow w, const char* title) {
    if (SdlWindow* win = find(state(b), w)) SDL_SetWindowTitle(win->window, latin1_to_utf8(title).c_str());
}

void window_raise(PlatBackend* b, PlatWindow w) {
    if (SdlWindow* win = find(state(b), w)) SDL_RaiseWindow(win->window);
}

// A window of ours belongs to another: SDL names the owner of modal ones
// for the window system; the others get the X11 hint directly; on Wayland
// both are named when shown. A window that belongs to another keeps the
// size it is given (its contents are laid out for it), so that a tiling
// window manager floats it rather than giving it a tile.
void window_set_owner(PlatBackend* b, PlatWindow w, PlatWindow owner, bool modal) {
    State& s = state(b);
    SdlWindow* win = find(s, w);
    SdlWindow* own = owner ? find(s, owner) : nullptr;
    if (!win) return;
    win->owner = own ? owner : 0;
    // only on a change: SDL moves, sizes and raises an X11 window it is told this
    const bool resizable = win->resizable && !own;
    if (bool(SDL_GetWindowFlags(win->window) & SDL_WINDOW_RESIZABLE) != resizable)
        SDL_SetWindowResizable(win->window, resizable ? SDL_TRUE : SDL_FALSE);
    if (s.wayland) return;
    if (own && modal && SDL_SetWindowModalFor(win->window, own->window) == 0) return;
#if defined(YALO_SDL_X11)
    SDL_SysWMinfo info, owner_info;
    SDL_VERSION(&info.version);
    SDL_VERSION(&owner_info.version);
    if (!SDL_GetWindowWMInfo(win->window, &info) || info.subsystem != SDL_SYSWM_X11) return;
    Display* d = info.info.x11.display;
    if (own && SDL_GetWindowWMInfo(own->window, &owner_info) && owner_info.subsystem == SDL_SYSWM_X11)
        XSetTransientForHint(d, info.info.x11.window, owner_info.info.x11.window);
    else
        XDeleteProperty(d, info.info.x11.window, XA_WM_TRANSIENT_FOR);
#endif
}

// ------------------------------------------------------------ presenting

void present(PlatBackend* b, PlatWindow w, const std::uint32_t* xrgb, int width, int height,
             int pitch, PlatRect dirty) {
    State& s = state(b);
    SdlWindow* win = find(s, w);
    if (!win || !xrgb || width <= 0 || height <= 0) return;
    if (s.wayland && wayland_present(s, *win, xrgb, width, height, pitch, dirty)) return;
    if (win->width != width || win->height != height) {
        win->pixels.assign(std::size_t(width) * height, 0);
        win->width = width;
        win->height = height;
        dirty = {0, 0, width, height};
        // a window a user sized to no multiple of the scale keeps a margin
        if (SDL_Surface* surf = SDL_GetWindowSurface(win->window)) SDL_FillRect(surf, nullptr, 0);
    }
    dirty.left = std::max(dirty.left, 0);
    dirty.top = std::max(dirty.top, 0);
    dirty.right = std::min(dirty.right, width);
    dirty.bottom = std::min(dirty.bottom, height);
    if (dirty.left >= dirty.right || dirty.top >= dirty.bottom) return;
    for (int y = dirty.top; y < dirty.bottom; ++y)
        std::memcpy(&win->pixels[std::size_t(y) * width + dirty.left],
                    xrgb + std::size_t(y) * pitch + dirty.left,
                    sizeof(std::uint32_t) * (dirty.right - dirty.left));
    blit(s, *win, dirty);
}

// ------------------------------------------------------------ capture and cursors

void set_capture(PlatBackend* b, PlatWindow w) {
    State& s = state(b);
    s.capture = w;
    // SDL captures for the window under the pointer; the common layer routes
    // the events to the capturing window whichever window SDL names.
    SDL_CaptureMouse(w ? SDL_TRUE : SDL_FALSE);
}

SDL_Cursor* custom_cursor(State& s, int width, int height, int hot_x, int hot_y) {
    for (const CustomCursor& c : s.custom_cursors)
        if (c.width == width && c.height == height && c.hot_x == hot_x && c.hot_y == hot_y)
            return c.cursor;
    // cursor images count SDL's window units
    int w = size_to_sdl(s, std::clamp(width, 1, 256));
    int h = size_to_sdl(s, std::clamp(height, 1, 256));
    int row = (w + 7) / 8;
    // data 1 with mask 0 inverts the screen; the padding up to the next
    // multiple of 8 stays transparent.
    std::vector<Uint8> data(std::size_t(row) * h, 0), mask(std::size_t(row) * h, 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) data[std::size_t(y) * row + x / 8] |= Uint8(0x80 >> (x % 8));
    SDL_Cursor* c = SDL_CreateCursor(data.data(), mask.data(), row * 8, h,
                                     std::clamp(to_sdl(s, hot_x), 0, w - 1),
                                     std::clamp(to_sdl(s, hot_y), 0, h - 1));
    if (c) s.custom_cursors.push_back({width, height, hot_x, hot_y, c});
    return c;
}

void set_cursor(PlatBackend* b, PlatWindow w, PlatCursorShape shape, bool custom, int width,
                int height, int hot_x, int hot_y) {
    State& s = state(b);
    SdlWindow* win = find(s, w);
    if (!win) {
        // No window: the cursor shown now, wherever the pointer is.
        SdlWindow tmp;
        tmp.shape = shape;
        tmp.custom = custom ? custom_cursor(s, width, height, hot_x, hot_y) : nullptr;
        apply_cursor(s, tmp);
        return;
    }
    win->shape = shape;
    win->custom = custom ? custom_cursor(s, width, height, hot_x, hot_y) : nullptr;
    // SDL has one cursor for the program: show it now only if the pointer is
    // over this window; entering a window applies that window's cursor.
    if (SDL_GetMouseFocus() == win->window) apply_cursor(s, *win);
}

// ------------------------------------------------------------ beep, clipboard, screen

void message_box(PlatBackend*, const char* title, const char* text) {
    if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, latin1_to_utf8(title).c_str(),
                                 latin1_to_utf8(text).c_str(), nullptr) != 0)
        std::fprintf(stderr, "%s: %s\n", title, text);
}

void beep(PlatBackend* b) {
    State& s = state(b);
    for (auto& [id, win] : s.windows) {
        SDL_SysWMinfo info;
        SDL_VERSION(&info.version);
        if (!SDL_GetWindowWMInfo(win.window, &info)) return;
#if defined(YALO_SDL_X11)
        if (info.subsystem == SDL_SYSWM_X11) {
            XBell(info.info.x11.display, 0);
            XFlush(info.info.x11.display);
        }
#endif
        return;  // one bell, through any window of the program
    }
}

bool clipboard_set(PlatBackend* b, const char* utf8) {
    State& s = state(b);
    if (SDL_SetClipboardText(utf8 ? utf8 : "") != 0) return false;
    s.clipboard_set = utf8 ? utf8 : "";
    s.own_clipboard = true;
    return true;
}

const char* clipboard_get(PlatBackend* b) {
    State& s = state(b);
    if (!SDL_HasClipboardText()) return nullptr;
    char* text = SDL_GetClipboardText();
    if (!text) return nullptr;
    s.clipboard = text;
    SDL_free(text);
    return s.clipboard.c_str();
}

void screen_size(PlatBackend* b, int* width, int* height) {
    State& s = state(b);
    int w = 1024, h = 768;
    // SDL 2.26 keeps an output's old size when its scale changes: on
    // Wayland the size the compositor announces is asked first
    const SdlWindow* first = main_window(s);
    const int display = first ? std::max(0, SDL_GetWindowDisplayIndex(first->window)) : 0;
    SDL_DisplayMode mode;
    if (!(s.wayland && wayland_output_size(display, &w, &h)) && SDL_GetDesktopDisplayMode(0, &mode) == 0) {
        w = mode.w;
        h = mode.h;
    }
    if (width) *width = from_sdl(s, w);
    if (height) *height = from_sdl(s, h);
}

std::uint16_t lock_state(PlatBackend*) {
    return (SDL_GetModState() & KMOD_NUM) ? PLAT_STATE_NUMLOCK : 0;
}

std::uint64_t clock_ms(PlatBackend* b) { return SDL_GetTicks64() - state(b).start_ms; }

void destroy(PlatBackend* b) {
    State* s = static_cast<State*>(b->data);
    if (s) {
        if (s->capture) SDL_CaptureMouse(SDL_FALSE);
        for (auto& [id, win] : s->windows) {
            wayland_forget(win);
            SDL_DestroyWindow(win.window);
        }
        for (SDL_Cursor* c : s->system_cursors)
            if (c) SDL_FreeCursor(c);
        for (const CustomCursor& c : s->custom_cursors) SDL_FreeCursor(c.cursor);
        delete s;
    }
    delete b;
    SDL_StopTextInput();
    wayland_stop();
    stop_video();
}

}  // namespace

// ------------------------------------------------------------ shared helpers

void blit(State& s, SdlWindow& win, PlatRect r) {
    // a Wayland window keeps its last buffer: nothing to show again
    if (s.wayland) return;
    r.left = std::max(r.left, 0);
    r.top = std::max(r.top, 0);
    r.right = std::min(r.right, win.width);
    r.bottom = std::min(r.bottom, win.height);
    if (r.left >= r.right || r.top >= r.bottom) return;
    SDL_Surface* surf = SDL_GetWindowSurface(win.window);
    if (!surf) return;
    SDL_Rect out{r.left, r.top, r.right - r.left, r.bottom - r.top};
    out.w = std::min(out.w, surf->w - out.x);
    out.h = std::min(out.h, surf->h - out.y);
    if (out.w <= 0 || out.h <= 0) return;
    if (SDL_MUSTLOCK(surf) && SDL_LockSurface(surf) != 0) return;
    const Uint32 fmt = surf->format->format;
    const bool direct = fmt == SDL_PIXELFORMAT_XRGB8888 || fmt == SDL_PIXELFORMAT_ARGB8888;
    auto* base = static_cast<Uint8*>(surf->pixels);
    for (int oy = out.y; oy < out.y + out.h; ++oy) {
        const std::uint32_t* src = &win.pixels[std::size_t(oy) * win.width];
        if (direct) {
            auto* dst = reinterpret_cast<Uint32*>(base + std::size_t(oy) * surf->pitch);
            std::memcpy(dst + out.x, src + out.x, sizeof(Uint32) * out.w);
        } else {
            // Rare visuals (16 bits and the like): let SDL pack each pixel.
            Uint8* row = base + std::size_t(oy) * surf->pitch;
            const int bpp = surf->format->BytesPerPixel;
            for (int ox = out.x; ox < out.x + out.w; ++ox) {
                std::uint32_t p = src[ox];
                Uint32 v = SDL_MapRGB(surf->format, Uint8(p >> 16), Uint8(p >> 8), Uint8(p));
                std::memcpy(row + std::size_t(ox) * bpp, &v, std::size_t(bpp));
            }
        }
    }
    if (SDL_MUSTLOCK(surf)) SDL_UnlockSurface(surf);
    SDL_UpdateWindowSurfaceRects(win.window, &out, 1);
}

void apply_cursor(State& s, const SdlWindow& win) {
    SDL_Cursor* c = win.custom;
    if (!c) {
        int i = std::clamp(int(win.shape), 0, 2);
        if (!s.system_cursors[i]) {
            static const SDL_SystemCursor kShapes[3] = {SDL_SYSTEM_CURSOR_ARROW,
                                                        SDL_SYSTEM_CURSOR_CROSSHAIR,
                                                        SDL_SYSTEM_CURSOR_WAIT};
            s.system_cursors[i] = SDL_CreateSystemCursor(kShapes[i]);
        }
        c = s.system_cursors[i];
    }
    if (c && SDL_GetCursor() != c) SDL_SetCursor(c);
}

}  // namespace yalo::sdl

#if !defined(YALO_SDL_WAYLAND)
// Built without Wayland's client library: SDL's window surface or nothing.
bool yalo::sdl::wayland_present(State&, SdlWindow&, const std::uint32_t*, int, int, int, PlatRect) { return false; }
int yalo::sdl::wayland_announced_scale(int) { return 0; }
bool yalo::sdl::wayland_output_size(int, int*, int*) { return false; }
void yalo::sdl::wayland_show_again(State&, SdlWindow&) {}
void yalo::sdl::wayland_forget(SdlWindow&) {}
void yalo::sdl::wayland_stop() {}
bool yalo::sdl::wayland_gone(int*) { return false; }
#endif

// ------------------------------------------------------------ bootstrap

namespace {

// Whether SDL's video is up: asking whether a display is reachable starts it,
// and it stays up for the backend, since SDL 2.26 cannot start video again
// after stopping it while a driver is named.
bool video_up = false;

#if defined(YALO_SDL_X11)
// A connection of ours to the X display, held from the first look at the
// display until SDL has its own. An X server started without -noreset (a
// kiosk session, a test display, no window manager) starts afresh whenever
// its last client leaves and refuses connections meanwhile: a look that
// closed its connection at once, with no other client there (another
// instance just ended), would make SDL's own connection fail a moment later.
Display* held_display = nullptr;

bool hold_x_display() {
    if (!held_display) held_display = XOpenDisplay(nullptr);
    return held_display != nullptr;
}

void release_x_display() {
    if (held_display) XCloseDisplay(held_display);
    held_display = nullptr;
}

// Whether DISPLAY names a display of this machine whose socket is there: a
// server that exists, though it may be starting afresh for a moment.
bool local_x_display_exists() {
    const char* d = std::getenv("DISPLAY");
    if (!d) return false;
    if (std::strncmp(d, "unix:", 5) == 0) d += 4;
    if (d[0] != ':' || d[1] < '0' || d[1] > '9') return false;
    char path[64];
    std::snprintf(path, sizeof path, "/tmp/.X11-unix/X%d", std::atoi(d + 1));
    struct stat st;
    return stat(path, &st) == 0 && S_ISSOCK(st.st_mode);
}

// Waits, while the display exists, until it takes a connection (held).
bool await_x_display() {
    for (int waited = 0; !hold_x_display(); waited += 50) {
        if (waited >= 2000 || !local_x_display_exists()) return false;
        SDL_Delay(50);
    }
    return true;
}
#endif

bool start_video() {
    if (video_up) return true;
    yalo::sdl::set_hints();
#if defined(YALO_SDL_X11)
    // before SDL starts: SDL keeps the handler it finds and puts it back at the end
    yalo::sdl::previous_x_error_handler = XSetErrorHandler(yalo::sdl::x_error);
    const bool x11 = std::getenv("DISPLAY") && *std::getenv("DISPLAY");
    if (x11) hold_x_display();
#endif
    video_up = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
#if defined(YALO_SDL_X11)
    // a display that exists and was between clients: once it takes
    // connections again, SDL is asked once more
    for (int tries = 0; !video_up && x11 && tries < 3 && await_x_display(); tries++)
        video_up = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    release_x_display();
#endif
    return video_up;
}

}  // namespace

void yalo::sdl::stop_video() {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    SDL_Quit();
#if defined(YALO_SDL_X11)
    XSetErrorHandler(previous_x_error_handler);
#endif
    video_up = false;
}

bool plat_sdl_x_display_opens() {
#if defined(YALO_SDL_X11)
    // kept open until SDL has started (or found no display)
    return hold_x_display();
#else
    return false;
#endif
}

namespace {
// SDL's reason when its video did not start, for the common layer's line.
char unavailable_reason[256];
}  // namespace

bool plat_sdl_available() {
    unavailable_reason[0] = '\0';
    if (!yalo::sdl::desktop_drivers()) return false;
    if (start_video()) return true;
    std::snprintf(unavailable_reason, sizeof unavailable_reason, "%s", SDL_GetError());
    return false;
}

const char* plat_sdl_unavailable_reason() { return unavailable_reason; }

PlatBackend* plat_sdl_create() {
    using namespace yalo::sdl;
    if (!start_video()) {
        std::fprintf(stderr, "yalo: the sdl backend cannot reach a display: %s\n", SDL_GetError());
        return nullptr;
    }
    auto* s = new State;
    s->scale = detect_scale(&s->scale_follows_output);
    s->num = s->scale;
#if defined(YALO_SDL_WAYLAND)
    if (on_wayland()) {
        // SDL's Wayland windows have no surface of their own: their pixels
        // go into buffers of ours, at the output's resolution
        s->wayland = true;
        s->den = std::max(1, scale_whole_output(wayland_output_scale(nullptr)));
    }
#else
    s->scale_follows_output = false;
#endif
    s->start_ms = SDL_GetTicks64();
    SDL_StartTextInput();

    auto* b = new PlatBackend{};
    b->name = "sdl";
    b->data = s;
    b->destroy = destroy;
    b->window_create = window_create;
    b->window_destroy = window_destroy;
    b->window_show = window_show;
    b->window_hide = window_hide;
    b->window_move = window_move;
    b->window_set_title = window_set_title;
    b->window_set_min_size = window_set_min_size;
    b->window_raise = window_raise;
    b->window_set_owner = window_set_owner;
    b->present = present;
    b->pump = pump;
    b->set_capture = set_capture;
    b->set_cursor = set_cursor;
    b->beep = beep;
    b->clipboard_set = clipboard_set;
    b->clipboard_get = clipboard_get;
    b->screen_size = screen_size;
    b->lock_state = lock_state;
    b->clock_ms = clock_ms;
    b->message_box = message_box;
    b->scale = s->scale;
    return b;
}
