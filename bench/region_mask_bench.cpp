// The cost of a region's bin mask for a 10,000-vertex lasso against the 65,536 separate
// containment tests the mask replaces. Its cost against a pass is in the analysis benchmark.
#include "lassos.h"
#include "roi/region_mask.h"

#include <benchmark/benchmark.h>

namespace {

void BM_MaskFreehandLasso(benchmark::State& state)
{
    const nimbra::BezierPath path = nimbra::bench::freehandLasso();
    for (auto _ : state) {
        nimbra::BinMask mask = nimbra::binMaskForPath(path);
        benchmark::DoNotOptimize(mask.data());
    }
}
BENCHMARK(BM_MaskFreehandLasso)->Unit(benchmark::kMillisecond);

void BM_MaskScribbleLasso(benchmark::State& state)
{
    const nimbra::BezierPath path = nimbra::bench::scribbleLasso();
    for (auto _ : state) {
        nimbra::BinMask mask = nimbra::binMaskForPath(path);
        benchmark::DoNotOptimize(mask.data());
    }
}
BENCHMARK(BM_MaskScribbleLasso)->Unit(benchmark::kMillisecond);

void BM_ContainsPointEveryBinFreehandLasso(benchmark::State& state)
{
    const nimbra::BezierPath path = nimbra::bench::freehandLasso();
    for (auto _ : state) {
        int inside = 0;
        for (int y = 0; y < 256; ++y)
            for (int x = 0; x < 256; ++x)
                inside += path.containsPoint({float(x), float(y)}) ? 1 : 0;
        benchmark::DoNotOptimize(inside);
    }
}
BENCHMARK(BM_ContainsPointEveryBinFreehandLasso)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
