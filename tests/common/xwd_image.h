// A reader for X window dumps (xwd): enough of the format to check the
// pixels of a screenshot of a true-colour X display.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct XwdImage {
    int width = 0, height = 0;
    std::vector<std::uint32_t> rgb;  // 0xRRGGBB, row by row from the top
    std::uint32_t at(int x, int y) const { return rgb[std::size_t(y) * width + x]; }
};

// Reads a ZPixmap dump of 24 or 32 bits per pixel with red, green and blue
// masks. Every header field is checked against the file's size; on failure
// returns false with the reason in *error.
bool read_xwd(const std::vector<std::uint8_t>& file, XwdImage* out, std::string* error);
