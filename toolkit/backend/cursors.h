// Cursors: the table of 16 platform cursors indexed by YTCursor. Slots 0 to 3
// hold the platform's own cursors (arrow, arrow, cross-hair, hourglass);
// YCreateCursor (yalo.h) fills slots 4 to 15. A null slot is empty.
#pragma once

#include "yalodefs.h"

struct PlatCursor;

constexpr int CURSOR_SLOTS = 16;
extern PlatCursor *cursor_table[CURSOR_SLOTS];

// Start-up: fills slots 0 to 3 with the platform's standard cursors.
void LoadCursors();
// Shutdown: shows the arrow and destroys the created cursors (slots 4 to 15).
void DestroyCursors();
// Makes slot `cursor` the cursor shown over the window (or everywhere when
// the window is 0 or unknown); an out-of-range or empty slot does nothing.
void SetWindowCursor(Window window, YTCursor cursor);
