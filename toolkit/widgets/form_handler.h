// The form class handler and what it does for each event: passing
// realization and sensitivity down, drawing the form and exposing its
// children, the page and scroll keys and key callbacks, recolouring, and
// moving a clipped form's content on the screen.
#pragma once

#include "yalo.h"

// The form class handler (stored in every form by DefaultFormObj).
void FormHandler(YOBJECT form, YEvent *event);
// Draws background (or bevel only, where the parent's background already
// fills the form), focus frame and the exposed children; event null means
// the whole visible form. Nothing unless mapped and realized.
void FormExpose(YOBJECT form, const YExposeEvent *event);
// Page and scroll keys, then the key callbacks registered for the key;
// returns non-zero when the key was used.
INT16 FormKeyPress(YOBJECT form, CARD16 keycode);
// Moves the content of a clipped form on the screen after its scroll
// position changed by dx (positive: content moves left) and repaints the
// uncovered strip; border is the form's bevel width.
void HMove(YOBJECT form, INT16 dx, INT16 border);
// The same vertically (positive dy: content moves up).
void VMove(YOBJECT form, INT16 dy, INT16 border);
