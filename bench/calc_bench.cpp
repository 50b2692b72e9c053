// ns per evaluation of ComputeExpr, of muparser's Eval() and of plain C++ code
// computing the same formulas, and ns per value of ComputeExprRow and of the
// plain formula over a row, and of ComputeExprSlopeRow (each value with its
// derivative); prints ComputeExpr / muparser, row / formula and slope row / row.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "calc.h"
#include "ratio_main.h"
#ifdef HAVE_MUPARSER
#include <muParser.h>
#endif

namespace {

// Values pass through a register the compiler must assume is read and
// changed; DoNotOptimize on a double has been seen to read a stale slot here.
inline void Barrier(double &v) { asm volatile("" : "+x"(v)); }

struct Formula {
    const char *text;
    double (*native)(double);
};

const Formula kFormulas[] = {
    {"sin(x)", [](double x) { return std::sin(x); }},
    {"x^2+3*x-1", [](double x) { return std::pow(x, 2) + 3 * x - 1; }},
    {"sin(x)*cos(x)+x^2/(1+x^2)",
     [](double x) { return std::sin(x) * std::cos(x) + std::pow(x, 2) / (1 + std::pow(x, 2)); }},
    {"log(exp(x)+2*sin(x)/(1-x^2))",
     [](double x) { return std::log(std::exp(x) + 2 * std::sin(x) / (1 - std::pow(x, 2))); }},
    {"sqrt(fabs(x))*tanh(x)", [](double x) { return std::sqrt(std::fabs(x)) * std::tanh(x); }},
};

// x walks over [0.1, 0.9): every formula is defined and no evaluation fails there.
// Compiles the formula into e; false (and the benchmark skipped) when it fails.
bool Compile(benchmark::State &state, const Formula &f, Expression *e) {
    std::strcpy(e->buffer, f.text);
    if (ParseExpr(e) == 0) return true;
    state.SkipWithError(serror);
    return false;
}

constexpr int kSteps = 1024;
inline double XAt(int i) { return 0.1 + 0.8 * (i % kSteps) / kSteps; }

// One value at a time: with the plan the engine builds (as ComputeExpr runs
// every compiled record), or with the program itself run step by step, as
// for a record without a plan.
void OneValue(benchmark::State &state, bool with_plan) {
    const Formula &f = kFormulas[state.range(0)];
    Expression e{};
    if (!Compile(state, f, &e)) return;
    if (!with_plan) e.plan.ready = 0;
    int i = 0;
    for (auto _ : state) {
        double x = XAt(i++);
        Barrier(x);
        SetExprParameter(&e, 'x', x);
        double r;
        if (ComputeExpr(&e, &r) != 0) {
            state.SkipWithError(serror);
            return;
        }
        Barrier(r);
    }
    state.SetLabel(f.text);
}

void BM_ComputeExpr(benchmark::State &state) { OneValue(state, true); }
void BM_Program(benchmark::State &state) { OneValue(state, false); }

void BM_Native(benchmark::State &state) {
    const Formula &f = kFormulas[state.range(0)];
    int i = 0;
    for (auto _ : state) {
        double x = XAt(i++);
        Barrier(x);
        double r = f.native(x);
        Barrier(r);
    }
    state.SetLabel(f.text);
}

// A row of values, as the plot evaluates its columns.
constexpr int kRow = 1920;
const std::vector<double> &RowValues() {
    static std::vector<double> xs = [] {
        std::vector<double> v(kRow);
        for (int i = 0; i < kRow; i++) v[i] = XAt(i * kSteps / kRow);
        return v;
    }();
    return xs;
}

// ns per value of ComputeExprRow over a row of 1920 values.
void BM_ComputeExprRow(benchmark::State &state) {
    const Formula &f = kFormulas[state.range(0)];
    Expression e{};
    if (!Compile(state, f, &e)) return;
    const std::vector<double> &xs = RowValues();
    std::vector<double> r(kRow);
    std::vector<signed char> rc(kRow);
    for (auto _ : state) {
        if (ComputeExprRow(&e, 'x', xs.data(), kRow, r.data(), rc.data()) != kRow) {
            state.SkipWithError(serror);
            return;
        }
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kRow);
    state.SetLabel(f.text);
}

// ns per value of ComputeExprSlopeRow over the same row: each value with its
// derivative in x.
void BM_ComputeExprSlopeRow(benchmark::State &state) {
    const Formula &f = kFormulas[state.range(0)];
    Expression e{};
    if (!Compile(state, f, &e)) return;
    const std::vector<double> &xs = RowValues();
    std::vector<double> r(kRow), d(kRow);
    std::vector<signed char> rc(kRow);
    for (auto _ : state) {
        if (ComputeExprSlopeRow(&e, 'x', xs.data(), kRow, r.data(), d.data(), rc.data()) != kRow) {
            state.SkipWithError(serror);
            return;
        }
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kRow);
    state.SetLabel(f.text);
}

// ns per value of the plain formula over the same row; each value passes the
// barrier, so the compiler computes one value after the other as written.
void BM_NativeRow(benchmark::State &state) {
    const Formula &f = kFormulas[state.range(0)];
    const std::vector<double> &xs = RowValues();
    std::vector<double> r(kRow);
    for (auto _ : state) {
        for (int i = 0; i < kRow; i++) {
            double x = xs[i];
            Barrier(x);
            double y = f.native(x);
            Barrier(y);
            r[i] = y;
        }
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kRow);
    state.SetLabel(f.text);
}

#ifdef HAVE_MUPARSER
double Fabs(double v) { return std::fabs(v); }

void BM_MuParser(benchmark::State &state) {
    const Formula &f = kFormulas[state.range(0)];
    double x = 0.5;
    mu::Parser p;
    p.DefineVar("x", &x);
    p.DefineFun("fabs", Fabs);
    p.SetExpr(f.text);
    // the peer must compute the same value, or the comparison means nothing
    if (std::fabs(p.Eval() - f.native(x)) > 1e-12) {
        state.SkipWithError("muparser disagrees with the formula");
        return;
    }
    int i = 0;
    for (auto _ : state) {
        x = XAt(i++);
        Barrier(x);
        double r = p.Eval();
        Barrier(r);
    }
    state.SetLabel(f.text);
}
BENCHMARK(BM_MuParser)->DenseRange(0, 4);
#endif

BENCHMARK(BM_ComputeExpr)->DenseRange(0, 4);
BENCHMARK(BM_Program)->DenseRange(0, 4);
BENCHMARK(BM_Native)->DenseRange(0, 4);
BENCHMARK(BM_ComputeExprRow)->DenseRange(0, 4);
BENCHMARK(BM_NativeRow)->DenseRange(0, 4);
BENCHMARK(BM_ComputeExprSlopeRow)->DenseRange(0, 4);

// Keeps ns per evaluation of every benchmark so that the ratios can be printed last.
class RatioReporter : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run> &runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run &r : runs)
            if (r.run_type == Run::RT_Iteration && !r.error_occurred) {
                // CPU time: the machine is shared; the row benchmarks count ns per value
                double per = r.counters.count("items_per_second") ? double(kRow) : 1.0;
                Keep(r.run_name.str(), r.GetAdjustedCPUTime() / per);
            }
    }
    void PrintRatios() const {
        std::printf("\nns per value (fastest run)\n%-30s %8s %8s %8s %8s %8s %8s %8s %9s %9s %9s\n", "expression",
                    "calc", "program", "muparser", "native", "row", "nat.row", "slope", "calc/mu", "row/nat",
                    "slope/row");
        for (int i = 0; i < 5; i++) {
            double calc = Get("BM_ComputeExpr", i), program = Get("BM_Program", i), mu = Get("BM_MuParser", i), native = Get("BM_Native", i);
            double row = Get("BM_ComputeExprRow", i), native_row = Get("BM_NativeRow", i);
            double slope = Get("BM_ComputeExprSlopeRow", i);
            std::printf("%-30s %8.2f %8.2f %8.2f %8.2f %8.2f %8.2f %8.2f %9.2f %9.2f %9.2f\n", kFormulas[i].text, calc,
                        program, mu, native, row, native_row, slope, mu > 0 ? calc / mu : 0.0,
                        native_row > 0 ? row / native_row : 0.0, row > 0 ? slope / row : 0.0);
        }
    }

  private:
    // With --benchmark_repetitions the fastest run stands: it is the one least disturbed.
    void Keep(const std::string &name, double ns) {
        auto it = ns_.find(name);
        if (it == ns_.end() || ns < it->second) ns_[name] = ns;
    }
    double Get(const char *benchmark, int arg) const {
        char name[64];
        std::snprintf(name, sizeof name, "%s/%d", benchmark, arg);
        auto it = ns_.find(name);
        return it == ns_.end() ? 0.0 : it->second;
    }
    std::map<std::string, double> ns_;
};

}  // namespace

int main(int argc, char **argv) { return RunAndPrintRatios<RatioReporter>(argc, argv); }
