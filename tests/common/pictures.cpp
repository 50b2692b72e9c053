// Reading and comparing pictures (see pictures.h).
#include "pictures.h"

#include <gtest/gtest.h>
#include <png.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "headless/headless.h"

// Decodes a PNG with libpng's simplified API; any failure to open or decode returns an empty
// Picture, which callers detect with empty().
Picture ReadPicture(const std::string &path) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return {};
    // Setting the format after the header is read makes libpng convert any stored layout to three
    // bytes per pixel, so pixel i starts at byte 3*i; a 2x2 image needs 12 bytes.
    image.format = PNG_FORMAT_RGB;
    // PNG_IMAGE_SIZE reads the format just set, so this must follow it.
    std::vector<png_byte> bytes(PNG_IMAGE_SIZE(image));
    // A row stride of 0 means the rows are packed with no padding.
    if (!png_image_finish_read(&image, nullptr, bytes.data(), 0, nullptr)) return {};
    Picture p;
    p.width = int(image.width);
    p.height = int(image.height);
    p.pixels.resize(std::size_t(p.width) * std::size_t(p.height));
    // Pixels are stored row by row: index i is y * width + x.
    for (std::size_t i = 0; i < p.pixels.size(); ++i)
        p.pixels[i] = PLAT_RGB(bytes[3 * i], bytes[3 * i + 1], bytes[3 * i + 2]);
    return p;
}

// Only the exact value "1" enables updating; any other value, or none, compares against the
// reference.
bool UpdatingReferences() {
    const char *v = std::getenv("YALO_UPDATE_REFERENCE");
    return v && std::strcmp(v, "1") == 0;
}

// An empty string means the pictures match; sizes are compared first, which also keeps the pixel
// loop within both vectors.
std::string PictureDifference(const Picture &got, const Picture &want) {
    if (got.width != want.width || got.height != want.height)
        return "picture is " + std::to_string(got.width) + "x" + std::to_string(got.height) + ", reference " +
               std::to_string(want.width) + "x" + std::to_string(want.height);
    int wrong = 0;
    std::size_t first = 0;
    for (std::size_t i = 0; i < got.pixels.size(); ++i)
        if (got.pixels[i] != want.pixels[i] && wrong++ == 0) first = i;
    if (wrong == 0) return "";
    // The index becomes column first % w and row first / w: width 4, index 9 gives 1, 2.
    const std::size_t w = std::size_t(want.width);
    return std::to_string(wrong) + " pixels differ, the first at " + std::to_string(first % w) + ", " +
           std::to_string(first / w);
}

std::string ReferenceDifference(const std::string &now, const std::string &reference) {
    const Picture got = ReadPicture(now);
    if (got.empty()) return "cannot read " + now;
    // In update mode this run's picture replaces the reference and nothing is compared.
    if (UpdatingReferences()) {
        std::error_code error;
        std::filesystem::copy_file(now, reference, std::filesystem::copy_options::overwrite_existing, error);
        if (error) return "cannot write the reference " + reference + ": " + error.message();
        // a skip part on the record: the test ends skipped, not passed
        [&] { GTEST_SKIP() << "reference written: " << reference << " (look at it before committing it)"; }();
        // GTEST_SKIP returns only from the lambda, so control reaches here and the caller sees no
        // difference.
        return "";
    }
    const Picture want = ReadPicture(reference);
    if (want.empty()) return "no reference picture " + reference;
    const std::string difference = PictureDifference(got, want);
    return difference.empty() ? "" : difference + "; this run's picture: " + now;
}

std::string ScreenshotDifference(PlatWindow w, const std::string &reference, const std::string &now) {
    // The window is saved to the path now before it is compared.
    if (!headless_screenshot(w, now.c_str())) return "cannot write " + now;
    return ReferenceDifference(now, reference);
}

namespace {

int Channel(PlatColor c, int shift) { return int(c >> shift & 0xFF); }

// Whether every channel of c lies on the ink's side of the middle.
bool NearInk(PlatColor c, PlatColor ink) {
    // A gap over 126 in any channel fails: ink 0 against 127 fails, against 126 passes.
    for (int shift : {0, 8, 16})
        if (std::abs(Channel(c, shift) - Channel(ink, shift)) > 126) return false;
    return true;
}

std::string At(const char *what, int x, int y) {
    return std::string(what) + " at " + std::to_string(x) + ", " + std::to_string(y);
}

}  // namespace

// got must be ref scaled by k: interior reference pixels whose 3x3 neighbourhood is one colour
// must become exact k-by-k blocks, and each got pixel equal to a listed ink must lie within one
// reference pixel of a reference pixel near that ink.
Enlargement CompareEnlarged(const Picture &got, const Picture &ref, int k, const std::vector<PlatColor> &inks) {
    Enlargement e;
    const int rw = ref.width, rh = ref.height;
    if (got.width != k * rw || got.height != k * rh || ref.empty()) {
        e.size = "picture is " + std::to_string(got.width) + "x" + std::to_string(got.height) + ", reference " +
                 std::to_string(rw) + "x" + std::to_string(rh) + " times " + std::to_string(k);
        return e;
    }
    // Edge pixels are skipped because the neighbourhood needs x - 1 and x + 1.
    for (int y = 1; y + 1 < rh; ++y)
        for (int x = 1; x + 1 < rw; ++x) {
            const PlatColor c = ref.at(x, y);
            bool uniform = true;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) uniform = uniform && ref.at(x + dx, y + dy) == c;
            bool block = true;
            for (int dy = 0; dy < k; ++dy)
                for (int dx = 0; dx < k; ++dx) block = block && got.at(k * x + dx, k * y + dy) == c;
            e.finer += !block;
            if (!uniform) continue;
            ++e.plain;
            if (!block && e.plain_wrong++ < 3) e.examples.push_back(At("plain pixel not a block", x, y));
        }
    for (PlatColor ink : inks)
        for (int y = 0; y < got.height; ++y)
            for (int x = 0; x < got.width; ++x) {
                if (got.at(x, y) != ink) continue;
                ++e.ink;
                bool near = false;
                // y / k and x / k give the reference pixel, and the clamped window searches its
                // neighbours: got (7, 4) with k 3 searches columns 1..3, rows 0..2.
                for (int cy = std::max(0, y / k - 1); cy <= std::min(rh - 1, y / k + 1) && !near; ++cy)
                    for (int cx = std::max(0, x / k - 1); cx <= std::min(rw - 1, x / k + 1) && !near; ++cx)
                        near = NearInk(ref.at(cx, cy), ink);
                // Every far ink pixel is counted, but only the first three become examples.
                if (!near && e.ink_far++ < 3) e.examples.push_back(At("ink far from the reference's", x, y));
            }
    return e;
}
