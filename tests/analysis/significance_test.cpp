/*
 * Cuts synthetic X and Y planes into square blocks, shuffles the X blocks against the fixed Y
 * blocks and ranks the correlation of the unshuffled image among those of the shuffled rounds.
 * Data goes from blobs() through blocked() to costesSignificance() with settings(), and the block
 * size used for cutting must match the one in the settings. Reference values are rebuilt from
 * significanceShuffle() and pearsonR(). Results may depend on the seed and the round, but not on
 * the thread count.
 */
#include "analysis/channel_pair.h"
#include "analysis/statistics/moments.h"
#include "analysis/statistics/significance.h"
#include "test_images.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <gtest/gtest.h>
#include <numeric>
#include <vector>

namespace nimbra {
namespace {

struct Planes
{
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> x;
    std::vector<std::uint8_t> y;
};

// Smooth blobs in X; Y follows X (together), mirrors it (apart) or is unrelated noise.
enum class Relation { together, apart, noise };

Planes blobs(int width, int height, Relation relation)
{
    Planes p{width, height, {}, {}};
    std::uint32_t noise = 12345;
    for (int row = 0; row < height; ++row)
        for (int column = 0; column < width; ++column) {
            // The product of sine and cosine stays within -1 and 1, so v stays within 0 and 255
            // and the cast cannot overflow. It truncates: column 0 has sine 0, v = 127.5 and x =
            // 127.
            const double v = 127.5 + 127.5 * std::sin(column / 4.0) * std::cos(row / 5.0);
            const auto x = static_cast<std::uint8_t>(v);
            // Unsigned arithmetic wraps modulo 2^32, and the fixed start value gives the same
            // noise on every run. Only the top byte is used, because the low bits of such a
            // generator repeat after very few steps.
            noise = noise * 1664525u + 1013904223u;
            p.x.push_back(x);
            p.y.push_back(relation == Relation::together ? x
                          : relation == Relation::apart  ? static_cast<std::uint8_t>(255 - x)
                                                         : static_cast<std::uint8_t>(noise >> 24));
        }
    return p;
}

BlockedChannels blocked(const Planes& p, int blockSize)
{
    // Callers must pass a block size above zero and full-length planes, since refused input yields
    // an empty optional that cannot be dereferenced. Tests of refused input call blockChannels()
    // themselves.
    return *blockChannels(p.width, p.height, p.x, p.y, blockSize);
}

SignificanceSettings settings(int blockSize, int rounds, int threads = 1)
{
    // The seed keeps its default, which the tests below count on being 1 when they call
    // significanceShuffle(1, ...).
    SignificanceSettings s;
    s.blockSize = blockSize;
    s.randomisations = rounds;
    s.threadCount = threads;
    return s;
}

TEST(BlockChannels, WholeBlocksRowByRowAndTheEdgeLeftOut)
{
    Planes p{5, 4, std::vector<std::uint8_t>(20), std::vector<std::uint8_t>(20)};
    std::iota(p.x.begin(), p.x.end(), std::uint8_t{0});
    std::iota(p.y.begin(), p.y.end(), std::uint8_t{100});
    const BlockedChannels b = blocked(p, 2);
    EXPECT_EQ(b.blocksWide, 2);
    EXPECT_EQ(b.blocksHigh, 2);
    EXPECT_EQ(b.blockCount(), 4);
    EXPECT_EQ(b.pixelCount(), 16);
    EXPECT_EQ(b.pixelsLeftOut, 4);
    // Each X value is its own pixel index, row * 5 + column. A block lists its rows in turn: 0 and
    // 1 from row 0, 5 and 6 from row 1, then comes the block to its right. Column 4, with the
    // values 4, 9, 14 and 19, is missing.
    EXPECT_EQ(b.x,
              (std::vector<std::uint8_t>{0, 1, 5, 6, 2, 3, 7, 8, 10, 11, 15, 16, 12, 13, 17, 18}));
    EXPECT_EQ(b.y[0], 100);
    EXPECT_EQ(b.y[15], 118);

    // A block of 5 fits the width but not the height of 4, giving 1 x 0 blocks. That is still a
    // valid result with all 20 pixels left out, unlike a size of 0 or planes shorter than width *
    // height, which give no result.
    EXPECT_EQ(blocked(p, 5).blockCount(), 0);
    EXPECT_EQ(blocked(p, 5).pixelsLeftOut, 20);
    EXPECT_FALSE(blockChannels(5, 4, p.x, p.y, 0));
    EXPECT_FALSE(blockChannels(5, 5, p.x, p.y, 2)) << "planes too short";
}

TEST(BlockChannels, FromTheBitmapAsThePassSamplesIt)
{
    for (test::Layout layout :
         {test::Layout::meshed3, test::Layout::meshed4, test::Layout::planar}) {
        for (int combo : {0, 3, 5}) {
            SCOPED_TRACE(testing::Message() << test::layoutName(layout) << " pair " << combo);
            Bitmap bitmap = test::randomBitmap(13, 8, layout, 7);
            const ChannelPair& pair = channelPair(combo);
            Planes p{13, 8, {}, {}};
            for (int row = 0; row < 8; ++row)
                for (int column = 0; column < 13; ++column) {
                    p.x.push_back(test::sampleAt(bitmap, column, row, pair.xChannel));
                    p.y.push_back(test::sampleAt(bitmap, column, row, pair.yChannel));
                }
            const std::optional<BlockedChannels> fromBitmap =
                blockChannels(bitmap, test::geometryOf(bitmap), test::wholeImage(bitmap), combo, 3);
            ASSERT_TRUE(fromBitmap);
            const BlockedChannels expected = blocked(p, 3);
            EXPECT_EQ(fromBitmap->blocksWide, 4);
            EXPECT_EQ(fromBitmap->blocksHigh, 2);
            EXPECT_EQ(fromBitmap->pixelsLeftOut, 13 * 8 - 72);
            EXPECT_EQ(fromBitmap->x, expected.x);
            EXPECT_EQ(fromBitmap->y, expected.y);
        }
    }
}

TEST(SignificanceShuffle, ASeededPermutationTheSameEverywhere)
{
    const std::vector<std::uint32_t> order = significanceShuffle(1, 0, 1000);
    std::vector<std::uint32_t> sorted = order;
    std::sort(sorted.begin(), sorted.end());
    std::vector<std::uint32_t> identity(1000);
    std::iota(identity.begin(), identity.end(), 0u);
    EXPECT_EQ(sorted, identity);
    EXPECT_NE(order, identity);
    EXPECT_EQ(order, significanceShuffle(1, 0, 1000));
    // The second argument is the round and the first the seed; changing either must give another
    // order, or rounds would repeat each other.
    EXPECT_NE(order, significanceShuffle(1, 1, 1000));
    EXPECT_NE(order, significanceShuffle(2, 0, 1000));
    // Pinned, and checked against a separate implementation of std::seed_seq, std::mt19937_64
    // and the draw from their definitions: nothing here is left to a standard library's choice.
    EXPECT_EQ(significanceShuffle(1, 0, 10),
              (std::vector<std::uint32_t>{0, 1, 3, 4, 2, 8, 9, 6, 5, 7}));
    EXPECT_TRUE(significanceShuffle(1, 0, 0).empty());
    EXPECT_EQ(significanceShuffle(1, 0, 1), std::vector<std::uint32_t>{0});
}

TEST(CostesSignificance, RoundsShuffleTheXBlocksAgainstTheYBlocks)
{
    const Planes p = blobs(12, 9, Relation::noise);
    const BlockedChannels b = blocked(p, 3);
    const SignificanceResult result = costesSignificance(b, settings(3, 4));
    ASSERT_EQ(result.status, SignificanceStatus::completed);
    EXPECT_EQ(result.blocks, 12);
    EXPECT_EQ(result.pixelsTested, 108);
    ASSERT_EQ(result.randomisedR.size(), 4u);
    for (int round = 0; round < 4; ++round) {
        // The seed and the round number fix the order. Position block takes X block order[block]
        // while the Y block stays put and pixel k keeps its place inside the block. The reverse
        // reading, moving X block number block to order[block], would pair other blocks and give
        // another r.
        const std::vector<std::uint32_t> order = significanceShuffle(1, round, 12);
        MomentSums s;
        for (std::size_t block = 0; block < 12; ++block)
            for (std::size_t k = 0; k < 9; ++k) {
                const int x = b.x[order[block] * 9 + k];
                const int y = b.y[block * 9 + k];
                ++s.n;
                s.sx += x;
                s.sy += y;
                s.sxx += x * x;
                s.syy += y * y;
                s.sxy += x * y;
            }
        EXPECT_DOUBLE_EQ(result.randomisedR[static_cast<std::size_t>(round)], pearsonR(s)) << round;
    }
}

TEST(CostesSignificance, ObservedROverTheWholeBlocksOnly)
{
    // 7 x 7 in blocks of 3: the last row and column are left out, however bright.
    Planes p = blobs(7, 7, Relation::together);
    Planes inner = blobs(6, 6, Relation::together);
    // Extreme values go into the margin only: X in the last row, Y in the last column. Were they
    // counted, the observed r would differ from that of the inner image.
    for (int i = 0; i < 7; ++i) {
        p.x[static_cast<std::size_t>(6 * 7 + i)] = 255;
        p.y[static_cast<std::size_t>(i * 7 + 6)] = 0;
    }
    for (int row = 0; row < 6; ++row)
        for (int column = 0; column < 6; ++column) {
            const auto at = static_cast<std::size_t>(row * 7 + column);
            // The row stride is 7 in p and 6 in inner. After the loop both hold the same 36
            // pixels, with the lowest bit of Y flipped so that r is not exactly 1.
            inner.x[static_cast<std::size_t>(row * 6 + column)] = p.x[at];
            inner.y[static_cast<std::size_t>(row * 6 + column)] = p.y[at] ^ 1; // a little noise
            p.y[at] = inner.y[static_cast<std::size_t>(row * 6 + column)];
        }
    const SignificanceResult all = costesSignificance(blocked(p, 3), settings(3, 5));
    const SignificanceResult inside = costesSignificance(blocked(inner, 3), settings(3, 5));
    EXPECT_EQ(all.pixelsLeftOut, 13);
    EXPECT_DOUBLE_EQ(all.observedR, inside.observedR);
    EXPECT_EQ(all.randomisedR, inside.randomisedR);
}

TEST(CostesSignificance, PIsTheShareOfRoundsBelowTheObservedR)
{
    struct Case
    {
        Relation relation;
        double expectedP;
    };
    for (const Case& c : {Case{Relation::together, 1.0}, Case{Relation::apart, 0.0}}) {
        // 20 x 15 blocks. With Y = X the observed r is 1 and all 50 shuffles fall below it; with Y
        // = 255 - X it is -1 and none can.
        const SignificanceResult r =
            costesSignificance(blocked(blobs(60, 45, c.relation), 3), settings(3, 50, 2));
        ASSERT_EQ(r.status, SignificanceStatus::completed);
        EXPECT_DOUBLE_EQ(r.P, c.expectedP);
        const auto below = std::count_if(r.randomisedR.begin(), r.randomisedR.end(),
                                         [&](double v) { return v < r.observedR; });
        EXPECT_DOUBLE_EQ(r.P, below / 50.0);
    }
}

TEST(CostesSignificance, SameSeedSameResultWhateverTheThreads)
{
    const BlockedChannels b = blocked(blobs(61, 47, Relation::noise), 2);
    const SignificanceResult one = costesSignificance(b, settings(2, 37, 1));
    ASSERT_EQ(one.status, SignificanceStatus::completed);
    // 37 rounds do not divide evenly by 2, 3 or 8, so threads cannot get equal shares. The vectors
    // match only if each r sits at the place of its round and comes from that round's own shuffle.
    for (int threads : {2, 3, 8, 0}) {
        SCOPED_TRACE(threads);
        const SignificanceResult many = costesSignificance(b, settings(2, 37, threads));
        EXPECT_EQ(many.randomisedR, one.randomisedR);
        EXPECT_EQ(many.P, one.P);
    }
    SignificanceSettings otherSeed = settings(2, 37, 4);
    otherSeed.seed = 99;
    EXPECT_NE(costesSignificance(b, otherSeed).randomisedR, one.randomisedR);
}

TEST(CostesSignificance, ProgressAndCancellation)
{
    const BlockedChannels b = blocked(blobs(30, 30, Relation::noise), 3);
    std::vector<int> seen;
    SignificanceControl control;
    // The vector has no lock, and the expected 1 to 9 in order needs the calls to come one after
    // another even with 3 threads.
    control.progress = [&](int done, int total) {
        EXPECT_EQ(total, 9);
        seen.push_back(done);
    };
    EXPECT_EQ(costesSignificance(b, settings(3, 9, 3), control).status,
              SignificanceStatus::completed);
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9}));

    // Cancelled once the first round is done: no result, and the rounds stop.
    std::atomic<int> calls{0};
    std::atomic<bool> cancel{false};
    control.progress = [&](int, int) {
        ++calls;
        cancel = true;
    };
    control.isCancelled = [&] { return cancel.load(); };
    const SignificanceResult cancelled = costesSignificance(b, settings(3, 500, 4), control);
    EXPECT_EQ(cancelled.status, SignificanceStatus::cancelled);
    // Rounds already under way may still finish after the flag is set, so the count is only
    // bounded, not fixed at 1.
    EXPECT_LT(calls.load(), 500);

    control.isCancelled = [] { return true; };
    calls = 0;
    EXPECT_EQ(costesSignificance(b, settings(3, 10, 2), control).status,
              SignificanceStatus::cancelled);
    EXPECT_EQ(calls.load(), 0);
}

TEST(CostesSignificance, Failures)
{
    const Planes p = blobs(8, 8, Relation::noise);
    Planes flat = p;
    std::fill(flat.x.begin(), flat.x.end(), std::uint8_t{9});
    struct Case
    {
        const char* name;
        BlockedChannels channels;
        SignificanceSettings settings;
        const char* error;
    };
    // 8 / 5 leaves a single block, which has no other order to be shuffled into. Blocks of 2 with
    // settings of 4 contradict each other, and a constant X has no variance for r to divide by.
    const Case cases[] = {
        {"one block", blocked(p, 5), settings(5, 10), significanceTooFewBlocksError},
        {"no rounds", blocked(p, 2), settings(2, 0), significanceBadSettingsError},
        {"blocks of another size", blocked(p, 2), settings(4, 10), significanceBadSettingsError},
        {"constant X", blocked(flat, 2), settings(2, 10), significanceNoSpreadError},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const SignificanceResult r = costesSignificance(c.channels, c.settings);
        EXPECT_EQ(r.status, SignificanceStatus::failed);
        EXPECT_STREQ(r.error, c.error);
    }
    // The overload that takes a bitmap has to report the same errors: size 0 comes back as a
    // settings error, and size 3 gives just one block in a 4 x 4 image.
    Bitmap bitmap = test::randomBitmap(4, 4, test::Layout::meshed3, 1);
    EXPECT_STREQ(costesSignificance(bitmap, test::geometryOf(bitmap), test::wholeImage(bitmap), 0,
                                    settings(0, 10))
                     .error,
                 significanceBadSettingsError);
    EXPECT_STREQ(costesSignificance(bitmap, test::geometryOf(bitmap), test::wholeImage(bitmap), 0,
                                    settings(3, 10))
                     .error,
                 significanceTooFewBlocksError);
}

} // namespace
} // namespace nimbra
