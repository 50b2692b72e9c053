// Rasterizer geometry as tables: which pixels each primitive sets.
#include <cmath>
#include <cstdint>
#include <functional>
#include <set>
#include <string>

#include "fixture.h"
#include "internal.h"

namespace {

using Pixels = std::set<std::pair<int, int>>;
constexpr PlatColor paper = PLAT_RGB(255, 255, 255);
constexpr PlatColor ink = PLAT_RGB(200, 30, 10);

class Raster : public HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        dc = plat_get_dc(win);
        clear(paper);
        plat_dc_set_pen(dc, ink);
        plat_dc_set_brush(dc, ink);
    }
    void TearDown() override {
        plat_release_dc(dc);
        HeadlessTest::TearDown();
    }
    void clear(PlatColor c) {
        plat_dc_set_clip(dc, nullptr);
        plat_dc_set_brush(dc, c);
        plat_fill_rect(dc, 0, 0, 64, 64);
        plat_dc_set_brush(dc, ink);
    }
    Pixels inked() const {
        Pixels p;
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x)
                if (plat_dc_get_pixel(dc, x, y) == ink) p.insert({x, y});
        return p;
    }
    std::vector<PlatColor> snapshot() const {
        std::vector<PlatColor> v;
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x) v.push_back(plat_dc_get_pixel(dc, x, y));
        return v;
    }
    PlatDC* dc = nullptr;
};

Pixels rect_pixels(int x0, int y0, int x1, int y1, bool outline_only) {
    Pixels p;
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x)
            if (!outline_only || x == x0 || x == x1 || y == y0 || y == y1) p.insert({x, y});
    return p;
}

struct ShapeCase {
    const char* name;
    std::function<void(PlatDC*)> draw;
    Pixels expected;
};

TEST_F(Raster, ShapesSetExactlyTheirPixels) {
    const ShapeCase cases[] = {
        {"single-pixel line", [](PlatDC* d) { plat_draw_line(d, 0, 0, 0, 0); }, {{0, 0}}},
        {"10-pixel horizontal line", [](PlatDC* d) { plat_draw_line(d, 0, 0, 9, 0); },
         rect_pixels(0, 0, 9, 0, false)},
        {"vertical line upward", [](PlatDC* d) { plat_draw_line(d, 3, 7, 3, 2); }, rect_pixels(3, 2, 3, 7, false)},
        {"box outline 10x5", [](PlatDC* d) { plat_draw_box(d, 0, 0, 10, 5); }, rect_pixels(0, 0, 9, 4, true)},
        {"box 1 pixel high", [](PlatDC* d) { plat_draw_box(d, 2, 2, 4, 1); }, rect_pixels(2, 2, 5, 2, false)},
        {"filled box 10x5", [](PlatDC* d) { plat_fill_rect(d, 0, 0, 10, 5); }, rect_pixels(0, 0, 9, 4, false)},
        {"empty box", [](PlatDC* d) { plat_fill_rect(d, 5, 5, 0, 3); plat_draw_box(d, 5, 5, 3, 0); }, {}},
        {"open polyline keeps its last point",
         [](PlatDC* d) {
             PlatPoint p[] = {{0, 0}, {3, 0}, {3, 2}};
             plat_draw_polyline(d, p, 3);
         },
         {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {3, 1}, {3, 2}}},
    };
    for (const ShapeCase& c : cases) {
        SCOPED_TRACE(c.name);
        clear(paper);
        c.draw(dc);
        EXPECT_EQ(inked(), c.expected);
    }
}

// Lines into all eight octants: both ends set, one pixel per step along the
// major axis, every step to an 8-neighbour.
TEST_F(Raster, LinesInEveryOctantAreInclusiveAndConnected) {
    const int cx = 32, cy = 32;
    const std::pair<int, int> ends[] = {{12, 5}, {5, 12}, {-5, 12}, {-12, 5}, {-12, -5}, {-5, -12},
                                        {5, -12}, {12, -5}, {20, 1},  {1, -20}, {7, 7},   {-9, -9}};
    for (auto [dx, dy] : ends) {
        SCOPED_TRACE(std::to_string(dx) + "," + std::to_string(dy));
        clear(paper);
        plat_draw_line(dc, cx, cy, cx + dx, cy + dy);
        Pixels p = inked();
        EXPECT_TRUE(p.count({cx, cy}));
        EXPECT_TRUE(p.count({cx + dx, cy + dy}));
        EXPECT_EQ(int(p.size()), std::max(std::abs(dx), std::abs(dy)) + 1);
        bool x_major = std::abs(dx) >= std::abs(dy);
        std::set<int> majors;
        for (auto [x, y] : p) {
            majors.insert(x_major ? x : y);
            // never further than half a pixel from the ideal line along the
            // minor axis, so no further across it either: in whole numbers,
            // |dy (x - cx) - dx (y - cy)| / |major| <= 1/2
            const int off = std::abs(dy * (x - cx) - dx * (y - cy));
            EXPECT_LE(2 * off, std::max(std::abs(dx), std::abs(dy))) << x << "," << y;
            const double dist = std::abs(double(dy) * (x - cx) - double(dx) * (y - cy)) / std::hypot(dx, dy);
            EXPECT_LE(dist, 0.5) << x << "," << y;
        }
        EXPECT_EQ(majors.size(), p.size());
    }
}

TEST_F(Raster, PolygonFillsByAlternateRule) {
    // an outer square and an inner square in one outline: the inside of the inner one stays empty
    PlatPoint pts[] = {{0, 0}, {30, 0}, {30, 30}, {0, 30}, {0, 0}, {10, 10}, {20, 10}, {20, 20}, {10, 20}, {10, 10}};
    plat_fill_polygon(dc, pts, 10);
    Pixels p = inked();
    EXPECT_TRUE(p.count({5, 15}));   // between the squares
    EXPECT_TRUE(p.count({25, 15}));
    EXPECT_TRUE(p.count({15, 5}));
    EXPECT_FALSE(p.count({15, 15}));  // the hole
    EXPECT_FALSE(p.count({12, 17}));
    EXPECT_TRUE(p.count({10, 15}));   // the hole's outline belongs to the shape
    EXPECT_FALSE(p.count({31, 15}));
    EXPECT_FALSE(p.count({15, 31}));
}

TEST_F(Raster, TriangleFillStaysInsideItsOutline) {
    PlatPoint pts[] = {{5, 5}, {40, 5}, {5, 40}};
    plat_fill_polygon(dc, pts, 3);
    Pixels p = inked();
    EXPECT_TRUE(p.count({5, 5}) && p.count({40, 5}) && p.count({5, 40}));
    EXPECT_TRUE(p.count({15, 15}));
    for (auto [x, y] : p) EXPECT_LE(x + y, 46) << x << "," << y;
}

TEST_F(Raster, QuarterArcRunsFromThreeToTwelveOClock) {
    const int cx = 30, cy = 30, r = 12;
    plat_draw_arc(dc, cx, cy, r, 0, 90);
    Pixels p = inked();
    EXPECT_TRUE(p.count({cx + r, cy}));
    EXPECT_TRUE(p.count({cx, cy - r}));
    for (auto [x, y] : p) {
        EXPECT_GE(x, cx);
        EXPECT_LE(y, cy);
        double d = std::hypot(x - cx, y - cy);
        EXPECT_NEAR(d, r, 1.0) << x << "," << y;
    }
    // the arc is connected: at least one pixel per column from cx to cx + r
    for (int x = cx; x <= cx + r; ++x) {
        bool any = false;
        for (int y = cy - r; y <= cy; ++y) any = any || p.count({x, y});
        EXPECT_TRUE(any) << x;
    }
}

TEST_F(Raster, ArcEndPointsAreTruncatedPolarPoints) {
    const std::pair<int, int> cases[] = {{0, 180}, {90, 270}, {180, 0}, {45, 135}, {200, 340}};
    for (auto [a1, a2] : cases) {
        SCOPED_TRACE(std::to_string(a1) + ".." + std::to_string(a2));
        clear(paper);
        plat_draw_arc(dc, 32, 32, 20, a1, a2);
        Pixels p = inked();
        auto near = [&](int a) {
            int ex = 32 + int(std::trunc(20 * std::cos(a * 0.017453292519943295)));
            int ey = 32 - int(std::trunc(20 * std::sin(a * 0.017453292519943295)));
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx)
                    if (p.count({ex + dx, ey + dy})) return true;
            return false;
        };
        EXPECT_TRUE(near(a1));
        EXPECT_TRUE(near(a2));
        // counter-clockwise from a1 to a2: the middle angle is on the arc, the opposite one not
        int mid = a1 + ((a2 - a1 + 360) % 360) / 2;
        EXPECT_TRUE(near(mid));
        EXPECT_FALSE(near(mid + 180));
    }
}

TEST_F(Raster, PieFillsTheSectorAndDrawsBothRadii) {
    const int cx = 30, cy = 30, r = 12;
    plat_dc_set_brush(dc, PLAT_RGB(0, 0, 255));
    plat_draw_pie(dc, cx, cy, r, 0, 90);
    EXPECT_EQ(plat_dc_get_pixel(dc, cx + 4, cy - 4), PLAT_RGB(0, 0, 255));
    EXPECT_EQ(plat_dc_get_pixel(dc, cx - 4, cy + 4), paper);
    EXPECT_EQ(plat_dc_get_pixel(dc, cx - 4, cy - 4), paper);
    for (int i = 0; i <= r; ++i) {
        EXPECT_EQ(plat_dc_get_pixel(dc, cx + i, cy), ink) << i;
        EXPECT_EQ(plat_dc_get_pixel(dc, cx, cy - i), ink) << i;
    }
}

TEST_F(Raster, HugeRadiusStaysExact) {
    // the circle's right edge, 30000 pixels from its centre, crosses the window at x = 40
    plat_dc_set_brush(dc, PLAT_RGB(0, 0, 255));
    plat_draw_pie(dc, 40 - 30000, 32, 30000, 350, 10);
    EXPECT_EQ(plat_dc_get_pixel(dc, 40, 32), ink);
    EXPECT_EQ(plat_dc_get_pixel(dc, 39, 32), PLAT_RGB(0, 0, 255));
    EXPECT_EQ(plat_dc_get_pixel(dc, 41, 32), paper);
}

TEST_F(Raster, CircleOutlineIsSymmetricWithExtremePoints) {
    plat_draw_ellipse(dc, 30, 30, 10, 10, false);
    Pixels p = inked();
    for (auto [x, y] : p) {
        EXPECT_TRUE(p.count({60 - x, y}) && p.count({x, 60 - y}) && p.count({30 + (y - 30), 30 + (x - 30)}));
        EXPECT_NEAR(std::hypot(x - 30, y - 30), 10, 1.0);
    }
    for (auto q : {std::pair{40, 30}, {20, 30}, {30, 20}, {30, 40}}) EXPECT_TRUE(p.count(q));
    EXPECT_FALSE(p.count({30, 30}));
    // a filled disc reaches the same extreme points and has no hole
    clear(paper);
    plat_draw_ellipse(dc, 30, 30, 10, 10, true);
    p = inked();
    EXPECT_TRUE(p.count({30, 30}) && p.count({40, 30}) && p.count({30, 20}));
    EXPECT_FALSE(p.count({41, 30}));
}

TEST_F(Raster, ExclusiveOrTwiceRestoresAndOnceInvertsAgainstWhite) {
    // a patterned background
    for (int i = 0; i < 8; ++i) {
        plat_dc_set_brush(dc, PLAT_RGB(i * 30, 255 - i * 30, 90));
        plat_fill_rect(dc, i * 8, 0, 8, 64);
    }
    std::vector<PlatColor> before = snapshot();
    plat_dc_set_rop(dc, PLAT_ROP_XOR);
    plat_dc_set_pen(dc, PLAT_RGB(255, 255, 255));
    auto draw = [&] {
        plat_draw_line(dc, 3, 3, 50, 40);
        plat_draw_box(dc, 5, 5, 30, 20);
        PlatPoint pts[] = {{1, 60}, {20, 45}, {40, 60}, {60, 45}};
        plat_draw_polyline(dc, pts, 4);
        plat_draw_arc(dc, 32, 32, 15, 0, 0);
    };
    draw();
    std::vector<PlatColor> once = snapshot();
    EXPECT_NE(once, before);
    PlatColor bg = before[5 * 64 + 20], fg = once[5 * 64 + 20];  // on the box's top edge
    EXPECT_EQ(fg, PLAT_RGB(255 - (bg & 0xFF), 255 - (bg >> 8 & 0xFF), 255 - (bg >> 16 & 0xFF)));
    draw();
    EXPECT_EQ(snapshot(), before);
}

TEST_F(Raster, NothingIsDrawnOutsideTheClip) {
    PlatRect clip{10, 12, 30, 25};
    plat_dc_set_clip(dc, &clip);
    plat_fill_rect(dc, -5, -5, 100, 100);
    plat_draw_line(dc, 0, 63, 63, 0);
    plat_draw_ellipse(dc, 20, 20, 30, 30, true);
    PlatPoint pts[] = {{0, 0}, {63, 10}, {0, 63}};
    plat_fill_polygon(dc, pts, 3);
    Pixels p = inked();
    EXPECT_EQ(p, rect_pixels(10, 12, 29, 24, false));
    PlatRect empty{5, 5, 5, 40};
    plat_dc_set_clip(dc, &empty);
    plat_dc_set_pen(dc, PLAT_RGB(0, 255, 0));
    plat_draw_line(dc, 0, 30, 63, 30);
    plat_dc_set_clip(dc, nullptr);
    EXPECT_EQ(plat_dc_get_pixel(dc, 5, 30), paper);
}

// 2 x 2 images: top row red/green, bottom row blue/white, stored bottom row first.
struct DibCase {
    int depth;
    std::vector<std::uint8_t> pixels;  // two rows of 4 bytes each
};

TEST_F(Raster, BitBlockCopyReadsBottomUpRowsOfEveryDepth) {
    const std::uint8_t cmap[] = {0, 0, 255, 0, 0, 255, 0, 0, 255, 0, 0, 0, 255, 255, 255, 0};  // r, g, b, w (b, g, r order)
    std::vector<std::uint8_t> cmap256(1024, 0);
    std::copy(std::begin(cmap), std::end(cmap), cmap256.begin());
    const DibCase cases[] = {
        {1, {}},
        {4, {0x23, 0, 0, 0, 0x01, 0, 0, 0}},
        {8, {2, 3, 0, 0, 0, 1, 0, 0}},
        {24, {255, 0, 0, 255, 255, 255, 0, 0, 0, 0, 255, 0, 255, 0, 0, 0}},
    };
    for (const DibCase& c : cases) {
        SCOPED_TRACE(c.depth);
        std::vector<std::uint8_t> px = c.pixels;
        std::vector<std::uint8_t> cm(cmap256.begin(), cmap256.end());
        if (c.depth == 1) {
            // two colours only: black and white, top row black-white, bottom white-black
            px = {0x80, 0, 0, 0, 0x40, 0, 0, 0};
            const std::uint8_t bw[] = {0, 0, 0, 0, 255, 255, 255, 0};
            std::copy(std::begin(bw), std::end(bw), cm.begin());
        }
        int row_bytes = c.depth == 24 ? 8 : 4;
        PlatDib dib{2, 2, c.depth, row_bytes, px.data(), cm.data(), c.depth == 24 ? 0 : 1 << c.depth};
        clear(PLAT_RGB(1, 2, 3));
        plat_draw_dib(dc, &dib, 0, 0, 2, 2, 10, 20);
        if (c.depth == 1) {
            EXPECT_EQ(plat_dc_get_pixel(dc, 10, 20), PLAT_RGB(0, 0, 0));
            EXPECT_EQ(plat_dc_get_pixel(dc, 11, 20), PLAT_RGB(255, 255, 255));
            EXPECT_EQ(plat_dc_get_pixel(dc, 10, 21), PLAT_RGB(255, 255, 255));
            EXPECT_EQ(plat_dc_get_pixel(dc, 11, 21), PLAT_RGB(0, 0, 0));
        } else {
            EXPECT_EQ(plat_dc_get_pixel(dc, 10, 20), PLAT_RGB(255, 0, 0));
            EXPECT_EQ(plat_dc_get_pixel(dc, 11, 20), PLAT_RGB(0, 255, 0));
            EXPECT_EQ(plat_dc_get_pixel(dc, 10, 21), PLAT_RGB(0, 0, 255));
            EXPECT_EQ(plat_dc_get_pixel(dc, 11, 21), PLAT_RGB(255, 255, 255));
        }
        EXPECT_EQ(plat_dc_get_pixel(dc, 12, 20), PLAT_RGB(1, 2, 3));
        EXPECT_EQ(plat_dc_get_pixel(dc, 10, 22), PLAT_RGB(1, 2, 3));
    }
}

TEST_F(Raster, BitBlockCopyOfAPartStaysInsideTheImage) {
    // 3 x 1, 8 bits: copying 5 pixels from x = 1 draws only the two that exist
    std::uint8_t px[4] = {0, 1, 1, 0};
    std::uint8_t cm[1024] = {};
    cm[4] = 10, cm[5] = 20, cm[6] = 30;  // entry 1
    PlatDib dib{3, 1, 8, 4, px, cm, 256};
    plat_draw_dib(dc, &dib, 1, 0, 5, 1, 0, 0);
    EXPECT_EQ(plat_dc_get_pixel(dc, 0, 0), PLAT_RGB(30, 20, 10));
    EXPECT_EQ(plat_dc_get_pixel(dc, 1, 0), PLAT_RGB(30, 20, 10));
    EXPECT_EQ(plat_dc_get_pixel(dc, 2, 0), paper);
}

}  // namespace

// New pixel memory is black without being written, small or large (the large
// comes straight from the system); a resize that keeps keeps the top-left
// part, one that does not leaves every pixel black.
TEST(Surface, NewPixelsAreBlackAndResizeKeepsTheTopLeft) {
    for (int side : {40, 1500}) {
        SCOPED_TRACE(side);
        Surface s;
        s.resize(side, side, false, true);
        std::size_t non_zero = 0;
        for (std::uint32_t v : s.px32) non_zero += v != 0;
        EXPECT_EQ(non_zero, 0u);
        s.px32[0] = 0xABCDEF;
        s.px32[std::size_t(side) * side - 1] = 0x123456;
        s.resize(side + 700, side + 1, false, true);
        EXPECT_EQ(s.px32[0], 0xABCDEFu);
        EXPECT_EQ(s.px32[std::size_t(side - 1) * (side + 700) + side - 1], 0x123456u);
        non_zero = 0;
        for (std::uint32_t v : s.px32) non_zero += v != 0;
        EXPECT_EQ(non_zero, 2u);
        s.resize(side + 1, side, false, false);
        non_zero = 0;
        for (std::uint32_t v : s.px32) non_zero += v != 0;
        EXPECT_EQ(non_zero, 0u);
        s.resize(side, side, true, true);
        non_zero = 0;
        for (std::uint8_t v : s.px8) non_zero += v != 0;
        EXPECT_EQ(non_zero, 0u);
    }
}

// ---------------------------------------------------------------- smooth strokes

// The share of a pixel a stroke of ink covers, from its shade between paper
// and ink (green: 255 on paper, 30 in ink).
double Cover(PlatColor c) { return (255.0 - double(c >> 8 & 0xFF)) / (255 - 30); }

// A stroke inks the area it covers, pixel by pixel in the share it covers
// of each (its coverage sums to its area: length times width and the round
// ends' circle), with pixels in part at its edges, nothing outside the clip,
// and never more than the ink where it turns back on itself.
TEST_F(Raster, StrokesInkTheShareOfEachPixelTheyCover) {
    const struct {
        std::vector<double> xy;
        double width, area;  // area < 0: at most the sum of its pieces' areas
        const char *what;
    } cases[] = {
        {{10.5, 20.5, 50.5, 20.5}, 2, 40 * 2 + M_PI, "flat"},
        {{10, 10, 50, 40}, 3, 50 * 3 + M_PI * 2.25, "slanted"},
        {{32.3, 32.7}, 4, M_PI * 4, "a dot"},
        {{10, 50, 30, 10, 50, 50}, 2, -(2 * std::sqrt(2000.0) * 2 + M_PI), "turning back"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        clear(paper);
        plat_draw_stroke(dc, c.xy.data(), int(c.xy.size() / 2), 0, 0, c.width);
        double sum = 0;
        int part = 0, darker = 0;
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x) {
                const PlatColor p = plat_dc_get_pixel(dc, x, y);
                const double a = Cover(p);
                sum += a;
                part += a > 0.05 && a < 0.95;
                darker += a > 1.005;
            }
        if (c.area > 0)
            EXPECT_NEAR(sum, c.area, c.area * 0.04);
        else
            EXPECT_LT(sum, -c.area);
        EXPECT_GT(part, 4);
        EXPECT_EQ(darker, 0);
    }
    // moved by (dx, dy), within the clip only
    clear(paper);
    const PlatRect left_half{0, 0, 32, 64};
    plat_dc_set_clip(dc, &left_half);
    const double xy[] = {0, 0, 40, 30};
    plat_draw_stroke(dc, xy, 2, 10, 10, 2);
    int outside = 0, inside = 0;
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) (x < 32 ? inside : outside) += plat_dc_get_pixel(dc, x, y) != paper;
    EXPECT_EQ(outside, 0);
    EXPECT_GT(inside, 20);
    EXPECT_EQ(plat_dc_get_pixel(dc, 5, 5), paper) << "moved by (10, 10)";
    EXPECT_NE(plat_dc_get_pixel(dc, 15, 14), paper);
}

// On a palette display a stroke sets the pixels it covers at least half, in
// the ink itself.
class PaletteStroke : public Raster {
    bool palette() const override { return true; }
};

TEST_F(PaletteStroke, StrokesSetThePixelsTheyCoverHalf) {
    const double xy[] = {10, 10, 50, 40};
    plat_draw_stroke(dc, xy, 2, 0, 0, 3);
    const PlatColor resolved = plat_dc_resolve(dc, ink);
    int inked = 0, other = 0;
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            const PlatColor p = plat_dc_get_pixel(dc, x, y);
            if (p == resolved)
                inked++;
            else
                other += p != plat_dc_resolve(dc, paper);
        }
    EXPECT_EQ(other, 0);
    EXPECT_NEAR(inked, 50 * 3 + M_PI * 2.25, 20);
}
