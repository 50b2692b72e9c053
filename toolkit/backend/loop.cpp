// Message loops: the main loop, the nested loop of modal dialogs, the event
// pump and the event peek.
#include "backend/loop.h"

#include "backend/keys.h"
#include "backend/wndproc.h"
#include "core/route.h"

namespace {

bool is_key_down(const PlatMsg *m) {
    return m->kind == PLAT_MSG_KEY_DOWN || m->kind == PLAT_MSG_SYS_KEY_DOWN;
}

// Converts a key-down in place; false when it was only translated.
bool convert_key_message(PlatMsg *m) {
    CARD16 k = ConvertKey(m->wparam, m->lparam);
    if (k == 0) {
        plat_translate_message(m);
        return false;
    }
    m->wparam = k;
    return true;
}

}  // namespace

void PumpMessage(PlatMsg *m) {
    MSG_KEY_STATE outer = PushMessageKeyState(m->state);
    if (!is_key_down(m) || convert_key_message(m)) plat_dispatch_message(m);
    PopMessageKeyState(outer);
}

int YMainLoop() {
    PlatMsg m;
    while (plat_get_message(&m)) PumpMessage(&m);
    return 0;
}

int YLoopWhileFlag(INT16 *flag, INT16 value) {
    PlatMsg m;
    while (*flag == value) {
        if (!plat_get_message(&m)) return 0;
        PumpMessage(&m);
    }
    return *flag;
}

int YLoopWhileEvents(INT16 discard) {
    PlatMsg m;
    bool quit = false;
    int quit_code = 0;
    while (plat_peek_message(&m, true)) {
        if (m.kind == PLAT_MSG_QUIT) {
            // the end of the program belongs to the loop that waits for it
            quit = true;
            quit_code = int(m.wparam);
            continue;
        }
        // a paint stays pending until handled, so it is never just dropped
        if (discard == 0 || m.kind == PLAT_MSG_PAINT) PumpMessage(&m);
    }
    if (quit) plat_post_quit(quit_code);
    return 0;
}

namespace {

int peek_key(PlatMsg *m, YEvent *event) {
    if (!convert_key_message(m)) return 0;
    return MessageToEvent(m, event);
}

}  // namespace

int YPeekEvent(YEvent *event) {
    event->type = 0;
    PlatMsg m;
    if (!plat_peek_message(&m, true)) return 0;
    MSG_KEY_STATE outer = PushMessageKeyState(m.state);
    int got = 0;
    switch (m.kind) {
    case PLAT_MSG_QUIT:
        plat_post_quit(int(m.wparam));  // the waiting loop still has to see it
        break;
    case PLAT_MSG_KEY_DOWN:
    case PLAT_MSG_SYS_KEY_DOWN:
        got = peek_key(&m, event);
        break;
    case PLAT_MSG_PAINT:
        ProcessPaint(m.window);
        break;
    default:
        got = MessageToEvent(&m, event);
        if (!got) plat_dispatch_message(&m);
        break;
    }
    PopMessageKeyState(outer);
    if (!got) event->type = 0;
    return got;
}

void MouseWarp() {}
