// The command line that gives the view shown: the curves entered, their
// parameters, the data sets, the ranges with every digit, the lock, the grid, the exact drawing and the
// plot's size, each word quoted for a POSIX shell where it needs it.
#ifndef CURVIX_COMMAND_LINE_H
#define CURVIX_COMMAND_LINE_H

#include "plot_state.h"

// Writes the line that gives st into text (size bytes, ending in '\0'); its
// length, or 0 when it does not fit.
int ViewCommandLine(const PLOT_STATE *st, char *text, int size);

#endif
