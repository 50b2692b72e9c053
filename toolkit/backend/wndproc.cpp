// The window procedure: one toolkit event per platform message.
#include "backend/wndproc.h"

#include "backend/clipboard.h"
#include "backend/colors.h"
#include "backend/draw.h"
#include "backend/keys.h"
#include "core/route.h"

namespace {

// Pointer messages: client coordinates in both pairs (the router makes the
// root pair absolute), modifiers and held buttons in `state`.
void pointer_event(const PlatMsg *m, YEvent *ev, INT16 type) {
    ev->mouse.type = type;
    ev->mouse.window = m->window;
    ev->mouse.x = ev->mouse.x_root = INT16(m->x);
    ev->mouse.y = ev->mouse.y_root = INT16(m->y);
    CARD16 st = m->state & (STATE_SHIFT | STATE_CONTROL | STATE_ALT | STATE_BUTTON1 | STATE_BUTTON2 | STATE_BUTTON3);
    ev->mouse.button = 0;
    if (type != E_POINTER_MOTION) {
        ev->mouse.button = CARD16(m->wparam);
        if (type == E_BUTTON_PRESS) {
            static const CARD16 bit[4] = {0, STATE_BUTTON1, STATE_BUTTON2, STATE_BUTTON3};
            if (m->wparam <= 3) st |= bit[m->wparam];
        }
    }
    ev->mouse.state = st;
}

void key_event(const PlatMsg *m, YEvent *ev) {
    ev->key.type = E_KEY_PRESS;
    ev->key.window = m->window;
    ev->key.keycode = CARD16(m->wparam);
    ev->key.state = YGetKeyboardState();
}

void window_event(const PlatMsg *m, YEvent *ev, INT16 type) {
    ev->any_window_event.type = type;
    ev->any_window_event.window = m->window;
}

}  // namespace

INT16 MessageToEvent(const PlatMsg *m, YEvent *ev) {
    *ev = YEvent{};
    switch (m->kind) {
    case PLAT_MSG_MOVE:
        ev->move.type = E_MOVE;
        ev->move.window = m->window;
        ev->move.x = INT16(m->x);
        ev->move.y = INT16(m->y);
        return 1;
    case PLAT_MSG_SIZE:
        ev->resize.type = E_RESIZE;
        ev->resize.window = m->window;
        ev->resize.width = INT16(m->x);
        ev->resize.height = INT16(m->y);
        return 1;
    case PLAT_MSG_FOCUS_IN: window_event(m, ev, E_FOCUS_IN); return 1;
    case PLAT_MSG_FOCUS_OUT: window_event(m, ev, E_FOCUS_OUT); return 1;
    case PLAT_MSG_CLOSE: window_event(m, ev, E_WM_CLOSE); return 1;
    case PLAT_MSG_DROP_FILE:
        ev->drop.type = E_FILE_DROP;
        ev->drop.window = m->window;
        ev->drop.file = plat_dropped_file(m->wparam);
        return ev->drop.file ? 1 : 0;
    case PLAT_MSG_KEY_DOWN:
    case PLAT_MSG_CHAR: key_event(m, ev); return 1;
    case PLAT_MSG_SYS_KEY_DOWN:
        if (m->wparam == KEY_F4) window_event(m, ev, E_WM_CLOSE);  // Alt+F4
        else key_event(m, ev);
        return 1;
    case PLAT_MSG_MOUSE_MOVE: pointer_event(m, ev, E_POINTER_MOTION); return 1;
    case PLAT_MSG_BUTTON_DOWN: pointer_event(m, ev, E_BUTTON_PRESS); return 1;
    case PLAT_MSG_BUTTON_UP: pointer_event(m, ev, E_BUTTON_RELEASE); return 1;
    case PLAT_MSG_WHEEL: pointer_event(m, ev, E_WHEEL); return 1;
    default: return 0;
    }
}

// Set while a window's paint is handed to the router.
static int painting = 0;

int InWindowPaint() { return painting > 0; }

void MarkForPaint(Window window, INT16 x, INT16 y, INT16 width, INT16 height) {
    const PlatRect r = {x, y, x + width, y + height};
    plat_invalidate(PlatWindow(window), &r);
}

void ProcessPaint(PlatWindow w) {
    PlatRect r;
    PlatDC *dc = plat_begin_paint(w, &r);
    YEvent ev{};
    ev.expose.type = E_EXPOSE;
    ev.expose.window = w;
    ev.expose.x = INT16(r.left);
    ev.expose.y = INT16(r.top);
    ev.expose.width = INT16(r.right - r.left);
    ev.expose.height = INT16(r.bottom - r.top);
    painting++;
    YProcessEvent(&ev);
    painting--;
    plat_end_paint(w, dc);
}

namespace {

std::intptr_t WindowMessage(const PlatMsg *m) {
    YEvent ev;
    switch (m->kind) {
    case PLAT_MSG_PAINT:
        ProcessPaint(m->window);
        return 0;
    case PLAT_MSG_SYS_KEY_DOWN:
        if (m->wparam == 9) return plat_default_proc(m);  // Alt+Tab belongs to the window system
        break;
    case PLAT_MSG_MOUSE_ACTIVATE:
        // the window system keeps the frames: a click on one reaches us only
        // as the activation it asks for (wparam 0), refused here alike
        if (ModalFilter(m->window)) {
            plat_beep();
            return PLAT_REFUSE;
        }
        return 1;
    case PLAT_MSG_WHEEL:
        // a window behind a dialog does not scroll; a turning wheel would
        // beep on every notch, so it is refused silently
        if (ModalFilter(m->window)) return 0;
        break;
    case PLAT_MSG_SIZE:
        // drawing is kept inside the screen, whose size may have changed too
        ReadScreenSize();
        break;
    case PLAT_MSG_FOCUS_IN:
        // the window that gets the focus shows the toolkit's colours exactly
        if (ColorPalette()) RealizeColorPalette(m->window);
        break;
    case PLAT_MSG_CLIPBOARD_LOST:
        SetCutBuffer(0, nullptr, 0);
        return 0;
    case PLAT_MSG_DESTROY:
        return 0;
    default:
        break;
    }
    if (MessageToEvent(m, &ev)) {
        YProcessEvent(&ev);
        return 0;
    }
    return plat_default_proc(m);
}

}  // namespace

std::intptr_t WNDPROC(const PlatMsg *m) {
    MSG_KEY_STATE outer = PushMessageKeyState(m->state);
    std::intptr_t r = WindowMessage(m);
    PopMessageKeyState(outer);
    return r;
}
