#pragma once

#include "image/bitmap.h"
#include "image/geometry.h"
#include "image/image_geometry.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <vector>

namespace nimbra {

// The X and Y channels of an image region cut into square blocks of blockSize pixels a side,
// starting at the region's top-left pixel. The pixels of the last columns and rows that do not
// fill a whole block are left out. Block b (row-major over the grid of blocks) holds its
// blockSize^2 pixels, row by row, at b * blockSize^2 in x and in y.
struct BlockedChannels
{
    int blockSize = 0;
    std::int64_t blocksWide = 0;
    std::int64_t blocksHigh = 0;
    std::int64_t pixelsLeftOut = 0;
    std::vector<std::uint8_t> x;
    std::vector<std::uint8_t> y;

    std::int64_t blockCount() const { return blocksWide * blocksHigh; }
    std::int64_t pixelCount() const
    {
        return blockCount() * std::int64_t{blockSize} * std::int64_t{blockSize};
    }
};

// From two row-major planes of width x height samples (x and y must hold that many). nullopt when
// the memory cannot be had or blockSize is not positive.
std::optional<BlockedChannels> blockChannels(int width, int height, std::span<const std::uint8_t> x,
                                             std::span<const std::uint8_t> y, int blockSize);

// From the displayed bitmap: the pixels a pass over the region samples (see planRegionWalk), as a
// grid of the walk's rows and columns, the X and Y channels of the pair rgbCombo. A bitmap the
// passes cannot read gives no blocks. nullopt when the memory cannot be had or blockSize is not
// positive.
std::optional<BlockedChannels> blockChannels(const Bitmap& displayedBitmap,
                                             const ImageGeometry& geometry, const Rect& region,
                                             int rgbCombo, int blockSize);

constexpr std::uint64_t defaultSignificanceSeed = 1;
constexpr int maximumSignificanceBlockSize = 256;

struct SignificanceSettings
{
    int blockSize = 3;        // 1 .. maximumSignificanceBlockSize
    int randomisations = 100; // at least 1
    std::uint64_t seed = defaultSignificanceSeed;
    int threadCount = 0; // 0: one per core; the results never depend on it
};

// Both called from the worker threads. progress(done, total) after each finished round, one call
// at a time, done rising by 1. isCancelled is polled often; once it returns true the test ends
// soon after without a result.
struct SignificanceControl
{
    std::function<void(int done, int total)> progress;
    std::function<bool()> isCancelled;
};

enum class SignificanceStatus { completed, cancelled, failed };

struct SignificanceResult
{
    SignificanceStatus status = SignificanceStatus::failed;
    const char* error = nullptr; // English key for nimbra::localized() when failed
    SignificanceSettings settings;
    std::int64_t blocks = 0;
    std::int64_t pixelsTested = 0;
    std::int64_t pixelsLeftOut = 0;
    // Pearson's r of the tested pixels (the whole blocks) as they lie.
    double observedR = 0.0;
    // r of each round, in round order.
    std::vector<double> randomisedR;
    // The share of the rounds whose r is below observedR.
    double P = 0.0;
};

inline constexpr char significanceBadSettingsError[] =
    "The block size must be 1 to 256 pixels and the number of randomisations at least 1";
inline constexpr char significanceTooFewBlocksError[] =
    "The image holds fewer than two whole blocks";
inline constexpr char significanceTooManyBlocksError[] =
    "The image holds too many blocks for the test: choose larger blocks";
inline constexpr char significanceNoSpreadError[] =
    "A channel does not vary over the tested pixels";
inline constexpr char significanceNoMemoryError[] = "There is not enough memory for the test";

// Costes' significance test: in each round the X channel's blocks are shuffled and Pearson's r of
// the shuffled X channel against the Y channel is taken over the whole blocks; P is the share of
// rounds whose r is below the observed one. Round k shuffles with its own std::mt19937_64, seeded
// through std::seed_seq{seed & 0xFFFFFFFF, seed >> 32, k}, by a Fisher-Yates shuffle (i from
// the last block down to 1, j drawn from 0..i by Lemire's multiply-and-reject method, which is
// unbiased), so every round and the result are the same on any machine and for any thread count.
// All sums are exact integers.
SignificanceResult costesSignificance(const BlockedChannels& channels,
                                      const SignificanceSettings& settings,
                                      const SignificanceControl& control = {});

// blockChannels() of the bitmap and the test on it.
SignificanceResult costesSignificance(const Bitmap& displayedBitmap, const ImageGeometry& geometry,
                                      const Rect& region, int rgbCombo,
                                      const SignificanceSettings& settings,
                                      const SignificanceControl& control = {});

// The shuffle of one round, exposed for tests: the order of n blocks that round k uses.
std::vector<std::uint32_t> significanceShuffle(std::uint64_t seed, int round, std::uint32_t n);

} // namespace nimbra
