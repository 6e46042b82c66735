// Exact fixed-point rounding against the C library's "%.2f": FormatNumber and RoundNumber on
// the amounts a VAT calculator sees (prices, sums, 19 % and 7 % of them, rates).
#include "Crt.h"
#include "NumberText.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <random>
#include <vector>

namespace {

const std::vector<double>& Amounts()
{
    static const std::vector<double> amounts = [] {
        std::mt19937_64 random(42);
        std::lognormal_distribution<double> price(4.0, 2.5); // cents to millions
        std::uniform_int_distribution<int> kind(0, 3);
        std::vector<double> values;
        for (int i = 0; i < 4096; ++i) {
            const double net = std::round(price(random) * 100) / 100;
            switch (kind(random)) {
            case 0: values.push_back(net); break;
            case 1: values.push_back(19.0 * 0.01 * net); break;
            case 2: values.push_back(net + 7.0 * 0.01 * net); break;
            default: values.push_back(-net / 1.19); break;
            }
        }
        return values;
    }();
    return amounts;
}

void BM_Snprintf2f(benchmark::State& state)
{
    const auto& values = Amounts();
    char buffer[kNumberTextSize];
    std::size_t i = 0;
    for (auto _ : state) {
        std::snprintf(buffer, sizeof buffer, "%.2f", values[i++ & 4095]);
        benchmark::DoNotOptimize(buffer);
    }
}
BENCHMARK(BM_Snprintf2f);

void BM_FormatNumberPlain(benchmark::State& state)
{
    const auto& values = Amounts();
    char buffer[kNumberTextSize];
    std::size_t i = 0;
    for (auto _ : state) {
        FormatNumber(buffer, values[i++ & 4095], 2, false, false);
        benchmark::DoNotOptimize(buffer);
    }
}
BENCHMARK(BM_FormatNumberPlain);

void BM_FormatNumberUserGrouped(benchmark::State& state)
{
    platform::SetUserDecimalSeparatorForTest(",");
    const auto& values = Amounts();
    char buffer[kNumberTextSize];
    std::size_t i = 0;
    for (auto _ : state) {
        FormatNumber(buffer, values[i++ & 4095], 2, true, true);
        benchmark::DoNotOptimize(buffer);
    }
}
BENCHMARK(BM_FormatNumberUserGrouped);

void BM_RoundNumber(benchmark::State& state)
{
    const auto& values = Amounts();
    std::size_t i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(RoundNumber(values[i++ & 4095], 2));
}
BENCHMARK(BM_RoundNumber);

// What the exact rule costs for values outside the 128-bit fast path.
void BM_FormatDoubleHugeAndTiny(benchmark::State& state)
{
    const double values[] = {1e300, 3.5e-200, 1.7976931348623157e308, 4.9e-324};
    std::size_t i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(platform::FormatDouble(values[i++ & 3], 'f', 2, ""));
}
BENCHMARK(BM_FormatDoubleHugeAndTiny);

} // namespace
