// Draw areas inside the toolkit: the class templates and the handler. The
// public draw-area functions are in yalo.h.
#pragma once

#include "yalo.h"

// What a new draw area is copied from: type T_DRAWAREA, sensitive, no
// attributes, no bevel, the draw-area handler.
extern const OBJ_REC DefaultDrawAreaObj;
// Preferred size 100 x 100, no callbacks.
extern const DRAWAREA_SPEC DefaultDrawAreaSpec;

// The draw area's class handler.
void DrawAreaHandler(YOBJECT area, YEvent *event);
// The class data of a draw area; null for null or any other object.
DRAWAREA_SPEC *DrawAreaSpecOf(YOBJECT object);
