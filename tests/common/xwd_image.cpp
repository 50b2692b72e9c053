// X window dump reader (see xwd_image.h).
#include "xwd_image.h"

#include <bit>

namespace {

std::uint32_t be32(const std::uint8_t* p) {
    // Header fields are big-endian 32-bit words, whatever the dump's pixel byte order.
    return std::uint32_t(p[0]) << 24 | std::uint32_t(p[1]) << 16 | std::uint32_t(p[2]) << 8 | p[3];
}

// Value of the bits under mask, scaled to 0..255.
std::uint32_t channel(std::uint32_t pixel, std::uint32_t mask) {
    // An empty mask gives 0 for that channel, and it also keeps countr_zero and the division below
    // from working on a zero mask.
    if (!mask) return 0;
    int shift = std::countr_zero(mask);
    std::uint32_t max = mask >> shift;
    // Scales the masked field to 0..255. With mask 0xFF0000, shift is 16 and max is 255, so the
    // value is unchanged. With a 5-bit mask 0x1F, a value of 16 gives 16·255/31 = 131.
    return ((pixel & mask) >> shift) * 255 / max;
}

}  // namespace

bool read_xwd(const std::vector<std::uint8_t>& file, XwdImage* out, std::string* error) {
    // The indices of the header's 32-bit fields in file order; only the named ones are read. The
    // header has 25 fields, 100 bytes in all.
    enum { kHeaderSize, kVersion, kFormat, kDepth, kWidth, kHeight, kXOffset, kByteOrder,
           kBitmapUnit, kBitOrder, kPad, kBitsPerPixel, kBytesPerLine, kVisualClass,
           kRedMask, kGreenMask, kBlueMask, kBitsPerRgb, kColormapEntries, kNColors,
           kFields = 25 };
    auto fail = [&](const char* why) {
        *error = why;
        return false;
    };
    if (file.size() < kFields * 4) return fail("shorter than the header");
    std::uint32_t h[kFields];
    for (int i = 0; i < kFields; ++i) h[i] = be32(&file[std::size_t(i) * 4]);
    if (h[kVersion] != 7) return fail("not version 7");
    if (h[kFormat] != 2) return fail("not a ZPixmap");
    if (h[kBitsPerPixel] != 24 && h[kBitsPerPixel] != 32) return fail("not 24 or 32 bits per pixel");
    if (h[kWidth] == 0 || h[kHeight] == 0 || h[kWidth] > 16384 || h[kHeight] > 16384)
        return fail("implausible size");
    // The header may be longer than 100 bytes but never shorter; more than 65536 colour entries is
    // refused.
    if (h[kHeaderSize] < kFields * 4 || h[kNColors] > 65536) return fail("bad header or colour count");
    const std::uint64_t bpp = h[kBitsPerPixel] / 8;
    if (std::uint64_t(h[kBytesPerLine]) < h[kWidth] * bpp) return fail("rows shorter than the width");
    // Pixels start after the header and the colour map, 12 bytes per entry. In the test's dump:
    // 104 + 1·12 = 116.
    const std::uint64_t data = std::uint64_t(h[kHeaderSize]) + std::uint64_t(h[kNColors]) * 12;
    // Done in 64 bits, so a huge header size or row length cannot wrap round and pass the check.
    // In the test: 116 + 12·2 = 140 bytes needed.
    if (data + std::uint64_t(h[kBytesPerLine]) * h[kHeight] > file.size())
        return fail("pixel data cut short");

    out->width = int(h[kWidth]);
    out->height = int(h[kHeight]);
    out->rgb.assign(std::size_t(out->width) * out->height, 0);
    // Byte order 1 puts the first byte of a pixel highest; any other value reads the bytes least
    // significant first.
    const bool msb_first = h[kByteOrder] == 1;
    for (int y = 0; y < out->height; ++y) {
        // Rows are bytes_per_line apart, which may be more than width × bpp; padding at a row's
        // end is never read.
        const std::uint8_t* row = &file[data + std::uint64_t(y) * h[kBytesPerLine]];
        for (int x = 0; x < out->width; ++x) {
            const std::uint8_t* p = row + x * bpp;
            std::uint32_t v = 0;
            for (std::uint64_t i = 0; i < bpp; ++i)
                v |= std::uint32_t(p[i]) << (msb_first ? 8 * (bpp - 1 - i) : 8 * i);
            // Each channel is rebuilt from its mask, so the masks' positions in the pixel do not
            // matter; the result is always 0xRRGGBB.
            out->rgb[std::size_t(y) * out->width + x] = channel(v, h[kRedMask]) << 16 |
                                                         channel(v, h[kGreenMask]) << 8 |
                                                         channel(v, h[kBlueMask]);
        }
    }
    return true;
}
