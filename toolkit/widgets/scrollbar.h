// Scroll bars inside the toolkit: the class templates and the handler. The
// public scroll-bar functions are in yalo.h.
#pragma once

#include "yalo.h"

// What a new bar is copied from: type T_SCROLLBAR, no status or attribute
// bits, sunken bevel 2 + 0, the scroll-bar handler.
extern const OBJ_REC DefaultScrollBarObj;
// Boxes with bevel 2, 2, 0; n 1, max 1, pos 0, arrow 10, incr 1.
extern const SCROLLBAR_SPEC DefaultScrollBarSpec;

// The scroll bar's class handler.
void ScrollBarHandler(YOBJECT bar, YEvent *event);
// The class data of a scroll bar; null for null or any other object.
SCROLLBAR_SPEC *ScrollBarSpecOf(YOBJECT object);
// Places arrows and slider for the bar's current size and position.
void ScrollBarLayout(YOBJECT bar, SCROLLBAR_SPEC *spec);
