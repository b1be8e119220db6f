// Encoding a 24-megapixel RGB image as TIFF in memory, against a memcpy of its bytes.
#include "image/bitmap.h"
#include "output/tiff_writer.h"

#include <benchmark/benchmark.h>
#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

namespace {

// At three bytes a pixel, 6000 x 4000 pixels give 72,000,000 sample bytes for an encode to read.
constexpr int width = 6000;
constexpr int height = 4000;

// Both bitmaps are built on the first call and kept for the process. The benchmarks call this
// before their loops, so filling the pixels is never timed.
const nimbra::Bitmap& image(bool planar)
{
    static const auto make = [](bool p) {
        auto b = nimbra::Bitmap::create(width, height, 3, false, p);
        // The fixed seed gives both arrangements the same byte sequence in every run, so timings
        // stay comparable.
        std::mt19937 random(2);
        for (std::size_t i = 0; i < b->byteCount(); ++i)
            b->bitmapData()[i] = static_cast<std::uint8_t>(random());
        return std::move(*b);
    };
    static const nimbra::Bitmap meshed = make(false);
    static const nimbra::Bitmap planarBitmap = make(true);
    return planar ? planarBitmap : meshed;
}

void BM_EncodeTiff(benchmark::State& state)
{
    const nimbra::Bitmap& bitmap = image(state.range(0) != 0);
    for (auto _ : state) {
        nimbra::TiffEncodeResult encoded = nimbra::encodeTiff(bitmap);
        benchmark::DoNotOptimize(encoded.data->data());
    }
    state.SetBytesProcessed(state.iterations() * std::int64_t(bitmap.byteCount()));
}
// 0: meshed, 1: planar (meshed on the way).
BENCHMARK(BM_EncodeTiff)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_MemcpyBaseline(benchmark::State& state)
{
    const nimbra::Bitmap& bitmap = image(false);
    for (auto _ : state) {
        // The vector is allocated and zeroed inside the loop, so the baseline pays for fresh
        // memory as well as for the copy.
        std::vector<std::uint8_t> copy(bitmap.byteCount());
        std::memcpy(copy.data(), bitmap.bitmapData(), copy.size());
        benchmark::DoNotOptimize(copy.data());
    }
    state.SetBytesProcessed(state.iterations() * std::int64_t(bitmap.byteCount()));
}
BENCHMARK(BM_MemcpyBaseline)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
