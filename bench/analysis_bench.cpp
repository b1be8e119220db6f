// The analysis passes against plain reads of the same bytes, on a 24-megapixel RGB image of
// random pixels and on a fluorescence-like one whose background (70 % of it) is black; the
// reflection (with and without making its copy) against the pass; a region recount on 1 and 100
// megapixels; the masks of two 10,000-vertex lassos against a one-thread pass. At the end the
// ratios are printed. Run with a small --benchmark_min_time (0.3).
#include "analysis/parallel.h"
#include "analysis/reflection.h"
#include "analysis/region_analysis.h"
#include "analysis/scatter_gram.h"
#include "lassos.h"
#include "read_baseline.h"
#include "roi/region_mask.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace {

using namespace nimbra;

// Registers its benchmarks at run time under names made of the case, the image and the thread
// count, runs them, and then divides the stored times by one another. The two large test images
// are built once and shared as constants. The reporter looks its times up by name, so the names
// put together in registerAll and in Finalize have to agree, down to the suffix the library adds.
// A benchmark that was filtered out leaves its ratios unprinted.
constexpr int width = 6000;
constexpr int height = 4000; // 24 megapixels

// Fills the buffer from an xorshift sequence, eight bytes per step, so equal seeds give equal
// pixels. The seed must not be 0: shifting and xoring 0 yields 0 again, and the image would be one
// colour.
Bitmap randomImage(int w, int h, std::uint64_t seed)
{
    Bitmap bitmap = *Bitmap::create(w, h, 3, false, false);
    std::uint64_t s = seed;
    std::uint8_t* p = bitmap.bitmapData();
    const std::size_t n = bitmap.byteCount();
    for (std::size_t i = 0; i + 8 <= n; i += 8) {
        s ^= s << 13;
        s ^= s >> 7;
        s ^= s << 17;
        std::memcpy(p + i, &s, 8);
    }
    return bitmap;
}

// Cells: discs of red and green with a falling edge and noise, some with a blue nucleus, on a
// black background, until 30 % of the pixels are lit.
Bitmap fluorescenceImage(int w, int h)
{
    Bitmap bitmap = *Bitmap::create(w, h, 3, false, false);
    std::mt19937 random(7);
    std::uniform_real_distribution<float> uniform(0.0f, 1.0f);
    std::normal_distribution<float> noise(0.0f, 8.0f);
    // The lower bound is 1, not 0, so a painted pixel never has red and green at 0. The test for a
    // black pixel below then recognises lit pixels, and one covered by two cells is counted once.
    auto clamp = [](float v) { return static_cast<std::uint8_t>(std::clamp(v, 1.0f, 255.0f)); };
    std::int64_t lit = 0;
    const std::int64_t target = std::int64_t{w} * h * 3 / 10;
    while (lit < target) {
        const float cx = uniform(random) * w, cy = uniform(random) * h;
        const float r = 20 + uniform(random) * 60;
        const float red = 100 + uniform(random) * 150, green = uniform(random) * 200;
        const bool nucleus = uniform(random) < 0.5f;
        for (int y = std::max(0, int(cy - r)); y < std::min(h, int(cy + r)); ++y) {
            for (int x = std::max(0, int(cx - r)); x < std::min(w, int(cx + r)); ++x) {
                // Squared distance from the centre over the squared radius, so the disc ends at 1
                // and no root is needed. Brightness falls with it from 1 towards 0.3: at d = 0.5
                // the factor is 0.65, and a red of 200 gives 130 before noise.
                const float d = ((x - cx) * (x - cx) + (y - cy) * (y - cy)) / (r * r);
                if (d >= 1)
                    continue;
                std::uint8_t* q = bitmap.bitmapData() + y * bitmap.bytesPerRow() + x * 3;
                if (q[0] == 0 && q[1] == 0 && q[2] == 0)
                    ++lit;
                const float f = 1 - 0.7f * d;
                q[0] = clamp(red * f + noise(random));
                q[1] = clamp(green * f + noise(random));
                // The nucleus reaches to about 0.55 of the radius. Elsewhere blue is set to 0,
                // which also wipes an earlier cell's nucleus lying underneath.
                q[2] = nucleus && d < 0.3f ? clamp(180 + noise(random)) : 0;
            }
        }
    }
    return bitmap;
}

const Bitmap& image(const std::string& name)
{
    // Both images are built on the first call, whichever name is asked for. The benchmarks call
    // this before their loops, so the building isn't timed.
    static const Bitmap random = randomImage(width, height, 0x9E3779B97F4A7C15ull);
    static const Bitmap fluorescence = fluorescenceImage(width, height);
    return name == "random" ? random : fluorescence;
}

ImageGeometry geometryOf(const Bitmap& b)
{
    return imageGeometryOf(b, Size{float(b.pixelsWide()), float(b.pixelsHigh())});
}

Rect wholeImage(const Bitmap& b)
{
    return makeRect(0, 0, float(b.pixelsWide()), float(b.pixelsHigh()));
}

// A disc of radius 70 around bin (140, 120), just under a quarter of the 65,536 bins. The
// comparison is strict: (209, 120) gives 4761 < 4900 and is in, (210, 120) gives 4900 and is out.
BinMask discMask()
{
    BinMask mask;
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x)
            mask.set(x, y, (x - 140) * (x - 140) + (y - 120) * (y - 120) < 70 * 70);
    return mask;
}

void registerAll()
{
    const int all = effectiveThreadCount(0);
    for (const std::string& name : {std::string("random"), std::string("fluorescence")}) {
        for (int threads : {1, all}) {
            const std::string suffix = "/" + name + "/threads:" + std::to_string(threads);
            // The lambda copies name and threads because it runs after these loop variables are
            // gone. UseRealTime matters with several workers, since the library by default goes by
            // the CPU time of the calling thread; it also appends /real_time to the name.
            benchmark::RegisterBenchmark(("Read" + suffix).c_str(),
                                         [name, threads](benchmark::State& state) {
                                             const Bitmap& b = image(name);
                                             for (auto _ : state)
                                                 benchmark::DoNotOptimize(
                                                     bench::readAll(b, threads));
                                         })
                ->Unit(benchmark::kMillisecond)
                ->UseRealTime();
            benchmark::RegisterBenchmark(("Pass" + suffix).c_str(),
                                         [name, threads](benchmark::State& state) {
                                             const Bitmap& b = image(name);
                                             for (auto _ : state) {
                                                 ScatterGramPass pass = calculateScatterGram(
                                                     b, geometryOf(b), wholeImage(b), 0, threads);
                                                 benchmark::DoNotOptimize(pass.sums);
                                             }
                                         })
                ->Unit(benchmark::kMillisecond)
                ->UseRealTime();
            benchmark::RegisterBenchmark(
                ("Reflect" + suffix).c_str(),
                [name, threads](benchmark::State& state) {
                    const Bitmap& b = image(name);
                    const RegionSelection selection = RegionSelection::fromMask(discMask());
                    for (auto _ : state) {
                        std::optional<Bitmap> painted = reflectWhitePixels(
                            b, geometryOf(b), wholeImage(b), 0, selection, {}, threads);
                        benchmark::DoNotOptimize(painted->bitmapData());
                    }
                })
                ->Unit(benchmark::kMillisecond)
                ->UseRealTime();
            benchmark::RegisterBenchmark(
                ("ReflectInPlace" + suffix).c_str(),
                [name, threads](benchmark::State& state) {
                    const Bitmap& b = image(name);
                    const RegionSelection selection = RegionSelection::fromMask(discMask());
                    std::optional<Bitmap> target = b.copy();
                    for (auto _ : state) {
                        // The iteration before may have left its colours in the target. The
                        // original pixels are put back with the clock stopped, so each iteration
                        // starts from the same image and the restoring isn't counted.
                        state.PauseTiming();
                        std::memcpy(target->bitmapData(), b.bitmapData(), b.byteCount());
                        state.ResumeTiming();
                        colorReflectedPixels(*target, geometryOf(b), wholeImage(b), 0, selection,
                                             {}, threads);
                        benchmark::DoNotOptimize(target->bitmapData());
                    }
                })
                ->Unit(benchmark::kMillisecond)
                ->UseRealTime();
        }
    }
    const std::pair<const char*, BezierPath (*)()> lassos[] = {
        {"LassoMask/freehand", bench::freehandLasso}, {"LassoMask/scribble", bench::scribbleLasso}};
    for (const auto& [name, lasso] : lassos) {
        // Before C++20 a structured binding can't be captured by its name alone, hence the
        // initialised copy of the function pointer. UseRealTime isn't set here, so these names get
        // no /real_time suffix.
        benchmark::RegisterBenchmark(name, [lasso = lasso](benchmark::State& state) {
            const BezierPath path = lasso();
            for (auto _ : state)
                benchmark::DoNotOptimize(binMaskForPath(path).data());
        })->Unit(benchmark::kMillisecond);
    }
    for (const int megapixels : {1, 100}) {
        benchmark::RegisterBenchmark(
            ("RegionRecount/" + std::to_string(megapixels) + "MP").c_str(),
            [megapixels](benchmark::State& state) {
                const int side = megapixels == 1 ? 1000 : 10000;
                // Built in a lambda so that the bitmap, with 300,000,000 bytes of pixels at 100
                // megapixels, is freed before timing starts. The recount gets only the histogram
                // and the mask, and the ratio of the two sizes shows whether its cost depends on
                // the image.
                const JointHistogram histogram = [&] {
                    const Bitmap b = randomImage(side, side, 42);
                    return accumulateJointHistogram(b, geometryOf(b), wholeImage(b), 0);
                }();
                const BinMask mask = discMask();
                for (auto _ : state)
                    benchmark::DoNotOptimize(calculateROIPixelCount(histogram, mask));
            })
            ->Unit(benchmark::kMicrosecond);
    }
}

// Prints each pass's time over its baseline's once the run is over.
class RatioReporter : public benchmark::ConsoleReporter
{
public:
    // The base class still prints the usual table. Only iteration runs are stored, not the mean or
    // median rows; with repetitions the last run stays.
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Iteration)
                times_[run.benchmark_name()] = run.GetAdjustedRealTime();
    }
    void Finalize() override
    {
        ConsoleReporter::Finalize();
        // The times are per iteration, in the unit the benchmark was registered with, so both
        // sides of a ratio need the same unit. A name that wasn't run prints nothing.
        auto ratio = [&](const std::string& a, const std::string& b) {
            const auto x = times_.find(a), y = times_.find(b);
            if (x != times_.end() && y != times_.end())
                std::printf("%-40s / %-36s %6.2f\n", a.c_str(), b.c_str(), x->second / y->second);
        };
        std::printf("\nratios\n");
        const std::string all = std::to_string(effectiveThreadCount(0));
        for (const std::string& name : {std::string("random"), std::string("fluorescence")})
            for (const std::string& threads : {std::string("1"), all}) {
                // Has to equal the registered suffix plus what UseRealTime appends, as in
                // Pass/random/threads:1/real_time.
                const std::string suffix = "/" + name + "/threads:" + threads + "/real_time";
                ratio("Pass" + suffix, "Read" + suffix);
                ratio("Reflect" + suffix, "Pass" + suffix);
                ratio("ReflectInPlace" + suffix, "Pass" + suffix);
            }
        ratio("RegionRecount/100MP", "RegionRecount/1MP");
        for (const std::string& lasso : {std::string("freehand"), std::string("scribble")})
            for (const std::string& name : {std::string("random"), std::string("fluorescence")})
                ratio("LassoMask/" + lasso, "Pass/" + name + "/threads:1/real_time");
    }

private:
    std::map<std::string, double> times_;
};

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    registerAll();
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
