// Toggle buttons inside the toolkit: the class templates and the handler.
// The public toggle button functions are in yalo.h.
#pragma once

#include "yalo.h"

// What a new toggle button is copied from: type T_TBUTTON, sensitive,
// resizable in width and selectable, no bevel, the toggle button handler.
extern const OBJ_REC DefaultTButtonObj;
// Indicator margins 4 and 2, thicknesses 0, no images, no callback.
extern const TBUTTON_SPEC DefaultTButtonSpec;

// The toggle button's class handler.
void TButtonHandler(YOBJECT button, YEvent *event);
// The class data of a toggle button; null for null or any other object.
TBUTTON_SPEC *TButtonSpecOf(YOBJECT object);
