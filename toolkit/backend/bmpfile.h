// Reading bitmap files: uncompressed device-independent bitmaps of 1, 4, 8
// or 24 bits per pixel. YReadBMPFile itself is declared in yalo.h.
#pragma once

#include <cstdio>

#include "yalodefs.h"

// Largest pixel block a bitmap file may ask for; larger files are refused
// before anything is allocated.
constexpr long BMP_MAX_PIXEL_BYTES = 64L * 1024 * 1024;

// Reads a bitmap from an open stream positioned at the start of the file
// (the stream must be seekable; it is not closed). Returns a new image
// without a file name, or null when the data is not a bitmap this reader
// takes; nothing is left allocated on failure.
YIMAGE ReadBMPStream(std::FILE *file);
