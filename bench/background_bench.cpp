// The background correction of a 24-megapixel RGB image against one read of every byte of the
// same buffer, on one thread and on all cores.
#include "background/background_correction.h"
#include "image/bitmap.h"

#include <QThreadPool>
#include <QtConcurrent/QtConcurrentMap>
#include <benchmark/benchmark.h>
#include <cstdint>
#include <random>
#include <vector>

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

// A sum the compiler vectorises: 256 bytes fit a 16-bit partial sum.
std::uint64_t sumBytes(const std::uint8_t* p, std::size_t n)
{
    std::uint64_t total = 0;
    std::size_t i = 0;
    for (; i + 256 <= n; i += 256) {
        std::uint16_t partial = 0;
        for (int k = 0; k < 256; ++k)
            partial = static_cast<std::uint16_t>(partial + p[i + k]);
        total += partial;
    }
    for (; i < n; ++i)
        total += p[i];
    return total;
}

// Sums every byte once, split into as many row bands as threads.
void BM_SumEveryByteBaseline(benchmark::State& state)
{
    const nimbra::Bitmap& bitmap = image();
    const int threads = threadsFor(state);
    const std::size_t bandBytes = bitmap.byteCount() / threads;
    std::vector<std::pair<std::size_t, std::uint64_t>> bands(threads);
    for (auto _ : state) {
        for (int i = 0; i < threads; ++i)
            bands[i] = {i * bandBytes, 0};
        const auto sum = [&](std::pair<std::size_t, std::uint64_t>& band) {
            const std::uint8_t* p = bitmap.bitmapData() + band.first;
            const std::size_t n = band.first + bandBytes > bitmap.byteCount()
                                      ? bitmap.byteCount() - band.first
                                      : bandBytes;
            band.second = sumBytes(p, n);
        };
        if (threads == 1)
            sum(bands[0]);
        else
            QtConcurrent::blockingMap(bands, sum);
        std::uint64_t total = 0;
        for (const auto& band : bands)
            total += band.second;
        benchmark::DoNotOptimize(total);
    }
    state.SetBytesProcessed(state.iterations() * std::int64_t(bitmap.byteCount()));
    state.counters["threads"] = threads;
}
BENCHMARK(BM_SumEveryByteBaseline)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
