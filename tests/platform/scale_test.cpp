// The display scale: where it comes from, and what the drawing makes of it.
// At scale k filled areas are the scale-1 picture enlarged (k x k blocks),
// lines are drawn at the finer resolution close to the enlarged scale-1
// line, and text is FreeType's rendering at k times the size.
#include <ft2build.h>
#include FT_FREETYPE_H

#include <cmath>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "fixture.h"
#include "internal.h"

namespace {

// ---------------------------------------------------------------- where the scale comes from

struct ChoiceCase {
    const char* yalo;
    const char* gdk;
    const char* xft;
    double dpi;
    int scale;
    bool warns;
    double output = 0;  // the Wayland output's scale
};

TEST(ScaleChoice, FirstSourceThatIsSetWins) {
    const ChoiceCase cases[] = {
        {nullptr, nullptr, nullptr, 0, 1, false},  // nothing known
        {"", "", "", 0, 1, false},                 // set but empty counts as unset
        {"3", "2", "192", 200, 3, false},          // YALO_SCALE first
        {"8", nullptr, nullptr, 0, 8, false},
        {"1", "2", "192", 0, 1, false},            // an explicit 1 holds against the desktop
        {"0", "2", nullptr, 0, 1, true},           // given wrongly: 1 and the message
        {"9", nullptr, nullptr, 0, 1, true},
        {"2x", nullptr, nullptr, 0, 1, true},
        {"-2", nullptr, "192", 0, 1, true},
        {"two", nullptr, nullptr, 0, 1, true},
        {nullptr, "2", "96", 0, 2, false},         // GDK_SCALE before Xft.dpi
        {nullptr, "0", "192", 0, 2, false},        // a nonsense GDK_SCALE is passed over
        {nullptr, "1.5", "288", 0, 3, false},
        {nullptr, nullptr, "96", 0, 1, false},     // Xft.dpi / 96, to the nearest
        {nullptr, nullptr, "120", 0, 1, false},
        {nullptr, nullptr, "144", 0, 2, false},
        {nullptr, nullptr, "192", 0, 2, false},
        {nullptr, nullptr, "288", 0, 3, false},
        {nullptr, nullptr, "192.0", 96, 2, false},
        {nullptr, nullptr, "30", 200, 1, false},   // at least 1
        {nullptr, nullptr, "9600", 0, 8, false},   // at most 8
        {nullptr, nullptr, "dpi", 192, 2, false},  // unreadable: the display's DPI
        {nullptr, nullptr, nullptr, 96, 1, false},
        {nullptr, nullptr, nullptr, 190, 2, false},
        {nullptr, nullptr, nullptr, -5, 1, false},
        {nullptr, nullptr, nullptr, 0, 2, false, 2},   // the Wayland output's scale
        {"1", nullptr, nullptr, 0, 1, false, 2},       // after YALO_SCALE
        {nullptr, "3", nullptr, 0, 3, false, 2},       // and GDK_SCALE
        {nullptr, nullptr, "96", 96, 2, false, 2},     // before any DPI
        {nullptr, nullptr, nullptr, 0, 2, false, 1.5}, // fractional: the next whole scale
        {nullptr, nullptr, nullptr, 0, 2, false, 1.25},
        {nullptr, nullptr, nullptr, 0, 3, false, 2.25},
        {nullptr, nullptr, nullptr, 0, 1, false, 1.0000000001},  // a ratio a hair off a whole one
        {nullptr, nullptr, nullptr, 0, 2, false, 1.9999999},
        {nullptr, nullptr, nullptr, 0, 8, false, 12},
        {nullptr, nullptr, nullptr, 192, 2, false, -1},  // unknown: the next source
    };
    for (const ChoiceCase& c : cases) {
        SCOPED_TRACE(std::string("YALO_SCALE=") + (c.yalo ? c.yalo : "(unset)") + " GDK_SCALE=" +
                     (c.gdk ? c.gdk : "(unset)") + " Xft.dpi=" + (c.xft ? c.xft : "(unset)") +
                     " dpi=" + std::to_string(c.dpi) + " output=" + std::to_string(c.output));
        ScaleSources src;
        src.yalo_scale = c.yalo;
        src.gdk_scale = c.gdk;
        src.xft_dpi = c.xft;
        src.display_dpi = c.dpi;
        src.output_scale = c.output;
        std::string warning = "stale";
        EXPECT_EQ(scale_choose(src, &warning), c.scale);
        if (c.warns)
            EXPECT_EQ(warning, std::string("yalo: YALO_SCALE=\"") + c.yalo +
                                   "\" ignored (an integer 1 to 8 is expected)");
        else
            EXPECT_EQ(warning, "");
    }
}

// A huge value is refused, not wrapped, and its warning shows only the
// first 40 characters.
TEST(ScaleChoice, LongOrHugeValuesAreRefusedAndCutInTheWarning) {
    const std::string huge(5000, '9');
    for (const std::string& v : {std::string("4294967297"), huge}) {
        ScaleSources src;
        src.yalo_scale = v.c_str();
        std::string warning;
        EXPECT_EQ(scale_choose(src, &warning), 1);
        const std::string shown = v.size() > 40 ? v.substr(0, 40) + "..." : v;
        EXPECT_EQ(warning, "yalo: YALO_SCALE=\"" + shown + "\" ignored (an integer 1 to 8 is expected)");
    }
}

TEST(ScaleChoice, XftDpiIsFoundInTheResourceString) {
    const struct {
        const char* resources;
        const char* value;
    } cases[] = {
        {"Xft.dpi:\t192\n", "192"},
        {"Xcursor.size:\t24\nXft.antialias:\t1\nXft.dpi:\t144\nXft.hinting:\t1\n", "144"},
        {"Xft.dpi: 96", "96"},
        {"Xft.dpi :  120  \r\n", "120"},
        {"Xft.dpix:\t192\n", ""},
        {"*.dpi:\t192\n", ""},
        {"", ""},
        {nullptr, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.resources ? c.resources : "(null)");
        EXPECT_EQ(scale_x_resource(c.resources, "Xft.dpi"), c.value);
    }
}

// ---------------------------------------------------------------- pictures at two scales

constexpr int kSize = 48;  // the test window, in client pixels
constexpr PlatColor paper = PLAT_RGB(255, 255, 255);
constexpr PlatColor ink = PLAT_RGB(200, 30, 10);

// The surface pixels (as 0x00RRGGBB) of a kSize x kSize window drawn by
// `draw` on a headless display at scale k, and the pixels read back at
// each client pixel through the context.
struct Picture {
    int width = 0;
    std::vector<std::uint32_t> px;
    std::vector<PlatColor> read;
    std::uint32_t at(int x, int y) const { return px[std::size_t(y) * width + x]; }
};

Picture Draw(int k, bool palette, const std::function<void(PlatWindow, PlatDC*)>& draw) {
    setenv("YALO_SCALE", std::to_string(k).c_str(), 1);
    if (palette) setenv("YALO_PALETTE", "1", 1);
    else unsetenv("YALO_PALETTE");
    Picture p;
    EXPECT_TRUE(plat_open("headless"));
    EXPECT_EQ(plat_scale(), k);
    PlatWindowDesc d{"scale", PLAT_WIN_FRAME, plat_default_proc, nullptr, 10, 10, kSize, kSize};
    PlatWindow w = plat_window_create(&d);
    plat_window_show(w, true);
    PlatDC* dc = plat_get_dc(w);
    plat_dc_set_brush(dc, paper);
    plat_fill_rect(dc, 0, 0, kSize, kSize);
    plat_dc_set_pen(dc, ink);
    plat_dc_set_brush(dc, ink);
    draw(w, dc);
    const Surface& s = find_window(w)->surf;
    EXPECT_EQ(s.width, kSize * k);
    EXPECT_EQ(s.height, kSize * k);
    p.width = s.width;
    for (std::size_t i = 0; i < std::size_t(s.width) * s.height; ++i)
        p.px.push_back(s.indexed ? syspal_xrgb()[s.px8[i]] : s.px32[i]);
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) p.read.push_back(plat_dc_get_pixel(dc, x, y));
    plat_release_dc(dc);
    plat_close();
    unsetenv("YALO_SCALE");
    unsetenv("YALO_PALETTE");
    return p;
}

// A window the window system resizes (a user dragging its frame) keeps
// surfaces at the display's scale.
TEST(ScaleWindow, ResizedByTheWindowSystemStaysFine) {
    for (int k : {1, 2, 3}) {
        setenv("YALO_SCALE", std::to_string(k).c_str(), 1);
        ASSERT_TRUE(plat_open("headless"));
        PlatWindowDesc d{"resized", PLAT_WIN_FRAME, plat_default_proc, nullptr, 10, 10, kSize, kSize};
        PlatWindow w = plat_window_create(&d);
        plat_window_show(w, true);
        plat_input_moved(w, {10, 10, 10 + 60, 10 + 40});
        const Surface& s = find_window(w)->surf;
        EXPECT_EQ(s.width, 60 * k) << "scale " << k;
        EXPECT_EQ(s.height, 40 * k) << "scale " << k;
        plat_close();
    }
    unsetenv("YALO_SCALE");
}

// Pixels of `fine` (scale k) that differ from the enlarged `coarse`.
int DifferFromEnlarged(const Picture& coarse, const Picture& fine, int k) {
    int differ = 0;
    for (int y = 0; y < kSize * k; ++y)
        for (int x = 0; x < kSize * k; ++x)
            if (fine.at(x, y) != coarse.at(x / k, y / k)) ++differ;
    return differ;
}

// Areas: rectangles, boxes, bevel lines, points, exclusive-or boxes, area
// moves and images.
void DrawAreas(PlatWindow w, PlatDC* dc) {
    plat_fill_rect(dc, 2, 3, 10, 7);
    plat_dc_set_pen(dc, PLAT_RGB(0, 0, 255));
    plat_draw_box(dc, 14, 2, 12, 9);
    plat_draw_box(dc, 28, 2, 1, 6);
    plat_draw_line(dc, 30, 12, 44, 12);  // a bevel's lines
    plat_draw_line(dc, 30, 12, 30, 20);
    plat_dc_set_pen(dc, PLAT_RGB(0, 128, 0));
    plat_draw_line(dc, 44, 20, 31, 20);
    plat_draw_line(dc, 44, 20, 44, 13);
    plat_set_pixel(dc, 40, 4, PLAT_RGB(0, 0, 0));
    plat_set_pixel(dc, 41, 5, PLAT_RGB(0, 0, 0));
    plat_dc_set_rop(dc, PLAT_ROP_XOR);
    plat_dc_set_pen(dc, PLAT_RGB(255, 255, 255));
    plat_draw_box(dc, 6, 5, 14, 10);  // across the filled rectangle: inverts it there
    plat_draw_box(dc, 22, 14, 2, 2);
    plat_dc_set_rop(dc, PLAT_ROP_COPY);
    static const std::uint8_t bits[4 * 4] = {0xA0, 0, 0, 0, 0x50, 0, 0, 0, 0xF0, 0, 0, 0, 0x30, 0, 0, 0};
    static const std::uint8_t cmap[8] = {0, 0, 0, 0, 255, 200, 0, 0};
    const PlatDib dib{4, 4, 1, 4, bits, cmap, 2};
    plat_draw_dib(dc, &dib, 0, 0, 4, 4, 3, 30);
    static std::uint8_t rgb[3 * 3 * 4];
    for (int i = 0; i < 9; ++i) rgb[(i / 3) * 12 + (i % 3) * 3 + i % 3] = std::uint8_t(60 + 20 * i);
    const PlatDib dib24{3, 3, 24, 12, rgb, nullptr, 0};
    plat_draw_dib(dc, &dib24, 0, 0, 3, 3, 9, 31);
    const PlatRect area{0, 0, 30, 12};
    plat_scroll(w, &area, 3, 24);  // the top left part moves down and right, in whole pixels
    plat_dc_set_brush(dc, PLAT_RGB(90, 90, 90));
    PlatRect clip{20, 38, 26, 44};
    plat_dc_set_clip(dc, &clip);
    plat_fill_rect(dc, 15, 30, 30, 30);  // clipped to the client pixels 20..25
    plat_dc_set_clip(dc, nullptr);
}

TEST(ScaledDrawing, AreasAreTheScaleOnePictureEnlarged) {
    for (bool palette : {false, true}) {
        SCOPED_TRACE(palette ? "palette display" : "true colour");
        const Picture one = Draw(1, palette, DrawAreas);
        for (int k : {2, 3}) {
            SCOPED_TRACE("scale " + std::to_string(k));
            const Picture fine = Draw(k, palette, DrawAreas);
            EXPECT_EQ(DifferFromEnlarged(one, fine, k), 0);
            EXPECT_EQ(fine.read, one.read) << "a pixel read gives its block's colour";
        }
    }
}

// Ink pixels of a picture at scale k, and whether each lies within k
// surface pixels of an ink pixel's block of the scale-1 picture.
int InkFarFromEnlarged(const Picture& one, const Picture& fine, int k, std::uint32_t ink_xrgb) {
    int far = 0;
    for (int y = 0; y < kSize * k; ++y)
        for (int x = 0; x < kSize * k; ++x) {
            if (fine.at(x, y) != ink_xrgb) continue;
            bool near = false;
            for (int cy = (y - k) / k; cy <= (y + k) / k && !near; ++cy)
                for (int cx = (x - k) / k; cx <= (x + k) / k && !near; ++cx)
                    if (cx >= 0 && cy >= 0 && cx < kSize && cy < kSize && one.at(cx, cy) == ink_xrgb) near = true;
            if (!near) ++far;
        }
    return far;
}

void DrawLines(PlatWindow, PlatDC* dc) {
    plat_draw_line(dc, 1, 1, 40, 14);
    plat_draw_line(dc, 3, 45, 12, 20);
    const PlatPoint curve[] = {{14, 40}, {18, 33}, {22, 29}, {26, 28}, {30, 30}, {34, 35}, {38, 44}};
    plat_draw_polyline(dc, curve, 7);
    plat_draw_ellipse(dc, 34, 24, 9, 6, false);
    plat_draw_arc(dc, 12, 12, 8, 30, 200);
}

TEST(ScaledDrawing, LinesAreDrawnFinerAlongTheEnlargedScaleOneLines) {
    const std::uint32_t ink_xrgb = 0xC81E0A;
    const Picture one = Draw(1, false, DrawLines);
    for (int k : {2, 3}) {
        SCOPED_TRACE("scale " + std::to_string(k));
        const Picture fine = Draw(k, false, DrawLines);
        EXPECT_EQ(InkFarFromEnlarged(one, fine, k, ink_xrgb), 0);
        // not the enlarged staircase, but a line as heavy: a pen k wide
        int ink_one = 0, ink_fine = 0;
        for (std::uint32_t v : one.px) ink_one += v == ink_xrgb;
        for (std::uint32_t v : fine.px) ink_fine += v == ink_xrgb;
        EXPECT_GT(DifferFromEnlarged(one, fine, k), ink_one);
        EXPECT_LT(ink_fine, ink_one * k * k * 11 / 10);
        EXPECT_GT(ink_fine, ink_one * k * k * 7 / 10);
        // every scale-1 ink pixel still has ink in or next to its block
        for (int y = 0; y < kSize; ++y)
            for (int x = 0; x < kSize; ++x) {
                if (one.at(x, y) != ink_xrgb) continue;
                bool any = false;
                for (int yy = std::max(0, y * k - 1); yy < std::min(kSize * k, (y + 1) * k + 1); ++yy)
                    for (int xx = std::max(0, x * k - 1); xx < std::min(kSize * k, (x + 1) * k + 1); ++xx)
                        any = any || fine.at(xx, yy) == ink_xrgb;
                EXPECT_TRUE(any) << "no ink near the block of (" << x << ", " << y << ")";
            }
    }
}

TEST(ScaledDrawing, ExclusiveOrTwiceRestoresAtScaleTwo) {
    auto scene = [](PlatWindow w, PlatDC* dc) { DrawAreas(w, dc); };
    const Picture before = Draw(2, false, scene);
    const Picture after = Draw(2, false, [&](PlatWindow w, PlatDC* dc) {
        scene(w, dc);
        plat_dc_set_rop(dc, PLAT_ROP_XOR);
        plat_dc_set_pen(dc, PLAT_RGB(255, 255, 255));
        for (int pass = 0; pass < 2; ++pass) {
            plat_draw_line(dc, 2, 40, 45, 3);
            plat_draw_line(dc, 20, 20, 20, 20);
            const PlatPoint zigzag[] = {{2, 2}, {30, 10}, {4, 18}, {40, 30}, {2, 2}};
            plat_draw_polyline(dc, zigzag, 5);
            plat_draw_box(dc, 5, 5, 30, 20);
            plat_draw_ellipse(dc, 24, 24, 12, 8, false);
            plat_draw_arc(dc, 24, 24, 15, 10, 300);
        }
    });
    EXPECT_EQ(before.px, after.px);
}

// ---------------------------------------------------------------- text

// FreeType's own rendering of a character with the face at `em` 64ths of
// a pixel per em, and the face's design units it was sized from.
struct Rendered {
    int units_per_em = 0, ascender = 0, descender = 0;
    int left = 0, top = 0, width = 0, height = 0;
    std::vector<std::uint8_t> cover;
};

Rendered RenderWithFreeType(const char* file, FT_F26Dot6 em, char ch) {
    Rendered r;
    FT_Library lib;
    FT_Face face;
    if (FT_Init_FreeType(&lib) != 0) return r;
    if (FT_New_Face(lib, file, 0, &face) == 0) {
        r.units_per_em = face->units_per_EM;
        r.ascender = face->ascender;
        r.descender = face->descender;
        FT_Set_Char_Size(face, 0, em, 72, 72);
        if (FT_Load_Char(face, FT_ULong(static_cast<unsigned char>(ch)), FT_LOAD_RENDER) == 0) {
            const FT_Bitmap& bm = face->glyph->bitmap;
            r.left = face->glyph->bitmap_left;
            r.top = face->glyph->bitmap_top;
            r.width = int(bm.width);
            r.height = int(bm.rows);
            for (int y = 0; y < r.height; ++y)
                for (int x = 0; x < r.width; ++x) r.cover.push_back(bm.buffer[y * bm.pitch + x]);
        }
        FT_Done_Face(face);
    }
    FT_Done_FreeType(lib);
    return r;
}

TEST(ScaledDrawing, TextIsRenderedAtTheFinerSizeNotEnlarged) {
    const int k = 2, cell = 18, tx = 4, ty = 10;
    const char text[] = "Ag&";
    std::string file;
    int ascent = 0, advance_a = 0, advance_g = 0, width_one = 0;
    auto draw = [&](PlatWindow, PlatDC* dc) {
        PlatFont* f = plat_font_create("Arial", cell, 400, false);
        ASSERT_NE(f, nullptr);
        file = plat_font_file(f);
        ascent = plat_font_ascent(f);
        plat_font_text_extent(f, "A", 1, &advance_a, nullptr);
        plat_font_text_extent(f, "Ag", 2, &advance_g, nullptr);
        plat_font_text_extent(f, text, 3, &width_one, nullptr);
        plat_dc_select_font(dc, f);
        plat_dc_set_text_color(dc, PLAT_RGB(0, 0, 0));
        plat_dc_set_bk_mode(dc, PLAT_BK_TRANSPARENT);
        plat_draw_text(dc, tx, ty, text, 3);
        plat_dc_select_font(dc, nullptr);
        plat_font_destroy(f);
    };
    const Picture one = Draw(1, false, draw);
    const int width_at_one = width_one;
    const Picture fine = Draw(k, false, draw);
    EXPECT_EQ(width_one, width_at_one) << "measurements stay those of scale 1";

    // every character: FreeType's glyph for a cell of twice the height, at k
    // times its scale-1 pen position on k times the scale-1 baseline.
    // Arial is Liberation Sans: 2048 units per em, ascender 1854, descender
    // -434, a cell of 2288 units. A cell of 36 pixels is 36 * 2048 / 2288 =
    // 32.224 pixels per em, 2062 in 64ths.
    const FT_F26Dot6 kEm36 = 2062;
    ASSERT_NE(file.find("LiberationSans-Regular"), std::string::npos) << file;
    const int pens[3] = {tx, tx + advance_a, tx + advance_g};
    int compared = 0;
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(std::string("character ") + text[i]);
        const Rendered g = RenderWithFreeType(file.c_str(), kEm36, text[i]);
        ASSERT_EQ(g.units_per_em, 2048) << "the size above was worked out for other metrics";
        ASSERT_EQ(g.ascender, 1854);
        ASSERT_EQ(g.descender, -434);
        ASSERT_GT(g.width, 0);
        const int gx = pens[i] * k + g.left, gy = (ty + ascent) * k - g.top;
        int wrong = 0;
        for (int y = 0; y < g.height; ++y)
            for (int x = 0; x < g.width; ++x) {
                const unsigned a = g.cover[std::size_t(y) * g.width + x];
                const unsigned want = 255 - a;  // black over white: what a of 255 leaves of the white
                const std::uint32_t got = fine.at(gx + x, gy + y);
                if ((got & 0xFF) != want && ++wrong <= 3)
                    ADD_FAILURE() << "at (" << x << ", " << y << ") of the glyph: " << (got & 0xFF)
                                  << " instead of " << want;
                ++compared;
            }
        EXPECT_EQ(wrong, 0);
    }
    EXPECT_GT(compared, 300);
    // the scale-1 text enlarged is a different, blockier picture
    EXPECT_GT(DifferFromEnlarged(one, fine, k), 100);
}

// Areas with a line of text over them.
void DrawAreasAndText(PlatWindow w, PlatDC* dc) {
    DrawAreas(w, dc);
    PlatFont* f = plat_font_create("Arial", 14, 400, false);
    ASSERT_NE(f, nullptr);
    plat_dc_select_font(dc, f);
    plat_dc_set_text_color(dc, PLAT_RGB(0, 0, 0));
    plat_dc_set_bk_mode(dc, PLAT_BK_TRANSPARENT);
    plat_draw_text(dc, 3, 32, "Ag&x", 4);
    plat_dc_select_font(dc, nullptr);
    plat_font_destroy(f);
}

// A change of the display's scale while a window is shown (it moved to a
// screen of another scale): the window gets pixels at the new scale, all of
// it to be painted, and a size message of its size to lay it out again;
// painted anew, it is what a start at that scale paints, text included.
TEST(ScaleWindow, AChangeOfScaleDrawsAnewAsAStartThere) {
    const struct {
        int from, to;
    } cases[] = {{2, 1}, {1, 2}, {1, 3}, {3, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.from) + " to " + std::to_string(c.to));
        const Picture fresh = Draw(c.to, false, DrawAreasAndText);
        setenv("YALO_SCALE", std::to_string(c.from).c_str(), 1);
        ASSERT_TRUE(plat_open("headless"));
        PlatWindowDesc d{"changed", PLAT_WIN_FRAME, plat_default_proc, nullptr, 10, 10, kSize, kSize};
        PlatWindow w = plat_window_create(&d);
        plat_window_show(w, true);
        auto paint = [&] {
            PlatDC* dc = plat_get_dc(w);
            plat_dc_set_brush(dc, paper);
            plat_fill_rect(dc, 0, 0, kSize, kSize);
            plat_dc_set_pen(dc, ink);
            plat_dc_set_brush(dc, ink);
            DrawAreasAndText(w, dc);
            plat_release_dc(dc);
        };
        paint();
        plat_validate(w, nullptr);
        // what showing it queued (a paint is asked for while it is invalid)
        PlatMsg m;
        while (plat_peek_message(&m, true))
            if (m.kind == PLAT_MSG_PAINT) plat_validate(m.window, nullptr);

        plat_input_scale(c.to);
        EXPECT_EQ(plat_scale(), c.to);
        const Surface& s = find_window(w)->surf;
        ASSERT_EQ(s.width, kSize * c.to);
        ASSERT_EQ(s.height, kSize * c.to);
        PlatRect invalid;
        ASSERT_TRUE(plat_invalid_rect(w, &invalid));
        EXPECT_EQ(invalid.left, 0);
        EXPECT_EQ(invalid.top, 0);
        EXPECT_EQ(invalid.right, kSize);
        EXPECT_EQ(invalid.bottom, kSize);
        bool sized = false;
        while (plat_peek_message(&m, true)) {
            if (m.kind == PLAT_MSG_SIZE && m.window == w && m.x == kSize && m.y == kSize) sized = true;
            if (m.kind == PLAT_MSG_PAINT) break;  // the paint comes after what was queued
        }
        EXPECT_TRUE(sized) << "no size message to lay the window out again";
        EXPECT_EQ(plat_window_rect(w).right - plat_window_rect(w).left, kSize) << "the window keeps its size";

        paint();
        std::vector<std::uint32_t> px(s.px32.begin(), s.px32.end());
        EXPECT_EQ(px, fresh.px) << "the window painted after the change differs from a start at that scale";
        plat_close();
        unsetenv("YALO_SCALE");
    }
}

}  // namespace
