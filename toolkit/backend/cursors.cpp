// Cursors: standard ones from the platform and inverting ones of a given size.
#include "backend/cursors.h"

#include "platform.h"
#include "yalo.h"

// cursor table: slots 0 to 3 the platform's, 4 to 15 created by the program
PlatCursor *cursor_table[CURSOR_SLOTS];

static const int FIRST_CREATED_SLOT = CURSOR_HOURGLASS + 1;

void LoadCursors() {
    cursor_table[0] = plat_cursor_standard(PLAT_CURSOR_ARROW);
    cursor_table[CURSOR_ARROW] = plat_cursor_standard(PLAT_CURSOR_ARROW);
    cursor_table[CURSOR_CROSSHAIR] = plat_cursor_standard(PLAT_CURSOR_CROSS);
    cursor_table[CURSOR_HOURGLASS] = plat_cursor_standard(PLAT_CURSOR_WAIT);
}

void DestroyCursors() {
    plat_set_cursor(0, cursor_table[0]);
    for (int i = FIRST_CREATED_SLOT; i < CURSOR_SLOTS; i++) {
        plat_cursor_destroy(cursor_table[i]);
        cursor_table[i] = nullptr;
    }
}

// The created cursor takes the image's size only: it inverts the screen over
// its whole rectangle, whatever the image's pixels are.
YTCursor YCreateCursor(YIMAGE image, INT16 hot_x, INT16 hot_y) {
    if (!image) return 0;
    // slots 0 to 3 belong to the platform even before start-up fills them
    int slot = FIRST_CREATED_SLOT;
    while (slot < CURSOR_SLOTS && cursor_table[slot]) slot++;
    if (slot == CURSOR_SLOTS) return 0;
    cursor_table[slot] = plat_cursor_create(image->width, image->height, hot_x, hot_y);
    return cursor_table[slot] ? YTCursor(slot) : 0;
}

void SetWindowCursor(Window window, YTCursor cursor) {
    if (cursor >= CURSOR_SLOTS || !cursor_table[cursor]) return;
    // The cursor belongs to the window, so that it stays when the pointer
    // comes back to it from another window.
    plat_set_cursor(plat_window_exists(window) ? window : 0, cursor_table[cursor]);
}
