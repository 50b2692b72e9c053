// Saving what the window shows as a figure: a PDF and a PNG of the plot in
// paper style, in the user's pictures folder, under a new name.
#ifndef CURVIX_SAVE_PICTURE_H
#define CURVIX_SAVE_PICTURE_H

#include "plot_picture.h"

// The pictures folder: XDG_PICTURES_DIR of the environment (an absolute
// path), else of the user-dirs file ($XDG_CONFIG_HOME/user-dirs.dirs, else
// ~/.config/user-dirs.dirs), else ~/Pictures. 1 with the path in dir; 0
// when there is none to find (no home) or it is longer than size.
int PicturesFolder(char *dir, int size);

// In dir, the first of stamp, stamp-2, stamp-3 … for which neither
// NAME.pdf nor NAME.png exists, both then made as new empty private files
// (never through a link) so that no other saving takes the name. 1 with the
// name (without suffix) in name and the two files open for writing in fds
// (the PDF's first; the caller closes them); 0 with errno when none could
// be made.
int ReserveFigureName(const char *dir, const char *stamp, char *name, int size, int fds[2]);

// Writes the plot of st as figure (paper style) into the pictures folder
// (made if missing) as curvix-YYYYMMDD-HHMMSS.pdf and .png, each through
// the file it made. 1 with message saying where; 0 with message saying why
// not (nothing of it left behind). The message is for the toolkit's dialog:
// Latin-1, at most 255 bytes.
int SaveViewFigures(PLOT_STATE *st, const PLOT_FIGURE *figure, char *message, int size);

struct CURVIX_OPTIONS;
// Ctrl+S: SaveViewFigures of the figure the command line opt would write
// of st: its style, title and labels, at its --figure size (laid out on a
// copy of st; the plot keeps its size), else as large as st's plot.
int SaveAskedFigures(const CURVIX_OPTIONS *opt, PLOT_STATE *st, char *message, int size);

#endif
