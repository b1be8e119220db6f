// The statistics of a 24-megapixel fluorescence-like image against one analysis pass over it: the
// thresholds (both searches), Spearman's rho and the ICQ from the pass's histogram, the density
// picture, and the significance test (its blocks, and ten rounds). At the end the ratios are
// printed. Run with a small --benchmark_min_time (0.3).
#include "analysis/parallel.h"
#include "analysis/scatter_gram.h"
#include "analysis/statistics/colocalization_statistics.h"
#include "analysis/statistics/density_map.h"
#include "analysis/statistics/significance.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <cmath>
#include <cstdio>
#include <map>
#include <random>
#include <string>

namespace {

using namespace nimbra;

// Builds one synthetic image and its joint histogram before the timing, then measures the steps
// that work on them and prints each time over that of a full analysis pass. The statistics and the
// density picture start from the histogram, while the pass and the blocking read the image, and
// the significance rounds start from blocks made once. The reporter finds the times by their full
// names, which include the argument and the /real_time suffix, so a change to a registration has
// to be repeated in Finalize.
constexpr int width = 6000;
constexpr int height = 4000; // 24 megapixels

// Cells of green with red partly following it and noise everywhere, on a dim background.
const Bitmap& image()
{
    static const Bitmap bitmap = [] {
        Bitmap b = *Bitmap::create(width, height, 3, false, false);
        std::mt19937 random(17);
        std::uniform_real_distribution<float> uniform(0.0f, 1.0f);
        std::uint8_t* p = b.bitmapData();
        for (std::int64_t i = 0; i < std::int64_t{width} * height; ++i) {
            // The background is 0 to 11 in red and 0 to 8 in green.
            p[3 * i] = static_cast<std::uint8_t>(random() % 12);
            p[3 * i + 1] = static_cast<std::uint8_t>(random() % 9);
        }
        for (int cell = 0; cell < 4000; ++cell) {
            const float cx = uniform(random) * width, cy = uniform(random) * height;
            const float r = 15 + uniform(random) * 45;
            const float green = 80 + uniform(random) * 170, red = uniform(random) * 200;
            for (int y = std::max(0, int(cy - r)); y < std::min(height, int(cy + r)); ++y)
                for (int x = std::max(0, int(cx - r)); x < std::min(width, int(cx + r)); ++x) {
                    const float d = ((x - cx) * (x - cx) + (y - cy) * (y - cy)) / (r * r);
                    if (d >= 1)
                        continue;
                    std::uint8_t* q = p + (std::int64_t{y} * width + x) * 3;
                    // Brightness falls from 1 at the centre towards 0.2 at the edge. Red takes the
                    // factor squared, so it follows green without being proportional to it: at d =
                    // 0.5 the factor is 0.6, and strengths of 100 add 60 to green but 36 to red.
                    // Cells add to what is there, so overlaps grow brighter up to 255.
                    const float f = 1 - 0.8f * d;
                    q[1] = static_cast<std::uint8_t>(std::min(255.0f, q[1] + green * f));
                    q[0] = static_cast<std::uint8_t>(std::min(255.0f, q[0] + red * f * f));
                }
        }
        return b;
    }();
    return bitmap;
}

ImageGeometry geometry()
{
    return imageGeometryOf(image(), Size{float(width), float(height)});
}

Rect wholeImage()
{
    return makeRect(0, 0, float(width), float(height));
}

// Accumulated once and kept, so the benchmarks that start from it don't pay for reading the image.
const JointHistogram& histogram()
{
    static const JointHistogram h = accumulateJointHistogram(image(), geometry(), wholeImage(), 0);
    return h;
}

void Pass(benchmark::State& state)
{
    for (auto _ : state) {
        ScatterGramPass pass = calculateScatterGram(image(), geometry(), wholeImage(), 0);
        benchmark::DoNotOptimize(pass.sums);
    }
}

void Statistics(benchmark::State& state)
{
    // Argument 0 selects the stepwise search and 1 the bisection; the ratios are printed under
    // these numbers.
    const auto search =
        state.range(0) == 0 ? ThresholdSearch::stepwise : ThresholdSearch::bisection;
    const JointHistogram& h = histogram();
    for (auto _ : state) {
        ColocalizationStatistics s = calculateStatistics(h, search);
        benchmark::DoNotOptimize(s.costes.T1);
    }
    // Calculated once more outside the timed loop, since the loop's result is gone by now. The
    // counters put the steps and thresholds of the two searches side by side in the table.
    const ColocalizationStatistics s = calculateStatistics(h, search);
    state.counters["steps"] = static_cast<double>(s.costes.steps.size());
    state.counters["T1"] = s.costes.T1;
    state.counters["T2"] = s.costes.T2;
}

void Density(benchmark::State& state)
{
    const JointHistogram& h = histogram();
    for (auto _ : state) {
        QImage picture = densityImage(h);
        benchmark::DoNotOptimize(picture.constBits());
    }
}

void SignificanceBlocks(benchmark::State& state)
{
    for (auto _ : state) {
        std::optional<BlockedChannels> blocks =
            blockChannels(image(), geometry(), wholeImage(), 0, 3);
        benchmark::DoNotOptimize(blocks->x.data());
    }
}

void SignificanceRounds(benchmark::State& state)
{
    // Static because the library may call this function several times while it settles the
    // iteration count, and again for the other thread count. The blocks are made once, before the
    // loop, so only the ten rounds are timed.
    static const BlockedChannels blocks = *blockChannels(image(), geometry(), wholeImage(), 0, 3);
    SignificanceSettings settings;
    settings.randomisations = 10;
    settings.threadCount = static_cast<int>(state.range(0));
    for (auto _ : state) {
        SignificanceResult result = costesSignificance(blocks, settings);
        benchmark::DoNotOptimize(result.P);
    }
}

class RatioReporter : public benchmark::ConsoleReporter
{
public:
    // Rows such as mean and median are passed over, so a ratio rests on a real run, the last one
    // if there are repetitions.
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
        const auto ratio = [&](const std::string& a, const std::string& b) {
            // Both times must be in the same unit, here milliseconds. A benchmark that wasn't run
            // gives no line.
            const auto x = times_.find(a), y = times_.find(b);
            if (x != times_.end() && y != times_.end())
                std::printf("%-42s / %-16s %9.4f\n", a.c_str(), b.c_str(), x->second / y->second);
        };
        std::printf("\nratios\n");
        const std::string pass = "Pass/real_time";
        ratio("Statistics/0/real_time", pass);
        ratio("Statistics/1/real_time", pass);
        ratio("Density/real_time", pass);
        ratio("SignificanceBlocks/real_time", pass);
        ratio("SignificanceRounds/1/real_time", pass);
        // The thread count is part of the registered name, so this has to be the same value as the
        // second Arg of SignificanceRounds, for instance SignificanceRounds/8/real_time with eight
        // threads.
        const std::string all = std::to_string(effectiveThreadCount(0));
        ratio("SignificanceRounds/" + all + "/real_time", pass);
    }

private:
    std::map<std::string, double> times_;
};

} // namespace

BENCHMARK(Pass)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(Statistics)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(Density)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(SignificanceBlocks)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(SignificanceRounds)
    ->Arg(1)
    ->Arg(effectiveThreadCount(0))
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    // Made before any timing starts.
    image();
    // Without this call the first benchmark to need the histogram would build it, still ahead of
    // its own loop.
    histogram();
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
