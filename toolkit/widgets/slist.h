// Scrolled lists inside the toolkit: the object template, the compound's
// construction and the routines that the list's modules and the static text
// share. The public functions are in yalo.h.
#pragma once

#include "yalo.h"

// Item flags of a line.
constexpr CARD32 kLineMarked = SLIST_MARK_SELECTED;
constexpr CARD32 kLineChecked = SLIST_MARK_CHECKED;

// What a new list object is copied from: type T_SBLIST, sensitive,
// resizable both ways and selectable, no bevel, the list handler.
extern const OBJ_REC DefaultSBListObj;

// Builds frame, forms, bars and the list object around spec (filled by the
// caller, owned by the object from now on) in parent; the inner form gets the
// bevel given. Returns the list object.
YOBJECT CreateSBList(YOBJECT parent, SBLIST_SPEC *spec, INT16 shadow, INT16 in_thick,
                     INT16 out_thick, YTFont font);
// Asks the line function for the block that starts at block_start (list may
// be null before the object exists).
void GetNewBlock(YOBJECT list, SBLIST_SPEC *spec);
// The list's class data; null for null or any other object.
SBLIST_SPEC *SBListSpecOf(YOBJECT object);
// The scrolled-list class handler.
void SBListHandler(YOBJECT list, YEvent *event);
// Draws the exposed rows and columns (event null: all of them).
void SBListExpose(YOBJECT list, const YExposeEvent *event);
// Position callbacks of the list's bars: move the picture.
void HScrollCB(YOBJECT bar, INT32 pos, void *list);
void VScrollCB(YOBJECT bar, INT32 pos, void *list);
// Event-notify callback of the head label: it takes the list's font.
void AutoSizeHeadCB(YOBJECT head, void *event, void *list);

// Input (slist_input.cpp): the answers to presses, keys and selection.
void SBListPress(YOBJECT list, SBLIST_SPEC *spec, YEvent *event);
void SBListKey(YOBJECT list, SBLIST_SPEC *spec, YEvent *event);
// Sets ST_SELECTED and frames the cursor row (list mode, lines present).
void DrawFocusBox(YOBJECT list);
// Clears ST_SELECTED and erases the frame of the cursor row.
void EraseFocusBox(YOBJECT list);
// Tells the selection callback about the cursor line (list mode, sensitive).
void NotifySelection(YOBJECT list, YEvent *event);
// Tells the activate callback about the cursor line.
void ActivateLine(YOBJECT list);
// Flips the selection mark of a line and repaints its row.
void ToggleLine(YOBJECT list, INT32 line);

// Skip lists (slist_skip.cpp): a request (kind, first) for the visible
// lines, and a scroll by one line (dir +1 down, -1 up).
void SkipFetch(YOBJECT list, INT16 kind, INT32 first);
void ScrollOneLine(YOBJECT list, INT16 dir);

// The text colour of an item, and the fill of a multiple-selection row.
YTColor LineTextColor(YOBJECT list, const XLITEM *item);
YTColor LineFillColor(YOBJECT list, const XLITEM *item);
