// The toolkit's drawing hot paths on the emulated palette display: text
// measured one character at a time as the widgets do, the character under
// an offset, a plotted curve as 1919 lines in one colour, and allocating a
// colour the table already holds.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "backend/colors.h"
#include "backend/draw.h"
#include "backend/fonts.h"
#include "platform.h"

namespace {

constexpr int W = 1920, H = 1080;
const char line80[] = "The quick brown fox jumps over the lazy dog: sin(x)*cos(x)+x^2/(1+x^2) 0123456";

struct Setup {
    PlatWindow win = 0;
    std::vector<YPoint> wave;
    Setup() {
        setenv("YALO_SCREEN", "2000x1200", 1);
        setenv("YALO_PALETTE", "1", 1);
        if (!plat_open("headless")) std::abort();
        PlatWindowDesc d{"bench", PLAT_WIN_FRAME, plat_default_proc, nullptr, 0, 0, W, H};
        win = plat_window_create(&d);
        plat_window_show(win, true);
        plat_validate(win, nullptr);
        InitDrawing();
        InitColors();
        LoadFonts();
        // a table as full as a running program keeps it
        for (int i = 0; i < 60; ++i) YAllocColor(CARD8(i * 4), CARD8(255 - i * 4), 128);
        for (int x = 0; x < W; ++x) wave.push_back({INT16(x), INT16(H / 2 + (H / 3) * std::sin(x * 0.01))});
    }
};

Setup& setup() {
    static Setup s;
    return s;
}

void BM_CharWidthPerCharacter(benchmark::State& st) {
    setup();
    for (auto _ : st) {
        int sum = 0;
        for (const char* p = line80; *p; ++p) sum += YCharWidth(*p, 1);
        benchmark::DoNotOptimize(sum);
    }
    st.SetItemsProcessed(st.iterations() * int(std::strlen(line80)));
}
BENCHMARK(BM_CharWidthPerCharacter);

void BM_TextCharXAtTheEnd(benchmark::State& st) {
    setup();
    for (auto _ : st) {
        INT16 i = YTextCharX(line80, 6, 30000);
        benchmark::DoNotOptimize(i);
    }
}
BENCHMARK(BM_TextCharXAtTheEnd);

void BM_CurveAsLinesInOneColour(benchmark::State& st) {
    Setup& s = setup();
    YTColor c = YAllocColor(200, 30, 30);
    SetClipArea(s.win, 0, 0, W, H);
    for (auto _ : st) {
        for (int i = 1; i < W; ++i) vDrawLine(s.wave[i - 1].x, s.wave[i - 1].y, s.wave[i].x, s.wave[i].y, c);
        benchmark::ClobberMemory();
    }
    ResetClipArea();
    YFreeColor(c);
    st.SetItemsProcessed(st.iterations() * (W - 1));
}
BENCHMARK(BM_CurveAsLinesInOneColour);

void BM_AllocAndFreeASharedColour(benchmark::State& st) {
    setup();
    YTColor held = YAllocColor(236, 19, 128);  // near the end of the used entries
    for (auto _ : st) {
        YTColor c = YAllocColor(236, 19, 128);
        benchmark::DoNotOptimize(c);
        YFreeColor(c);
    }
    YFreeColor(held);
}
BENCHMARK(BM_AllocAndFreeASharedColour);

}  // namespace

BENCHMARK_MAIN();
