#include "game/economy/Formatters.h"

#include <array>
#include <benchmark/benchmark.h>

namespace {

using Larkspur::Economy::Formatters;

// One value per formatting path: plain "0.##", a small suffix, a mid-table suffix, the last one.
constexpr std::array<double, 4> kValues = {123.45, 12345.0, 1.5e15, 1e305};

void BM_FormatValue(benchmark::State& state) {
    const auto& formatter = Formatters::NumberFormatter();
    const double value = kValues[static_cast<std::size_t>(state.range(0))];
    for (auto _ : state) {
        benchmark::DoNotOptimize(formatter.FormatValue(value));
    }
    state.SetLabel(formatter.FormatValue(value));
}
BENCHMARK(BM_FormatValue)->DenseRange(0, static_cast<int>(kValues.size()) - 1);

} // namespace
