// What the window's fields take and the view the plot starts with: the
// window builds its fields and its first view from these, and the command
// line checks its values the way the fields would.
#ifndef CURVIX_FIELDS_H
#define CURVIX_FIELDS_H

#include "yalo.h"

// An expression field holds 80 characters, letters (typed in lower case),
// digits and FUNC_FIELD_CHARS; a range field 11, digits and
// RANGE_FIELD_CHARS, where each of these may stand being judged as it is
// typed (a sign at the start or right after the exponent's e, one decimal
// point, one exponent after a digit).
enum { FUNC_FIELD_LENGTH = 80, RANGE_FIELD_LENGTH = 11 };
constexpr INT16 FUNC_FIELD_FILTER = EDIT_FILTER_LETTERS | EDIT_FILTER_DIGITS | EDIT_FILTER_LOWER;
constexpr INT16 RANGE_FIELD_FILTER = EDIT_FILTER_DIGITS;
inline constexpr char RANGE_FIELD_CHARS[] = "+-.eE";
inline constexpr char FUNC_FIELD_CHARS[] = "()[]{}+-*/^.=";

// The view at start, and the plot's size unless --size asks for another.
inline constexpr double START_XMIN = -3, START_XMAX = 3, START_YMIN = -2, START_YMAX = 2;
enum { START_PLOT_WIDTH = 497, START_PLOT_HEIGHT = 302 };
// The smallest plot the window lays out, whatever size its window is given:
// room for a few numbers of the grid on each axis.
enum { MIN_PLOT_WIDTH = 120, MIN_PLOT_HEIGHT = 80 };

#endif
