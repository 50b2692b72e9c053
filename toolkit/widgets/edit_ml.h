// Scrolled multi-line edit fields inside the toolkit: the scroll bars'
// callbacks and the updates the field makes to its bars. Every update does
// nothing for a field without bars. YCreateScrolledMLEdit is in yalo.h.
#pragma once

#include "yalo.h"

// Position callbacks of the field's bars (client value: the field).
void HScrollEdit(YOBJECT bar, INT32 pos, void *field);
void VScrollEdit(YOBJECT bar, INT32 pos, void *field);
// The widest of at most rows rows from p on, in columns (tabs every tab columns).
INT16 EditMaxWidth(const char *p, INT16 rows, INT16 tab);
// The horizontal bar's total: the widest visible row.
void UpdateEditHScroll(YOBJECT field, EDIT_SPEC *spec);

// After a change of the number of rows: the vertical bar's total and page.
void EditBarsRowsChanged(YOBJECT field, EDIT_SPEC *spec);
// After the field scrolled to keep the cursor in view: the bars' positions.
void EditBarsScrolled(YOBJECT field, EDIT_SPEC *spec, INT16 old_col, INT16 old_line);
// After a resize: the vertical page (when the rows shown changed) and the horizontal total.
void EditBarsResized(YOBJECT field, EDIT_SPEC *spec, INT16 old_clip_lines);
// After the whole text was replaced: both bars from the top.
void EditBarsTextSet(YOBJECT field, EDIT_SPEC *spec);
// E_SET_COLOR: the compound's form and both bars take the colours.
void EditBarsSetColor(YOBJECT field, EDIT_SPEC *spec, YTColor bgc, YTColor fgc);
