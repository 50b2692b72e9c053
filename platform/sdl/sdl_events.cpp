// Native events of the SDL backend turned into the common layer's input calls.
#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "sdl_keys.h"
#include "sdl_state.h"

namespace yalo::sdl {

PlatRect client_rect(const State& s, SDL_Window* window) {
    int x = 0, y = 0, w = 0, h = 0;
    SDL_GetWindowPosition(window, &x, &y);
    SDL_GetWindowSize(window, &w, &h);
    x = from_sdl(s, x);
    y = from_sdl(s, y);
    return {x, y, x + from_sdl(s, w), y + from_sdl(s, h)};
}

namespace {

bool same(const PlatRect& a, const PlatRect& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// Focus lost to another program is only known once the whole batch is read:
// moving between two of our windows gives a loss followed by a gain.
struct Batch {
    bool focus_lost = false;
    bool focus_gained = false;
};

void window_event(State& s, const SDL_WindowEvent& e, Batch& batch) {
    SdlWindow* win = find_sdl(s, e.windowID);
    if (!win) return;
    switch (e.event) {
        case SDL_WINDOWEVENT_EXPOSED:
            // The window system lost the pixels: show our copy at once and
            // let the program repaint as well.
            blit(s, *win, {0, 0, win->width, win->height});
            plat_input_expose(win->id);
            break;
        case SDL_WINDOWEVENT_MOVED:
        case SDL_WINDOWEVENT_SIZE_CHANGED: {
            PlatRect r = client_rect(s, win->window);
            if (same(r, win->client)) break;  // our own move coming back
            win->client = r;
            plat_input_moved(win->id, r);
            break;
        }
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            batch.focus_gained = true;
            // the common layer asks the window procedure whether it may be
            // activated, and raises the active window again when refused
            plat_input_focus(win->id);
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            batch.focus_lost = true;
            break;
        case SDL_WINDOWEVENT_ENTER:
            apply_cursor(s, *win);
            break;
        case SDL_WINDOWEVENT_CLOSE:
            plat_input_close(win->id);
            break;
        default:
            break;
    }
}

void pointer(State& s, Uint32 window_id, int x, int y, bool motion);

void key_event(State& s, const SDL_KeyboardEvent& e) {
    const bool down = e.type == SDL_KEYDOWN;
    if (e.keysym.scancode == SDL_SCANCODE_RALT) s.right_alt = down;
    if (e.keysym.scancode == SDL_SCANCODE_LALT) s.left_alt = down;
    if (down) s.last_sym = e.keysym.sym;
    const bool num_lock = (SDL_GetModState() & KMOD_NUM) != 0;
    PcKey k = pc_key(e.keysym.scancode, e.keysym.sym, num_lock);
    if (k.vk == 0 && k.scan == 0) return;
    plat_input_key(k.vk, k.scan, k.extended, down, 0);
}

// Whether text typed while right Alt is held is the layout's third level
// (AltGr): it differs from what the key types by itself. On layouts where
// right Alt is a plain Alt, X still reports the key's own character.
bool third_level_text(const State& s, const char* text) {
    if (!s.right_alt || s.left_alt || (plat_key_state() & PLAT_STATE_CONTROL)) return false;
    const unsigned char c = static_cast<unsigned char>(text[0]);
    if (c == 0) return false;
    if (text[1] != 0 || c >= 0x80) return true;  // one ASCII key never types more
    SDL_Keycode sym = s.last_sym;
    return !(SDL_Keycode(c) == sym || (sym >= 'a' && sym <= 'z' && SDL_Keycode(c) == sym - 'a' + 'A'));
}

void text_event(State& s, const char* text) {
    if (third_level_text(s, text)) {
        plat_input_text_altgr(text);
        return;
    }
    // X11 gives text for Alt+1 or Alt+Space too; a key pressed with
    // Control or Alt gives no character here, as on the headless
    // backend (the key-down alone carries it).
    if (plat_key_state() & (PLAT_STATE_CONTROL | PLAT_STATE_ALT)) return;
    plat_input_text(text);
}

// One call per notch; SDL counts right and away from the user as positive.
void wheel_event(State& s, const SDL_MouseWheelEvent& e) {
    int x = e.x, y = e.y;
    if (e.direction == SDL_MOUSEWHEEL_FLIPPED) {
        x = -x;
        y = -y;
    }
    pointer(s, e.windowID, e.mouseX, e.mouseY, false);
    for (; y > 0; --y) plat_input_wheel(4);
    for (; y < 0; ++y) plat_input_wheel(5);
    for (; x > 0; --x) plat_input_wheel(7);
    for (; x < 0; ++x) plat_input_wheel(6);
}

// Reports the pointer position; a button event at the place of the last
// motion adds no motion of its own.
void pointer(State& s, Uint32 window_id, int x, int y, bool motion) {
    SdlWindow* win = find_sdl(s, window_id);
    PlatWindow w = win ? win->id : 0;
    x = from_sdl(s, x);
    y = from_sdl(s, y);
    if (!motion && w == s.ptr_window && x == s.ptr_x && y == s.ptr_y) return;
    s.ptr_window = w;
    s.ptr_x = x;
    s.ptr_y = y;
    plat_input_pointer(w, x, y);
}

void handle(State& s, const SDL_Event& e, Batch& batch) {
    switch (e.type) {
        case SDL_WINDOWEVENT:
            window_event(s, e.window, batch);
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            key_event(s, e.key);
            break;
        case SDL_TEXTINPUT:
            text_event(s, e.text.text);
            break;
        case SDL_MOUSEWHEEL:
            wheel_event(s, e.wheel);
            break;
        case SDL_MOUSEMOTION:
            pointer(s, e.motion.windowID, e.motion.x, e.motion.y, true);
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (e.button.button == SDL_BUTTON_X1 || e.button.button == SDL_BUTTON_X2) {
                // the side buttons act once, when pressed, like a notch of the wheel
                if (e.type != SDL_MOUSEBUTTONDOWN) break;
                pointer(s, e.button.windowID, e.button.x, e.button.y, false);
                plat_input_wheel(e.button.button == SDL_BUTTON_X1 ? 8 : 9);
                break;
            }
            if (e.button.button < SDL_BUTTON_LEFT || e.button.button > SDL_BUTTON_RIGHT) break;
            pointer(s, e.button.windowID, e.button.x, e.button.y, false);
            plat_input_button(e.button.button, e.type == SDL_MOUSEBUTTONDOWN);
            break;
        case SDL_DROPFILE: {
            // a file from the desktop's drag and drop; SDL gives the path to free
            SdlWindow* win = find_sdl(s, e.drop.windowID);
            if (win && e.drop.file) plat_input_drop_file(win->id, e.drop.file);
            SDL_free(e.drop.file);
            break;
        }
        case SDL_CLIPBOARDUPDATE:
            if (s.own_clipboard) {
                // SDL reports our own changes too; only someone else's text ends our ownership.
                char* text = SDL_GetClipboardText();
                bool ours = text && s.clipboard_set == text;
                SDL_free(text);
                if (!ours) {
                    s.own_clipboard = false;
                    plat_input_clipboard_lost();
                }
            }
            break;
        default:
            break;
    }
}

}  // namespace

bool pump(PlatBackend* b, int timeout_ms) {
    State& s = state(b);
    Batch batch;
    SDL_Event e;
    bool got = timeout_ms < 0 ? SDL_WaitEvent(&e) != 0 : SDL_WaitEventTimeout(&e, timeout_ms) != 0;
    while (got) {
        handle(s, e, batch);
        got = SDL_PollEvent(&e) != 0;
    }
    if (batch.focus_lost && !batch.focus_gained && !SDL_GetKeyboardFocus()) plat_input_focus(0);
    // a compositor that has gone takes the windows with it, as a display
    // server does that ends: the program ends too, saying why
    int error = 0;
    if (wayland_gone(&error)) {
        std::fprintf(stderr, "yalo: the Wayland compositor has gone: %s\n", std::strerror(error));
        std::exit(1);
    }
    // SDL tells of no change of an output's scale: it is read after every batch
    follow_output_scale(s);
    remember_sizes(s);
    return true;
}

}  // namespace yalo::sdl
