// The plotter's hot paths on the headless display: a full expose of the plot
// with f = sin(x) and g = log(exp(x)+2*sin(x)/(1-x^2)) at the window's own
// size and at 1920x1080 against filling the plot's area once, the curves
// alone, the exact drawing against the sampled one, and one pointer motion
// with the read-out of both; finding the points of interest of both.
// The plot's and the whole window's expose also at display scale 2, where
// they have four times the pixels (the third argument is the scale).
// The plot's expose also with the numbered grid.
// The exact drawing against expressions made to defeat it (no value at all,
// poles and removable points everywhere, deep nesting), f and g alike, at
// 1920x1080 and 8000x300, each against the sampled expose of the two
// functions above at the same size: one exact frame must stay within 20
// times that.
// One step of a parameter's slider, at the window's own size and at
// 1920x1080, against the full expose of the same size.
// The full expose with 2, 8 and 16 curves (f and g above, then shifted
// sines), against the clear: what each further curve costs.
// The full expose with the curves' derivatives drawn, against without.
// The full expose with an area marked over the middle half of the view,
// shaded under both curves (its integrals found once, before), against without.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "backend/loop.h"
#include "backend/startup.h"
#include "curvix.h"
#include "curvixcb.h"
#include "grid.h"
#include "marked_areas.h"
#include "headless/headless.h"
#include "options.h"
#include "param_rows.h"
#include "params.h"
#include "points.h"
#include "platform.h"
#include "ratio_main.h"
#include "plot.h"
#include "view.h"

namespace {

// The plot the window shows.
PLOT_STATE bench_plot;

// One plotter for the whole program, its plot width x height, on a display
// of the given scale.
void Start(int width, int height, int scale = 1) {
    static int started_w = 0, started_h = 0, started_k = 0;
    if (started_w == width && started_h == height && started_k == scale) return;
    if (started_w) {
        YShellDestroy(mainshell);
        YLoopWhileEvents(0);
        YFreeColor(bgc);
        YALOTerm();
        plat_close();
    }
    setenv("YALO_BACKEND", "headless", 1);
    // room for the window around the plot
    const std::string screen = std::to_string(width + 480 > 2400 ? width + 480 : 2400) + "x" +
                               std::to_string(height + 420 > 1500 ? height + 420 : 1500);
    setenv("YALO_SCREEN", screen.c_str(), 1);
    setenv("YALO_SCALE", scale == 2 ? "2" : "1", 1);
    if (!Initialize()) std::abort();
    if (plat_scale() != scale) std::abort();
    const char *argv[] = {"curvix", "-f", "sin(x)", "-g", "log(exp(x)+2*sin(x)/(1-x^2))"};
    CURVIX_OPTIONS opt;
    char message[256];
    if (CurvixParseOptions(5, const_cast<char **>(argv), &opt, message, sizeof message) != OPT_OK)
        std::abort();
    plot_width = INT16(width);
    plot_height = INT16(height);
    PlotStateInit(&bench_plot);
    CurvixSetUp(&bench_plot);
    // what is measured is the drawing itself: drawn when asked, not marked
    // for the window's next paint
    YDrawAreaSetPaintLater(drawa, 0);
    CurvixApplyOptions(&opt);
    YLoopWhileEvents(0);
    if (!YIsEditValidated(func1_e) || !YIsEditValidated(func2_e)) std::abort();
    started_w = width;
    started_h = height;
    started_k = scale;
}

void BM_FullExpose(benchmark::State &st) {
    Start(int(st.range(0)), int(st.range(1)), int(st.range(2)));
    for (auto _ : st) YObjectRedraw(drawa);
    st.counters["columns"] = shown_plot->wsize + 1;
    st.SetItemsProcessed(st.iterations() * (shown_plot->wsize + 1));
}
BENCHMARK(BM_FullExpose)
    ->Args({497, 302, 1})
    ->Args({497, 302, 2})
    ->Args({1920, 1080, 1})
    ->Args({8000, 300, 1})
    ->Unit(benchmark::kMicrosecond);

// The same expose with the numbered grid: its lines under the curves and
// its numbers over them (compare with BM_FullExpose of the same size).
void BM_FullExposeGrid(benchmark::State &st) {
    Start(int(st.range(0)), int(st.range(1)), int(st.range(2)));
    shown_plot->grid_on = 1;
    for (auto _ : st) YObjectRedraw(drawa);
    shown_plot->grid_on = 0;
    st.counters["columns"] = shown_plot->wsize + 1;
}
BENCHMARK(BM_FullExposeGrid)->Args({497, 302, 1})->Args({1920, 1080, 1})->Unit(benchmark::kMicrosecond);

// The same expose with the derivatives of the curves drawn (D), sampled
// and exact (compare with BM_FullExpose and BM_FullExposeExact).
void BM_FullExposeDerivatives(benchmark::State &st) {
    Start(int(st.range(0)), int(st.range(1)));
    SetDerivatives(shown_plot, 1);
    shown_plot->exact_drawing = INT16(st.range(2));
    for (auto _ : st) YObjectRedraw(drawa);
    SetDerivatives(shown_plot, 0);
    shown_plot->exact_drawing = 0;
    st.counters["columns"] = shown_plot->wsize + 1;
}
BENCHMARK(BM_FullExposeDerivatives)
    ->Args({497, 302, 0})
    ->Args({1920, 1080, 0})
    ->Args({1920, 1080, 1})
    ->Unit(benchmark::kMicrosecond);

// The same expose with the middle half of the x range marked: both areas
// shaded, translucent (the integrals are kept from the first frame).
void BM_FullExposeArea(benchmark::State &st) {
    Start(int(st.range(0)), int(st.range(1)));
    const double w = shown_plot->xmax - shown_plot->xmin;
    SetAreaMarks(shown_plot, 1, shown_plot->xmin + w / 4, shown_plot->xmax - w / 4);
    YObjectRedraw(drawa);
    for (auto _ : st) YObjectRedraw(drawa);
    SetAreaMarks(shown_plot, 0, 0, 0);
    st.counters["columns"] = shown_plot->wsize + 1;
}
BENCHMARK(BM_FullExposeArea)->Args({497, 302})->Args({1920, 1080})->Unit(benchmark::kMicrosecond);

// The same full expose in the exact drawing.
void BM_FullExposeExact(benchmark::State &st) {
    Start(int(st.range(0)), int(st.range(1)));
    shown_plot->exact_drawing = 1;
    for (auto _ : st) YObjectRedraw(drawa);
    shown_plot->exact_drawing = 0;
    st.counters["columns"] = shown_plot->wsize + 1;
    st.SetItemsProcessed(st.iterations() * (shown_plot->wsize + 1));
}
BENCHMARK(BM_FullExposeExact)->Args({1920, 1080})->Args({8000, 300})->Unit(benchmark::kMicrosecond);

// Expressions made to defeat the exact drawing, in f and g both.
const char *const kAdversarial[] = {
    "1/(x-x)+1/(x-x)+1/(x-x)+1/(x-x)+1/(x-x)+1/(x-x)+1/(x-x)+1/(x-x)+1/(x-x)+1/(x-x)",
    "tan(1/sin(1/x))",
    "sin(x)/x+tan(x)-tan(x)+x/x",
    "tan(1/sin(1/tan(1/sin(1/tan(1/sin(1/tan(1/sin(1/tan(1/sin(1/tan(1/x^2)))))))))))",
};
const char *const kAdversarialName[] = {"ten 1/(x-x)", "tan(1/sin(1/x))", "sin(x)/x+tan(x)-tan(x)+x/x",
                                        "nested, 80 characters"};

// Sets f and g (and the default ranges) as the command line would.
void SetCurves(const char *f, const char *g) {
    const char *argv[] = {"curvix", "-f", f, "-g", g, "-x", "-3:3", "-y", "-2:2"};
    CURVIX_OPTIONS opt;
    char message[256];
    if (CurvixParseOptions(9, const_cast<char **>(argv), &opt, message, sizeof message) != OPT_OK) std::abort();
    CurvixApplyOptions(&opt);
    YLoopWhileEvents(0);
    if (!YIsEditValidated(func1_e) || !YIsEditValidated(func2_e)) std::abort();
}

void BM_ExposeExactAdversarial(benchmark::State &st) {
    Start(int(st.range(1)), int(st.range(2)));
    const char *f = kAdversarial[st.range(0)];
    SetCurves(f, f);
    shown_plot->exact_drawing = 1;
    for (auto _ : st) YObjectRedraw(drawa);
    shown_plot->exact_drawing = 0;
    st.SetLabel(kAdversarialName[st.range(0)]);
    SetCurves("sin(x)", "log(exp(x)+2*sin(x)/(1-x^2))");
}
BENCHMARK(BM_ExposeExactAdversarial)
    ->ArgsProduct({{0, 1, 2, 3}, {1920}, {1080}})
    ->ArgsProduct({{0, 1, 2, 3}, {8000}, {300}})
    ->Unit(benchmark::kMicrosecond);

// The curves alone, f and g of the full expose at 1920x1080, handed to a
// sink that only counts: what the drawing itself costs, without the pixels.
void CountSegment(void *ctx, int, double, double, double, double, INT16, INT16, INT16, INT16) {
    ++*static_cast<long *>(ctx);
}
void CountRun(void *ctx, int, double, double, double, double, INT16, INT16, INT16) { ++*static_cast<long *>(ctx); }

void BM_DrawCurvesOnly(benchmark::State &st) {
    Start(1920, 1080);
    long pieces = 0;
    const CURVE_SINK counter = {CountSegment, CountRun, &pieces, CountRun};
    shown_plot->exact_drawing = INT16(st.range(0));
    for (auto _ : st) {
        DrawFunctionTo(shown_plot, 0, 0, shown_plot->wsize + 1, &counter);
        DrawFunctionTo(shown_plot, 1, 0, shown_plot->wsize + 1, &counter);
    }
    shown_plot->exact_drawing = 0;
    benchmark::DoNotOptimize(pieces);
    st.SetItemsProcessed(st.iterations() * 2 * (shown_plot->wsize + 1));
}
BENCHMARK(BM_DrawCurvesOnly)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// One curve over an x range, alone on the 1920x1080 plot (g withdrawn), as
// the full expose draws it, sampled (second argument 0) or exact (1); the
// plotter is put back as Start left it.
struct OneCurve {
    const char *f, *x1, *x2;
};
const OneCurve kOneCurve[] = {
    {"sin(x)", "-3", "3"},
    {"sin(1/x)", "-0.5", "0.5"},
};

void BM_ExposeOneCurve(benchmark::State &st) {
    Start(1920, 1080);
    const OneCurve &c = kOneCurve[st.range(0)];
    const std::string range = std::string(c.x1) + ":" + c.x2;
    const char *argv[] = {"curvix", "-f", c.f, "-x", range.c_str()};
    CURVIX_OPTIONS opt;
    char message[256];
    if (CurvixParseOptions(5, const_cast<char **>(argv), &opt, message, sizeof message) != OPT_OK) std::abort();
    CurvixApplyOptions(&opt);
    YEditSetValidationStatus(func2_e, 0);
    shown_plot->curves[1].shown = 0;
    YLoopWhileEvents(0);
    shown_plot->exact_drawing = INT16(st.range(1));
    for (auto _ : st) YObjectRedraw(drawa);
    shown_plot->exact_drawing = 0;
    st.SetLabel(std::string(c.f) + " over " + range + (st.range(1) ? ", exact" : ""));
    // back to the plotter of Start
    const char *back[] = {"curvix", "-f", "sin(x)", "-x", "-3:3"};
    if (CurvixParseOptions(5, const_cast<char **>(back), &opt, message, sizeof message) != OPT_OK) std::abort();
    CurvixApplyOptions(&opt);
    YEditSetValidationStatus(func2_e, 1);
    shown_plot->curves[1].shown = 1;
    YLoopWhileEvents(0);
}
BENCHMARK(BM_ExposeOneCurve)->Args({0, 0})->Args({1, 1})->Unit(benchmark::kMicrosecond);

// One step of a parameter's slider, as each motion of a drag makes it: the
// slider moved by one position (a = 1 and the next, 1.02, in turn), the
// value set in both expression records, its field shown anew and the plot
// drawn again in full. The curves are those of the full expose at a = 1:
// f = a*sin(x), g = log(exp(x)+2*a*sin(x)/(1-x^2)).
void BM_SliderStep(benchmark::State &st) {
    Start(int(st.range(0)), int(st.range(1)));
    SetCurves("a*sin(x)", "log(exp(x)+2*a*sin(x)/(1-x^2))");
    if (n_param_rows != 1 || shown_plot->params[0].letter != 'a') std::abort();
    const INT32 one = INT32((1 - PARAM_LO) / (PARAM_HI - PARAM_LO) * PARAM_STEPS + 0.5);
    if (ParamValueAt(&shown_plot->params[0], one) != 1) std::abort();
    INT32 pos = one;
    for (auto _ : st) {
        pos = pos == one ? one + 1 : one;
        YScrollBarSetPos(param_rows[0].slider, pos);
        YLoopWhileEvents(0);
    }
    // each step reached the value
    if (shown_plot->params[0].value != ParamValueAt(&shown_plot->params[0], pos)) std::abort();
    st.counters["columns"] = shown_plot->wsize + 1;
    SetCurves("sin(x)", "log(exp(x)+2*sin(x)/(1-x^2))");
    if (n_param_rows != 0) std::abort();
}
BENCHMARK(BM_SliderStep)->Args({497, 302})->Args({1920, 1080})->Unit(benchmark::kMicrosecond);

// The whole main window exposed as the window system asks for it: every
// widget, its text and the plot repainted, then shown.
void BM_WindowExpose(benchmark::State &st) {
    Start(497, 302, int(st.range(0)));
    const PlatWindow w = PlatWindow(YShellGetWindow(mainshell));
    for (auto _ : st) {
        plat_invalidate(w, nullptr);
        YLoopWhileEvents(0);
    }
    const PlatRect r = plat_window_rect(w);
    st.counters["pixels"] = double(r.right - r.left) * (r.bottom - r.top) * st.range(0) * st.range(0);
}
BENCHMARK(BM_WindowExpose)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

// The window's picture at 1920x1080 as --screenshot writes it (one paint,
// then the PNG; argument 1) against compressing the same frame alone, the
// floor (argument 0); the plot's drawings per picture as a counter.
void BM_WindowPicture(benchmark::State &st) {
    Start(1920, 1080);
    const std::string path = "/tmp/app_bench." + std::to_string(getpid()) + ".png";
    const PlatWindow w = PlatWindow(YShellGetWindow(mainshell));
    const long before = PlotDrawingsMade();
    for (auto _ : st) {
        const bool ok = st.range(0) ? YShellWritePNG(mainshell, path.c_str()) : headless_screenshot(w, path.c_str());
        if (!ok) st.SkipWithError("cannot write");
    }
    st.counters["drawings_per_picture"] = double(PlotDrawingsMade() - before) / double(st.iterations());
    std::remove(path.c_str());
}
BENCHMARK(BM_WindowPicture)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The full expose with n curves: f and g of Start, then sin(x + k/5) for
// f3, f4 ... (in the window's plot, with no rows of their own), which are
// taken away again afterwards.
void BM_ExposeCurves(benchmark::State &st) {
    Start(int(st.range(1)), int(st.range(2)));
    const int n = int(st.range(0));
    for (int k = 2; k < n; k++) {
        char text[32];
        std::snprintf(text, sizeof text, "sin(x+%d/5)", k);
        if (!SetCurveText(shown_plot, AddCurve(shown_plot, CURVE_EXPRESSION), text)) std::abort();
    }
    for (auto _ : st) YObjectRedraw(drawa);
    while (shown_plot->curves.size() > 2) RemoveCurve(shown_plot, int(shown_plot->curves.size()) - 1);
    st.counters["curves"] = n;
}
BENCHMARK(BM_ExposeCurves)
    ->ArgsProduct({{2, 8, 16}, {497}, {302}})
    ->ArgsProduct({{2, 8, 16}, {1920}, {1080}})
    ->Unit(benchmark::kMicrosecond);

// The floor of an expose: filling the plot's whole area once, as the draw
// area does with its background before the curves are drawn.
void BM_ClearPlot(benchmark::State &st) {
    Start(int(st.range(0)), int(st.range(1)));
    YTColor background = drawa->bgc;
    for (auto _ : st) YDrawFilledBox(drawa, 0, 0, INT16(shown_plot->wsize + 1), INT16(shown_plot->hsize + 1), background);
    st.counters["columns"] = shown_plot->wsize + 1;
}
BENCHMARK(BM_ClearPlot)->Args({497, 302})->Args({1920, 1080})->Unit(benchmark::kMicrosecond);

void BM_PointerMotionReadOut(benchmark::State &st) {
    Start(497, 302);
    YEvent ev{};
    ev.mouse.type = E_POINTER_MOTION;
    ev.mouse.y = 100;
    INT16 x = 0;
    for (auto _ : st) {
        ev.mouse.x = x;
        x = INT16((x + 7) % shown_plot->wsize);
        DrawAreaInputCB(drawa, &ev, nullptr);
    }
}
BENCHMARK(BM_PointerMotionReadOut)->Unit(benchmark::kMicrosecond);

// Finding every point of interest of both curves in the default view, as
// the first pointer motion after a change of the view or the curves does.
void BM_FindPoints(benchmark::State &st) {
    Start(497, 302);
    std::size_t n = 0;
    for (auto _ : st) {
        ForgetViewPoints(shown_plot);
        n = ViewPoints(shown_plot).size();
        benchmark::ClobberMemory();
    }
    st.counters["points"] = n;
}
BENCHMARK(BM_FindPoints)->Unit(benchmark::kMicrosecond);

// Prints, after the runs, each full expose against the clear of the same
// size, a slider step against the full expose, and the exact drawing
// against the sampled one (CPU time; with
// --benchmark_repetitions the fastest run of each).
class RatioReporter : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run> &runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run &r : runs) {
            if (r.run_type != Run::RT_Iteration || r.error_occurred) continue;
            double us = r.GetAdjustedCPUTime();
            auto it = us_.find(r.run_name.str());
            if (it == us_.end() || us < it->second) us_[r.run_name.str()] = us;
        }
    }
    void PrintRatios() const {
        std::printf("\n%-12s %12s %12s %14s\n", "plot size", "expose us", "clear us", "expose/clear");
        for (const char *size : {"497/302", "1920/1080"}) {
            double expose = Get(std::string("BM_FullExpose/") + size + "/1"),
                   clear = Get(std::string("BM_ClearPlot/") + size);
            if (expose > 0 && clear > 0) std::printf("%-12s %12.1f %12.1f %14.2f\n", size, expose, clear, expose / clear);
        }
        for (const char *size : {"497/302/1", "1920/1080/1"}) {
            double plain = Get(std::string("BM_FullExpose/") + size), grid = Get(std::string("BM_FullExposeGrid/") + size);
            if (plain > 0 && grid > 0)
                std::printf("grid %-12s expose %8.1f us, with the grid %8.1f us: +%.1f %% (target <= 10 %%)\n", size,
                            plain, grid, (grid / plain - 1) * 100);
        }
        for (const char *size : {"497/302", "1920/1080"}) {
            double plain = Get(std::string("BM_FullExpose/") + size + "/1"),
                   slopes = Get(std::string("BM_FullExposeDerivatives/") + size + "/0");
            if (plain > 0 && slopes > 0)
                std::printf("derivatives %-12s expose %8.1f us, with them %8.1f us: x%.2f\n", size, plain, slopes,
                            slopes / plain);
        }
        for (const char *size : {"497/302", "1920/1080"}) {
            double plain = Get(std::string("BM_FullExpose/") + size + "/1"),
                   area = Get(std::string("BM_FullExposeArea/") + size);
            if (plain > 0 && area > 0)
                std::printf("area %-12s expose %8.1f us, with one marked %8.1f us: x%.2f\n", size, plain, area,
                            area / plain);
        }
        {
            double exact = Get("BM_FullExposeExact/1920/1080"), slopes = Get("BM_FullExposeDerivatives/1920/1080/1");
            if (exact > 0 && slopes > 0)
                std::printf("derivatives exact 1920/1080 expose %8.1f us, with them %8.1f us: x%.2f\n", exact, slopes,
                            slopes / exact);
        }
        std::printf("\n%-12s %8s %12s %12s %14s %16s\n", "plot size", "curves", "expose us", "clear us",
                    "expose/clear", "us per curve");
        for (const char *size : {"497/302", "1920/1080"}) {
            const double clear = Get(std::string("BM_ClearPlot/") + size),
                         two = Get(std::string("BM_ExposeCurves/2/") + size);
            for (int n : {2, 8, 16}) {
                const double expose = Get("BM_ExposeCurves/" + std::to_string(n) + "/" + size);
                // the first two against the clear, each further one against the two
                const double per = n == 2 ? (expose - clear) / 2 : (expose - two) / (n - 2);
                if (expose > 0 && clear > 0 && two > 0)
                    std::printf("%-12s %8d %12.1f %12.1f %14.2f %16.1f\n", size, n, expose, clear, expose / clear,
                                per);
            }
        }
        std::printf("\n%-50s %10s %10s %8s\n", "one slider step against a full expose", "step us", "expose us",
                    "ratio");
        for (const char *size : {"497/302", "1920/1080"})
            Ratio((std::string("plot ") + size).c_str(), std::string("BM_SliderStep/") + size,
                  std::string("BM_FullExpose/") + size + "/1");
        std::printf("\n%-50s %10s %10s %8s\n", "exact drawing against the sampled one", "exact us", "sampled us", "ratio");
        Ratio("full expose 1920x1080, f and g", "BM_FullExposeExact/1920/1080", "BM_FullExpose/1920/1080/1");
        Ratio("curves alone, f and g", "BM_DrawCurvesOnly/1", "BM_DrawCurvesOnly/0");
        Ratio("sin(1/x) over -0.5..0.5 against sin(x)", "BM_ExposeOneCurve/1/1", "BM_ExposeOneCurve/0/0");
        Ratio("full expose 8000x300, f and g", "BM_FullExposeExact/8000/300", "BM_FullExpose/8000/300/1");
        std::printf("\n%-50s %10s %10s %8s\n", "exact f and g against the sampled two (<= 20)", "exact us",
                    "sampled us", "ratio");
        for (const char *size : {"1920/1080", "8000/300"})
            for (int i = 0; i < int(sizeof kAdversarial / sizeof *kAdversarial); i++) {
                const std::string what = std::string(kAdversarialName[i]) + ", " + size;
                Ratio(what.c_str(), "BM_ExposeExactAdversarial/" + std::to_string(i) + "/" + size,
                      std::string("BM_FullExpose/") + size + "/1");
            }
        std::printf("\n%-50s %10s %10s %8s\n", "window picture against compressing its frame", "picture", "floor",
                    "ratio");
        Ratio("1920x1080 plot, one paint and the PNG", "BM_WindowPicture/1", "BM_WindowPicture/0");
    }
    void Ratio(const char *what, const std::string &exact, const std::string &sampled) const {
        double a = Get(exact), b = Get(sampled);
        if (a > 0 && b > 0) std::printf("%-50s %10.1f %10.1f %8.2f\n", what, a, b, a / b);
    }

  private:
    double Get(const std::string &name) const {
        auto it = us_.find(name);
        return it == us_.end() ? 0.0 : it->second;
    }
    std::map<std::string, double> us_;
};

}  // namespace

int main(int argc, char **argv) { return RunAndPrintRatios<RatioReporter>(argc, argv); }
