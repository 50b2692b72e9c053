// Static texts inside the toolkit: cutting a text into the lines of a
// scrolled list. The public functions are in yalo.h.
#pragma once

#include "yalo.h"

// Longest line a static text holds; longer ones are cut.
constexpr INT16 kSTextLineMax = 511;

// A new item list of the text's lines (line feeds removed, no empty last
// line after a final line feed), items one byte longer than the longest line.
XLIST *SplitLines(const char *text);
