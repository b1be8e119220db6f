// Merging channel planes of 24 megapixels into one RGB image, against copying a bitmap of the
// merged image's size.
#include "image/bitmap.h"
#include "image/channel_merge.h"

#include <benchmark/benchmark.h>
#include <vector>

namespace {

// Fills two planes with a repeatable pattern, merges them as red and green in the timed loop, and
// times the copy of an RGB bitmap as the baseline. The rates count pixels, not bytes, so the
// 8-bit, 16-bit and copy runs can be compared directly.
constexpr int width = 6000;
constexpr int height = 4000; // 24 megapixels

nimbra::ChannelPlane plane(int bits, int seed)
{
    std::optional<nimbra::ChannelPlane> p = nimbra::ChannelPlane::create(width, height, bits);
    const std::int64_t n = p->sampleCount();
    for (std::int64_t i = 0; i < n; ++i) {
        // The product is formed in 64 bits and cut to 32 after the shift. With i = 1 and seed = 1
        // the sum is 2654435762 and v is 20737779, which gives 243 as an 8-bit sample and 3827 as
        // a 16-bit one. The mask below keeps 16-bit samples at 4095 or less.
        const auto v = static_cast<std::uint32_t>((i * 2654435761u + seed) >> 7);
        if (bits == 8)
            p->samples8()[i] = static_cast<std::uint8_t>(v);
        else
            p->samples16()[i] = static_cast<std::uint16_t>(v & 0x0fff);
    }
    return std::move(*p);
}

void mergeTwo(benchmark::State& state, int bits)
{
    // The merge gets pointers to the planes, so they have to outlive the loop.
    const nimbra::ChannelPlane red = plane(bits, 1);
    const nimbra::ChannelPlane green = plane(bits, 2);
    for (auto _ : state) {
        nimbra::MergedChannels merged = nimbra::mergeChannels(
            {{&red, nimbra::ChannelColour::Red, "r"}, {&green, nimbra::ChannelColour::Green, "g"}});
        benchmark::DoNotOptimize(merged.image->bitmap().bitmapData());
    }
    state.SetItemsProcessed(state.iterations() * std::int64_t{width} * height);
}

void BM_MergeTwo8BitChannels(benchmark::State& state)
{
    mergeTwo(state, 8);
}
BENCHMARK(BM_MergeTwo8BitChannels)->Unit(benchmark::kMillisecond);

void BM_MergeTwo16BitChannels(benchmark::State& state)
{
    mergeTwo(state, 16);
}
BENCHMARK(BM_MergeTwo16BitChannels)->Unit(benchmark::kMillisecond);

void BM_RgbBitmapCopyBaseline(benchmark::State& state)
{
    auto bitmap = nimbra::Bitmap::create(width, height, 3, false, false);
    for (auto _ : state) {
        auto copy = bitmap->copy();
        benchmark::DoNotOptimize(copy->bitmapData());
    }
    state.SetItemsProcessed(state.iterations() * std::int64_t{width} * height);
}
BENCHMARK(BM_RgbBitmapCopyBaseline)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
