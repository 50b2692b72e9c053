// Object drawing inside the toolkit: the bevel of a box at a window position.
#pragma once

#include "yalo.h"

// Draws the bevel rings of box, whose top-left corner is at window position
// (px, py), in the box's shades (inner ring) and in the shades of the
// object's parent, or of the object without parent (outer ring). Draws into
// the target already open; call it after PrepareObject.
void DrawBoxBevel(YOBJECT object, const BOX_DESC *box, INT16 px, INT16 py);
