// The text clipboard. Inside the toolkit lines end in a line feed; on the
// clipboard in a carriage return and a line feed.
#pragma once

#include "yalodefs.h"

// Puts the first n characters of text (fewer if it ends sooner) on the
// clipboard, owned by window; beeps and leaves the clipboard as it was on
// failure. With window 0 it only forgets the toolkit's copy and its
// ownership (the clipboard was taken by someone else).
void SetCutBuffer(Window window, const char *text, int n);
// The clipboard's text with line feeds only, or null (with a beep) when it
// holds none. The string belongs to the clipboard module and stays valid
// until the next clipboard call.
char *GetCutBuffer(Window window);
// Shutdown: frees the toolkit's copy of the clipboard text.
void FreeCutBuffer();
