/*
 * Tests whether two channels correlate more than chance would allow, by shuffling blocks of one
 * against the other. blockChannels() copies the pixels so that each block lies in one piece, which
 * lets a shuffle move block numbers and not pixels. costesSignificance() takes the observed r
 * first, then worker threads draw round numbers from a shared counter, shuffle their own index
 * list and write r into the slot of that round. Each round seeds its own generator, so the thread
 * that runs it does not matter. The workers share a stop flag and a progress count, which is kept
 * under a mutex.
 */
#include "analysis/statistics/significance.h"

#include "analysis/channel_pair.h"
#include "analysis/parallel.h"
#include "analysis/pixel_layouts.h"
#include "analysis/region_walk.h"
#include "analysis/statistics/moments.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <limits>
#include <mutex>
#include <new>
#include <numeric>
#include <random>

namespace nimbra {

namespace {

__extension__ typedef unsigned __int128 UInt128;

// Fills the blocks from sample(gridRow, gridColumn, isY).
template <class Sample>
std::optional<BlockedChannels> fillBlocks(std::int64_t width, std::int64_t height, int blockSize,
                                          Sample&& sample)
{
    // Must come before the divisions below.
    if (blockSize < 1)
        return std::nullopt;
    BlockedChannels out;
    out.blockSize = blockSize;
    // Integer division drops the partial blocks at the right and bottom. A 7 x 7 region in blocks
    // of 3 keeps 2 x 2 blocks, 36 pixels, and leaves 13 out.
    out.blocksWide = width / blockSize;
    out.blocksHigh = height / blockSize;
    const std::int64_t a = blockSize;
    try {
        out.x.resize(static_cast<std::size_t>(out.pixelCount()));
        out.y.resize(static_cast<std::size_t>(out.pixelCount()));
    } catch (const std::bad_alloc&) {
        return std::nullopt;
    }
    out.pixelsLeftOut = width * height - out.pixelCount();
    const std::int64_t usedWidth = out.blocksWide * a;
    for (std::int64_t row = 0; row < out.blocksHigh * a; ++row) {
        // The start of the block row plus the pixel row inside the block. With blocks of 3, two
        // blocks wide, row 4 and column 5 give 18 + 3 = 21, then 21 + 9 + 2 = 32: block 3 starts
        // at 27 and this is its pixel 5.
        const std::int64_t rowBase = (row / a) * out.blocksWide * a * a + (row % a) * a;
        for (std::int64_t column = 0; column < usedWidth; ++column) {
            const auto at = static_cast<std::size_t>(rowBase + (column / a) * a * a + column % a);
            out.x[at] = sample(row, column, false);
            out.y[at] = sample(row, column, true);
        }
    }
    return out;
}

// j uniformly from 0 .. bound - 1: the high half of a 64 x 64-bit product, rejecting the few low
// halves that would favour some results (Lemire, 2019).
std::uint64_t boundedDraw(std::mt19937_64& engine, std::uint64_t bound)
{
    UInt128 product = UInt128{engine()} * bound;
    auto low = static_cast<std::uint64_t>(product);
    if (low < bound) {
        // This is 2^64 mod bound, by unsigned wrap-around. It is smaller than bound, so a low half
        // of bound or more needs no check and the slow division is mostly skipped. With 3-bit
        // words and bound 3 the threshold would be 8 mod 3 = 2: the words 0 and 3 are rejected,
        // and two words are left for each of the results 0, 1 and 2.
        const std::uint64_t threshold = (0 - bound) % bound;
        while (low < threshold) {
            product = UInt128{engine()} * bound;
            low = static_cast<std::uint64_t>(product);
        }
    }
    return static_cast<std::uint64_t>(product >> 64);
}

void shuffleInto(std::vector<std::uint32_t>& order, std::uint64_t seed, int round)
{
    // Starts from the identity each time, so a worker can reuse one buffer and no round depends on
    // the one before it.
    std::iota(order.begin(), order.end(), std::uint32_t{0});
    std::seed_seq sequence{static_cast<std::uint32_t>(seed & 0xFFFFFFFFu),
                           static_cast<std::uint32_t>(seed >> 32),
                           static_cast<std::uint32_t>(round)};
    std::mt19937_64 engine(sequence);
    // The draws do not depend on the order's contents, so a few are made ahead and the places
    // they swap with are fetched while the swaps before them run: each is a cache miss otherwise.
    constexpr std::size_t ahead = 16;
    std::size_t drawn[ahead];
    const std::size_t n = order.size();
    std::size_t next = n; // the i of the next draw
    // Draws for i = n - 1 down to 1, in the same sequence as a plain shuffle, so drawing ahead
    // does not change the permutation. The bound next + 1 lets a block stay where it is.
    const auto draw = [&] {
        --next;
        const auto j = static_cast<std::size_t>(boundedDraw(engine, next + 1));
        __builtin_prefetch(order.data() + j, 1);
        drawn[next % ahead] = j;
    };
    // Fills up to 16 places. With fewer than two blocks neither this loop nor the next one runs.
    while (next > 1 && n - next < ahead)
        draw();
    for (std::size_t i = n; i-- > 1;) {
        // Has to be read before the next draw. That draw is for i - 16, which has the same
        // remainder and overwrites this place.
        const std::size_t j = drawn[i % ahead];
        if (next > 1)
            draw();
        std::swap(order[i], order[j]);
    }
}

// Sum of x * y over one block's pixels; a block of at most 256 x 256 pixels fits in 32 bits.
inline std::uint32_t blockProduct(const std::uint8_t* x, const std::uint8_t* y, std::size_t n)
{
    // The largest sum is 65,536 * 255 * 255 = 4,261,478,400, just below 2^32. Larger blocks would
    // wrap, so maximumSignificanceBlockSize must not be raised without a wider type here.
    std::uint32_t sum = 0;
    for (std::size_t k = 0; k < n; ++k)
        sum += std::uint32_t{x[k]} * y[k];
    return sum;
}

// Keeps what the result already holds, such as the block counts, so a failed test still reports
// them. Only the pointer to the text is stored, so the text must outlive the result.
SignificanceResult failed(SignificanceResult result, const char* error)
{
    result.status = SignificanceStatus::failed;
    result.error = error;
    return result;
}

} // namespace

std::optional<BlockedChannels> blockChannels(int width, int height, std::span<const std::uint8_t> x,
                                             std::span<const std::uint8_t> y, int blockSize)
{
    // Negative sizes become 0 and give a grid without blocks, not a failure.
    const std::int64_t w = std::max(width, 0);
    const std::int64_t h = std::max(height, 0);
    if (static_cast<std::int64_t>(x.size()) < w * h || static_cast<std::int64_t>(y.size()) < w * h)
        return std::nullopt;
    return fillBlocks(w, h, blockSize, [&](std::int64_t row, std::int64_t column, bool isY) {
        const auto at = static_cast<std::size_t>(row * w + column);
        return isY ? y[at] : x[at];
    });
}

std::optional<BlockedChannels> blockChannels(const Bitmap& bitmap, const ImageGeometry& geometry,
                                             const Rect& region, int rgbCombo, int blockSize)
{
    // For a layout that cannot be read the walk stays as constructed, and the grid ends up with no
    // columns or rows.
    RegionWalk walk;
    if (detail::readableLayout(bitmap))
        walk =
            planRegionWalk(region, geometry.imageHeight, bitmap.pixelsWide(), bitmap.pixelsHigh());
    // Spreads the runs into one list, so that a grid column finds its bitmap column by index.
    // Columns on either side of a gap between runs become neighbours in the blocks.
    std::vector<std::int64_t> columns;
    for (const ColumnRun& run : walk.columnRuns)
        for (std::int64_t c = 0; c < run.count; ++c)
            columns.push_back(run.first + c);
    if (walk.empty())
        columns.clear();

    const ChannelPair& pair = channelPair(rgbCombo);
    // Planar bitmaps have one plane for each channel and a step of 1. Interleaved ones share one
    // buffer, so the channel is an offset and the step is the samples of a pixel.
    const auto channelBase = [&](int channel) {
        return bitmap.isPlanar() ? bitmap.plane(channel) : bitmap.bitmapData() + channel;
    };
    const std::uint8_t* xBase = walk.empty() ? nullptr : channelBase(pair.xChannel);
    const std::uint8_t* yBase = walk.empty() ? nullptr : channelBase(pair.yChannel);
    const std::int64_t stride = bitmap.isPlanar() ? 1 : bitmap.samplesPerPixel();
    const std::int64_t bytesPerRow = bitmap.bytesPerRow();
    return fillBlocks(static_cast<std::int64_t>(columns.size()),
                      static_cast<std::int64_t>(walk.empty() ? 0 : walk.rows.size()), blockSize,
                      [&](std::int64_t row, std::int64_t column, bool isY) {
                          const std::int64_t at =
                              walk.rows[static_cast<std::size_t>(row)] * bytesPerRow +
                              columns[static_cast<std::size_t>(column)] * stride;
                          return isY ? yBase[at] : xBase[at];
                      });
}

std::vector<std::uint32_t> significanceShuffle(std::uint64_t seed, int round, std::uint32_t n)
{
    std::vector<std::uint32_t> order(n);
    shuffleInto(order, seed, round);
    return order;
}

SignificanceResult costesSignificance(const BlockedChannels& channels,
                                      const SignificanceSettings& settings,
                                      const SignificanceControl& control)
{
    SignificanceResult result;
    result.settings = settings;
    // The block sizes must agree, because the offsets below come from the settings while the data
    // was cut with the size in channels.
    if (settings.blockSize < 1 || settings.blockSize > maximumSignificanceBlockSize ||
        settings.randomisations < 1 || channels.blockSize != settings.blockSize)
        return failed(std::move(result), significanceBadSettingsError);
    result.blocks = channels.blockCount();
    result.pixelsTested = channels.pixelCount();
    result.pixelsLeftOut = channels.pixelsLeftOut;
    if (result.blocks < 2)
        return failed(std::move(result), significanceTooFewBlocksError);
    // The shuffled order stores block numbers in 32 bits.
    if (result.blocks > std::numeric_limits<std::uint32_t>::max())
        return failed(std::move(result), significanceTooManyBlocksError);

    const auto blocks = static_cast<std::uint32_t>(result.blocks);
    const auto blockPixels =
        static_cast<std::size_t>(settings.blockSize) * static_cast<std::size_t>(settings.blockSize);
    const std::uint8_t* x = channels.x.data();
    const std::uint8_t* y = channels.y.data();

    // The sums of each channel alone do not change when the blocks move.
    MomentSums sums;
    sums.n = result.pixelsTested;
    for (std::size_t k = 0; k < channels.x.size(); ++k) {
        sums.sx += x[k];
        sums.sxx += std::int64_t{x[k]} * x[k];
        sums.sy += y[k];
        sums.syy += std::int64_t{y[k]} * y[k];
    }
    for (std::uint32_t b = 0; b < blocks; ++b)
        sums.sxy += blockProduct(x + b * blockPixels, y + b * blockPixels, blockPixels);
    result.observedR = pearsonR(sums);
    // A constant channel has no r. Going on would compare every round with NaN, which is never
    // true, and report P = 0.
    if (std::isnan(result.observedR))
        return failed(std::move(result), significanceNoSpreadError);

    const int rounds = settings.randomisations;
    // Sized before the workers start, with a place for each round. A round number goes to one
    // worker, so the places are written without a lock.
    result.randomisedR.assign(static_cast<std::size_t>(rounds), 0.0);
    std::atomic<int> nextRound{0};
    std::atomic<bool> stop{false};
    std::atomic<bool> outOfMemory{false};
    std::mutex progressMutex;
    int done = 0;
    // Looks at the shared flag first, so once one worker has seen the request the others stop
    // without asking the callback again.
    const auto cancelled = [&] {
        if (stop.load(std::memory_order_relaxed))
            return true;
        if (control.isCancelled && control.isCancelled()) {
            stop = true;
            return true;
        }
        return false;
    };

    // More threads than rounds would have nothing to do.
    const int threads = std::min(effectiveThreadCount(settings.threadCount), rounds);
    runWorkers(threads, [&](int) {
        std::vector<std::uint32_t> order;
        try {
            order.resize(blocks);
        } catch (const std::bad_alloc&) {
            outOfMemory = true;
            stop = true;
            return;
        }
        for (;;) {
            const int round = nextRound.fetch_add(1);
            if (round >= rounds || cancelled())
                return;
            shuffleInto(order, settings.seed, round);
            // Moving the X blocks changes only which pixels meet, so sxy alone is summed again.
            MomentSums shuffled = sums;
            shuffled.sxy = 0;
            // Lets a cancel request take effect inside a long round, not just between rounds.
            constexpr std::uint32_t pollEvery = 1u << 16;
            for (std::uint32_t b0 = 0; b0 < blocks; b0 += pollEvery) {
                if (cancelled())
                    return;
                const std::uint32_t end = b0 + std::min(pollEvery, blocks - b0);
                std::int64_t part = 0;
                for (std::uint32_t b = b0; b < end; ++b) {
                    // The X blocks are read in random order: each is fetched a few blocks ahead.
                    if (b + 8 < blocks)
                        __builtin_prefetch(x + order[b + 8] * blockPixels);
                    // Y block b stays in place and meets X block order[b].
                    part +=
                        blockProduct(x + order[b] * blockPixels, y + b * blockPixels, blockPixels);
                }
                shuffled.sxy += part;
            }
            result.randomisedR[static_cast<std::size_t>(round)] = pearsonR(shuffled);
            // The lock also covers the callback, so the calls cannot overlap or arrive out of
            // order. A slow callback holds up the other workers as they finish their rounds.
            const std::lock_guard<std::mutex> lock(progressMutex);
            ++done;
            if (control.progress)
                control.progress(done, rounds);
        }
    });

    // Checked before the count, because a worker without memory also stops the others and leaves
    // rounds undone, which would look like a cancel.
    if (outOfMemory)
        return failed(std::move(result), significanceNoMemoryError);
    // After a cancel, randomisedR still holds 0.0 for the rounds that did not finish, so it must
    // not be read as a set of results.
    if (done < rounds) {
        result.status = SignificanceStatus::cancelled;
        return result;
    }
    // Ties do not count as below. If 97 of 100 rounds are below, P is 0.97.
    const auto below = std::count_if(result.randomisedR.begin(), result.randomisedR.end(),
                                     [&](double r) { return r < result.observedR; });
    result.P = static_cast<double>(below) / static_cast<double>(rounds);
    result.status = SignificanceStatus::completed;
    return result;
}

SignificanceResult costesSignificance(const Bitmap& displayedBitmap, const ImageGeometry& geometry,
                                      const Rect& region, int rgbCombo,
                                      const SignificanceSettings& settings,
                                      const SignificanceControl& control)
{
    // Repeats the block size check before any pixels are copied, so that an empty answer from
    // blockChannels() can be reported as lack of memory. The number of randomisations is checked
    // in the other overload.
    if (settings.blockSize < 1 || settings.blockSize > maximumSignificanceBlockSize) {
        SignificanceResult result;
        result.settings = settings;
        return failed(std::move(result), significanceBadSettingsError);
    }
    const std::optional<BlockedChannels> channels =
        blockChannels(displayedBitmap, geometry, region, rgbCombo, settings.blockSize);
    if (!channels) {
        SignificanceResult result;
        result.settings = settings;
        return failed(std::move(result), significanceNoMemoryError);
    }
    return costesSignificance(*channels, settings, control);
}

} // namespace nimbra
