// The cost of a region's bin mask for a 10,000-vertex lasso, against one single-threaded
// histogram pass over a 24-megapixel image (one load and one increment per pixel) and against
// the 65,536 separate containment tests the mask replaces.
#include "roi/region_mask.h"

#include <benchmark/benchmark.h>
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

namespace {

constexpr int lassoVertices = 10000;

// A hand-drawn loop: small steps around a wobbling circle, crossing itself now and then.
nimbra::BezierPath freehandLasso()
{
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> wobble(-1.5f, 1.5f);
    nimbra::BezierPath path;
    float radius = 90.0f;
    for (int i = 0; i < lassoVertices; ++i) {
        radius = std::clamp(radius + wobble(rng), 40.0f, 125.0f);
        const float angle = 6.2831853f * 3.0f * float(i) / lassoVertices;
        const nimbra::Point p{128.0f + radius * std::cos(angle), 128.0f + radius * std::sin(angle)};
        if (i == 0)
            path.moveToPoint(p);
        else
            path.lineToPoint(p);
    }
    path.closePath();
    return path;
}

// The worst case: every vertex anywhere in the square, so each edge crosses many rows.
nimbra::BezierPath scribbleLasso()
{
    std::mt19937 rng(11);
    std::uniform_real_distribution<float> anywhere(0.0f, 256.0f);
    nimbra::BezierPath path;
    path.moveToPoint({anywhere(rng), anywhere(rng)});
    for (int i = 1; i < lassoVertices; ++i)
        path.lineToPoint({anywhere(rng), anywhere(rng)});
    path.closePath();
    return path;
}

void BM_MaskFreehandLasso(benchmark::State& state)
{
    const nimbra::BezierPath path = freehandLasso();
    for (auto _ : state) {
        nimbra::BinMask mask = nimbra::binMaskForPath(path);
        benchmark::DoNotOptimize(mask.data());
    }
}
BENCHMARK(BM_MaskFreehandLasso)->Unit(benchmark::kMillisecond);

void BM_MaskScribbleLasso(benchmark::State& state)
{
    const nimbra::BezierPath path = scribbleLasso();
    for (auto _ : state) {
        nimbra::BinMask mask = nimbra::binMaskForPath(path);
        benchmark::DoNotOptimize(mask.data());
    }
}
BENCHMARK(BM_MaskScribbleLasso)->Unit(benchmark::kMillisecond);

void BM_ContainsPointEveryBinFreehandLasso(benchmark::State& state)
{
    const nimbra::BezierPath path = freehandLasso();
    for (auto _ : state) {
        int inside = 0;
        for (int y = 0; y < 256; ++y)
            for (int x = 0; x < 256; ++x)
                inside += path.containsPoint({float(x), float(y)}) ? 1 : 0;
        benchmark::DoNotOptimize(inside);
    }
}
BENCHMARK(BM_ContainsPointEveryBinFreehandLasso)->Unit(benchmark::kMillisecond);

// The reference: a joint histogram of two channels over 24 megapixels of packed 0x00RRGGBB.
void BM_HistogramPass24MP(benchmark::State& state)
{
    std::vector<std::uint32_t> pixels(std::size_t{6000} * 4000);
    std::mt19937 rng(3);
    for (std::uint32_t& p : pixels)
        p = rng() & 0x00ffffffu;
    std::vector<std::int64_t> histogram(65536);
    for (auto _ : state) {
        for (const std::uint32_t p : pixels)
            ++histogram[(p >> 8) & 0xffffu];
        benchmark::DoNotOptimize(histogram.data());
    }
    state.SetItemsProcessed(state.iterations() * std::int64_t(pixels.size()));
}
BENCHMARK(BM_HistogramPass24MP)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
