// Any bytes as a bitmap file: the reader gives an image that matches its
// header or null, and leaves nothing allocated either way.
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "backend/bmpfile.h"
#include "yalo.h"

// keeps the pixel reads from being optimised away
static volatile long sink;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    if (size == 0) return 0;  // fmemopen refuses an empty buffer
    std::FILE *file = fmemopen(const_cast<uint8_t *>(data), size, "rb");
    if (!file) return 0;
    YIMAGE image = ReadBMPStream(file);
    std::fclose(file);
    if (!image) return 0;

    // everything the header promised is there and readable
    INT16 width, height, depth;
    YImageGetInfo(image, &width, &height, &depth);
    if (width <= 0 || height <= 0 || size_t(image->row_bytes) * height > size) std::abort();
    if (image->row_bytes % 4 != 0 || image->row_bytes * 8 < width * depth) std::abort();
    long sum = 0;
    for (INT16 y = 0; y < height; y++) {
        sum += YImageGetPixelIndex(image, 0, y) + YImageGetPixelIndex(image, INT16(width - 1), y);
        INT16 r, g, b;
        YImageGetPixelRGB(image, INT16(width - 1), y, &r, &g, &b);
        if (r < 0 || r > 255 || g < 0 || g > 255 || b < 0 || b > 255) std::abort();
    }
    YFreeImage(image);
    sink = sum;
    return 0;
}
