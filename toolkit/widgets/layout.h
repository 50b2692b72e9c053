// Form layout by attachments: the natural-size pass (bottom-up, E_AUTO_SIZE)
// and the placement pass (top-down, E_RESIZE). Both recompute every child
// from its stored attachments and natural size, never from where it is now.
// The public attach operations are declared in yalo.h.
#pragma once

#include "yalo.h"

// Natural size of the form: measures every child (child forms directly),
// takes the longest chain of attached children in each direction, may set
// the form's resize bits, then places the children with FormSetSize.
void FormAutoSize(YOBJECT form);
// The least size the form can be laid out in without its children meeting:
// its chains measured with every draw area that may grow at its minimum
// (YDrawAreaSetMinSize) and every other child at its natural size. Reads
// the natural sizes of the last natural-size pass; changes nothing.
void FormMinSize(YOBJECT form, INT16 *width, INT16 *height);
// Gives the form a new width and/or height (-1 leaves that dimension alone)
// and places every child inside it, handing the spare room of each chain to
// its resizable children.
void FormSetSize(YOBJECT form, INT16 width, INT16 height);
