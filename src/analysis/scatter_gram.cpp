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

// More threads than this gain nothing; the bound also keeps the merge's 32-bit sums exact.
constexpr std::int64_t maximumThreads = 1024;

// One thread's share of a pass. The counters are 16-bit, so that a thread's table is small to
// clear and to merge and stays in its core's cache; each time one wraps to 0 its bin is noted,
// and every note adds 65,536 when the tables are merged. Nothing can overflow.
struct alignas(64) WorkerCounts
{
    std::vector<std::uint16_t> counts;
    std::vector<std::uint32_t> wrapped;
    std::uint64_t blackBlocks = 0;
};

template <class Layout>
void countRows(const Layout& layout, const RegionWalk& walk, int threadCount,
               std::vector<WorkerCounts>& workers)
{
    const auto rowCount = static_cast<std::int64_t>(walk.rows.size());
    // Rows are handed out in small batches so that threads finishing early take more.
    const std::int64_t batch = std::max<std::int64_t>(1, rowCount / (8 * threadCount));
    std::atomic<std::int64_t> nextRow{0};

    workers.resize(static_cast<std::size_t>(threadCount));
    runWorkers(threadCount, [&](int w) {
        WorkerCounts& worker = workers[static_cast<std::size_t>(w)];
        // Each thread clears its own table, in parallel and in its own cache.
        worker.counts.assign(JointHistogram::binCount, 0);
        std::uint16_t* table = worker.counts.data();
        std::vector<std::uint32_t>& wrapped = worker.wrapped;
        std::uint64_t black = 0;
        auto count = [table, &wrapped](std::uint32_t key) {
            if (__builtin_expect(++table[key] == 0, 0))
                wrapped.push_back(key);
        };
        for (;;) {
            const std::int64_t begin = nextRow.fetch_add(batch, std::memory_order_relaxed);
            if (begin >= rowCount)
                break;
            const std::int64_t end = std::min(rowCount, begin + batch);
            for (std::int64_t r = begin; r < end; ++r)
                for (const ColumnRun& run : walk.columnRuns)
                    detail::countKeys(layout, walk.rows[static_cast<std::size_t>(r)], run.first,
                                      run.count, count, [&black] { ++black; });
        }
        worker.blackBlocks = black;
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
         static_cast<std::int64_t>(walk.rows.size()), maximumThreads}));

    std::vector<WorkerCounts> workers;
    // The pass only reads; the layouts hold writable pointers because the reflection shares them.
    auto* data = const_cast<std::uint8_t*>(bitmap.bitmapData());
    detail::withLayout(data, bitmap, rgbCombo,
                       [&](const auto& layout) { countRows(layout, walk, threadCount, workers); });

    // Merge slices of the bins in parallel. Each slice is summed a chunk at a time over every
    // thread's table into a buffer that stays in the cache, then written once.
    std::int64_t* out = histogram.data();
    const int slices = threadCount;
    runWorkers(slices, [&](int s) {
        constexpr int chunk = 1024;
        const int begin = JointHistogram::binCount / slices * s;
        const int end = s + 1 == slices ? JointHistogram::binCount
                                        : JointHistogram::binCount / slices * (s + 1);
        for (int k0 = begin; k0 < end; k0 += chunk) {
            const int n = std::min(chunk, end - k0);
            // At most 65,535 per thread and bin, so 32 bits hold the sum.
            std::uint32_t sum[chunk] = {};
            for (const WorkerCounts& w : workers) {
                const std::uint16_t* counts = w.counts.data() + k0;
                for (int i = 0; i < n; ++i)
                    sum[i] += counts[i];
            }
            for (int i = 0; i < n; ++i)
                out[k0 + i] = sum[i];
        }
    });
    for (const WorkerCounts& w : workers) {
        for (std::uint32_t key : w.wrapped)
            out[key] += 0x10000;
        out[0] += static_cast<std::int64_t>(w.blackBlocks) * blockPixels;
    }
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
