/*
 * Checks the way from separate channels to one RGB image. Planes come from files through
 * readChannelPlanes or are built in memory, each is given a colour, and mergeChannels joins them;
 * mergeChannelFiles does the whole way from three paths in red, green, blue order. A merge that is
 * refused returns no image and an error text, which the tests search for the useful parts. The
 * expected numbers come from one scaling rule, worked out beside the cases, and a merged file must
 * match the same file as the image loader reads it.
 */
#include "image/channel_merge.h"
#include "image/image_loader.h"
#include "image/tiff_fixture.h"
#include "image/tiff_reader.h"

#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <ostream>
#include <tiffio.h>

namespace nimbra {
namespace {

using test::bytesOf;
using test::TiffFixture;
using Bytes = std::vector<std::uint8_t>;

// A plane of the given samples, one row.
ChannelPlane planeOf(int bits, const std::vector<std::uint16_t>& samples, int rows = 1)
{
    // The number of samples must be a multiple of the rows: 6 samples in 2 rows make a plane 3
    // wide.
    const int w = static_cast<int>(samples.size()) / rows;
    std::optional<ChannelPlane> plane = ChannelPlane::create(w, rows, bits);
    EXPECT_TRUE(plane);
    for (std::size_t i = 0; i < samples.size(); ++i) {
        // The two depths have separate buffers. In 8 bits a sample above 255 would lose its high
        // bits, so the cases must stay within the range.
        if (bits == 8)
            plane->samples8()[i] = static_cast<std::uint8_t>(samples[i]);
        else
            plane->samples16()[i] = samples[i];
    }
    return std::move(*plane);
}

// The merged image's bytes, red, green, blue per pixel.
Bytes pixelsOf(const Image& image)
{
    const Bitmap& b = image.bitmap();
    return Bytes(b.bitmapData(), b.bitmapData() + b.byteCount());
}

struct PlaneRow
{
    int bits;
    std::vector<std::uint16_t> samples;
    ChannelColour colour;
};

// The planes are given in the order of assignment, while the expected bytes run red, green, blue
// for each pixel, with 0 for a colour that has no plane.
struct MergeCase
{
    const char* name;
    std::vector<PlaneRow> planes;
    Bytes expected;
};

void PrintTo(const MergeCase& c, std::ostream* os)
{
    *os << c.name;
}

class MergeTest : public testing::TestWithParam<MergeCase>
{
};

TEST_P(MergeTest, GivesTheSamplesOfTheLoadRule)
{
    std::vector<ChannelPlane> planes;
    planes.reserve(3);
    for (const PlaneRow& row : GetParam().planes)
        planes.push_back(planeOf(row.bits, row.samples));
    std::vector<ChannelAssignment> channels;
    // An assignment points to its plane, so the addresses are taken only once the vector has
    // stopped growing, and the planes must live until the merge is done.
    for (std::size_t i = 0; i < planes.size(); ++i)
        channels.push_back({&planes[i], GetParam().planes[i].colour, QStringLiteral("f.tif")});
    const MergedChannels merged = mergeChannels(channels);
    ASSERT_TRUE(merged.image) << merged.error.toStdString();
    EXPECT_TRUE(merged.error.isEmpty());
    EXPECT_FALSE(merged.image->bitmap().isPlanar());
    EXPECT_EQ(merged.image->bitmap().samplesPerPixel(), 3);
    EXPECT_EQ(pixelsOf(*merged.image), GetParam().expected);
}

// With 8-bit channels alone the samples pass unchanged, so 200 stays 200. As soon as one channel
// has 16 bits, a sample s becomes (s x 255 + m / 2) / m in whole numbers, where m is the largest
// sample of all channels together. Sharing m keeps their relative brightness: 250 becomes 64 with
// m = 1000, but would become 128 if its channel were scaled by its own 500. In the black case m is
// 0 and there is nothing to divide by, so the result must simply stay black.
INSTANTIATE_TEST_SUITE_P(
    Channels, MergeTest,
    testing::Values(
        MergeCase{"two 8-bit as they are, blue black",
                  {{8, {0, 7, 200}, ChannelColour::Red}, {8, {9, 0, 100}, ChannelColour::Green}},
                  {0, 9, 0, 7, 0, 0, 200, 100, 0}},
        MergeCase{"three 8-bit, given out of colour order",
                  {{8, {3}, ChannelColour::Blue},
                   {8, {1}, ChannelColour::Red},
                   {8, {2}, ChannelColour::Green}},
                  {1, 2, 3}},
        // m = 1000: 1000 -> 255, 500 -> (127500 + 500) / 1000 = 128, 2 -> (510 + 500) / 1000 = 1.
        MergeCase{
            "two 16-bit share the largest sample",
            {{16, {1000, 2, 0}, ChannelColour::Red}, {16, {500, 1, 250}, ChannelColour::Green}},
            {255, 128, 0, 1, 0, 0, 0, 64, 0}},
        // m = 255 x 257 = 65535 from the 8-bit channel: 65535 -> 255, 32768 -> 128, 128 -> 128.
        MergeCase{"8-bit widened beside 16-bit",
                  {{16, {32768, 65535}, ChannelColour::Green}, {8, {128, 0}, ChannelColour::Blue}},
                  {0, 128, 128, 0, 255, 0}},
        // m = 300 from the 16-bit channel; 1 x 257 = 257 -> (65535 + 150) / 300 = 218.
        MergeCase{"8-bit beside small 16-bit samples",
                  {{16, {300, 0}, ChannelColour::Red}, {8, {1, 0}, ChannelColour::Green}},
                  {255, 218, 0, 0, 0, 0}},
        MergeCase{"black 16-bit stays black",
                  {{16, {0, 0}, ChannelColour::Red}, {16, {0, 0}, ChannelColour::Blue}},
                  {0, 0, 0, 0, 0, 0}}));

TEST(MergeChannels, RefusesWithTheReason)
{
    // The first and third plane have the same size but different depth, so the size error below
    // can only be caused by the wide one.
    ChannelPlane small = planeOf(8, {1, 2, 3, 4}, 2);
    ChannelPlane wide = planeOf(8, {1, 2, 3, 4, 5, 6}, 2);
    ChannelPlane other = planeOf(16, {1, 2, 3, 4}, 2);
    // Names the channel within its source file. The plane is assigned to blue below, yet the
    // message must say "c.tif green", where the data came from.
    wide.channelName = QStringLiteral("green");
    struct Case
    {
        const char* name;
        std::vector<ChannelAssignment> channels;
        // Parts that the error must contain; the full wording is left open.
        std::vector<const char*> said;
    };
    const std::vector<Case> cases = {
        {"nothing", {}, {"No channel"}},
        {"a colour twice",
         {{&small, ChannelColour::Green, QStringLiteral("a.tif")},
          {&other, ChannelColour::Green, QStringLiteral("b.tif")}},
         {"green"}},
        {"sizes differ",
         {{&small, ChannelColour::Red, QStringLiteral("a.tif")},
          {&other, ChannelColour::Green, QStringLiteral("b.tif")},
          {&wide, ChannelColour::Blue, QStringLiteral("c.tif")}},
         {"differ in size", "a.tif is 2 x 2 pixels", "c.tif green is 3 x 2 pixels"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const MergedChannels merged = mergeChannels(c.channels);
        EXPECT_FALSE(merged.image);
        for (const char* part : c.said)
            EXPECT_TRUE(merged.error.contains(QLatin1String(part))) << merged.error.toStdString();
    }
}

TEST(MergeChannels, TakesTheResolutionOfTheFirstChannel)
{
    ChannelPlane first = planeOf(8, {1, 2, 3, 4, 5, 6}, 2);
    ChannelPlane second = planeOf(8, {1, 2, 3, 4, 5, 6}, 2);
    // Three pixels over 0.72 points are 0.24 points each, and 72 / 0.24 = 300. The other plane has
    // 72 dpi, so taking the wrong one would show.
    first.sizeInPoints = Size{0.72f, 0.48f}; // 300 dpi
    second.sizeInPoints = Size{3.0f, 2.0f};
    // First means first in the list, not first in colour order: green leads here, and both the
    // size and the description follow it.
    const MergedChannels merged = mergeChannels(
        {{&first, ChannelColour::Green, "a.tif"}, {&second, ChannelColour::Red, "b.tif"}});
    ASSERT_TRUE(merged.image);
    EXPECT_EQ(merged.image->size(), (Size{0.72f, 0.48f}));
    EXPECT_EQ(merged.description, QStringLiteral("a.tif (green) + b.tif (red)"));
}

TEST(MergeChannels, DescriptionNamesFilesAndChannels)
{
    ChannelPlane grey = planeOf(8, {1});
    ChannelPlane green = planeOf(8, {1});
    green.channelName = QStringLiteral("green");
    ChannelPlane second = planeOf(8, {1});
    second.channelName = QStringLiteral("channel 2");
    ChannelPlane first = planeOf(8, {1});
    first.channelName = QStringLiteral("channel 1");
    struct Case
    {
        std::vector<ChannelAssignment> channels;
        const char* expected;
    };
    // The name inside the file comes before the brackets, the colour it is given stands inside
    // them. When neighbouring channels share a file, the file is named only once, as in the last
    // case.
    const std::vector<Case> cases = {
        {{{&grey, ChannelColour::Red, "a.tif"}, {&grey, ChannelColour::Green, "b.tif"}},
         "a.tif (red) + b.tif (green)"},
        {{{&green, ChannelColour::Red, "rgb.tif"}, {&grey, ChannelColour::Blue, "b.tif"}},
         "rgb.tif green (red) + b.tif (blue)"},
        {{{&second, ChannelColour::Red, "s.tif"},
          {&first, ChannelColour::Green, "s.tif"},
          {&grey, ChannelColour::Blue, "b.tif"}},
         "s.tif channel 2 (red) + channel 1 (green) + b.tif (blue)"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(channelSourcesDescription(c.channels), QString::fromUtf8(c.expected));
}

// Files of every kind a channel may come from, written into a temporary folder.
class ChannelFiles : public testing::Test
{
protected:
    QString path(const char* name) const { return dir_.filePath(QLatin1String(name)); }
    QString writeTiff(const char* name, const TiffFixture& fixture)
    {
        const QString p = path(name);
        EXPECT_TRUE(test::writeFile(p, test::writeTiff(fixture)));
        return p;
    }
    // Always 3 x 2 pixels, so the data must hold 6 samples. Photometric 1 means that 0 is black, 0
    // that 0 is white.
    static TiffFixture greyTiff(std::uint16_t bits, Bytes data, std::uint16_t photometric = 1)
    {
        TiffFixture f;
        f.width = 3;
        f.height = 2;
        f.samplesPerPixel = 1;
        f.bitsPerSample = bits;
        f.photometric = photometric;
        f.data = std::move(data);
        return f;
    }
    // Takes 12 samples, three for each of 2 x 2 pixels, interleaved as red, green, blue.
    static TiffFixture rgb16Tiff(const std::vector<std::uint16_t>& samples)
    {
        TiffFixture f;
        f.width = 2;
        f.height = 2;
        f.bitsPerSample = 16;
        f.data = bytesOf(samples);
        return f;
    }

    QTemporaryDir dir_;
};

TEST_F(ChannelFiles, PlanesKeepTheirDepth)
{
    const std::vector<std::uint16_t> grey16 = {0, 1, 300, 4095, 65535, 7};
    QImage greyPng(3, 2, QImage::Format_Grayscale8);
    QImage colourPng(3, 2, QImage::Format_RGB888);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x) {
            // Row and column both enter the value, so swapped axes would be noticed: the rows read
            // 0, 10, 20 and 1, 11, 21.
            greyPng.setPixel(x, y, qRgb(10 * x + y, 10 * x + y, 10 * x + y));
            colourPng.setPixel(x, y, qRgb(x, y, 9));
        }
    ASSERT_TRUE(greyPng.save(path("grey.png")));
    ASSERT_TRUE(colourPng.save(path("colour.png")));
    const QString channels = QStringLiteral(NIMBRA_TEST_DATA_DIR "/channels/pages_c2.tif");

    struct Case
    {
        const char* name;
        QString file;
        int planes;
        int bits;
        // True when the planes are the colours of one picture; pages that hold separate channels
        // give several planes and still say false.
        bool colour;
        std::vector<std::uint16_t> firstPlane;
        const char* firstName;
    };
    // White-is-zero samples are turned round on reading, so 300 becomes 65535 - 300 = 65235. From
    // the RGB file the first plane takes every third sample, 1, 4, 7, 10. The 16-bit planes keep
    // their full values, because scaling needs the largest sample of all channels and so has to
    // wait for the merge.
    const std::vector<Case> cases = {
        {"8-bit grey TIFF",
         writeTiff("g8.tif", greyTiff(8, {0, 1, 2, 250, 254, 255})),
         1,
         8,
         false,
         {0, 1, 2, 250, 254, 255},
         ""},
        {"16-bit grey TIFF", writeTiff("g16.tif", greyTiff(16, bytesOf(grey16))), 1, 16, false,
         grey16, ""},
        {"16-bit white-is-zero TIFF",
         writeTiff("w16.tif", greyTiff(16, bytesOf(grey16), 0)),
         1,
         16,
         false,
         {65535, 65534, 65235, 61440, 0, 65528},
         ""},
        {"16-bit RGB TIFF",
         writeTiff("rgb16.tif", rgb16Tiff({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12})),
         3,
         16,
         true,
         {1, 4, 7, 10},
         "red"},
        {"grey PNG", path("grey.png"), 1, 8, false, {0, 10, 20, 1, 11, 21}, ""},
        {"colour PNG", path("colour.png"), 3, 8, true, {0, 1, 2, 0, 1, 2}, "red"},
        {"pages of channels",
         channels,
         2,
         16,
         false,
         {1000, 1001, 1002, 1003, 1004, 1005},
         "channel 1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ChannelPlanes read = readChannelPlanes(c.file);
        // Has to stop the test when the count is wrong, as front() on an empty list is undefined.
        ASSERT_EQ(static_cast<int>(read.planes.size()), c.planes) << read.error.toStdString();
        EXPECT_EQ(read.colour, c.colour);
        const ChannelPlane& first = read.planes.front();
        EXPECT_EQ(first.bitsPerSample(), c.bits);
        EXPECT_EQ(first.channelName, QString::fromUtf8(c.firstName));
        std::vector<std::uint16_t> samples;
        // Compares six samples at most, since the pages file may be larger than the small files
        // written here; the 2 x 2 file has only four.
        for (std::int64_t i = 0; i < first.sampleCount() && i < 6; ++i)
            samples.push_back(first.sampleAt(i));
        EXPECT_EQ(samples, c.firstPlane);
    }
    const ChannelPlanes missing = readChannelPlanes(path("missing.tif"));
    EXPECT_TRUE(missing.planes.empty());
    EXPECT_FALSE(missing.error.isEmpty());
}

// A 16-bit RGB file merged from its three planes looks exactly as the file loaded as an image.
TEST_F(ChannelFiles, SixteenBitPlanesMergeAsTheLoaderReadsTheFile)
{
    const QString file =
        writeTiff("rgb16.tif", rgb16Tiff({0, 40000, 12, 3000, 3, 65000, 1, 1, 1, 999, 0, 64999}));
    const ReadResult loaded = readImageFile(file);
    ASSERT_TRUE(loaded.image);
    const ChannelPlanes planes = readChannelPlanes(file);
    ASSERT_EQ(planes.planes.size(), 3u);
    // The largest sample, 65000, lies in the blue plane but sets the scale for all three: 40000 in
    // green becomes (40000 x 255 + 32500) / 65000 = 157. Scaling each plane by its own largest
    // sample would give another picture than the loader does.
    const MergedChannels merged = mergeChannels({{&planes.planes[0], ChannelColour::Red, "f"},
                                                 {&planes.planes[1], ChannelColour::Green, "f"},
                                                 {&planes.planes[2], ChannelColour::Blue, "f"}});
    ASSERT_TRUE(merged.image);
    EXPECT_EQ(merged.image->bitmap(), loaded.image->bitmap());
}

TEST_F(ChannelFiles, MergesFilesIntoTheirColours)
{
    const QString red = writeTiff(
        "a_c1.tif", greyTiff(16, bytesOf(std::vector<std::uint16_t>{0, 100, 200, 300, 400, 1000})));
    const QString green = writeTiff(
        "a_c2.tif", greyTiff(16, bytesOf(std::vector<std::uint16_t>{500, 0, 0, 0, 0, 0})));
    // Sets neither depth nor samples per pixel and so relies on the fixture's defaults; 18 bytes
    // for 6 pixels make three 8-bit samples each.
    const QString rgb = writeTiff("rgb.tif", [] {
        TiffFixture f;
        f.width = 3;
        f.height = 2;
        f.data = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18};
        return f;
    }());
    // Width 1 and the helper's height 2 fit the two bytes given, and give the 1 x 2 size that the
    // mismatch message must name.
    const QString small = writeTiff("small.tif", [] {
        TiffFixture f = greyTiff(8, {1, 2});
        f.width = 1;
        return f;
    }());

    const MergedChannels two = mergeChannelFiles({red, green, QString()});
    ASSERT_TRUE(two.image) << two.error.toStdString();
    EXPECT_EQ(two.description, QStringLiteral("a_c1.tif (red) + a_c2.tif (green)"));
    // m is 1000, from the red file: 100 becomes (25500 + 500) / 1000 = 26, and green's 500 becomes
    // 128. Blue has no file and stays 0.
    EXPECT_EQ(pixelsOf(*two.image),
              (Bytes{0, 128, 0, 26, 0, 0, 51, 0, 0, 77, 0, 0, 102, 0, 0, 255, 0, 0}));

    // The RGB file in the blue place gives its blue channel, 3 ... 18, widened: m = 18 x 257.
    const MergedChannels withRgb = mergeChannelFiles({red, QString(), rgb});
    ASSERT_TRUE(withRgb.image) << withRgb.error.toStdString();
    EXPECT_EQ(withRgb.description, QStringLiteral("a_c1.tif (red) + rgb.tif blue (blue)"));
    const Bytes pixels = pixelsOf(*withRgb.image);
    // Byte 2 is the blue of the first pixel: 3 x 257 = 771, which gives 43. The 2313 is half of m,
    // for rounding.
    EXPECT_EQ(pixels[2], (3 * 257 * 255 + 2313) / 4626);
    // Byte 15 is the red of the sixth pixel. Its 1000 is no longer the largest sample, so it comes
    // to 55 here instead of the 255 it had in the merge above.
    EXPECT_EQ(pixels[15], (1000 * 255 + 2313) / 4626);
    EXPECT_EQ(pixels[17], 255);

    const MergedChannels mismatch = mergeChannelFiles({red, small, QString()});
    EXPECT_FALSE(mismatch.image);
    EXPECT_TRUE(mismatch.error.contains(QLatin1String("1 x 2 pixels")))
        << mismatch.error.toStdString();
    const MergedChannels unreadable = mergeChannelFiles({red, path("none.tif"), QString()});
    EXPECT_FALSE(unreadable.image);
    EXPECT_TRUE(unreadable.error.contains(QLatin1String("none.tif")));
}

TEST_F(ChannelFiles, FactsForTheImageInformation)
{
    const QString a = writeTiff("a.tif", greyTiff(8, Bytes(6, 1)));
    QFile padded(path("b.tif"));
    ASSERT_TRUE(padded.open(QIODevice::WriteOnly));
    // Not a TIFF at all: the facts must come from the file's name and size, without reading an
    // image.
    padded.write(QByteArray(3000, 'x'));
    padded.close();
    const std::optional<QStringList> types = QStringList{QStringLiteral("tif")};
    // The first file is passed twice, as when two colours come from one file; the expected size
    // counts it once.
    const ChannelFileFacts facts = channelFileFacts(
        {a, path("b.tif"), a}, QStringLiteral("a.tif (red) + b.tif (green)"), types);
    EXPECT_EQ(facts.imageFileName, QStringLiteral("a.tif (red) + b.tif (green)"));
    EXPECT_EQ(facts.imageFolderPath, dir_.path());
    EXPECT_EQ(facts.imageFileType, QStringLiteral("TIFF Image (channels)"));
    // The bytes are added up before the division, so the rounding down happens once and not for
    // each file.
    EXPECT_EQ(facts.imageFileSizeKB, (QFileInfo(a).size() + 3000) / 1024);
}

} // namespace
} // namespace nimbra
