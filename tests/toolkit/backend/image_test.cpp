// Image records: sizes, pixel packing at every depth, row order, colour map.
#include <gtest/gtest.h>

#include "backend/image.h"
#include "yalo.h"

namespace {

struct SizeCase {
    INT16 width, height, depth;
    INT16 row_bytes;  // 0: YAllocImage must refuse
    INT16 cmap_size;
};

const SizeCase kSizes[] = {
    {10, 3, 1, 4, 2},     {32, 1, 1, 4, 2},   {33, 1, 1, 8, 2},
    {10, 3, 4, 8, 16},    {7, 2, 4, 4, 16},   {9, 2, 4, 8, 16},
    {10, 3, 8, 12, 256},  {4, 1, 8, 4, 256},  {1, 1, 8, 4, 256},
    {10, 3, 24, 32, 0},   {1, 1, 24, 4, 0},   {4, 1, 24, 12, 0},
    {10921, 1, 24, 32764, 0}, {32767, 1, 1, 4096, 2},
    {10922, 1, 24, 0, 0},  // a row of 32768 bytes does not fit the record's 16 bits
    {0, 5, 8, 0, 0},      {5, 0, 8, 0, 0},    {-3, 5, 8, 0, 0},
    {5, 5, 2, 0, 0},      {5, 5, 16, 0, 0},   {5, 5, 32, 0, 0},
};

TEST(Image, SizesDepthsAndRowBytes) {
    for (const SizeCase &c : kSizes) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << "x" << c.depth);
        YIMAGE image = YAllocImage(c.width, c.height, c.depth);
        if (c.row_bytes == 0) {
            EXPECT_EQ(image, nullptr);
            continue;
        }
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(image->row_bytes, c.row_bytes);
        EXPECT_EQ(image->cmap_size, c.cmap_size);
        EXPECT_EQ(image->installed, 0);
        EXPECT_EQ(image->bitmap, nullptr);
        EXPECT_EQ(image->file_name, nullptr);
        INT16 w, h, d;
        EXPECT_EQ(YImageGetInfo(image, &w, &h, &d), c.depth);
        EXPECT_EQ(w, c.width);
        EXPECT_EQ(h, c.height);
        EXPECT_EQ(d, c.depth);
        YFreeImage(image);
    }
    YFreeImage(nullptr);  // allowed
}

// Where the pixel (x, y) lives in the block, for each depth.
struct PackCase {
    INT16 depth, x, y, index;
    int byte;      // offset in the block of an image 10 wide and 3 high
    CARD8 value;   // that byte after setting the pixel in a cleared image
};

// Rows are 4 (depth 1), 8 (depth 4) and 12 (depth 8) bytes long; image row
// y is block row 2 - y.
const PackCase kPacking[] = {
    {1, 0, 0, 1, 2 * 4 + 0, 0x80}, {1, 7, 0, 1, 2 * 4 + 0, 0x01}, {1, 9, 1, 1, 1 * 4 + 1, 0x40},
    {1, 3, 2, 3, 0 * 4 + 0, 0x10},  // only the low bit counts
    {4, 0, 0, 0xA, 2 * 8 + 0, 0xA0}, {4, 1, 0, 0x5, 2 * 8 + 0, 0x05}, {4, 9, 2, 0xF, 0 * 8 + 4, 0x0F},
    {4, 4, 1, 0x1C, 1 * 8 + 2, 0xC0},  // low four bits only
    {8, 0, 0, 200, 2 * 12 + 0, 200}, {8, 9, 2, 17, 0 * 12 + 9, 17},
};

TEST(Image, PixelPackingAndBottomUpRows) {
    for (const PackCase &c : kPacking) {
        SCOPED_TRACE(testing::Message() << "depth " << c.depth << " at " << c.x << "," << c.y);
        YIMAGE image = YAllocImage(10, 3, c.depth);
        ASSERT_NE(image, nullptr);
        YImageSetPixelIndex(image, c.x, c.y, c.index);
        int size = image->row_bytes * image->height;
        for (int i = 0; i < size; i++) EXPECT_EQ(image->pixels[i], i == c.byte ? c.value : 0) << "byte " << i;
        EXPECT_EQ(YImageGetPixelIndex(image, c.x, c.y), c.index & ((1 << c.depth) - 1));
        YFreeImage(image);
    }
}

TEST(Image, NeighboursKeepTheirValues) {
    for (INT16 depth : {1, 4, 8}) {
        SCOPED_TRACE(depth);
        YIMAGE image = YAllocImage(13, 4, depth);
        ASSERT_NE(image, nullptr);
        INT16 mask = INT16((1 << depth) - 1);
        for (INT16 y = 0; y < 4; y++)
            for (INT16 x = 0; x < 13; x++) YImageSetPixelIndex(image, x, y, INT16((x * 7 + y * 3 + 1) & mask));
        for (INT16 y = 0; y < 4; y++)
            for (INT16 x = 0; x < 13; x++) EXPECT_EQ(YImageGetPixelIndex(image, x, y), (x * 7 + y * 3 + 1) & mask);
        YFreeImage(image);
    }
}

TEST(Image, FirstPixelIsInTheLastRowOfTheBlock) {
    YIMAGE image = YAllocImage(4, 5, 8);
    ASSERT_NE(image, nullptr);
    image->pixels[4 * image->row_bytes] = 42;  // last block row, first byte
    EXPECT_EQ(YImageGetPixelIndex(image, 0, 0), 42);
    EXPECT_EQ(YImageGetPixelIndex(image, 0, 4), 0);
    YFreeImage(image);
}

TEST(Image, TrueColourPixelsAreBlueGreenRed) {
    YIMAGE image = YAllocImage(10, 2, 24);
    ASSERT_NE(image, nullptr);
    YImageSetPixelRGB(image, 3, 0, 10, 20, 30);
    const CARD8 *p = image->pixels + 1 * image->row_bytes + 9;  // top row is the second block row
    EXPECT_EQ(p[0], 30);
    EXPECT_EQ(p[1], 20);
    EXPECT_EQ(p[2], 10);
    INT16 r, g, b;
    YImageGetPixelRGB(image, 3, 0, &r, &g, &b);
    EXPECT_EQ(r, 10);
    EXPECT_EQ(g, 20);
    EXPECT_EQ(b, 30);
    EXPECT_EQ(YImageGetPixelIndex(image, 3, 0), -1);
    YImageSetPixelIndex(image, 3, 0, 0);  // nothing at depth 24
    EXPECT_EQ(p[0], 30);
    YFreeImage(image);
}

TEST(Image, ColourMapEntriesAndBounds) {
    YIMAGE image = YAllocImage(2, 2, 4);
    ASSERT_NE(image, nullptr);
    YImageSetCMapEntry(image, 15, 1, 2, 3);
    INT16 r = -1, g = -1, b = -1;
    YImageGetCMapEntry(image, 15, &r, &g, &b);
    EXPECT_EQ(r, 1);
    EXPECT_EQ(g, 2);
    EXPECT_EQ(b, 3);
    EXPECT_EQ(image->cmap[60], 3);  // stored blue, green, red
    EXPECT_EQ(image->cmap[62], 1);

    // outside 0 .. 15: neither read nor written
    YImageSetCMapEntry(image, 16, 9, 9, 9);
    YImageSetCMapEntry(image, -1, 9, 9, 9);
    EXPECT_EQ(image->cmap[64], 0);
    r = g = b = -7;
    YImageGetCMapEntry(image, 16, &r, &g, &b);
    EXPECT_EQ(r, -7);
    YFreeImage(image);
}

TEST(Image, SetPixelRGBTakesTheNearestEntryLowestFirst) {
    YIMAGE image = YAllocImage(8, 8, 8);
    ASSERT_NE(image, nullptr);
    for (INT16 i = 0; i < 256; i++) YImageSetCMapEntry(image, i, 255, 255, 255);
    YImageSetCMapEntry(image, 3, 100, 100, 100);
    YImageSetCMapEntry(image, 7, 120, 100, 100);  // as far from 110 as entry 3
    YImageSetCMapEntry(image, 9, 0, 0, 250);
    for (INT16 y = 0; y < 8; y++)
        for (INT16 x = 0; x < 8; x++) YImageSetPixelIndex(image, x, y, 1);

    YImageSetPixelRGB(image, 3, 5, 110, 100, 100);
    YImageSetPixelRGB(image, 0, 0, 10, 0, 240);
    for (INT16 y = 0; y < 8; y++)
        for (INT16 x = 0; x < 8; x++) {
            int want = x == 3 && y == 5 ? 3 : x == 0 && y == 0 ? 9 : 1;
            EXPECT_EQ(YImageGetPixelIndex(image, x, y), want) << x << "," << y;
        }
    INT16 r, g, b;
    YImageGetPixelRGB(image, 0, 0, &r, &g, &b);
    EXPECT_EQ(r, 0);
    EXPECT_EQ(b, 250);
    YFreeImage(image);
}

}  // namespace
