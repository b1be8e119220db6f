// The cost of making and copying a working bitmap, against a plain memcpy of the same bytes.
#include "image/bitmap.h"

#include <benchmark/benchmark.h>
#include <cstring>
#include <vector>

namespace {

// Times the copy of an RGB bitmap of 6000 x 4000 pixels and, as the baseline, a memcpy of
// 72,000,000 bytes into a new vector. In both, the destination is made and released inside the
// timed loop.
constexpr int width = 6000;
constexpr int height = 4000; // 24 megapixels

void BM_BitmapCopy(benchmark::State& state)
{
    auto bitmap = nimbra::Bitmap::create(width, height, 3, false, false);
    for (auto _ : state) {
        auto copy = bitmap->copy();
        benchmark::DoNotOptimize(copy->bitmapData());
    }
    state.SetBytesProcessed(state.iterations() * std::int64_t{width} * height * 3);
}
BENCHMARK(BM_BitmapCopy)->Unit(benchmark::kMillisecond);

void BM_MemcpyBaseline(benchmark::State& state)
{
    std::vector<std::uint8_t> source(std::size_t{width} * height * 3, 1);
    for (auto _ : state) {
        // The vector zeroes its bytes before memcpy overwrites them, and that is timed too.
        std::vector<std::uint8_t> copy(source.size());
        std::memcpy(copy.data(), source.data(), source.size());
        benchmark::DoNotOptimize(copy.data());
    }
    state.SetBytesProcessed(state.iterations() * std::int64_t(source.size()));
}
BENCHMARK(BM_MemcpyBaseline)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
