// Message dialogs: a modal window of text lines and a row of buttons, run in
// a nested loop until one of the buttons is pressed.
#include "widgets/message_dialog.h"

#include <cstdarg>
#include <cstdint>
#include <cstring>

// dialog colour: the background of the dialogs opened from now on
static INT16 dialog_rgb[3] = {112, 112, 80};

// shell flags of a dialog: saves what it covers, modal, a close only beeps
// (where no close callback answers it)
static constexpr INT16 kDialogFlags = SH_BACKSTORE | SH_DIALOG | SH_NO_CLOSE;

void YSetMessageDialogRGB(INT16 red, INT16 green, INT16 blue) {
    dialog_rgb[0] = red;
    dialog_rgb[1] = green;
    dialog_rgb[2] = blue;
}

void YGetMessageDialogRGB(INT16 *red, INT16 *green, INT16 *blue) {
    if (red) *red = dialog_rgb[0];
    if (green) *green = dialog_rgb[1];
    if (blue) *blue = dialog_rgb[2];
}

void DialogButtonCB(YOBJECT button, void *, void *number) {
    if (INT16 *flag = static_cast<INT16 *>(YObjectGetUserData(button)))
        *flag = INT16(reinterpret_cast<std::intptr_t>(number));
}

// The window system's close of a box that offers one answer gives that
// answer, as its button would (client: the button).
static void DialogCloseCB(YOBJECT, void *, void *button) {
    DialogButtonCB(static_cast<YOBJECT>(button), nullptr, reinterpret_cast<void *>(std::intptr_t(1)));
}

// Copies at most kDialogTextMax characters of text (null: "") into buffer.
static void CopyCut(char *buffer, const char *text) {
    if (!text) text = "";
    std::size_t n = std::strlen(text);
    if (n > std::size_t(kDialogTextMax)) n = kDialogTextMax;
    std::memcpy(buffer, text, n);
    buffer[n] = 0;
}

// Appends "|" and caption to the list in buffer, cutting at kDialogTextMax.
static void AppendCaption(char *buffer, const char *caption) {
    std::size_t used = std::strlen(buffer);
    for (const char *p = "|"; *p && used < std::size_t(kDialogTextMax); ++p) buffer[used++] = *p;
    for (const char *p = caption; *p && used < std::size_t(kDialogTextMax); ++p) buffer[used++] = *p;
    buffer[used] = 0;
}

INT16 YMessageDialog(const char *title, const char *text, const char *b1, ...) {
    char buttons[kDialogTextMax + 1];
    CopyCut(buttons, b1);
    va_list args;
    va_start(args, b1);
    for (const char *b = va_arg(args, const char *); b; b = va_arg(args, const char *)) AppendCaption(buttons, b);
    va_end(args);
    return IFA(title, text, buttons);
}

// Splits buffer at every '|' in place; calls make(part) for each part in order.
template <typename F>
static void ForEachPart(char *buffer, F make) {
    for (char *part = buffer;;) {
        char *bar = std::strchr(part, '|');
        if (bar) *bar = 0;
        make(part);
        if (!bar) break;
        part = bar + 1;
    }
}

INT16 IFA(const char *title, const char *text, const char *buttons) {
    char text_copy[kDialogTextMax + 1], button_copy[kDialogTextMax + 1];
    CopyCut(text_copy, text);
    CopyCut(button_copy, buttons);
    INT16 flag = 0;
    YTColor bg = YAllocColor(CARD8(dialog_rgb[0]), CARD8(dialog_rgb[1]), CARD8(dialog_rgb[2]));
    YTColor black = YBlackColor(), white = YWhiteColor();
    YOBJECT shell = YCreateShell(title, kDialogFlags);
    YObjectSetColor(shell, bg, black);
    ForEachPart(text_copy, [&](const char *line) {
        YOBJECT label = YCreateLabel(shell, line, 7);
        YObjectSetColor(label, bg, white);
    });
    YOBJECT row = YCreateColForm(shell);
    std::intptr_t number = 0;
    YOBJECT last = nullptr;
    ForEachPart(button_copy, [&](const char *caption) {
        YOBJECT button = YCreatePButton(row, caption, 5);
        YObjectSetUserData(button, &flag);
        YObjectSetResize(button, 0, 0);
        YPButtonSetCallback(button, DialogButtonCB, reinterpret_cast<void *>(++number));
        last = button;
    });
    // Escape and a close answer a box that offers only one answer; with
    // more, a close only beeps
    if (number == 1) {
        YPButtonSetAccelerator(last, INT16(KEY_ESC));
        YShellSetWMCloseCallback(shell, DialogCloseCB, last);
    }
    YShellRealize(shell);
    YLoopWhileFlag(&flag, 0);
    YFreeColor(bg);
    YShellUnrealize(shell);
    YShellDestroy(shell);
    return INT16(flag - 1);
}
