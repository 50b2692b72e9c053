// Push buttons inside the toolkit: the class templates, the handler and the
// image drawing that toggle buttons share. The public functions are in yalo.h.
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

// Null for a null name; else the bitmap file read and installed, or null
// when it cannot be read. The caller owns the image.
YIMAGE FileToInstalledImage(const char *name);
// Draws an image button (push or toggle) with image: bevel, selection or
// pressed frame, and the image inside, clipped to the expose event (null:
// the visible part). Nothing unless mapped and realized.
void ExposeDrawnButton(YOBJECT button, const YExposeEvent *event, YIMAGE image);
// 1 when the object and all its ancestors are sensitive.
inline bool ButtonSensitive(YOBJECT object) {
    return (object->flags & (ST_SENSITIVE | ST_PARENT_SENSITIVE)) == (ST_SENSITIVE | ST_PARENT_SENSITIVE);
}
// 1 when the object is mapped and realized.
inline bool ButtonVisible(YOBJECT object) {
    return (object->flags & (ST_MAPPED | ST_REALIZED)) == (ST_MAPPED | ST_REALIZED);
}
