/*
 * Zeroes, in place, the 8-bit samples of a bitmap that lie at or below the level of their colour
 * channel. The size asked for is first clamped to what the geometry holds, then the levels become
 * one threshold and mask per channel, and the planes with something to change are gathered as
 * targets. Each target spreads its rules over a repeating byte pattern, so that a row can be
 * handled as plain bytes; sample counts that do not fit the pattern go pixel by pixel. Rows are
 * corrected on the calling thread or in disjoint bands that share the targets read-only.
 */
#include "background/background_correction.h"

#include <QThreadPool>
#include <QtConcurrent/QtConcurrentMap>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

namespace nimbra {

int backgroundLevelForPresetRow(int row)
{
    switch (row) {
    case 1:
        return 50;
    case 2:
        return 75;
    default:
        return 25;
    }
}

int backgroundChannelForPopupIndex(int index)
{
    return index >= 0 && index <= 2 ? index : 3;
}

namespace {

// Byte rules repeating with a period that holds whole pixels and whole vector registers, so the
// compiler vectorises the fixed-length inner loop without a scalar remainder. A byte is zeroed
// when it is at or below its threshold and its mask is 0xFF.
constexpr int period = 240; // a multiple of every sample count from 1 to 6 and of 16 bytes

struct BytePattern
{
    std::array<std::uint8_t, period> thresholds{};
    std::array<std::uint8_t, period> masks{};
};

struct ChannelRule
{
    std::uint8_t threshold = 0;
    std::uint8_t mask = 0;
};

ChannelRule ruleFor(int level, bool selected)
{
    // The empty rule has mask 0, which leaves any byte as it is and lets the caller skip the
    // channel.
    if (!selected || level < 0)
        return {};
    // The clamp has to come before the narrowing: a level of 300 would wrap to 44, while 255
    // zeroes every byte as intended.
    return ChannelRule{static_cast<std::uint8_t>(std::min(level, 255)), 0xFF};
}

inline std::uint8_t corrected(std::uint8_t b, std::uint8_t threshold, std::uint8_t mask)
{
    // With threshold 50 and mask 0xFF, a byte of 50 gives m = 0xFF and becomes 0, and 51 gives m =
    // 0 and stays 51.
    const std::uint8_t m = b <= threshold ? mask : 0;
    return static_cast<std::uint8_t>(b & ~m);
}

// The pattern never lies inside the pixels; saying so lets the compiler vectorise the loop.
void correctChunk(std::uint8_t* __restrict q, const std::uint8_t* __restrict thresholds,
                  const std::uint8_t* __restrict masks)
{
    for (int k = 0; k < period; ++k)
        q[k] = corrected(q[k], thresholds[k], masks[k]);
}

void correctSpan(std::uint8_t* p, std::int64_t length, const BytePattern& rules)
{
    std::int64_t i = 0;
    for (; i + period <= length; i += period)
        correctChunk(p + i, rules.thresholds.data(), rules.masks.data());
    // The tail restarts the pattern at k = 0, which is in phase because i is a multiple of the
    // period: 500 bytes are two chunks of 240 and a tail of 20.
    for (int k = 0; i + k < length; ++k)
        p[i + k] = corrected(p[i + k], rules.thresholds[k], rules.masks[k]);
}

// For sample counts the period does not hold: one pixel at a time.
void correctPixels(std::uint8_t* p, std::int64_t width, int samplesPerPixel,
                   const std::array<ChannelRule, 3>& rules)
{
    for (std::int64_t x = 0; x < width; ++x)
        for (int c = 0; c < 3 && c < samplesPerPixel; ++c) {
            std::uint8_t& b = p[x * samplesPerPixel + c];
            b = corrected(b, rules[c].threshold, rules[c].mask);
        }
}

std::int64_t truncatedExtent(float v)
{
    // Written as a negated comparison so that NaN, which fails every comparison, also ends up as
    // 0.
    if (!(v >= 1.0f))
        return 0;
    // Converting a float beyond the integer's range is undefined, so huge and infinite sizes stop
    // here.
    if (v >= static_cast<float>(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    return static_cast<std::int64_t>(v);
}

struct Band
{
    std::int64_t firstRow = 0;
    std::int64_t endRow = 0;
};

} // namespace

void removeBackground(Size imageSize, const ImageGeometry& geometry, const BitmapPlanes& planes,
                      const BackgroundLevels& levels, int maximumThreads)
{
    const int spp = geometry.samplesPerPixel;
    const std::int64_t bytesPerRow = geometry.bytesPerRow;
    if (spp <= 0 || bytesPerRow <= 0 || geometry.bytesPerPlane <= 0)
        return;
    const std::int64_t rowsHeld = geometry.bytesPerPlane / bytesPerRow;
    // A planar row holds one byte per column; a meshed one holds spp bytes, and a partial pixel at
    // its end is dropped.
    const std::int64_t columnsHeld = geometry.isPlanar ? bytesPerRow : bytesPerRow / spp;
    const std::int64_t width = std::min(truncatedExtent(imageSize.width), columnsHeld);
    const std::int64_t height = std::min(truncatedExtent(imageSize.height), rowsHeld);
    if (width <= 0 || height <= 0)
        return;

    const int channel = levels.backgroundChannel;
    const std::array<int, 3> channelLevels{levels.redBackgroundLevel, levels.greenBackgroundLevel,
                                           levels.blueBackgroundLevel};
    std::array<ChannelRule, 3> channelRules;
    for (int c = 0; c < 3; ++c)
        channelRules[c] = ruleFor(channelLevels[c], channel == c || channel < 0 || channel > 2);

    // One pattern per plane for planar bitmaps; one interleaved pattern for meshed ones.
    struct Target
    {
        std::uint8_t* plane = nullptr;
        std::int64_t rowLength = 0;
        BytePattern rules;
    };
    std::vector<Target> targets;
    // 240 % 4 is 0, so four samples use the pattern; 240 % 7 is 2, so seven go through
    // correctPixels.
    const bool periodic = period % spp == 0;
    if (geometry.isPlanar) {
        for (int c = 0; c < 3 && c < geometry.numberOfPlanes; ++c) {
            if (!planes[c] || channelRules[c].mask == 0)
                continue;
            Target t{planes[c], width, {}};
            t.rules.thresholds.fill(channelRules[c].threshold);
            t.rules.masks.fill(channelRules[c].mask);
            targets.push_back(t);
        }
    } else if (planes[0] &&
               std::any_of(channelRules.begin(), channelRules.begin() + std::min(spp, 3),
                           [](ChannelRule r) { return r.mask != 0; })) {
        Target t{planes[0], width * spp, {}};
        for (int k = 0; k < period; ++k) {
            // With four samples, bytes 3, 7, 11 and so on keep the zero mask, which is what
            // preserves the fourth sample.
            const int c = k % spp;
            if (c < 3) {
                t.rules.thresholds[k] = channelRules[c].threshold;
                t.rules.masks[k] = channelRules[c].mask;
            }
        }
        targets.push_back(t);
    }
    if (targets.empty())
        return;

    const auto correctBand = [&](const Band& band) {
        for (const Target& t : targets)
            for (std::int64_t y = band.firstRow; y < band.endRow; ++y) {
                std::uint8_t* row = t.plane + y * bytesPerRow;
                if (geometry.isPlanar || periodic)
                    correctSpan(row, t.rowLength, t.rules);
                else
                    correctPixels(row, width, spp, channelRules);
            }
    };

    // Below a megabyte the threads cost more than they save.
    constexpr std::int64_t minimumParallelBytes = 1 << 20;
    int threads =
        maximumThreads > 0 ? maximumThreads : QThreadPool::globalInstance()->maxThreadCount();
    std::int64_t bytes = 0;
    for (const Target& t : targets)
        bytes += t.rowLength * height;
    if (bytes < minimumParallelBytes)
        threads = 1;
    // At most one thread per row, so no band is empty. The early return on height <= 0 keeps the
    // clamp's bounds in order.
    threads = static_cast<int>(std::clamp<std::int64_t>(threads, 1, height));
    if (threads == 1) {
        correctBand(Band{0, height});
        return;
    }
    std::vector<Band> bands(static_cast<std::size_t>(threads));
    // Each band starts where the previous one ends: 10 rows over 4 threads split at 0, 2, 5, 7 and
    // 10.
    for (int i = 0; i < threads; ++i)
        bands[i] = Band{height * i / threads, height * (i + 1) / threads};
    // The call returns once the bands are done, so the locals that correctBand captures by
    // reference outlive their use.
    QtConcurrent::blockingMap(bands, correctBand);
}

void removeBackground(Bitmap& bitmap, const BackgroundLevels& levels, int maximumThreads)
{
    const Size size{static_cast<float>(bitmap.pixelsWide()),
                    static_cast<float>(bitmap.pixelsHigh())};
    removeBackground(size, imageGeometryOf(bitmap, size), bitmap.getBitmapDataPlanes(), levels,
                     maximumThreads);
}

} // namespace nimbra
