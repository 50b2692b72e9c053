// Scrolled list line operations inside the toolkit: what the modules of the
// constructors and line operations share. The public functions are in yalo.h.
#pragma once

#include "yalo.h"

// The item holding line number line, or null when the line is not among the
// held items (before the block, past its end, or negative).
XLITEM *SListLineItem(const SBLIST_SPEC *spec, INT32 line);
// A full repaint of the lines.
void SListRedraw(YOBJECT list);
// Forgets the type-ahead match: its item may have moved or gone.
void SListForgetTypeAhead(SBLIST_SPEC *spec);
