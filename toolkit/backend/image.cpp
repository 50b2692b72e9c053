// Images: records with a colour map and device-independent pixel rows.
#include "backend/image.h"

#include <cstdlib>
#include <cstring>

// Colour map room of every image, whatever its depth.
static const int CMAP_ENTRIES = 256;

INT16 ImageRowBytes(INT16 width, INT16 depth) {
    // Rows are padded to 32 bits: width 10 at depth 4 is 40 bits, rounded to 64, so 8 bytes; width
    // 3 at depth 24 is 72 bits, so 12 bytes.
    long bits = long(width) * depth;
    long bytes = (bits + 31) / 32 * 4;
    // 0 signals overflow, which YAllocImage turns into a refusal.
    return bytes > 0x7FFF ? 0 : INT16(bytes);
}

// Depth 24 has no colour map; depths 1, 4 and 8 give 2, 16 and 256 entries, all within the 256
// allocated.
static INT16 CMapSize(INT16 depth) { return depth == 24 ? 0 : INT16(1 << depth); }

YIMAGE YAllocImage(INT16 width, INT16 height, INT16 depth) {
    if (width <= 0 || height <= 0) return nullptr;
    if (depth != 1 && depth != 4 && depth != 8 && depth != 24) return nullptr;
    INT16 row_bytes = ImageRowBytes(width, depth);
    if (row_bytes == 0) return nullptr;

    // Cleared blocks: a new image shows black rather than stale memory.
    YIMAGE image = static_cast<YIMAGE>(std::calloc(1, sizeof(IMAGE_REC)));
    if (!image) return nullptr;
    // Room for 256 entries of four bytes is allocated whatever the depth.
    image->cmap = static_cast<CARD8 *>(std::calloc(CMAP_ENTRIES, 4));
    image->pixels = static_cast<CARD8 *>(std::calloc(std::size_t(row_bytes), std::size_t(height)));
    // On a partial failure both blocks are freed; freeing a null pointer does nothing.
    if (!image->cmap || !image->pixels) {
        std::free(image->cmap);
        std::free(image->pixels);
        std::free(image);
        return nullptr;
    }
    image->cmap_size = CMapSize(depth);
    image->depth = depth;
    image->width = width;
    image->height = height;
    image->row_bytes = row_bytes;
    return image;
}

void YFreeImage(YIMAGE image) {
    if (!image) return;
    // Uninstalling first gives back the drawable copy and, on a palette display, the colour table
    // entries before the record goes.
    YUninstallImage(image);
    std::free(image->pixels);
    std::free(image->cmap);
    std::free(image->file_name);
    std::free(image);
}

INT16 YImageGetInfo(YIMAGE image, INT16 *width, INT16 *height, INT16 *depth) {
    if (width) *width = image->width;
    if (height) *height = image->height;
    if (depth) *depth = image->depth;
    return image->depth;
}

// ---------------------------------------------------------------- colour map

void YImageGetCMapEntry(YIMAGE image, INT16 index, INT16 *red, INT16 *green, INT16 *blue) {
    // An index outside the map leaves the outputs untouched; a 24-bit image has cmap_size 0, so
    // every index is refused.
    if (index < 0 || index >= image->cmap_size) return;
    const CARD8 *e = image->cmap + 4 * index;
    *blue = e[0];
    *green = e[1];
    *red = e[2];
}

void YImageSetCMapEntry(YIMAGE image, INT16 index, INT16 red, INT16 green, INT16 blue) {
    if (index < 0 || index >= image->cmap_size) return;
    CARD8 *e = image->cmap + 4 * index;
    e[0] = CARD8(blue);
    e[1] = CARD8(green);
    e[2] = CARD8(red);
}

// ---------------------------------------------------------------- pixels

// The row of image row y (counted from the top): rows are stored bottom-up.
static CARD8 *Row(YIMAGE image, INT16 y) {
    // With height 10, image row 0 is stored row 9 and row 9 is stored row 0.
    return image->pixels + std::size_t(image->height - 1 - y) * image->row_bytes;
}

INT16 YImageGetPixelIndex(YIMAGE image, INT16 x, INT16 y) {
    const CARD8 *row = Row(image, y);
    switch (image->depth) {
    // Depth 1 packs the leftmost pixel in the high bit (x 10: byte 1, shift 5); depth 4 puts even
    // x in the high nibble; depth 24 has no index and returns -1.
    case 1: return row[x / 8] >> (7 - x % 8) & 1;
    case 4: return x % 2 ? row[x / 2] & 0x0F : row[x / 2] >> 4;
    case 8: return row[x];
    default: return -1;
    }
}

void YImageSetPixelIndex(YIMAGE image, INT16 x, INT16 y, INT16 index) {
    CARD8 *row = Row(image, y);
    switch (image->depth) {
    case 1: {
        CARD8 bit = CARD8(0x80 >> (x % 8));
        // Only the low bit of index counts; the other pixels of the byte are kept.
        row[x / 8] = index & 1 ? row[x / 8] | bit : row[x / 8] & ~bit;
        break;
    }
    case 4:
        if (x % 2) row[x / 2] = CARD8((row[x / 2] & 0xF0) | (index & 0x0F));
        else row[x / 2] = CARD8((row[x / 2] & 0x0F) | (index & 0x0F) << 4);
        break;
    case 8: row[x] = CARD8(index); break;
    default: break;
    }
}

void YImageGetPixelRGB(YIMAGE image, INT16 x, INT16 y, INT16 *red, INT16 *green, INT16 *blue) {
    if (image->depth == 24) {
        const CARD8 *p = Row(image, y) + 3 * x;
        *blue = p[0];
        *green = p[1];
        *red = p[2];
        return;
    }
    YImageGetCMapEntry(image, YImageGetPixelIndex(image, x, y), red, green, blue);
}

// Index of the colour map entry nearest to the colour (sum of the component
// distances); the lowest index on equal distance.
static INT16 NearestCMapEntry(YIMAGE image, INT16 red, INT16 green, INT16 blue) {
    INT16 best = 0;
    // The start of 32767 exceeds the largest possible sum, 765, so entry 0 is taken whenever the
    // map is not empty.
    int best_sum = 32767;
    for (INT16 i = 0; i < image->cmap_size; i++) {
        const CARD8 *e = image->cmap + 4 * i;
        // For the colour 200, 100, 0 and an entry 190, 110, 5 the sum is 10 + 10 + 5 = 25.
        int sum = std::abs(red - e[2]) + std::abs(green - e[1]) + std::abs(blue - e[0]);
        if (sum < best_sum) {
            best_sum = sum;
            best = i;
        }
    }
    return best;
}

void YImageSetPixelRGB(YIMAGE image, INT16 x, INT16 y, INT16 red, INT16 green, INT16 blue) {
    if (image->depth == 24) {
        CARD8 *p = Row(image, y) + 3 * x;
        p[0] = CARD8(blue);
        p[1] = CARD8(green);
        p[2] = CARD8(red);
        return;
    }
    // Palette depths store the nearest map entry, so a colour not in the map becomes its closest
    // one.
    YImageSetPixelIndex(image, x, y, NearestCMapEntry(image, red, green, blue));
}
