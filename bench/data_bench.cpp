// Data beside the curves: a million rows of CSV read into points (from a
// file, as --data reads it), and one fit of a three-parameter model to ten
// thousand points.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <random>
#include <string>
#include <unistd.h>
#include <vector>

#include "calc.h"
#include "data_file.h"
#include "fit_curve.h"
#include "fit_params.h"

namespace {

// A million rows "x,y" of a noisy sine, written once.
const std::string &MillionRows() {
    static const std::string path = [] {
        const std::string p = "/tmp/curvix_bench_rows." + std::to_string(getpid()) + ".csv";
        FILE *f = std::fopen(p.c_str(), "w");
        std::fputs("x,y\n", f);
        std::mt19937 gen(1);
        std::normal_distribution<double> noise(0, 0.05);
        for (int i = 0; i < 1000000; i++) {
            const double x = i * 1e-5;
            std::fprintf(f, "%.6f,%.6f\n", x, std::sin(x) + noise(gen));
        }
        std::fclose(f);
        std::atexit([] { std::remove(path.c_str()); });
        return p;
    }();
    return path;
}

void BM_LoadMillionRowsCsv(benchmark::State &st) {
    const DATA_SOURCE src = DataSourceOf(MillionRows().c_str());
    for (auto _ : st) {
        DATA_SET set;
        char message[256];
        if (!DataSetLoad(src, &set, message, sizeof message)) st.SkipWithError(message);
        benchmark::DoNotOptimize(set.x.data());
        benchmark::ClobberMemory();
    }
    st.SetItemsProcessed(st.iterations() * 1000000);
}
BENCHMARK(BM_LoadMillionRowsCsv)->Unit(benchmark::kMillisecond);

// y = a exp(-(x - b)^2 / (2 c^2)) with its exact derivatives
int Gauss(void *, const double *p, double x, double *v, double *g) {
    const double u = (x - p[1]) / p[2], e = std::exp(-u * u / 2);
    *v = p[0] * e;
    g[0] = e;
    g[1] = p[0] * e * u / p[2];
    g[2] = p[0] * e * u * u / p[2];
    return 1;
}

void BM_FitThreeParametersTenThousandPoints(benchmark::State &st) {
    std::mt19937 gen(7);
    std::normal_distribution<double> noise(0, 0.05);
    std::vector<double> x(10000), y(10000);
    const double truth[3] = {2.5, 0.7, 0.9}, start[3] = {1, 0, 2};
    for (int i = 0; i < 10000; i++) {
        double g[3];
        x[i] = -4 + 8.0 * i / 9999;
        Gauss(nullptr, truth, x[i], &y[i], g);
        y[i] += noise(gen);
    }
    for (auto _ : st) {
        FIT_RESULT r;
        if (!FitParams(FIT_MODEL{3, Gauss, nullptr}, x.data(), y.data(), 10000, start, &r))
            st.SkipWithError(r.message.c_str());
        benchmark::DoNotOptimize(r.value.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_FitThreeParametersTenThousandPoints)->Unit(benchmark::kMillisecond);

// The same fit with the model typed as an expression, as --fit and the Fit
// button run it: its Jacobian from the engine's exact slopes.
void BM_FitExpressionThreeParametersTenThousandPoints(benchmark::State &st) {
    std::mt19937 gen(7);
    std::normal_distribution<double> noise(0, 0.05);
    DATA_SET set;
    const double truth[3] = {2.5, 0.7, 0.9}, start[3] = {1, 0, 2};
    for (int i = 0; i < 10000; i++) {
        double y, g[3];
        const double x = -4 + 8.0 * i / 9999;
        Gauss(nullptr, truth, x, &y, g);
        set.x.push_back(x);
        set.y.push_back(y + noise(gen));
    }
    Expression e{};
    std::snprintf(e.buffer, sizeof e.buffer, "a*exp(-(x-b)^2/(2*c^2))");
    if (ParseExpr(&e) != 0) st.SkipWithError("no compile");
    for (auto _ : st) {
        FIT_RESULT r;
        if (!FitCurveParams(e, "abc", 3, start, set, &r)) st.SkipWithError(r.message.c_str());
        benchmark::DoNotOptimize(r.value.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_FitExpressionThreeParametersTenThousandPoints)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
