// Edit fields inside the toolkit: validation, the character filter and the
// calling of application callbacks. The public functions are in yalo.h.
#pragma once

#include "yalo.h"

// Calls an application callback of the field as callback(field, call data,
// client value), keeping the record readable meanwhile. Returns false when
// the callback destroyed the field: the caller must not touch it again.
bool CallEditCallback(YOBJECT object, YCallbackProc callback, void *call_data, void *client_data);

// YEditSetValidationStatus, telling whether the field survived the colour
// change (whose event-notify callbacks belong to the application).
bool EditSetStatus(YOBJECT object, EDIT_SPEC *spec, INT16 status);

// Runs the validation (key: the key that asks for it, 0 when the field loses
// the selection): 1 when the selection may leave the field, else 0. The
// caller checks ObjectAlive afterwards: the callback may destroy the field.
INT16 ValidateEdit(YOBJECT object, EDIT_SPEC *spec, INT16 focus_lost, INT16 key);
// The field a key (Tab, Up, Down, Enter) has just checked and is moving the
// selection away from: its E_DESELECT does not check it a second time.
extern YOBJECT edit_leaving_checked;

// 1 when the filter accepts the typed character *key, which it may change to
// upper or lower case; else 0.
INT16 FilterChar(EDIT_SPEC *spec, CARD16 *key);
