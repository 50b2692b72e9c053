// Colour table and palette: what the rest of the back end shares about
// colours. The public colour functions are declared in yalo.h.
//
// On a palette display a YTColor is an index into the toolkit's colour table
// (256 entries shared by reference count, mirrored in one logical palette);
// otherwise it is the packed red | green << 8 | blue << 16 the display shows.
#pragma once

#include "platform.h"
#include "yalo.h"
#include "yalodefs.h"

// Flags byte of a colour table entry that is a private animation cell.
constexpr CARD8 COLOR_CELL = PLAT_PE_RESERVED;

// ---------------------------------------------------------------- start and stop

// Sets up the table from the display (palette size, bits per pixel), creates
// the logical palette on a palette display, allocates black and white.
// Called by Initialize once the platform is open.
void InitColors();
// Deletes the logical palette and clears the table (YALOTerm).
void TermColors();

// ---------------------------------------------------------------- conversion

// The platform colour for c: a palette-index reference while the logical
// palette exists, else c itself (already red | green << 8 | blue << 16).
PlatColor PlatformColor(YTColor c);
// The toolkit's logical palette; null on displays without a palette.
PlatPalette *ColorPalette();
// Realizes the logical palette in a context of window w (nothing without a
// palette or window); returns the number of entries whose mapping changed.
INT16 RealizeColorPalette(Window w);

// ---------------------------------------------------------------- the table

// Adds one reference to color on a palette display when it is below 256;
// returns color unchanged.
YTColor ReAllocColor(YTColor color);
// Looks for a shared entry of exactly this colour among the first n_colors
// entries (cells skipped). On a match its count is raised and *index set;
// *free_index gets the first entry with count 0, or -1. Returns 1 on a match.
INT16 FindColorEntry(CARD8 red, CARD8 green, CARD8 blue, INT16 *index, INT16 *free_index);
// Whether entry i is free for a new colour: inside the table, count 0, not a cell.
bool ColorEntryFree(INT16 i);
// Makes entry i a shared colour with one reference (the platform palette is
// not written: see ColorPaletteWrite). Ignored outside the table.
void ColorEntrySet(INT16 i, CARD8 red, CARD8 green, CARD8 blue);
// Writes entries first .. first + n - 1 into the logical palette and realizes
// it in the drawing window (or the active window when no target is open).
void ColorPaletteWrite(INT16 first, INT16 n);
// The logical palette's entry nearest to the colour, with one more reference.
YTColor NearestColorEntry(CARD8 red, CARD8 green, CARD8 blue);
// Reference count of a table entry (0 outside the table or without a palette).
INT32 ColorRefCount(YTColor color);
