#include "analysis/scatter_gram.h"

#include "analysis/channel_pair.h"
#include "analysis/parallel.h"
#include "analysis/pixel_layouts.h"
#include "analysis/region_walk.h"

#include <algorithm>
#include <atomic>
#include <vector>

namespace nimbra {

namespace {

using detail::blockPixels;

// One thread's share of a pass: 32-bit counters, folded into 64-bit ones before they could
// overflow.
struct WorkerCounts
{
    std::vector<std::uint32_t> narrow;
    std::vector<std::int64_t> wide;
    std::uint64_t blackBlocks = 0;
    std::uint64_t sinceFold = 0;

    void fold()
    {
        if (wide.empty())
            wide.assign(JointHistogram::binCount, 0);
        for (int k = 0; k < JointHistogram::binCount; ++k) {
            wide[k] += narrow[k];
            narrow[k] = 0;
        }
        sinceFold = 0;
    }
};

template <class Layout>
void countRows(const Layout& layout, const RegionWalk& walk, const PassTuning& tuning,
               int threadCount, std::vector<WorkerCounts>& workers)
{
    const std::int64_t rowPixels = walk.pixelsPerRow();
    const auto rowCount = static_cast<std::int64_t>(walk.rows.size());
    const std::uint64_t limit =
        std::max<std::uint64_t>(tuning.subCounterLimit, static_cast<std::uint64_t>(rowPixels));

    // Rows are handed out in small batches so that threads finishing early take more.
    const std::int64_t batch = std::max<std::int64_t>(1, rowCount / (8 * threadCount));
    std::atomic<std::int64_t> nextRow{0};

    workers.resize(static_cast<std::size_t>(threadCount));
    runWorkers(threadCount, [&](int w) {
        WorkerCounts& counts = workers[static_cast<std::size_t>(w)];
        // Each thread clears its own table, in parallel and in its own cache.
        counts.narrow.assign(JointHistogram::binCount, 0);
        std::uint32_t* table = counts.narrow.data();
        std::uint64_t black = 0;
        for (;;) {
            const std::int64_t begin = nextRow.fetch_add(batch, std::memory_order_relaxed);
            if (begin >= rowCount)
                break;
            const std::int64_t end = std::min(rowCount, begin + batch);
            for (std::int64_t r = begin; r < end; ++r) {
                if (counts.sinceFold + static_cast<std::uint64_t>(rowPixels) > limit)
                    counts.fold();
                for (const ColumnRun& run : walk.columnRuns)
                    detail::countKeys(
                        layout, walk.rows[static_cast<std::size_t>(r)], run.first, run.count,
                        [table](std::uint32_t key) { ++table[key]; }, [&black] { ++black; });
                counts.sinceFold += static_cast<std::uint64_t>(rowPixels);
            }
        }
        counts.blackBlocks = black;
    });
}

} // namespace

std::optional<Bitmap> createScatterGramBitmap()
{
    return Bitmap::create(256, 256, 3, false, false);
}

JointHistogram accumulateJointHistogram(const Bitmap& bitmap, const ImageGeometry& geometry,
                                        const Rect& region, int rgbCombo, const PassTuning& tuning)
{
    JointHistogram histogram(rgbCombo);
    if (!detail::readableLayout(bitmap))
        return histogram;
    const RegionWalk walk =
        planRegionWalk(region, geometry.imageHeight, bitmap.pixelsWide(), bitmap.pixelsHigh());
    if (walk.empty())
        return histogram;

    const std::int64_t pixels = walk.pixelCount();
    const std::int64_t perThread = std::max<std::int64_t>(1, tuning.minimumPixelsPerThread);
    const auto threadCount = static_cast<int>(std::min<std::int64_t>(
        {effectiveThreadCount(tuning.threadCount), (pixels + perThread - 1) / perThread,
         static_cast<std::int64_t>(walk.rows.size())}));

    std::vector<WorkerCounts> workers;
    // The pass only reads; the layouts hold writable pointers because the reflection shares them.
    auto* data = const_cast<std::uint8_t*>(bitmap.bitmapData());
    detail::withLayout(data, bitmap, rgbCombo, [&](const auto& layout) {
        countRows(layout, walk, tuning, threadCount, workers);
    });

    // Merge slices of the bins in parallel; each slice adds up every worker's counts.
    std::int64_t* out = histogram.data();
    const int slices = threadCount;
    runWorkers(slices, [&](int s) {
        const int begin = JointHistogram::binCount / slices * s;
        const int end = s + 1 == slices ? JointHistogram::binCount
                                        : JointHistogram::binCount / slices * (s + 1);
        for (const WorkerCounts& w : workers) {
            if (w.narrow.empty())
                continue;
            const std::uint32_t* narrow = w.narrow.data();
            for (int k = begin; k < end; ++k)
                out[k] += narrow[k];
            if (!w.wide.empty()) {
                const std::int64_t* wide = w.wide.data();
                for (int k = begin; k < end; ++k)
                    out[k] += wide[k];
            }
        }
    });
    for (const WorkerCounts& w : workers)
        out[0] += static_cast<std::int64_t>(w.blackBlocks) * blockPixels;
    return histogram;
}

void paintScatterGram(const JointHistogram& histogram, Bitmap& scatterGram)
{
    const ChannelPair& pair = channelPair(histogram.rgbCombo());
    const std::int64_t* counts = histogram.data();
    const int stride = scatterGram.samplesPerPixel();
    for (int y = 0; y < 256; ++y) {
        std::uint8_t* row = scatterGram.bitmapData() + (255 - y) * scatterGram.bytesPerRow();
        for (int x = 0; x < 256; ++x) {
            if (counts[JointHistogram::key(false, x, y)] == 0 &&
                counts[JointHistogram::key(true, x, y)] == 0)
                continue;
            std::uint8_t* bin = row + x * stride;
            bin[pair.xChannel] = static_cast<std::uint8_t>(x);
            bin[pair.yChannel] = static_cast<std::uint8_t>(y);
        }
    }
}

ColourClassCounts colourClassCounts(const JointHistogram& histogram)
{
    const ChannelPair& pair = channelPair(histogram.rgbCombo());
    // The class of each combination of (x lit, y lit, third lit).
    std::optional<ColourClass> classes[8];
    for (int c = 0; c < 8; ++c) {
        bool lit[3];
        lit[pair.xChannel] = (c & 1) != 0;
        lit[pair.yChannel] = (c & 2) != 0;
        lit[pair.thirdChannel] = (c & 4) != 0;
        classes[c] = colourClassOf(lit[0], lit[1], lit[2]);
    }
    std::int64_t byLit[8] = {};
    const std::int64_t* counts = histogram.data();
    for (int third = 0; third < 2; ++third)
        for (int y = 0; y < 256; ++y)
            for (int x = 0; x < 256; ++x)
                byLit[(x > 0 ? 1 : 0) | (y > 0 ? 2 : 0) | (third << 2)] +=
                    counts[JointHistogram::key(third != 0, x, y)];

    ColourClassCounts result;
    for (int c = 0; c < 8; ++c) {
        result.totalPixelCount += byLit[c];
        if (classes[c])
            result.count(*classes[c]) += byLit[c];
    }
    return result;
}

CoefficientSums coefficientSums(const JointHistogram& histogram)
{
    const std::int64_t* counts = histogram.data();
    CoefficientSums s;
    for (int y = 0; y < 256; ++y) {
        for (int x = 0; x < 256; ++x) {
            const std::int64_t n =
                counts[JointHistogram::key(false, x, y)] + counts[JointHistogram::key(true, x, y)];
            if (n == 0 || (x == 0 && y == 0))
                continue;
            s.sumPixelsXYAxis += n * x * y;
            s.sumPixelsXAxis += n * x;
            s.sumPixelsXSquaredAxis += n * x * x;
            s.sumPixelsYAxis += n * y;
            s.sumPixelsYSquaredAxis += n * y * y;
            s.sumPixelCount += n;
            if (y > 0)
                s.sumColocPixelsXAxis += n * x;
            if (x > 0)
                s.sumColocPixelsYAxis += n * y;
        }
    }
    return s;
}

ScatterGramPass calculateScatterGram(const Bitmap& displayedBitmap, const ImageGeometry& geometry,
                                     const Rect& region, int rgbCombo, int threadCount)
{
    PassTuning tuning;
    tuning.threadCount = threadCount;
    return calculateScatterGram(displayedBitmap, geometry, region, rgbCombo, tuning);
}

ScatterGramPass calculateScatterGram(const Bitmap& displayedBitmap, const ImageGeometry& geometry,
                                     const Rect& region, int rgbCombo, const PassTuning& tuning)
{
    std::optional<Bitmap> gram = createScatterGramBitmap();
    if (!gram)
        return ScatterGramPass{std::nullopt, {}, {}, JointHistogram(rgbCombo)};
    ScatterGramPass pass{
        std::move(gram),
        {},
        {},
        accumulateJointHistogram(displayedBitmap, geometry, region, rgbCombo, tuning)};
    paintScatterGram(pass.histogram, *pass.scatterGramBitmap);
    pass.counts = colourClassCounts(pass.histogram);
    pass.sums = coefficientSums(pass.histogram);
    return pass;
}

ScatterGramPass emptyScatterGramPass(int rgbCombo)
{
    ScatterGramPass pass{createScatterGramBitmap(), {}, {}, JointHistogram(rgbCombo)};
    return pass;
}

} // namespace nimbra
