/*
 * Exercises the reading of TIFF files whose pages, or samples within a page, are channels to be
 * merged into red, green and blue. Files come from the fixture folder or are written into a
 * temporary folder, then pass through the inspection, the merging reader or the plain image
 * reader. Expected pixels are computed here from the formula of the raw samples and the rounding
 * in scaled. Channels, slices and frames count from zero in a ChannelChoice but from one in
 * descriptions, errors and option texts. The later tests store a choice in settings and parse it
 * from text.
 */
#include "image/image_loader.h"
#include "image/multichannel_tiff.h"
#include "image/tiff_fixture.h"

#include <QFile>
#include <QImage>
#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <ostream>
#include <tiffio.h>

namespace nimbra {
namespace {

using Bytes = std::vector<std::uint8_t>;

QString fixture(const char* name)
{
    // The macro is joined to the folder name by the preprocessor, so it must expand to a string
    // literal, not to a variable.
    return QStringLiteral(NIMBRA_TEST_DATA_DIR "/channels/") + QLatin1String(name);
}

// The samples the fixture script wrote into the hyperstack of 4 channels, 3 slices and 2 frames
// (5 x 4 pixels).
int hyperstackSample(int c, int z, int t, int x, int y)
{
    // For c 3, z 2, t 1, x 4, y 3 this is 1 + 12000 + 1000 + 0 + 15 + 4 = 13020. The middle term
    // takes the values 0, 300 and 600 once each over the three slices of a pixel, in an order that
    // depends on x + y. So the largest slice differs from pixel to pixel, and a maximum projection
    // cannot be mistaken for any single slice.
    return 1 + c * 4000 + t * 1000 + ((x + y + z) % 3) * 300 + y * 5 + x;
}

// Greyscale 8-bit pages of the given sizes, each sample its page number, the description on the
// first page.
bool writeGreyPages(const QString& path, const std::vector<std::pair<int, int>>& sizes,
                    const char* description)
{
    // The encoded name is a temporary that lives until the end of this statement, long enough for
    // the call.
    TIFF* tif = TIFFOpen(QFile::encodeName(path).constData(), "w");
    if (!tif)
        return false;
    for (std::size_t p = 0; p < sizes.size(); ++p) {
        const auto [w, h] = sizes[p];
        // libtiff starts each directory with default tags, so every page sets all of its own, and
        // it does so before its first scanline.
        TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, w);
        TIFFSetField(tif, TIFFTAG_IMAGELENGTH, h);
        TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, 1);
        TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, 8);
        TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISBLACK);
        // As many rows per strip as the page is high puts the whole page in one strip.
        TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, h);
        if (p == 0 && description)
            TIFFSetField(tif, TIFFTAG_IMAGEDESCRIPTION, description);
        // Page 1 is filled with 1 and page 2 with 2, so a test can tell from one sample which page
        // was shown. The cast limits this to 255 pages before the numbers wrap to 0.
        const Bytes row(static_cast<std::size_t>(w), static_cast<std::uint8_t>(p + 1));
        for (int r = 0; r < h; ++r)
            TIFFWriteScanline(tif, const_cast<std::uint8_t*>(row.data()), r, 0);
        // Ends the current page; the tags set in the next round belong to a new one.
        TIFFWriteDirectory(tif);
    }
    TIFFClose(tif);
    return true;
}

// The counts come in the order channels, slices, frames, then bits, width and height. With samples
// true the channels lie side by side in the samples of one page instead of on pages of their own.
MultichannelShape shape(int channels, int slices, int frames, int bits, int w, int h,
                        bool samples = false)
{
    MultichannelShape s;
    s.channels = channels;
    s.slices = slices;
    s.frames = frames;
    s.bitsPerSample = bits;
    s.pixelsWide = w;
    s.pixelsHigh = h;
    s.channelsAreSamples = samples;
    return s;
}

TEST(MultichannelTiff, RecognisesFilesWhosePagesAreChannels)
{
    QTemporaryDir dir;
    const QString thumbnail = dir.filePath(QStringLiteral("thumbnail.tif"));
    const QString stack = dir.filePath(QStringLiteral("stack.tif"));
    const QString png = dir.filePath(QStringLiteral("grey.png"));
    // The second page is smaller than the first, which must keep the two from being taken for
    // channels.
    ASSERT_TRUE(writeGreyPages(thumbnail, {{4, 4}, {2, 2}}, nullptr));
    // The description names three slices and no channel count, so three equal pages must not pass
    // for three channels.
    ASSERT_TRUE(writeGreyPages(stack, {{3, 2}, {3, 2}, {3, 2}},
                               "ImageJ=1.53t\nimages=3\nslices=3\nloop=false\n"));
    ASSERT_TRUE(QImage(2, 2, QImage::Format_Grayscale8).save(png));
    struct Case
    {
        const char* name;
        QString file;
        std::optional<MultichannelShape> expected;
        bool needsChoice;
    };
    // The table pairs each file with its shape, or with nothing where the file has no channels to
    // merge. Only the hyperstack with four channels, three slices and two frames needs the user to
    // choose.
    const std::vector<Case> cases = {
        {"ImageJ, two channels", fixture("hyperstack_c2.tif"), shape(2, 1, 1, 16, 6, 4), false},
        {"ImageJ, three channels", fixture("hyperstack_c3.tif"), shape(3, 1, 1, 8, 6, 4), false},
        {"ImageJ, channels, slices and frames", fixture("hyperstack_c4_z3_t2.tif"),
         shape(4, 3, 2, 16, 5, 4), true},
        {"plain greyscale pages", fixture("pages_c2.tif"), shape(2, 1, 1, 16, 6, 4), false},
        {"samples of one page", fixture("samples_c2.tif"), shape(2, 1, 1, 16, 6, 4, true), false},
        {"one greyscale page", fixture("ihc_red.tif"), std::nullopt, false},
        {"RGB", fixture("ihc_red_green.tif"), std::nullopt, false},
        {"a page with its thumbnail", thumbnail, std::nullopt, false},
        {"ImageJ stack of one channel", stack, std::nullopt, false},
        {"not a TIFF file", png, std::nullopt, false},
        {"no file", dir.filePath(QStringLiteral("none.tif")), std::nullopt, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const MultichannelInspection inspection = inspectMultichannelTiff(c.file);
        // A file that is not multichannel gives no shape but no error either. That holds even for
        // the PNG and for the file that does not exist.
        EXPECT_TRUE(inspection.error.isEmpty()) << inspection.error.toStdString();
        EXPECT_EQ(inspection.shape, c.expected);
        if (inspection.shape) {
            EXPECT_EQ(inspection.shape->needsChoice(), c.needsChoice);
        }
    }
}

TEST(MultichannelTiff, ImageJDescriptionThatDoesNotFitThePages)
{
    QTemporaryDir dir;
    struct Case
    {
        const char* name;
        std::vector<std::pair<int, int>> pages;
        const char* description;
        const char* said;
    };
    // Each description contradicts its pages or itself in one way. In the first, 2 channels x 2
    // slices match the 4 images, but there are 2 pages. In the third, 2 x 2 = 4 disagrees with
    // images=3, and this must be reported rather than the page count, which is wrong as well.
    const std::vector<Case> cases = {
        {"pages missing",
         {{3, 2}, {3, 2}},
         "ImageJ=1.53t\nimages=4\nchannels=2\nslices=2\n",
         "describes 4 images but holds 2 pages"},
        {"a page of another size",
         {{3, 2}, {2, 2}},
         "ImageJ=1.53t\nimages=2\nchannels=2\n",
         "Page 2"},
        {"counts that do not add up",
         {{3, 2}, {3, 2}},
         "ImageJ=1.53t\nimages=3\nchannels=2\nslices=2\n",
         "does not add up"},
        {"a count that is no number",
         {{3, 2}, {3, 2}},
         "ImageJ=1.53t\nimages=2\nchannels=two\n",
         "damaged"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case writes to the same path; mode "w" replaces the file of the case before.
        const QString path = dir.filePath(QStringLiteral("bad.tif"));
        ASSERT_TRUE(writeGreyPages(path, c.pages, c.description));
        const MultichannelInspection inspection = inspectMultichannelTiff(path);
        EXPECT_FALSE(inspection.shape);
        EXPECT_TRUE(inspection.error.contains(QLatin1String(c.said)))
            << inspection.error.toStdString();
        // The reader must refuse the file by itself, with the same reason, even when nobody has
        // inspected it first.
        EXPECT_TRUE(
            readMultichannelTiff(path, ChannelChoice{}).error.contains(QLatin1String(c.said)));
        // Opened as an image, the file still shows its first page.
        const ReadResult read = readImageFile(path);
        ASSERT_TRUE(read.image) << read.error.toStdString();
        // writeGreyPages fills the first page with 1, so this sample shows both that page 1 was
        // taken and that it was not rescaled.
        EXPECT_EQ(read.image->bitmap().bitmapData()[0], 1);
    }
}

// The 8-bit samples that the shared scale gives for raw samples, m being the largest.
std::uint8_t scaled(int sample, int m)
{
    // Adding m / 2 before the division rounds to the nearest value: sample 1000 with m 2035 gives
    // 256017 / 2035 = 125, and sample m gives 255. m must not be 0.
    return static_cast<std::uint8_t>((sample * 255 + m / 2) / m);
}

// The same two channels are stored in three ways, as ImageJ pages, as plain pages and as samples
// of one page, and all three must give the same pixels.
TEST(MultichannelTiff, OpensChannelsOneTwoThreeAsRedGreenBlue)
{
    // Two 16-bit channels: 1000 (c + 1) + 10 y + x; the largest sample is 2035.
    for (const char* name : {"hyperstack_c2.tif", "pages_c2.tif", "samples_c2.tif"}) {
        SCOPED_TRACE(name);
        const ReadResult read = readImageFile(fixture(name));
        ASSERT_TRUE(read.image) << read.error.toStdString();
        const Bitmap& b = read.image->bitmap();
        ASSERT_EQ(b.pixelsWide(), 6);
        ASSERT_EQ(b.pixelsHigh(), 4);
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 6; ++x) {
                const std::uint8_t* px = b.bitmapData() + y * b.bytesPerRow() + x * 3;
                // Both channels are divided by the one maximum, 2000 + 30 + 5 = 2035, so their
                // relative brightness survives. The first pixel becomes red 125 and green 251; a
                // scale per channel would make both channels reach 255.
                EXPECT_EQ(px[0], scaled(1000 + 10 * y + x, 2035));
                EXPECT_EQ(px[1], scaled(2000 + 10 * y + x, 2035));
                EXPECT_EQ(px[2], 0);
            }
    }
    // Three 8-bit channels 60 c + 10 y + x, as they are.
    const ReadResult three = readImageFile(fixture("hyperstack_c3.tif"));
    ASSERT_TRUE(three.image);
    // The last pixel, x 5 and y 3, in rows of 6 x 3 = 18 bytes. Its samples are 35, 60 + 35 = 95
    // and 120 + 35 = 155; scaling by the maximum would have turned 155 into 255.
    const std::uint8_t* last = three.image->bitmap().bitmapData() + 3 * 18 + 5 * 3;
    EXPECT_EQ((Bytes{last[0], last[1], last[2]}), (Bytes{35, 95, 155}));

    const MergedChannels merged = readMultichannelTiff(
        fixture("hyperstack_c2.tif"), defaultChannelChoice(shape(2, 1, 1, 16, 6, 4)));
    // With one slice and one frame the description ends after the channels.
    EXPECT_EQ(merged.description,
              QStringLiteral("hyperstack_c2.tif channel 1 (red) + channel 2 (green)"));
}

struct ChoiceCase
{
    const char* name;
    ChannelChoice choice;
    const char* descriptionEnd;
};

// GoogleTest finds this overload through the namespace of its argument, so it has to stay in the
// same namespace as ChoiceCase.
void PrintTo(const ChoiceCase& c, std::ostream* os)
{
    *os << c.name;
}

class HyperstackChoiceTest : public testing::TestWithParam<ChoiceCase>
{
};

// Recomputes every pixel of the merged picture from hyperstackSample and compares it with what the
// reader made of the file.
TEST_P(HyperstackChoiceTest, ShowsTheChosenChannelsSliceAndFrame)
{
    const ChannelChoice& choice = GetParam().choice;
    const MergedChannels merged = readMultichannelTiff(fixture("hyperstack_c4_z3_t2.tif"), choice);
    ASSERT_TRUE(merged.image) << merged.error.toStdString();
    EXPECT_TRUE(merged.description.endsWith(QLatin1String(GetParam().descriptionEnd)))
        << merged.description.toStdString();
    // The raw samples of each colour: one slice, or the largest of the three.
    const auto raw = [&](int colour, int x, int y) {
        const int c = choice.channels[colour];
        // A colour without a channel is black. The test comes before the formula, which would take
        // the marker for a channel number.
        if (c == ChannelChoice::none)
            return 0;
        int best = 0;
        // With the projection on, all three slices count and the chosen slice has no effect.
        for (int z = 0; z < 3; ++z)
            if (choice.maximumProjection || z == choice.slice)
                best = std::max(best, hyperstackSample(c, z, choice.frame, x, y));
        return best;
    };
    // The maximum runs over the chosen channels, slices and frame alone. For channels 4 and 2,
    // slice 3, frame 2 it is 13619, reached at x 3, y 3. A brighter channel that is not shown must
    // not darken the picture.
    int m = 0;
    for (int colour = 0; colour < 3; ++colour)
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 5; ++x)
                m = std::max(m, raw(colour, x, y));
    const Bitmap& b = merged.image->bitmap();
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 5; ++x)
            for (int colour = 0; colour < 3; ++colour)
                EXPECT_EQ(b.bitmapData()[y * b.bytesPerRow() + x * 3 + colour],
                          scaled(raw(colour, x, y), m))
                    << x << ", " << y << " colour " << colour;
}

// Takes zero-based numbers and leaves the shape field as it is by default; a choice that is to be
// saved needs it set as well.
ChannelChoice choice(std::array<int, 3> channels, int slice, bool projection, int frame)
{
    ChannelChoice c;
    c.channels = channels;
    c.slice = slice;
    c.maximumProjection = projection;
    c.frame = frame;
    return c;
}

// Besides plain choices, these cover channels in another order, colours left out, which the
// description skips, and one channel used twice. The last case asks for slice 1 together with the
// projection, and the projection wins.
INSTANTIATE_TEST_SUITE_P(
    Choices, HyperstackChoiceTest,
    testing::Values(
        ChoiceCase{
            "first slice and frame", choice({0, 1, 2}, 0, false, 0),
            "channel 1 (red) + channel 2 (green) + channel 3 (blue), slice 1 of 3, frame 1 of 2"},
        ChoiceCase{"channel 4 as red, 2 as green, last slice, second frame",
                   choice({3, 1, ChannelChoice::none}, 2, false, 1),
                   ", slice 3 of 3, frame 2 of 2"},
        ChoiceCase{"maximum projection", choice({ChannelChoice::none, 0, 3}, 0, true, 0),
                   "channel 1 (green) + channel 4 (blue), maximum of 3 slices, frame 1 of 2"},
        ChoiceCase{"one channel in two colours", choice({2, 2, ChannelChoice::none}, 1, true, 1),
                   "channel 3 (red) + channel 3 (green), maximum of 3 slices, frame 2 of 2"}));

TEST(MultichannelTiff, RefusesAChoiceTheFileCannotMeet)
{
    const MultichannelShape s = shape(4, 3, 2, 16, 5, 4);
    struct Case
    {
        ChannelChoice choice;
        const char* said;
    };
    // The choices are zero-based and the messages one-based: channel 4 is reported as channel 5 of
    // a file that has 4. Each of the first three goes just one past the last valid number.
    const std::vector<Case> cases = {
        {choice({4, 0, 1}, 0, false, 0), "no channel 5; it has 4"},
        {choice({0, 1, 2}, 3, false, 0), "no slice 4; it has 3"},
        {choice({0, 1, 2}, 0, false, 2), "no frame 3; it has 2"},
        {choice({ChannelChoice::none, ChannelChoice::none, ChannelChoice::none}, 0, false, 0),
         "No channel"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.said);
        // The check alone and the reader must give the same reason, so a caller may skip the check
        // and still be told.
        EXPECT_TRUE(checkChannelChoice(c.choice, s).contains(QLatin1String(c.said)))
            << checkChannelChoice(c.choice, s).toStdString();
        const MergedChannels merged =
            readMultichannelTiff(fixture("hyperstack_c4_z3_t2.tif"), c.choice);
        EXPECT_FALSE(merged.image);
        EXPECT_TRUE(merged.error.contains(QLatin1String(c.said)));
    }
    // Slice 9 does not exist, but a projection does not use the slice, so the choice is valid.
    EXPECT_TRUE(checkChannelChoice(choice({0, 1, 2}, 9, true, 1), s).isEmpty());
    EXPECT_FALSE(readMultichannelTiff(fixture("ihc_red.tif"), ChannelChoice{}).image);
}

TEST(MultichannelTiff, OverTheLimitsIsRefusedBeforeReading)
{
    ReadLimits limits;
    // The pages have 5 x 4 = 20 pixels, so 19 is the highest limit that must still refuse them.
    limits.maximumPixels = 19;
    const MergedChannels merged =
        readMultichannelTiff(fixture("hyperstack_c4_z3_t2.tif"), ChannelChoice{}, limits);
    EXPECT_FALSE(merged.image);
    EXPECT_FALSE(merged.error.isEmpty());
}

TEST(ChannelChoiceStore, RemembersTheChoicePerShape)
{
    QTemporaryDir dir;
    // An INI file in the temporary folder keeps the test away from the real settings of the user.
    QSettings settings(dir.filePath(QStringLiteral("choices.ini")), QSettings::IniFormat);
    const MultichannelShape four = shape(4, 3, 2, 16, 5, 4);
    const MultichannelShape eightBit = shape(4, 3, 2, 8, 5, 4);
    EXPECT_EQ(four.key(), QStringLiteral("channels4-slices3-frames2-bits16"));
    // The size is no part of the shape: the next file of the same kind may be larger.
    EXPECT_EQ(shape(4, 3, 2, 16, 512, 512).key(), four.key());
    EXPECT_NE(eightBit.key(), four.key());

    EXPECT_FALSE(loadChannelChoice(settings, four));
    ChannelChoice made = choice({3, ChannelChoice::none, 0}, 0, true, 1);
    // saveChannelChoice is given no shape, so the key to store under has to travel in the choice
    // itself.
    made.shape = four.key();
    saveChannelChoice(settings, made);
    EXPECT_EQ(loadChannelChoice(settings, four), made);
    EXPECT_FALSE(loadChannelChoice(settings, eightBit));

    // Saving again under the same key must replace the earlier choice, not add to it.
    made.maximumProjection = false;
    made.slice = 2;
    saveChannelChoice(settings, made);
    EXPECT_EQ(loadChannelChoice(settings, four), made);

    // Only the channels entry is spoilt; slice, frame and projection stay valid. The whole choice
    // must still be dropped instead of being loaded in part. The path also pins the layout of the
    // stored settings.
    settings.setValue(QStringLiteral("ChannelChoices/") + four.key() + QStringLiteral("/channels"),
                      QStringLiteral("garbage"));
    EXPECT_FALSE(loadChannelChoice(settings, four));

    // Two channels fill red and green and leave blue empty; five frames still start at the first.
    const ChannelChoice fallback = defaultChannelChoice(shape(2, 1, 5, 8, 3, 3));
    EXPECT_EQ(fallback.channels, (std::array<int, 3>{0, 1, ChannelChoice::none}));
    EXPECT_EQ(fallback.slice, 0);
    EXPECT_EQ(fallback.frame, 0);
    EXPECT_FALSE(fallback.maximumProjection);
}

TEST(ChannelOptions, ParsesChannelsSliceAndFrame)
{
    const int none = ChannelChoice::none;
    struct ChannelsCase
    {
        const char* text;
        std::array<int, 3> channels;
        bool ok;
    };
    // Texts count from one, with 0 for a colour left out, so "2,1" becomes {1, 0, none}. Two or
    // three numbers are accepted, with blanks around them. A refused text must leave all three
    // colours at none, not the part that could be read.
    const std::vector<ChannelsCase> channels = {
        {"2,1", {1, 0, none}, true},        {"2,1,3", {1, 0, 2}, true},
        {"0,1", {none, 0, none}, true},     {" 4 , 2 ,0", {3, 1, none}, true},
        {"2", {none, none, none}, false},   {"1,2,3,4", {none, none, none}, false},
        {"a,b", {none, none, none}, false}, {"-1,2", {none, none, none}, false},
        {"", {none, none, none}, false},    {"1,,2", {none, none, none}, false},
    };
    for (const ChannelsCase& c : channels) {
        SCOPED_TRACE(c.text);
        const ChannelsOption option = parseChannelsOption(QString::fromUtf8(c.text));
        EXPECT_EQ(option.channels, c.channels);
        EXPECT_EQ(option.error.isEmpty(), c.ok);
    }
    struct SliceCase
    {
        const char* text;
        int slice;
        bool projection;
        bool ok;
    };
    // "3" is slice 2 counted from zero, and "max" is accepted in either case. Refused texts fall
    // back to slice 0 without projection.
    const std::vector<SliceCase> slices = {
        {"3", 2, false, true},  {"max", 0, true, true}, {"MAX", 0, true, true},
        {"0", 0, false, false}, {"x", 0, false, false}, {"", 0, false, false},
    };
    for (const SliceCase& c : slices) {
        SCOPED_TRACE(c.text);
        const SliceOption option = parseSliceOption(QString::fromUtf8(c.text));
        EXPECT_EQ(option.slice, c.slice);
        EXPECT_EQ(option.maximumProjection, c.projection);
        EXPECT_EQ(option.error.isEmpty(), c.ok);
    }
    EXPECT_EQ(parseFrameOption(QStringLiteral("2")).frame, 1);
    EXPECT_FALSE(parseFrameOption(QStringLiteral("0")).error.isEmpty());

    // Writing the options and parsing them back must return the same channels, including a colour
    // left out in the middle.
    const ChannelChoice made = choice({1, none, 0}, 4, false, 0);
    EXPECT_EQ(channelsOptionText(made), QStringLiteral("2,0,1"));
    EXPECT_EQ(parseChannelsOption(channelsOptionText(made)).channels, made.channels);
    EXPECT_EQ(sliceOptionText(made), QStringLiteral("5"));
    EXPECT_EQ(sliceOptionText(choice({0, 1, 2}, 0, true, 0)), QStringLiteral("max"));
}

} // namespace
} // namespace nimbra
