// The main of a benchmark program whose reporter prints a table of ratios
// (PrintRatios) after all the runs.
#pragma once
#include <benchmark/benchmark.h>

template <class Reporter>
int RunAndPrintRatios(int argc, char **argv) {
    benchmark::Initialize(&argc, argv);
    Reporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatios();
    benchmark::Shutdown();
    return 0;
}
