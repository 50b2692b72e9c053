// Writing a window's picture as PNG, on its own (no start-up, no plotting):
// the writer used for screenshots against libpng at its defaults (RGB,
// adaptive filters, zlib level 6; what screenshots were written with
// before), on a window like the plotter's at its default size and with a
// 1920x1080 plot: plain areas, a grid of lines, curves and anti-aliased text.
// The file sizes are reported as counters.
#include <benchmark/benchmark.h>
#include <png.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "headless/headless.h"
#include "internal.h"
#include "platform.h"
#include "png_write.h"

namespace {

// The handle of a drawn window and the size it was drawn at; both benchmarks pick one of these by
// their argument.
struct Window {
    PlatWindow win = 0;
    int w, h;
};

// A window of the given size drawn like the plotter's.
Window Draw(int w, int h) {
    // The headless platform is opened once per process and shared by every window drawn here; the
    // screen size must be set before plat_open reads it, and it is larger than the biggest window
    // drawn (2052x1217).
    static bool open = false;
    if (!open) {
        setenv("YALO_SCREEN", "2200x1400", 1);
        // Nothing here can run without the platform, so a failure to open it stops the program.
        if (!plat_open("headless")) std::abort();
        open = true;
    }
    PlatWindowDesc d{"bench", PLAT_WIN_FRAME, nullptr, nullptr, 0, 0, w, h};
    Window r{plat_window_create(&d), w, h};
    plat_window_show(r.win, true);
    plat_validate(r.win, nullptr);
    PlatDC* dc = plat_get_dc(r.win);
    plat_dc_set_brush(dc, PLAT_RGB(112, 168, 160));
    plat_fill_rect(dc, 0, 0, w, h);
    plat_dc_set_brush(dc, PLAT_RGB(192, 192, 192));
    // The plot area spans w-130 by h-140 pixels at (8, 84); for 673x439 that is 543x299, ending at
    // x 551 (w-122) and y 383 (h-56).
    plat_fill_rect(dc, 8, 84, w - 130, h - 140);
    plat_dc_set_pen(dc, PLAT_RGB(56, 112, 112));
    // The axes cross at the middle of the plot area; for 673x439 the horizontal one is at y 233
    // and the vertical one is at x 279.
    plat_draw_line(dc, 8, 84 + (h - 140) / 2, w - 123, 84 + (h - 140) / 2);
    plat_draw_line(dc, 8 + (w - 130) / 2, 84, 8 + (w - 130) / 2, h - 57);
    std::vector<PlatPoint> f, g;
    // There is one point per plot column, and t maps the columns linearly onto [-3, 3). For w =
    // 673, x = 8 gives t = -3 and 543 points are made.
    for (int x = 8; x < w - 122; ++x) {
        double t = (x - 8) * 6.0 / (w - 130) - 3;
        f.push_back({x, int(84 + (h - 140) * (0.5 - std::sin(t) / 4))});
        // Near t = ±π/2, tan grows without bound, so these y values run far outside the plot area.
        g.push_back({x, int(84 + (h - 140) * (0.5 - std::tan(t) / 4))});
    }
    plat_dc_set_pen(dc, PLAT_RGB(0, 0, 0));
    plat_draw_polyline(dc, f.data(), int(f.size()));
    plat_dc_set_pen(dc, PLAT_RGB(255, 255, 255));
    plat_draw_polyline(dc, g.data(), int(g.size()));
    PlatFont* font = plat_font_create("Courier new", 18, 400, false);
    plat_dc_select_font(dc, font);
    plat_dc_set_bk_mode(dc, PLAT_BK_OPAQUE);
    plat_dc_set_bk_color(dc, PLAT_RGB(56, 112, 112));
    plat_dc_set_text_color(dc, PLAT_RGB(255, 255, 255));
    plat_draw_text(dc, 60, 10, "sin(x)", 6);
    plat_draw_text(dc, 60, 46, "log(exp(x)+2*sin(x)/(1-x^2))", 28);
    // Four labels run down the right margin, 60 pixels apart, from y 110.
    for (int i = 0; i < 4; ++i) plat_draw_text(dc, w - 115, 110 + 60 * i, "-3.0", 4);
    plat_dc_set_bk_color(dc, PLAT_RGB(192, 192, 192));
    plat_dc_set_text_color(dc, PLAT_RGB(0, 0, 0));
    // Four labels run along the bottom, 150 pixels apart, drawn over the plot area's grey.
    for (int i = 0; i < 4; ++i) plat_draw_text(dc, 30 + 150 * i, h - 30, "0.0000000000", 12);
    plat_release_dc(dc);
    plat_font_destroy(font);
    return r;
}

// This one path carries the process id and is overwritten by every write; FileSize reads whatever
// the last write left.
const std::string out = "/tmp/png_bench." + std::to_string(getpid()) + ".png";

long FileSize() {
    struct stat st;
    // Reports -1 when the file cannot be examined.
    return stat(out.c_str(), &st) == 0 ? long(st.st_size) : -1;
}

// What screenshots were written with before: libpng's defaults, RGB rows.
bool WriteLibpng(const WindowRec* r) {
    FILE* fp = std::fopen(out.c_str(), "wb");
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // libpng jumps back here on any error, and the run stops rather than timing a broken write.
    if (setjmp(png_jmpbuf(png))) std::abort();
    png_init_io(png, fp);
    png_set_IHDR(png, info, png_uint_32(r->surf.width), png_uint_32(r->surf.height), 8, PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    std::vector<png_byte> row(std::size_t(r->surf.width) * 3);
    // window_xrgb_row is given room for one row of 32-bit pixels, and the pointer it returns is
    // what is read.
    std::vector<std::uint32_t> scratch(std::size_t(r->surf.width));
    for (int y = 0; y < r->surf.height; ++y) {
        const std::uint32_t* px = window_xrgb_row(r, y, scratch.data());
        for (int x = 0; x < r->surf.width; ++x) {
            // Red is taken from bits 16 to 23, green from bits 8 to 15 and blue from bits 0 to 7,
            // and the top byte is dropped. For example, 0x0070A8A0 becomes 112, 168, 160, the
            // background colour.
            row[3 * std::size_t(x)] = png_byte(px[x] >> 16);
            row[3 * std::size_t(x) + 1] = png_byte(px[x] >> 8);
            row[3 * std::size_t(x) + 2] = png_byte(px[x]);
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    // Only the result of fclose decides success.
    return std::fclose(fp) == 0;
}

void BM_PngWindow(benchmark::State& st) {
    // Static locals draw both windows once, on the first call and outside the timed loop; argument
    // 0 selects 673x439 and argument 1 selects 2052x1217.
    static Window small = Draw(673, 439), large = Draw(2052, 1217);
    const Window& w = st.range(0) ? large : small;
    for (auto _ : st)
        if (!headless_screenshot(w.win, out.c_str())) st.SkipWithError("cannot write");
    // This is the size of the file written by the last iteration.
    st.counters["bytes"] = double(FileSize());
}
BENCHMARK(BM_PngWindow)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_LibpngDefaultWindow(benchmark::State& st) {
    static Window small = Draw(673, 439), large = Draw(2052, 1217);
    // The window record is looked up once, before timing starts.
    const WindowRec* r = find_window(st.range(0) ? large.win : small.win);
    for (auto _ : st)
        if (!WriteLibpng(r)) st.SkipWithError("cannot write");
    st.counters["bytes"] = double(FileSize());
}
BENCHMARK(BM_LibpngDefaultWindow)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
