// The PNG writer: pictures of up to 256 colours with a palette, others as
// RGB, compressed in one go or as a stream; every file read back by libpng
// and by a reader made of nothing but Python's zlib, pixel for pixel.
#include <png.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <functional>
#include <string>

#include "fixture.h"
#include "png_write.h"

namespace {

// Pixels are stored row-major, `width` per row, so pixel (x, y) sits at index y * width + x.
struct Picture {
    int width, height;
    std::vector<std::uint32_t> px;  // XRGB
};

// The row callback ignores its scratch buffer and returns a pointer straight into `px` for row y.
// The source keeps only the picture's address, so the picture must outlive every use of it.
PngSource SourceOf(const Picture& p) {
    return PngSource{p.width, p.height,
                     [](const void* d, int y, std::uint32_t*) {
                         const Picture* p = static_cast<const Picture*>(d);
                         return p->px.data() + std::size_t(y) * p->width;
                     },
                     &p};
}

Picture Make(int w, int h, const std::function<std::uint32_t(int, int)>& colour) {
    // The vector is sized w * h up front, and each pixel is then set from `colour(x, y)` in row
    // order.
    Picture p{w, h, std::vector<std::uint32_t>(std::size_t(w) * h)};
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) p.px[std::size_t(y) * w + x] = colour(x, y);
    return p;
}

// The picture's pixels as RGB bytes.
std::vector<std::uint8_t> Rgb(const Picture& p) {
    std::vector<std::uint8_t> out;
    // The top byte is dropped, and R, G, B are emitted in that order. This matches what libpng's
    // PNG_FORMAT_RGB and the Python reader return, so each result compares with this vector byte
    // for byte.
    for (std::uint32_t v : p.px) out.insert(out.end(), {std::uint8_t(v >> 16), std::uint8_t(v >> 8), std::uint8_t(v)});
    return out;
}

std::string TempPath(const char* name) {
    // The process id in the name keeps concurrent runs of the test binary from writing the same
    // file.
    return ::testing::TempDir() + "png_write." + std::to_string(getpid()) + "." + name;
}

// Colour type byte of the header: 2 RGB, 3 palette.
int ColourType(const std::string& path) {
    // The 8-byte signature is followed by IHDR's length and type (8 bytes), then width, height and
    // bit depth (9 bytes), so the colour type is byte 25. A file shorter than 26 bytes gives -1.
    std::ifstream in(path, std::ios::binary);
    char head[26] = {};
    in.read(head, sizeof head);
    return in ? head[25] : -1;
}

std::vector<std::uint8_t> ReadWithLibpng(const std::string& path, int* w, int* h) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return {};
    // The format is set after the header is read, so libpng expands palette files to RGB as well.
    // Both files then compare against the same bytes.
    image.format = PNG_FORMAT_RGB;
    std::vector<std::uint8_t> bytes(PNG_IMAGE_SIZE(image));
    // Any failure returns an empty vector, which never equals a non-empty expected picture, so the
    // check still fails.
    if (!png_image_finish_read(&image, nullptr, bytes.data(), 0, nullptr)) return {};
    *w = int(image.width);
    *h = int(image.height);
    return bytes;
}

std::vector<std::uint8_t> ReadWithPython(const std::string& path, std::string* header) {
    const std::string out = path + ".rgb";
    // The script gets the PNG and an output path. It prints a header line "width height type" and
    // writes raw RGB bytes to the output.
    const std::string cmd = std::string("python3 '") + PNG_READ_PY + "' '" + path + "' '" + out + "'";
    std::FILE* pipe = popen(cmd.c_str(), "r");
    if (!pipe) return {};
    char line[128] = {};
    // If the script prints nothing, the header stays empty, so the header check fails instead of
    // reading garbage.
    if (!std::fgets(line, sizeof line, pipe)) line[0] = '\0';
    int status = pclose(pipe);
    *header = line;
    std::ifstream in(out, std::ios::binary);
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::remove(out.c_str());
    // The bytes count only if the script exited with status 0. Either way, the temporary .rgb file
    // has already been removed.
    return status == 0 ? bytes : std::vector<std::uint8_t>{};
}

// Writes the picture and reads it back both ways; `type` is the colour type
// the file must have.
void CheckRoundTrip(const Picture& p, int type, const char* name) {
    const std::string path = TempPath(name);
    // ASSERT in a void helper returns from it early, so nothing is read back from a file that was
    // never written.
    ASSERT_TRUE(png_write(path.c_str(), SourceOf(p)));
    EXPECT_EQ(ColourType(path), type);
    int w = 0, h = 0;
    EXPECT_EQ(ReadWithLibpng(path, &w, &h), Rgb(p)) << "libpng";
    EXPECT_EQ(w, p.width);
    EXPECT_EQ(h, p.height);
    std::string header;
    EXPECT_EQ(ReadWithPython(path, &header), Rgb(p)) << "python: " << header;
    EXPECT_EQ(header, std::to_string(p.width) + " " + std::to_string(p.height) + " " + std::to_string(type) + "\n");
    std::remove(path.c_str());
}

struct PictureCase {
    const char* name;
    Picture picture;
    int type;
};

std::vector<PictureCase> Cases() {
    return {
        {"four", Make(40, 30, [](int x, int y) { return (x / 10 + y / 15) % 2 ? 0xFFFFFFu : x < 20 ? 0x102030u : 0x70A8A0u; }), 3},
        {"one", Make(1, 1, [](int, int) { return 0xC0C0C0u; }), 3},
        {"256", Make(64, 9, [](int x, int y) { return std::uint32_t((x + 64 * (y % 4)) * 0x010203u); }), 3},
        {"257", Make(64, 9, [](int x, int y) { return y == 8 && x == 63 ? 0xFF00FFu : std::uint32_t((x + 64 * (y % 4)) * 0x010203u); }), 2},
        // the unused top byte of XRGB does not make colours differ
        {"x_byte", Make(30, 5, [](int x, int) { return (x % 2 ? 0xAB000000u : 0u) | 0x123456u; }), 3},
        // rows that repeat the row above in colour but not in the top byte
        {"x_byte_rgb", Make(300, 24, [](int x, int y) { return ((x * 7 + y) % 3 ? 0xAB000000u : 0u) | std::uint32_t(x << 16 | (y / 4) << 8); }), 2},
        {"gradient", Make(300, 200, [](int x, int y) { return std::uint32_t(x << 16 | y << 8 | ((x ^ y) & 0xFF)); }), 2},
        // a plain area with a few lines, as most of a window
        {"lines", Make(320, 200, [](int x, int y) { return x == y || x == 2 * y || y == 100 ? 0u : 0xC0C0C0u; }), 3},
    };
}

TEST(PngWrite, PicturesReadBackPixelExactInLargeAndSmallBlocks) {
    // 0 gives the writer's usual block size, and 5 forces many tiny deflate blocks. The setting is
    // global, so it is reset to 0 afterwards for the tests that follow.
    for (std::size_t tokens : {std::size_t(0), std::size_t(5)}) {
        png_write_set_block_tokens(tokens);
        for (const PictureCase& c : Cases()) {
            SCOPED_TRACE(std::string(c.name) + (tokens ? " in small blocks" : " in usual blocks"));
            CheckRoundTrip(c.picture, c.type, c.name);
        }
    }
    png_write_set_block_tokens(0);
}

// Chunks of the file, by type, in order.
std::vector<std::string> ChunkTypes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<char> d((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<std::string> types;
    // Each chunk is a 4-byte big-endian length, a 4-byte type, the data and a 4-byte CRC, hence
    // the step of 12 + n. The walk starts after the 8-byte signature and stops once fewer than 12
    // bytes remain.
    for (std::size_t i = 8; i + 12 <= d.size();) {
        const auto* b = reinterpret_cast<const unsigned char*>(&d[i]);
        const std::size_t n = std::size_t(b[0]) << 24 | std::size_t(b[1]) << 16 | std::size_t(b[2]) << 8 | b[3];
        types.emplace_back(&d[i + 4], 4);
        i += 12 + n;
    }
    return types;
}

TEST(PngWrite, PictureLargerThanOneOutputPieceInSeveralChunks) {
    // noise does not compress: many IDAT chunks
    std::uint32_t seed = 12345;
    // This is a linear congruential generator. Shifting it right by 8 keeps 24 bits of colour, and
    // the noise leaves nearly all 320 * 300 * 3 bytes in the compressed data.
    Picture p = Make(320, 300, [&](int, int) { return (seed = seed * 1103515245u + 12345u) >> 8; });
    CheckRoundTrip(p, 2, "noise");
    const std::string path = TempPath("noise_chunks");
    ASSERT_TRUE(png_write(path.c_str(), SourceOf(p)));
    const std::vector<std::string> types = ChunkTypes(path);
    EXPECT_GT(std::count(types.begin(), types.end(), "IDAT"), 1);
    EXPECT_EQ(types.back(), "IEND");
    std::remove(path.c_str());
}

TEST(PngWrite, UnwritablePathFailsAndLeavesNothing) {
    Picture p = Make(4, 4, [](int, int) { return 0u; });
    // The directory part of the path does not exist, so the file cannot be created, and the writer
    // must not leave a partial file behind.
    const std::string path = TempPath("no_such_folder") + "/x.png";
    EXPECT_FALSE(png_write(path.c_str(), SourceOf(p)));
    EXPECT_FALSE(std::ifstream(path).good());
    // On Linux, /dev/full opens, but every write to it fails, so this checks that write errors,
    // and not just open errors, reach the return value.
    EXPECT_FALSE(png_write("/dev/full", SourceOf(p))) << "a failed write is reported";
}

// A window's screenshot holds exactly the pixels the window shows.
class PngWindow : public HeadlessTest {
protected:
    // The window is filled, a diagonal line is drawn over it and text is drawn transparently. For
    // type 2, 3 bands of 120 one-pixel columns add up to 360 colours, more than a palette holds.
    void Check(int type) {
        PlatWindow w = make_window(10, 10, 120, 40);
        PlatDC* dc = plat_get_dc(w);
        plat_dc_set_brush(dc, PLAT_RGB(112, 168, 160));
        plat_fill_rect(dc, 0, 0, 120, 40);
        if (type == 2) {  // a strip of 360 colours besides the text
            for (int band = 0; band < 3; ++band)
                for (int x = 0; x < 120; ++x) {
                    plat_dc_set_brush(dc, PLAT_RGB(2 * x, 80 * band, 255 - x));
                    plat_fill_rect(dc, x, 31 + 3 * band, 1, 3);
                }
        }
        plat_dc_set_pen(dc, PLAT_RGB(255, 255, 255));
        plat_draw_line(dc, 0, 39, 119, 0);
        PlatFont* font = plat_font_create("Arial", 22, 400, false);
        ASSERT_NE(font, nullptr);
        plat_dc_select_font(dc, font);
        plat_dc_set_text_color(dc, PLAT_RGB(0, 0, 0));
        plat_dc_set_bk_mode(dc, PLAT_BK_TRANSPARENT);
        plat_draw_text(dc, 4, 8, "Curvix 1.1 ghij", 15);
        plat_release_dc(dc);
        PlatMsg none = {};
        plat_dispatch_message(&none);
        const std::string path = TempPath(type == 3 ? "window8.png" : "window32.png");
        ASSERT_TRUE(headless_screenshot(w, path.c_str()));
        EXPECT_EQ(ColourType(path), type);
        int pw = 0, ph = 0;
        std::vector<std::uint8_t> got = ReadWithLibpng(path, &pw, &ph);
        ASSERT_EQ(pw, 120);
        ASSERT_EQ(ph, 40);
        // Every pixel of the PNG, rebuilt as PLAT_RGB from its r, g, b bytes, must equal the
        // window's own pixel. A count of 0 means an exact copy.
        int differ = 0;
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 120; ++x) {
                const std::uint8_t* g = &got[3 * (std::size_t(y) * 120 + x)];
                if (PLAT_RGB(g[0], g[1], g[2]) != headless_window_pixel(w, x, y)) ++differ;
            }
        EXPECT_EQ(differ, 0);
        std::remove(path.c_str());
        plat_font_destroy(font);
    }
};

class PngPaletteWindow : public PngWindow {
protected:
    // A palette display makes the same drawing come out with few enough colours that the
    // screenshot must use colour type 3.
    bool palette() const override { return true; }
};

TEST_F(PngWindow, TrueColourWindowWithTextShotAsShown) { Check(2); }
TEST_F(PngPaletteWindow, PaletteWindowShotWithAPalette) { Check(3); }

}  // namespace
