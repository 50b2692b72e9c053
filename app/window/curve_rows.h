// The rows of the curves in the window: f and g as the window always had
// them, then f3, f4 ... below g (above the parameter rows), each a colour
// mark, a caption and a field; a "+" at the end of the last row adds one,
// as Ctrl+N does anywhere in the window; a row left empty goes. The rows
// of f3 on scroll once they would make the window taller than the screen.
// Their read-outs stand on lines of their own below the first.
#ifndef CURVIX_CURVE_ROWS_H
#define CURVIX_CURVE_ROWS_H

#include "yalo.h"

// Read-outs of the further curves on one line.
constexpr int READ_OUTS_PER_LINE = 3;
// Side of a curve's colour mark, in pixels.
constexpr INT16 CURVE_MARK_SIZE = 9;

// Builds the row of curve ii (its mark, caption and field) at the end of
// parent, into curve_rows[ii] (curvix.h), which must exist.
void CurveRowBuild(YOBJECT parent, int ii);
// In the window's builder: the empty form of the rows of f3 on, below g's
// row, and the empty form of their read-out lines, below the read-out.
// Both take no room while they hold nothing.
YOBJECT CurveRowsForm(YOBJECT parent);
YOBJECT CurveReadOutsForm(YOBJECT parent);
// At the end of the builder: rows and read-outs for the curves past g that
// the state already has, and the "+" at the end of the last row.
void CurveRowsStart();
// After the window is shown: the rows scroll if they would make it taller
// than the screen.
void CurveRowsFit();

// A new curve at the end of the state with its row and read-out, the
// keyboard in its field (already in an empty row past g: that row is the
// new one, nothing is added). Returns the curve's index.
int NewCurveRow();
// Curve ii (past g) and its row go; the later ones move up and take the
// names and colours of their places. Nothing for f and g.
void RemoveCurveRow(int ii);
// The row of field (past g), emptied and left by a key, goes once that key
// is handled, so that the keyboard first goes where the key sends it:
// unless by then the field holds text or the keyboard again.
void RemoveCurveRowLater(YOBJECT field);

// Ctrl+N anywhere in the window (event-notify callback of mainshell for keys).
void NewCurveKeyCB(YOBJECT shell, void *call_data, void *client_data);

// The "+" button at the end of the last curve's row.
extern YOBJECT new_curve_pb;
// The content form of the rows once they scroll, else null.
extern YOBJECT curve_rows_scrolled;

#endif
