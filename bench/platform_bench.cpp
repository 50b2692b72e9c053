// The platform's hot paths on a full-HD window of the headless backend:
// clearing it, a 1920-point polyline, measuring and drawing an 80-character
// line, presenting the whole window; and a plain memset of a buffer of the
// same size, to set the clear against.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "headless/headless.h"
#include "internal.h"
#include "platform.h"

namespace {

// W by H is a full-HD window, and each byte count below takes 4 bytes for every one of its W*H
// pixels, so 1920*1080*4 = 8294400 bytes per iteration.
constexpr int W = 1920, H = 1080;
const char line80[] = "The quick brown fox jumps over the lazy dog: sin(x)*cos(x)+x^2/(1+x^2) 0123456";

// Built once through setup() and shared by every benchmark: one headless window, its DC, one font
// and the wave points; the screen size is put in the environment before plat_open runs.
struct Setup {
    PlatWindow win = 0;
    PlatDC* dc = nullptr;
    PlatFont* font = nullptr;
    std::vector<PlatPoint> wave;
    Setup() {
        setenv("YALO_SCREEN", "2000x1200", 1);
        if (!plat_open("headless")) std::abort();
        PlatWindowDesc d{"bench", PLAT_WIN_FRAME, nullptr, nullptr, 0, 0, W, H};
        win = plat_window_create(&d);
        plat_window_show(win, true);
        plat_validate(win, nullptr);
        dc = plat_get_dc(win);
        font = plat_font_create("Courier new", 18, 400, false);
        // One point per column x in [0, 1920): y = 540 + 360*sin(0.01x), truncated by int(), so y
        // stays within [180, 900] and inside H.
        for (int x = 0; x < W; ++x) wave.push_back({x, int(H / 2 + (H / 3) * std::sin(x * 0.01))});
    }
};

// The static is built on the first call, so only the benchmarks that call setup() pay for opening
// the backend, and only once.
Setup& setup() {
    static Setup s;
    return s;
}

void BM_ClearSurface(benchmark::State& st) {
    Setup& s = setup();
    // The brush is chosen before the loop, so the timed part holds the fill alone.
    plat_dc_set_brush(s.dc, PLAT_RGB(240, 240, 230));
    for (auto _ : st) {
        plat_fill_rect(s.dc, 0, 0, W, H);
        benchmark::ClobberMemory();
    }
    st.SetBytesProcessed(st.iterations() * std::int64_t(W) * H * 4);
}
BENCHMARK(BM_ClearSurface);

// The same byte count filled by memset, to set the clear against.
void BM_MemsetSameSize(benchmark::State& st) {
    std::vector<std::uint32_t> buf(std::size_t(W) * H);
    for (auto _ : st) {
        std::memset(buf.data(), 0xF0, buf.size() * 4);
        benchmark::DoNotOptimize(buf.data());
        benchmark::ClobberMemory();
    }
    st.SetBytesProcessed(st.iterations() * std::int64_t(W) * H * 4);
}
BENCHMARK(BM_MemsetSameSize);

void BM_Polyline1920(benchmark::State& st) {
    Setup& s = setup();
    plat_dc_set_pen(s.dc, PLAT_RGB(200, 0, 0));
    for (auto _ : st) {
        // 1920 points join into 1919 segments.
        plat_draw_polyline(s.dc, s.wave.data(), int(s.wave.size()));
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_Polyline1920);

void BM_MeasureText80(benchmark::State& st) {
    Setup& s = setup();
    int w = 0;
    for (auto _ : st) {
        // Only the width is asked for; the height pointer is null.
        plat_font_text_extent(s.font, line80, 80, &w, nullptr);
        benchmark::DoNotOptimize(w);
    }
}
BENCHMARK(BM_MeasureText80);

void BM_DrawText80(benchmark::State& st) {
    Setup& s = setup();
    plat_dc_select_font(s.dc, s.font);
    plat_dc_set_text_color(s.dc, PLAT_RGB(0, 0, 0));
    plat_dc_set_bk_mode(s.dc, PLAT_BK_TRANSPARENT);
    for (auto _ : st) {
        plat_draw_text(s.dc, 10, 100, line80, 80);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_DrawText80);

void BM_PresentFullWindow(benchmark::State& st) {
    Setup& s = setup();
    WindowRec* w = find_window(s.win);
    for (auto _ : st) {
        // The whole window is marked before each present_dirty call, so every iteration has the
        // full W*H area marked.
        w->surf.mark({0, 0, W, H});
        present_dirty();
    }
    st.SetBytesProcessed(st.iterations() * std::int64_t(W) * H * 4);
}
BENCHMARK(BM_PresentFullWindow);

}  // namespace

BENCHMARK_MAIN();
