// Keyboard selection inside the toolkit: what the form handler needs.
#pragma once

#include "yalo.h"

// The form's answer to E_DESELECT: erases its focus frame, deselects its
// selected child (and so the whole selected path below it), clears its index
// and tells its child-select callback (-1). Nothing when it has no selection.
void DeSelectForm(YOBJECT form);
// Draws the form's focus frame (black, 2 pixels) if it is mapped and realized.
void HighlightForm(YOBJECT form);
// Scrolls the nearest clipped form around the object so that the object is
// in view; nothing when it is fully visible or has no clipped form.
void ShowSelected(YOBJECT object);
// Tab in a selectable object whose parent is form: the next cousin, with
// Shift held in state the previous one.
void TabToCousin(YOBJECT form, CARD16 state);
