// Push buttons inside the toolkit: the class templates and the handler.
// The public functions are in yalo.h; what toggle buttons share is in button.h.
#pragma once

#include "yalo.h"

// What a new push button is copied from: type T_PBUTTON, sensitive,
// selectable, etched-out bevel 3 + 1, the push button handler.
extern const OBJ_REC DefaultPButtonObj;
// Margins 3 and 2, line spacing 2, centred, thicknesses 3, no repetition.
extern const PBUTTON_SPEC DefaultPButtonSpec;

// The push button's class handler.
void PButtonHandler(YOBJECT button, YEvent *event);
// The class data of a push button; null for null or any other object.
PBUTTON_SPEC *PButtonSpecOf(YOBJECT object);

