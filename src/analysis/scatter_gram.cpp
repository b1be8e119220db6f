#include "analysis/scatter_gram.h"

#include "analysis/channel_pair.h"
#include "analysis/parallel.h"
#include "analysis/pixel_layouts.h"
#include "analysis/region_walk.h"

#include <algorithm>
#include <atomic>
#include <memory>
#include <thread>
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
    bool counted = false; // took rows; a thread that started too late has no table
};

// What a run of histogram rows adds to the colour classes and the coefficient sums.
struct RowTotals
{
    std::int64_t byLit[8] = {}; // pixels by x lit | y lit << 1 | third lit << 2
    CoefficientSums sums;
};

// Row y of the histogram, both halves, summed up a row at a time: the bin (0, 0) counts in no
// coefficient sum, and every product x * n or y * n is the one a per-bin loop would add.
void addRow(const std::int64_t* counts, int y, RowTotals& totals)
{
    const std::int64_t* dark = counts + JointHistogram::key(false, 0, y);
    const std::int64_t* lit = counts + JointHistogram::key(true, 0, y);
    std::int64_t darkX = 0, litX = 0, nx = 0, nxx = 0; // over x > 0
    for (int x = 1; x < 256; ++x) {
        darkX += dark[x];
        litX += lit[x];
        const std::int64_t n = dark[x] + lit[x];
        nx += n * x;
        nxx += n * x * x;
    }
    const int yLit = y > 0 ? 2 : 0;
    totals.byLit[yLit] += dark[0];
    totals.byLit[1 | yLit] += darkX;
    totals.byLit[4 | yLit] += lit[0];
    totals.byLit[5 | yLit] += litX;

    const std::int64_t xLit = darkX + litX;
    const std::int64_t counted = xLit + (y > 0 ? dark[0] + lit[0] : 0);
    CoefficientSums& s = totals.sums;
    s.sumPixelsXYAxis += nx * y;
    s.sumPixelsXAxis += nx;
    s.sumPixelsXSquaredAxis += nxx;
    s.sumPixelsYAxis += counted * y;
    s.sumPixelsYSquaredAxis += counted * y * y;
    s.sumPixelCount += counted;
    if (y > 0)
        s.sumColocPixelsXAxis += nx;
    s.sumColocPixelsYAxis += xLit * y;
}

void add(RowTotals& a, const RowTotals& b)
{
    for (int c = 0; c < 8; ++c)
        a.byLit[c] += b.byLit[c];
    CoefficientSums& s = a.sums;
    const CoefficientSums& t = b.sums;
    s.sumPixelsXYAxis += t.sumPixelsXYAxis;
    s.sumPixelsXAxis += t.sumPixelsXAxis;
    s.sumPixelsXSquaredAxis += t.sumPixelsXSquaredAxis;
    s.sumPixelsYAxis += t.sumPixelsYAxis;
    s.sumPixelsYSquaredAxis += t.sumPixelsYSquaredAxis;
    s.sumPixelCount += t.sumPixelCount;
    s.sumColocPixelsXAxis += t.sumColocPixelsXAxis;
    s.sumColocPixelsYAxis += t.sumColocPixelsYAxis;
}

ColourClassCounts classCounts(const std::int64_t (&byLit)[8], int rgbCombo)
{
    const ChannelPair& pair = channelPair(rgbCombo);
    ColourClassCounts result;
    for (int c = 0; c < 8; ++c) {
        bool lit[3];
        lit[pair.xChannel] = (c & 1) != 0;
        lit[pair.yChannel] = (c & 2) != 0;
        lit[pair.thirdChannel] = (c & 4) != 0;
        result.totalPixelCount += byLit[c];
        if (const std::optional<ColourClass> colour = colourClassOf(lit[0], lit[1], lit[2]))
            result.count(*colour) += byLit[c];
    }
    return result;
}

void paintRow(const std::int64_t* counts, const ChannelPair& pair, int y, Bitmap& scatterGram)
{
    const std::int64_t* dark = counts + JointHistogram::key(false, 0, y);
    const std::int64_t* lit = counts + JointHistogram::key(true, 0, y);
    std::uint8_t* row = scatterGram.bitmapData() + (255 - y) * scatterGram.bytesPerRow();
    const int stride = scatterGram.samplesPerPixel();
    for (int x = 0; x < 256; ++x) {
        if ((dark[x] | lit[x]) == 0) // counts are never negative
            continue;
        std::uint8_t* bin = row + x * stride;
        bin[pair.xChannel] = static_cast<std::uint8_t>(x);
        bin[pair.yChannel] = static_cast<std::uint8_t>(y);
    }
}

// One pass: the threads count their rows into their own tables, then merge the tables into the
// histogram a slice of rows at a time, summing up and painting each slice while it is in the
// cache. Counting and merging share one round of threads. A thread out of rows waits until no
// thread is counting any more; it never waits for one still queued, since a thread that starts
// once the rows are gone counts nothing and only helps to merge.
class Pass
{
public:
    Pass(int threadCount, JointHistogram& histogram, Bitmap* scatterGram)
        : threadCount_(threadCount), sliceCount_(std::min(256, 2 * threadCount)),
          pair_(channelPair(histogram.rgbCombo())), out_(histogram.data()),
          scatterGram_(scatterGram), workers_(static_cast<std::size_t>(threadCount)),
          totals_(static_cast<std::size_t>(sliceCount_))
    {}

    template <class Layout> void run(const Layout& layout, const RegionWalk& walk)
    {
        const auto rowCount = static_cast<std::int64_t>(walk.rows.size());
        // Rows are handed out in small batches so that threads finishing early take more.
        const std::int64_t batch = std::max<std::int64_t>(1, rowCount / (32 * threadCount_));
        runWorkers(threadCount_, [&](int w) {
            {
                // Sequentially consistent: a thread that finds the rows gone then sees every
                // thread that took some as counting. A thread that fails still stops counting.
                counting_.fetch_add(1);
                const std::unique_ptr<std::atomic<int>, StopCounting> stop(&counting_);
                count(layout, walk, batch, workers_[static_cast<std::size_t>(w)]);
            }
            while (counting_.load() != 0)
                std::this_thread::yield();
            mergeSlices();
        });
    }

    RowTotals totals() const
    {
        RowTotals all;
        for (const RowTotals& t : totals_)
            add(all, t);
        return all;
    }

private:
    struct StopCounting
    {
        void operator()(std::atomic<int>* counting) const { counting->fetch_sub(1); }
    };

    template <class Layout>
    void count(const Layout& layout, const RegionWalk& walk, std::int64_t batch,
               WorkerCounts& worker)
    {
        const auto rowCount = static_cast<std::int64_t>(walk.rows.size());
        std::uint64_t black = 0;
        for (;;) {
            const std::int64_t begin = nextRow_.fetch_add(batch);
            if (begin >= rowCount)
                break;
            if (!worker.counted) {
                // Each thread clears its own table, in parallel and in its own cache.
                worker.counts.assign(JointHistogram::binCount, 0);
                worker.counted = true;
            }
            std::uint16_t* table = worker.counts.data();
            std::vector<std::uint32_t>& wrapped = worker.wrapped;
            auto onKey = [table, &wrapped](std::uint32_t key) {
                if (__builtin_expect(++table[key] == 0, 0))
                    wrapped.push_back(key);
            };
            const std::int64_t end = std::min(rowCount, begin + batch);
            for (std::int64_t r = begin; r < end; ++r)
                for (const ColumnRun& run : walk.columnRuns)
                    detail::countKeys(layout, walk.rows[static_cast<std::size_t>(r)], run.first,
                                      run.count, onKey, [&black] { ++black; });
        }
        if (worker.counted)
            worker.blackBlocks = black;
    }

    void mergeSlices()
    {
        for (;;) {
            const int s = nextSlice_.fetch_add(1, std::memory_order_relaxed);
            if (s >= sliceCount_)
                return;
            merge(256 * s / sliceCount_, 256 * (s + 1) / sliceCount_,
                  totals_[static_cast<std::size_t>(s)]);
        }
    }

    // Rows [y0, y1) of both halves.
    void merge(int y0, int y1, RowTotals& totals) const
    {
        for (int y = y0; y < y1; ++y) {
            for (const bool thirdLit : {false, true}) {
                const int first = JointHistogram::key(thirdLit, 0, y);
                // At most 65,535 per thread and bin, so 32 bits hold the sum.
                std::uint32_t sum[256] = {};
                for (const WorkerCounts& w : workers_) {
                    if (!w.counted)
                        continue;
                    const std::uint16_t* counts = w.counts.data() + first;
                    for (int x = 0; x < 256; ++x)
                        sum[x] += counts[x];
                }
                for (int x = 0; x < 256; ++x)
                    out_[first + x] = sum[x];
            }
        }
        for (const WorkerCounts& w : workers_) {
            if (!w.counted)
                continue;
            for (const std::uint32_t key : w.wrapped) {
                const int y = static_cast<int>(key >> 8) & 255;
                if (y >= y0 && y < y1)
                    out_[key] += 0x10000;
            }
            if (y0 == 0)
                out_[0] += static_cast<std::int64_t>(w.blackBlocks) * blockPixels;
        }
        for (int y = y0; y < y1; ++y) {
            addRow(out_, y, totals);
            if (scatterGram_)
                paintRow(out_, pair_, y, *scatterGram_);
        }
    }

    const int threadCount_;
    const int sliceCount_;
    const ChannelPair& pair_;
    std::int64_t* const out_;
    Bitmap* const scatterGram_;
    std::vector<WorkerCounts> workers_;
    std::vector<RowTotals> totals_; // one per slice, written by the thread that merged it
    std::atomic<std::int64_t> nextRow_{0};
    std::atomic<int> counting_{0};
    std::atomic<int> nextSlice_{0};
};

// The pass over region into histogram, painting the bins into scatterGram unless it is null;
// gives what the histogram adds up to.
RowTotals accumulate(const Bitmap& bitmap, const ImageGeometry& geometry, const Rect& region,
                     const PassTuning& tuning, JointHistogram& histogram, Bitmap* scatterGram)
{
    if (!detail::readableLayout(bitmap))
        return {};
    const RegionWalk walk =
        planRegionWalk(region, geometry.imageHeight, bitmap.pixelsWide(), bitmap.pixelsHigh());
    if (walk.empty())
        return {};

    const std::int64_t pixels = walk.pixelCount();
    const std::int64_t perThread = std::max<std::int64_t>(1, tuning.minimumPixelsPerThread);
    const auto threadCount = static_cast<int>(std::min<std::int64_t>(
        {effectiveThreadCount(tuning.threadCount), (pixels + perThread - 1) / perThread,
         static_cast<std::int64_t>(walk.rows.size()), maximumThreads}));

    Pass pass(threadCount, histogram, scatterGram);
    // The pass only reads; the layouts hold writable pointers because the reflection shares them.
    auto* data = const_cast<std::uint8_t*>(bitmap.bitmapData());
    detail::withLayout(data, bitmap, histogram.rgbCombo(),
                       [&](const auto& layout) { pass.run(layout, walk); });
    return pass.totals();
}

RowTotals totalsOf(const JointHistogram& histogram)
{
    RowTotals totals;
    for (int y = 0; y < 256; ++y)
        addRow(histogram.data(), y, totals);
    return totals;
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
    accumulate(bitmap, geometry, region, tuning, histogram, nullptr);
    return histogram;
}

void paintScatterGram(const JointHistogram& histogram, Bitmap& scatterGram)
{
    const ChannelPair& pair = channelPair(histogram.rgbCombo());
    for (int y = 0; y < 256; ++y)
        paintRow(histogram.data(), pair, y, scatterGram);
}

ColourClassCounts colourClassCounts(const JointHistogram& histogram)
{
    return classCounts(totalsOf(histogram).byLit, histogram.rgbCombo());
}

CoefficientSums coefficientSums(const JointHistogram& histogram)
{
    return totalsOf(histogram).sums;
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
    ScatterGramPass pass{createScatterGramBitmap(), {}, {}, JointHistogram(rgbCombo)};
    if (!pass.scatterGramBitmap)
        return pass;
    const RowTotals totals = accumulate(displayedBitmap, geometry, region, tuning, pass.histogram,
                                        &*pass.scatterGramBitmap);
    pass.counts = classCounts(totals.byLit, pass.histogram.rgbCombo());
    pass.sums = totals.sums;
    return pass;
}

ScatterGramPass emptyScatterGramPass(int rgbCombo)
{
    ScatterGramPass pass{createScatterGramBitmap(), {}, {}, JointHistogram(rgbCombo)};
    return pass;
}

} // namespace nimbra
