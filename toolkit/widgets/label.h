// Labels inside the toolkit: the class templates, the handler and the line
// measuring that push buttons share. The public label functions are in yalo.h.
#pragma once

#include "yalo.h"

// What a new label is copied from: type T_LABEL, not sensitive, resizable in
// width, no bevel, the label handler.
extern const OBJ_REC DefaultLabelObj;
// Margins 3 and 2, line spacing 2, centred.
extern const LABEL_SPEC DefaultLabelSpec;

// The label's class handler.
void LabelHandler(YOBJECT label, YEvent *event);
// The class data of a label; null for null or any other object.
LABEL_SPEC *LabelSpecOf(YOBJECT object);

// The widest line of text in font (0 for an empty or null text) and the
// number of lines (line feeds + 1).
void GetTextWR(const char *text, YTFont font, INT16 *width, INT16 *lines);
// Length of the line that starts at text (up to the next line feed or the end).
INT16 LineLength(const char *text);
// A new copy of text (null: ""), to be freed with free().
char *CopyText(const char *text);
