// A window of labels, buttons, a draw area and an edit field to try by hand
// (not a test): the status line says what each widget reported.
#include <cstdio>

#include "yalo.h"

namespace {

YOBJECT status;
int count;
// Clicking starts a rubber band; x0 goes back to -1 when the button is released.
INT16 x0 = -1, y0, x1, y1;  // rubber band in the draw area, x0 < 0 when none

void Say(const char *what) { YObjectSetText(status, what); }

void CountCB(YOBJECT, void *, void *) {
    char text[64];
    // count is incremented before formatting, so the first press shows "pressed 1 times".
    std::snprintf(text, sizeof text, "pressed %d times", ++count);
    Say(text);
}

void LockCB(YOBJECT, INT32 state, void *) { Say(state ? "lock on" : "lock off"); }

void AreaInputCB(YOBJECT area, void *call, void *) {
    const YEvent *ev = static_cast<YEvent *>(call);
    char text[64];
    switch (ev->type) {
        case E_BUTTON_PRESS:
            // The press anchors both corners at the pointer and draws a 1x1 XOR box.
            x0 = x1 = ev->mouse.x, y0 = y1 = ev->mouse.y;
            YDrawXorBox(area, x0, y0, 1, 1);
            break;
        case E_POINTER_MOTION:
        case E_ENTER:
        case E_LEAVE:
            if (x0 < 0) break;
            // Drawing the same XOR box again restores the pixels beneath it, so the old box is
            // erased before the new corner is drawn. For example, x0 = 10 and x1 = 14 give width
            // 5.
            YDrawXorBox(area, x0, y0, INT16(x1 - x0 + 1), INT16(y1 - y0 + 1));
            x1 = ev->mouse.x, y1 = ev->mouse.y;
            YDrawXorBox(area, x0, y0, INT16(x1 - x0 + 1), INT16(y1 - y0 + 1));
            break;
        case E_BUTTON_RELEASE:
            if (x0 < 0) break;
            // Release erases the last box the same way, reports both corners and ends the band.
            YDrawXorBox(area, x0, y0, INT16(x1 - x0 + 1), INT16(y1 - y0 + 1));
            std::snprintf(text, sizeof text, "box %d,%d to %d,%d", x0, y0, x1, y1);
            Say(text);
            x0 = -1;
            break;
        case E_KEY_PRESS:
            std::snprintf(text, sizeof text, "key 0x%04X", ev->key.keycode);
            Say(text);
            break;
        case E_SELECT: Say("area selected"); break;
        default: break;
    }
}

void AreaExposeCB(YOBJECT area, void *, void *) {
    // The diagonal from bottom-left to top-right is drawn again on every expose, using the area's
    // current size.
    YDrawLine(area, 0, INT16(area->height - 1), INT16(area->width - 1), 0, YBlackColor());
}

void CloseCB(YOBJECT, void *, void *) { YALOTerm(); }

}  // namespace

int YALOMain(int, char **) {
    YOBJECT shell = YCreateShell("YALO widgets", 0);
    YOBJECT row = YCreateRowForm(shell);
    status = YCreateLabel(row, "nothing yet...................", 0);
    YOBJECT buttons = YCreateColForm(row);
    YPButtonSetCallback(YCreatePButton(buttons, "Count", 0), CountCB, nullptr);
    // All three push buttons share CountCB, so every one of them adds to the same counter.
    YOBJECT repeat = YCreatePButton(buttons, "Repeat", 0);
    YPButtonSetRepeatDelay(repeat, 500, 100);
    YPButtonSetCallback(repeat, CountCB, nullptr);
    YOBJECT accel = YCreatePButton(buttons, "Alt+A", 0);
    YPButtonSetAccelerator(accel, 0x1E00);  // Alt+A
    YPButtonSetCallback(accel, CountCB, nullptr);
    YTButtonSetCallback(YCreateTButton(buttons, "Lock", 0), LockCB, nullptr);
    YOBJECT area = YCreateDrawArea(row, 240, 120);
    YObjectSetResize(area, 1, 1);
    YDrawAreaSetInputCallback(area, AreaInputCB, nullptr);
    YDrawAreaSetExposeCallback(area, AreaExposeCB, nullptr);
    YCreateEdit(row, "sin(x)", 20, 0);
    YShellSetWMCloseCallback(shell, CloseCB, nullptr);
    YShellRealize(shell);
    // Closing the window calls YALOTerm through CloseCB, and YMainLoop's result becomes the
    // program's return value.
    return YMainLoop();
}
