/*
 * Checks background removal: a sample at or below its channel's level becomes 0 and a higher one
 * keeps its value. Tables pin the mapping of the controls and the result for single pixels; larger
 * random bitmaps go through both removeBackground and referenceCorrection, a plain walk, and are
 * compared whole. Meshed bitmaps, with the samples of a pixel side by side, and planar ones, with
 * a plane for each channel, are both covered because they are addressed differently. The last
 * tests deal with alpha, repeated corrections and image sizes that disagree with the bitmap.
 */
#include "background/background_correction.h"

#include <array>
#include <cstdint>
#include <gtest/gtest.h>
#include <random>
#include <vector>

namespace {

using nimbra::BackgroundLevels;
using Pixel = std::array<std::uint8_t, 3>;

// Gives the three channels the same level. A channel of 0, 1 or 2 selects red, green or blue
// alone; another value, such as 3 or -1, selects all three.
BackgroundLevels levels(int level, int channel)
{
    return BackgroundLevels{level, level, level, channel};
}

TEST(BackgroundControls, PresetRowsGiveTheirLevels)
{
    // A row outside 0 to 2, negative or too large, falls back on the level of the first row, 25.
    const std::vector<std::pair<int, int>> rows{{0, 25},  {1, 50}, {2, 75},
                                                {-1, 25}, {3, 25}, {100, 25}};
    for (const auto& [row, level] : rows)
        EXPECT_EQ(nimbra::backgroundLevelForPresetRow(row), level) << "row " << row;
}

TEST(BackgroundControls, PopupIndexesGiveTheirChannels)
{
    // Index 3 stands for all channels, and so does an index out of range, including the -1 of an
    // empty selection.
    const std::vector<std::pair<int, int>> indexes{{0, 0}, {1, 1}, {2, 2}, {3, 3}, {-1, 3}, {4, 3}};
    for (const auto& [index, channel] : indexes)
        EXPECT_EQ(nimbra::backgroundChannelForPopupIndex(index), channel) << "index " << index;
}

struct PixelCase
{
    // Becomes part of the test's name, so it may hold only letters and digits.
    const char* name;
    BackgroundLevels levels;
    Pixel before;
    Pixel after;
};

// GoogleTest finds this by the type's namespace and prints the name for a failing case; without it
// the parameter would appear as raw bytes.
void PrintTo(const PixelCase& c, std::ostream* os)
{
    *os << c.name;
}

class OnePixel : public testing::TestWithParam<PixelCase>
{
};

// Each case runs on a meshed and on a planar bitmap of one pixel.
TEST_P(OnePixel, CorrectsTheSelectedSamples)
{
    const PixelCase& c = GetParam();
    for (bool planar : {false, true}) {
        SCOPED_TRACE(planar ? "planar" : "meshed");
        auto bitmap = nimbra::Bitmap::create(1, 1, 3, false, planar);
        // With a single pixel, a planar sample is the first byte of plane s and a meshed one is
        // byte s of the only row.
        for (int s = 0; s < 3; ++s)
            (planar ? bitmap->plane(s)[0] : bitmap->bitmapData()[s]) = c.before[s];
        nimbra::removeBackground(*bitmap, c.levels);
        Pixel after{};
        for (int s = 0; s < 3; ++s)
            after[s] = planar ? bitmap->plane(s)[0] : bitmap->bitmapData()[s];
        EXPECT_EQ(after, c.after);
    }
}

// The comparison includes the level itself: at 25 the pixel 25, 26, 0 becomes 0, 26, 0. With
// levels 10, 100 and 200 the pixel 10, 100, 201 keeps only its blue, as 201 is above 200.
INSTANTIATE_TEST_SUITE_P(
    Cases, OnePixel,
    testing::Values(PixelCase{"AllAt25LowRed", levels(25, 3), {25, 26, 0}, {0, 26, 0}},
                    PixelCase{"AllAt25LowGreenAndBlue", levels(25, 3), {200, 10, 30}, {200, 0, 30}},
                    PixelCase{"GreenOnlyAt50", levels(50, 1), {40, 40, 40}, {40, 0, 40}},
                    PixelCase{"RedOnly", levels(50, 0), {40, 40, 40}, {0, 40, 40}},
                    PixelCase{"BlueOnly", levels(50, 2), {40, 40, 40}, {40, 40, 0}},
                    PixelCase{"NoPopupSelectionMeansAll", levels(50, -1), {40, 40, 51}, {0, 0, 51}},
                    PixelCase{"OtherChannelValueMeansAll", levels(50, 9), {40, 40, 40}, {0, 0, 0}},
                    PixelCase{"LevelZeroOnlyZeros", levels(0, 3), {0, 1, 255}, {0, 1, 255}},
                    PixelCase{"NegativeChangesNothing", levels(-1, 3), {0, 1, 255}, {0, 1, 255}},
                    PixelCase{"Level255BlacksOut", levels(255, 3), {255, 254, 1}, {0, 0, 0}},
                    PixelCase{"LevelAbove255BlacksOut", levels(1000, 3), {255, 128, 1}, {0, 0, 0}},
                    PixelCase{"LevelsPerChannel",
                              BackgroundLevels{10, 100, 200, 3},
                              {10, 100, 201},
                              {0, 0, 201}}),
    [](const testing::TestParamInfo<PixelCase>& info) { return std::string(info.param.name); });

// The correction exactly as a plain walk over the columns and rows does it.
void referenceCorrection(nimbra::Bitmap& bitmap, int width, int height, const BackgroundLevels& l)
{
    // In the order of the samples, so that c indexes the level and the sample alike.
    const std::array<int, 3> level{l.redBackgroundLevel, l.greenBackgroundLevel,
                                   l.blueBackgroundLevel};
    for (int x = 0; x < width; ++x)
        for (int y = 0; y < height; ++y)
            for (int c = 0; c < 3; ++c) {
                // Only a channel from 0 to 2 skips the others. As c stops at 2, a fourth sample is
                // not touched whatever the channel.
                if (l.backgroundChannel >= 0 && l.backgroundChannel <= 2 &&
                    c != l.backgroundChannel)
                    continue;
                // Rows are stepped by bytesPerRow and not by the width. For x = 2, y = 1 in a
                // meshed bitmap of four samples, the red byte is at bytesPerRow + 8.
                std::uint8_t& b = bitmap.isPlanar()
                                      ? bitmap.plane(c)[y * bitmap.bytesPerRow() + x]
                                      : bitmap.bitmapData()[y * bitmap.bytesPerRow() +
                                                            x * bitmap.samplesPerPixel() + c];
                // The byte is compared as an int, so a level of -5 matches nothing and one of 255
                // or more matches everything.
                if (b <= level[c])
                    b = 0;
            }
}

// The same arguments give the same bytes on each run, because the standard fixes the sequence of
// mt19937 for a seed; a failure can therefore be repeated. Four samples mean that the last one is
// alpha.
nimbra::Bitmap randomBitmap(int w, int h, int samples, bool planar, unsigned seed)
{
    auto bitmap = nimbra::Bitmap::create(w, h, samples, samples == 4, planar);
    std::mt19937 random(seed);
    // Dim samples are the interesting ones: half of them below 80.
    for (std::size_t i = 0; i < bitmap->byteCount(); ++i)
        bitmap->bitmapData()[i] =
            static_cast<std::uint8_t>(random() % 2 ? random() % 80 : random());
    return std::move(*bitmap);
}

struct BitmapCase
{
    const char* name;
    int width;
    int height;
    int samples;
    bool planar;
};

void PrintTo(const BitmapCase& c, std::ostream* os)
{
    *os << c.name;
}

class AgainstReference : public testing::TestWithParam<BitmapCase>
{
};

// Sizes past a megabyte take the threaded path; odd widths leave partial vector runs.
TEST_P(AgainstReference, EveryChannelAndLevelMatchesThePlainWalk)
{
    const BitmapCase& c = GetParam();
    // Kept constant and copied for each combination, since the correction works in place.
    const nimbra::Bitmap original = randomBitmap(c.width, c.height, c.samples, c.planar, 7);
    // Five channels, seven levels and two thread settings make 70 comparisons for each bitmap. The
    // levels include both ends: -5 changes nothing, 254 spares only samples of 255, and 255 spares
    // none.
    for (int channel : {0, 1, 2, 3, -1})
        for (int level : {-5, 0, 25, 50, 75, 254, 255})
            for (int threads : {1, 0}) {
                SCOPED_TRACE(testing::Message() << "channel " << channel << " level " << level
                                                << " threads " << threads);
                nimbra::Bitmap expected = *original.copy();
                referenceCorrection(expected, c.width, c.height, levels(level, channel));
                nimbra::Bitmap actual = *original.copy();
                nimbra::removeBackground(actual, levels(level, channel), threads);
                // Stops at the first difference, and the trace names the combination that gave it.
                ASSERT_TRUE(actual == expected);
            }
}

// The large bitmaps hold about 1.2 million sample bytes, for example 1001 * 400 * 3 = 1201200,
// just past the 1048576 of a megabyte; the small ones stay far below it.
INSTANTIATE_TEST_SUITE_P(Bitmaps, AgainstReference,
                         testing::Values(BitmapCase{"MeshedRgbOdd", 37, 5, 3, false},
                                         BitmapCase{"MeshedRgbaOdd", 83, 3, 4, false},
                                         BitmapCase{"PlanarRgbOdd", 241, 4, 3, true},
                                         BitmapCase{"MeshedRgbLarge", 1001, 400, 3, false},
                                         BitmapCase{"MeshedRgbaLarge", 999, 300, 4, false},
                                         BitmapCase{"PlanarRgbLarge", 1003, 401, 3, true}),
                         [](const testing::TestParamInfo<BitmapCase>& info) {
                             return std::string(info.param.name);
                         });

TEST(BackgroundCorrection, AlphaOfAFourSampleBitmapIsKept)
{
    nimbra::Bitmap bitmap = randomBitmap(9, 9, 4, false, 3);
    std::vector<std::uint8_t> alphas;
    // Alpha is the fourth byte of each pixel, so the walk starts at 3 and steps by 4.
    for (std::size_t i = 3; i < bitmap.byteCount(); i += 4)
        alphas.push_back(bitmap.bitmapData()[i]);
    nimbra::removeBackground(bitmap, levels(255, 3));
    for (std::size_t i = 0, a = 0; i < bitmap.byteCount(); i += 4, ++a) {
        // The bitwise or is 0 only if red, green and blue are all 0, as level 255 demands.
        EXPECT_EQ(bitmap.bitmapData()[i] | bitmap.bitmapData()[i + 1] | bitmap.bitmapData()[i + 2],
                  0);
        EXPECT_EQ(bitmap.bitmapData()[i + 3], alphas[a]);
    }
}

TEST(BackgroundCorrection, PlanarAndMeshedGiveTheSamePixels)
{
    const nimbra::Bitmap meshedSource = randomBitmap(13, 7, 3, false, 11);
    nimbra::Bitmap planar = *nimbra::Bitmap::create(13, 7, 3, false, true);
    // One index p runs through all the pixels, which relies on rows that follow each other without
    // padding in both layouts.
    for (std::size_t p = 0; p < 13 * 7; ++p)
        for (int s = 0; s < 3; ++s)
            planar.plane(s)[p] = meshedSource.bitmapData()[p * 3 + s];
    nimbra::Bitmap meshed = *meshedSource.copy();
    nimbra::removeBackground(meshed, levels(40, 3));
    nimbra::removeBackground(planar, levels(40, 3));
    for (std::size_t p = 0; p < 13 * 7; ++p)
        for (int s = 0; s < 3; ++s)
            ASSERT_EQ(planar.plane(s)[p], meshed.bitmapData()[p * 3 + s]) << p << " " << s;
}

TEST(BackgroundCorrection, CorrectionsAccumulate)
{
    const nimbra::Bitmap original = randomBitmap(31, 17, 3, false, 5);
    const auto apply = [&](std::initializer_list<int> sequence) {
        nimbra::Bitmap b = *original.copy();
        for (int level : sequence)
            nimbra::removeBackground(b, levels(level, 3));
        return b;
    };
    // The highest level decides, whatever the order: a sample of 30 survives 25 and falls to 50,
    // while after 75 nothing from 1 to 25 is left to remove.
    EXPECT_TRUE(apply({25, 50}) == apply({50}));
    EXPECT_TRUE(apply({75, 25}) == apply({75}));
    // Guards the two lines above, which would also hold if the correction did nothing.
    EXPECT_FALSE(apply({50}) == original);
}

// W and H come from the image size, which may say more than the bitmap holds.
TEST(BackgroundCorrection, SizeBeyondTheBitmapIsClampedToIt)
{
    for (bool planar : {false, true}) {
        SCOPED_TRACE(planar ? "planar" : "meshed");
        nimbra::Bitmap bitmap = randomBitmap(5, 4, 3, planar, 9);
        nimbra::Bitmap expected = *bitmap.copy();
        referenceCorrection(expected, 5, 4, levels(60, 3));
        // Taken at its word, this size would run far past a bitmap of 5 by 4 pixels.
        const nimbra::Size tooLarge{50.7f, 1e9f};
        nimbra::removeBackground(tooLarge, nimbra::imageGeometryOf(bitmap, tooLarge),
                                 bitmap.getBitmapDataPlanes(), levels(60, 3));
        EXPECT_TRUE(bitmap == expected);
    }
}

TEST(BackgroundCorrection, OnlyTheTruncatedImageSizeIsCorrected)
{
    nimbra::Bitmap bitmap = randomBitmap(6, 5, 3, false, 13);
    nimbra::Bitmap expected = *bitmap.copy();
    referenceCorrection(expected, 3, 2, levels(200, 3));
    // Fractions are cut off, not rounded: 3.9 by 2.99 gives 3 columns and 2 rows, and the rest of
    // the 6 by 5 bitmap keeps its values.
    const nimbra::Size size{3.9f, 2.99f};
    nimbra::removeBackground(size, nimbra::imageGeometryOf(bitmap, size),
                             bitmap.getBitmapDataPlanes(), levels(200, 3));
    EXPECT_TRUE(bitmap == expected);

    nimbra::Bitmap untouched = *bitmap.copy();
    // A width of 0.5 truncates to 0, and a negative or NaN width must also select no pixels.
    // Converting NaN to an integer is undefined in C++, so it has to be caught before that. Level
    // 255 would black out any pixel reached by mistake.
    for (nimbra::Size nothing : {nimbra::Size{0.5f, 5.0f}, nimbra::Size{-3.0f, 5.0f},
                                 nimbra::Size{std::numeric_limits<float>::quiet_NaN(), 5.0f}})
        nimbra::removeBackground(nothing, nimbra::imageGeometryOf(bitmap, nothing),
                                 bitmap.getBitmapDataPlanes(), levels(255, 3));
    EXPECT_TRUE(bitmap == untouched);
}

} // namespace
