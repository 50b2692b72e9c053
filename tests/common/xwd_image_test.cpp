// The screenshot reader of the real-window test: it must read a true-colour
// dump exactly and refuse a header that does not fit the file.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "xwd_image.h"

namespace {

void put32(std::vector<std::uint8_t>& v, std::size_t at, std::uint32_t x) {
    v[at] = std::uint8_t(x >> 24), v[at + 1] = std::uint8_t(x >> 16);
    v[at + 2] = std::uint8_t(x >> 8), v[at + 3] = std::uint8_t(x);
}

// A 2x2 ZPixmap of 32 bits per pixel, least significant byte first, rows
// padded to 12 bytes, with one colour map entry that the reader must skip.
std::vector<std::uint8_t> dump() {
    const std::uint32_t header[25] = {100 + 4, 7, 2, 24, 2, 2, 0, 0, 32, 0, 32, 32, 12,
                                      4, 0xFF0000, 0x00FF00, 0x0000FF, 8, 256, 1, 2, 2, 0, 0, 0};
    std::vector<std::uint8_t> v(104 + 12 + 2 * 12, 0xEE);
    for (int i = 0; i < 25; ++i) put32(v, std::size_t(i) * 4, header[i]);
    const std::uint32_t px[4] = {0xFF0000, 0x00FF00, 0x0000FF, 0x123456};
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 2; ++x)
            for (int b = 0; b < 4; ++b)
                v[116 + std::size_t(y) * 12 + std::size_t(x) * 4 + b] = std::uint8_t(px[y * 2 + x] >> (8 * b));
    return v;
}

TEST(XwdImage, ReadsPixelsInPlace) {
    XwdImage img;
    std::string error;
    ASSERT_TRUE(read_xwd(dump(), &img, &error)) << error;
    EXPECT_EQ(img.width, 2);
    EXPECT_EQ(img.height, 2);
    EXPECT_EQ(img.at(0, 0), 0xFF0000u);
    EXPECT_EQ(img.at(1, 0), 0x00FF00u);
    EXPECT_EQ(img.at(0, 1), 0x0000FFu);
    EXPECT_EQ(img.at(1, 1), 0x123456u);
}

TEST(XwdImage, RefusesHeadersThatDoNotFit) {
    struct Case {
        const char* what;
        int field;  // header field to change, -1: cut the file instead
        std::uint32_t value;
    };
    const Case cases[] = {
        {"file cut in the pixels", -1, 0},   {"version 6", 1, 6},
        {"XY pixmap", 2, 1},                 {"16 bits per pixel", 11, 16},
        {"rows shorter than the width", 12, 4}, {"height beyond the data", 5, 3},
        {"header size beyond the data", 0, 0xFFFFFFF0u}, {"colour count beyond the data", 19, 1000},
    };
    for (const Case& c : cases) {
        std::vector<std::uint8_t> v = dump();
        if (c.field < 0)
            v.resize(v.size() - 1);
        else
            put32(v, std::size_t(c.field) * 4, c.value);
        XwdImage img;
        std::string error;
        EXPECT_FALSE(read_xwd(v, &img, &error)) << c.what;
        EXPECT_FALSE(error.empty()) << c.what;
    }
}

}  // namespace
