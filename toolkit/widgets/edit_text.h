// Edit fields inside the toolkit: the class templates and the operations
// that the field's modules (text, drawing, validation, keys and mouse)
// share. The public edit functions are declared in yalo.h.
#pragma once

#include "yalo.h"

// ---------------------------------------------------------------- templates

// What a new field is copied from: type T_EDIT, sensitive, selectable and
// shown on select, etched-in bevel 2 + 1, the edit class handler.
extern const OBJ_REC DefaultEditObj;
// Margins 2 and 0, tab size 8, insert mode, every character accepted.
extern const EDIT_SPEC DefaultEditSpec;

// ---------------------------------------------------------------- helpers

// The class data of a field; null for null or any other object.
EDIT_SPEC *EditSpecOf(YOBJECT object);
// in_thick + out_thick.
INT16 EditBorder(YOBJECT object);
// Width of one text column: that of 'w' in the field's font.
INT16 EditColWidth(YOBJECT object);
// Height of one row: the font's cell height plus v_margin.
INT16 EditRowHeight(YOBJECT object, const EDIT_SPEC *spec);
// 1 when the field is single-line.
inline bool EditSingleLine(const EDIT_SPEC *spec) { return !(spec->eflags & EF_MULTI_LINE); }
// 1 when the object and all its ancestors are sensitive.
inline bool EditSensitive(YOBJECT object) {
    return (object->flags & (ST_SENSITIVE | ST_PARENT_SENSITIVE)) == (ST_SENSITIVE | ST_PARENT_SENSITIVE);
}
// The selection as an ordered range; false when there is none.
bool EditSelRange(const EDIT_SPEC *spec, INT16 *from, INT16 *to);
// Index where the row holding i starts.
INT16 EditRowStart(const EDIT_SPEC *spec, INT16 i);
// Index of the line feed (or text end) that ends the row holding i.
INT16 EditRowEnd(const EDIT_SPEC *spec, INT16 i);

// ---------------------------------------------------------------- text and positions

// The common constructor: lines rows and clip_len columns shown (clip_len
// below 0: multi-line without a column count), at most len characters per row.
YOBJECT CreateEditObj(YOBJECT parent, const char *text, INT16 len, INT16 lines, INT16 clip_len,
                      YTFont font);
// Offset of index i in its row, its column (tabs expanded) and its row,
// found by walking from the cursor; any output may be null.
void GetCursXY(const EDIT_SPEC *spec, INT16 i, INT16 *offset, INT16 *column, INT16 *row);
// Column, row and index of the character under the object-relative pixel.
void CalcCursPos(YOBJECT object, INT16 x, INT16 y, INT16 *column, INT16 *row, INT16 *index);
// The one primitive that modifies the text; bounds the change to the text,
// the field's maximum and the buffer. Returns the net change of rows.
INT16 ChangeText(EDIT_SPEC *spec, EDIT_CHANGE *change);
// The edit transaction: sensitivity, selection, value-change callback
// (notify not 0), the change, redraw, status, new-value callback.
// Returns false when the field did not survive a callback.
bool UpDateEdit(YOBJECT object, EDIT_SPEC *spec, EDIT_CHANGE *change, INT16 notify);

// ---------------------------------------------------------------- drawing

// Scrolls so that the cursor is in view and redraws what scrolled.
void SetEditClip(YOBJECT object, EDIT_SPEC *spec);
// Moves the moving end of the selection and redraws the difference.
void SetEditSelection(YOBJECT object, EDIT_SPEC *spec, INT16 end);
// Removes the selection and redraws what it covered.
void ResetEditSelection(YOBJECT object, EDIT_SPEC *spec);
// Shows or hides the cursor (EF_CURSOR_SHOWN) and draws its cell.
void EditCursorOn(YOBJECT object);
void EditCursorOff(YOBJECT object);
// Draws the index range from..to in the given colours.
void DrawEditText(YOBJECT object, INT16 from, INT16 to, YTColor bg, YTColor fg);
// Draws the index range from..to, the selected part highlighted.
void DrawEditRange(YOBJECT object, INT16 from, INT16 to);
// Draws the cursor cell in its current phase.
void DrawEditCursor(YOBJECT object);
// Draws background, bevel, text and focus frame (E_EXPOSE; event null: the
// whole visible part).
void DrawEditField(YOBJECT object, const YExposeEvent *event);

// ---------------------------------------------------------------- callbacks

// Calls the cursor-position callback, if set, with the cursor's place.
// Returns false when the field did not survive it.
bool NewCursPos(YOBJECT object, EDIT_SPEC *spec);

// The class handler.
void EditHandler(YOBJECT object, YEvent *event);
