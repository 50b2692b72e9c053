// Popup and label help: a small frameless window with a text shown after the
// pointer has rested on an object, and a status text shown in a label while
// the pointer is over an object.
#include "core/help.h"

#include <cstdlib>
#include <cstring>

// Default times of popup help, in milliseconds.
static constexpr INT16 kDefaultDelay = 500;
static constexpr INT16 kDefaultDuration = 5000;
// The popup's font: 16-pixel "Arial".
static constexpr YTFont kPopupFont = 6;

// The record is made zeroed on first use, so popup, label, timeout and texts all start null or 0,
// and popup help and label help share this one record of the object.
static HELP_REC *TakeHelpRec(YOBJECT object) {
    if (!object->help) object->help = static_cast<HELP_REC *>(Ycalloc(1, sizeof(HELP_REC)));
    return object->help;
}

// A null text is stored as an empty string; reallocating old lets callers replace a text without
// freeing it first.
static char *CopyText(char *old, const char *text) {
    if (!text) text = "";
    const std::size_t n = std::strlen(text) + 1;
    char *copy = static_cast<char *>(Yrealloc(old, n));
    std::memcpy(copy, text, n);
    return copy;
}

// ---------------------------------------------------------------- popup help

void YObjectSetPopupHelp(YOBJECT object, const char *text, INT16 delay, INT16 duration) {
    if (!object) return;
    HELP_REC *rec = TakeHelpRec(object);
    // A second call only changes the label's text; the callbacks are not added again, so the
    // object keeps a single notify entry.
    if (rec->popup) {
        YObjectSetText(rec->popup_label, text);
    } else {
        rec->popup = YCreateShell(nullptr, SH_NOFOCUS | SH_BACKSTORE | SH_POPUP);
        rec->popup->in_thick = 1;
        YObjectSetColor(rec->popup, YWhiteColor(), YBlackColor());
        rec->popup_label = YCreateLabel(rec->popup, text, kPopupFont);
        YObjectSetColor(rec->popup_label, YWhiteColor(), YBlackColor());
        // The destroy callback is added once per record: whichever of popup help and label help is
        // set up first adds it, and the other sees the first one's field already set.
        if (!rec->help_label) YObjectAddDestroyCallback(object, HelpDestroyCB, rec);
        YObjectAddEventNotifyCallback(object, PopupHelpCB, rec,
                                      E_BUTTON_PRESS_MASK | E_POINTER_MOTION_MASK | E_ENTER_MASK |
                                          E_LEAVE_MASK);
    }
    // Values out of range fall back to the defaults: a delay of -1 gives 500 ms and a duration of
    // 1000 gives 5000 ms, so a shown popup stays at least 1001 ms.
    rec->delay = (delay >= 0 && delay <= 32000) ? delay : kDefaultDelay;
    rec->duration = (duration >= 1001 && duration <= 32000) ? duration : kDefaultDuration;
}

void PopupHelpCB(YOBJECT, void *call_data, void *data) {
    HELP_REC *rec = static_cast<HELP_REC *>(data);
    const YEvent *event = static_cast<const YEvent *>(call_data);
    switch (event->type) {
        case E_ENTER:
            // an enter without a leave before it must not leave a second timeout behind
            YRefreshTimeout(&rec->timeout, CARD32(rec->delay), ShowPopupCB, rec);
            // Root coordinates are kept so the popup opens 8 pixels right of and 10 below where
            // the pointer last was.
            rec->x = event->mouse.x_root;
            rec->y = event->mouse.y_root;
            break;
        case E_POINTER_MOTION:
            if (!rec->timeout) break;  // shown and hidden again: wait for the next enter
            // Each motion restarts the delay, so the popup appears only after the pointer has
            // rested for the whole delay.
            YRefreshTimeout(&rec->timeout, CARD32(rec->delay), ShowPopupCB, rec);
            rec->x = event->mouse.x_root;
            rec->y = event->mouse.y_root;
            break;
        case E_BUTTON_PRESS:
        case E_LEAVE:
            // Cancels whichever timeout is pending, the one that shows or the one that hides,
            // before hiding the popup.
            YRemoveTimeout(rec->timeout);
            rec->timeout = 0;
            YShellUnrealize(rec->popup);
            break;
        default: break;
    }
}

void ShowPopupCB(TIMEOUT_ID, void *data) {
    HELP_REC *rec = static_cast<HELP_REC *>(data);
    YShellRealizeXY(rec->popup, INT16(rec->x + 8), INT16(rec->y + 10));
    // The hide timeout's id replaces the show timeout's in rec->timeout, so a later leave or press
    // cancels the hide instead.
    rec->timeout = YAddTimeout(CARD32(rec->duration), HidePopupCB, rec);
}

void HidePopupCB(TIMEOUT_ID, void *data) {
    HELP_REC *rec = static_cast<HELP_REC *>(data);
    YShellUnrealize(rec->popup);
    // A zero timeout makes further motions wait for the next enter.
    rec->timeout = 0;
}

// ---------------------------------------------------------------- label help

void YObjectSetLabelHelp(YOBJECT object, const char *text, YOBJECT label) {
    if (!object) return;
    HELP_REC *rec = TakeHelpRec(object);
    // On a repeat call only the old text is freed and the label and text replaced; the callbacks
    // are registered on the first call only.
    if (rec->label_text) {
        std::free(rec->label_text);
        rec->label_text = nullptr;
    } else {
        if (!rec->popup) YObjectAddDestroyCallback(object, HelpDestroyCB, rec);
        YObjectAddEventNotifyCallback(object, LabelHelpCB, rec, E_ENTER_MASK | E_LEAVE_MASK);
    }
    rec->help_label = label;
    rec->label_text = CopyText(nullptr, text);
}

void LabelHelpCB(YOBJECT, void *call_data, void *data) {
    HELP_REC *rec = static_cast<HELP_REC *>(data);
    const YEvent *event = static_cast<const YEvent *>(call_data);
    // A null label, given or set later, makes enter and leave do nothing.
    if (!rec->help_label) return;
    if (event->type == E_ENTER)
        YObjectSetText(rec->help_label, rec->label_text);
    else if (event->type == E_LEAVE)
        YObjectSetText(rec->help_label, "");
}

// ---------------------------------------------------------------- texts and end

void YObjectChangePopupHelpText(YOBJECT object, const char *text) {
    // Ignored until popup help has been set on the object.
    if (object && object->help && object->help->popup) YObjectSetText(object->help->popup_label, text);
}

void YObjectChangeLabelHelpText(YOBJECT object, const char *text) {
    // The new text shows from the next enter; a label already showing the old text keeps it until
    // then.
    if (object && object->help && object->help->help_label)
        object->help->label_text = CopyText(object->help->label_text, text);
}

void YObjectChangeHelpText(YOBJECT object, const char *text) {
    YObjectChangePopupHelpText(object, text);
    YObjectChangeLabelHelpText(object, text);
}

// Runs when the object is destroyed: the pending timeout is cancelled so it cannot reach the freed
// record, and object->help is cleared so the record is not used again.
void HelpDestroyCB(YOBJECT object, void *, void *data) {
    HELP_REC *rec = static_cast<HELP_REC *>(data);
    YRemoveTimeout(rec->timeout);
    if (rec->popup) YShellDestroy(rec->popup);
    std::free(rec->label_text);
    std::free(rec);
    object->help = nullptr;
}
