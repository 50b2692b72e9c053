// Saving what the window shows as a figure: a PDF and a PNG of the plot in
// paper style, in the user's pictures folder, under a new name.
#ifndef CURVIX_SAVE_PICTURE_H
#define CURVIX_SAVE_PICTURE_H

#include "plot_picture.h"

// The pictures folder: XDG_PICTURES_DIR of the user-dirs file
// ($XDG_CONFIG_HOME/user-dirs.dirs, else ~/.config/user-dirs.dirs), else
// ~/Pictures. 1 with the path in dir; 0 when there is no home to find it in.
int PicturesFolder(char *dir, int size);

// In dir, the first of stamp, stamp-2, stamp-3 … for which neither
// NAME.pdf nor NAME.png exists, both then made as empty files so that no
// other saving takes the name. 1 with the name (without suffix) in name; 0
// with errno when none could be made.
int ReserveFigureName(const char *dir, const char *stamp, char *name, int size);

// Writes the plot of st as figure (paper style) into the pictures folder
// (made if missing) as curvix-YYYYMMDD-HHMMSS.pdf and .png. 1 with message
// saying where; 0 with message saying why not (nothing of it left behind).
int SaveViewFigures(PLOT_STATE *st, const PLOT_FIGURE *figure, char *message, int size);

#endif
