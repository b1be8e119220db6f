// The background correction of a 24-megapixel RGB image against one read of every byte of the
// same buffer, on one thread and on all cores.
#include "background/background_correction.h"
#include "image/bitmap.h"
#include "read_baseline.h"

#include <QThreadPool>
#include <benchmark/benchmark.h>
#include <cstdint>
#include <random>

namespace {

constexpr int width = 6000;
constexpr int height = 4000;

nimbra::Bitmap& image()
{
    static nimbra::Bitmap bitmap = [] {
        auto b = nimbra::Bitmap::create(width, height, 3, false, false);
        std::mt19937 random(1);
        for (std::size_t i = 0; i < b->byteCount(); ++i)
            b->bitmapData()[i] = static_cast<std::uint8_t>(random());
        return std::move(*b);
    }();
    return bitmap;
}

int threadsFor(const benchmark::State& state)
{
    return state.range(0) == 0 ? QThreadPool::globalInstance()->maxThreadCount()
                               : static_cast<int>(state.range(0));
}

void BM_RemoveBackground(benchmark::State& state)
{
    nimbra::Bitmap& bitmap = image();
    // A level of 0 rewrites every byte as it was, so each run sees the same pixels.
    const nimbra::BackgroundLevels levels{0, 0, 0, 3};
    const int threads = threadsFor(state);
    for (auto _ : state) {
        nimbra::removeBackground(bitmap, levels, threads);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * std::int64_t(bitmap.byteCount()));
    state.counters["threads"] = threads;
}
BENCHMARK(BM_RemoveBackground)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

// The read baseline of the analysis benchmark, on the same bytes.
void BM_ReadBaseline(benchmark::State& state)
{
    const nimbra::Bitmap& bitmap = image();
    const int threads = threadsFor(state);
    for (auto _ : state)
        benchmark::DoNotOptimize(nimbra::bench::readAll(bitmap, threads));
    state.SetBytesProcessed(state.iterations() * std::int64_t(bitmap.byteCount()));
    state.counters["threads"] = threads;
}
BENCHMARK(BM_ReadBaseline)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
