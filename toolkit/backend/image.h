// Images: allocation, colour map and pixel access, and installing an image
// as a drawable copy for PutImage. The public functions are declared in
// yalo.h; this header adds what the back end shares about images.
#pragma once

#include "yalodefs.h"
#include "yalo.h"

struct PlatDib;

// Bytes per pixel row of an image of this width and depth, rounded up to a
// multiple of 4; 0 when the row would not fit the record's 16-bit field.
INT16 ImageRowBytes(INT16 width, INT16 depth);

// The drawable copy of an installed image (what PutImage draws), or null
// when the image is null or not installed.
const PlatDib *ImageBitmap(YIMAGE image);
