// Edit fields inside the toolkit: the input side of the class handler (keys,
// mouse, blinking, gaining and losing the keyboard selection).
#pragma once

#include "yalo.h"

// Blink period of the cursor, and the time within which clicks count as one
// double or triple click.
constexpr CARD32 EDIT_BLINK_MS = 300;

// E_KEY_PRESS: editing, cursor and selection keys, clipboard, leaving the field.
void EditKeyPress(YOBJECT object, YKeyEvent *event);
// E_BUTTON_PRESS: takes the grab; the first button selects the field, places
// the cursor and counts clicks, the others paste where they point.
void EditButtonPress(YOBJECT object, YMouseEvent *event);
// E_POINTER_MOTION: extends the selection while the first button drags.
void EditPointerMotion(YOBJECT object, YMouseEvent *event);
// E_BUTTON_RELEASE and E_GRAB_CANCEL: gives the grab back, ends selecting.
void EditButtonRelease(YOBJECT object);
// E_WHEEL: a field with scroll bars scrolls three rows (sideways: columns).
void EditWheel(YOBJECT object, YEvent *event);
// E_SELECT: shows the selection and the focus frame, starts blinking.
void EditSelect(YOBJECT object);
// E_DESELECT: stops blinking, hides cursor, frame and selection, and
// validates unless a validation ran since the field was selected.
void EditDeselect(YOBJECT object);
// The blink timeout; data is the field.
void BlinkEdit(TIMEOUT_ID id, void *data);
