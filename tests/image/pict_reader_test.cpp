/*
 * Tests the PICT reader on pictures that are mostly built in memory with PictWriter, so that each
 * test controls every field. The pictures go through readExact, and the pixels are compared with
 * expectedColour or, for small layouts, turned back into letters by lettersOf. The first tests
 * cover pixel storage, placement, resolution and the skipping of other opcodes. The later ones
 * cover refusals with their exact messages, hand-packed rows, damaged bytes, size limits and the
 * seed files on disk.
 */
#include "image/pict_reader.h"
#include "support/pict_writer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <chrono>
#include <cstring>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

// Failures show texts as text rather than as UTF-16 units.
void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace nimbra {
namespace {

using test::PictColour;
using test::PictRect;
using test::pictRect;
using test::PictWriter;
using test::PixmapDescription;
using test::PixOpcode;

constexpr PictColour black{0, 0, 0};
constexpr PictColour white{255, 255, 255};

// Reads from an exactly sized copy, so that the sanitizer sees a read one byte past the end.
ReadResult readExact(const QByteArray& bytes, const ReadLimits& limits = {})
{
    const auto size = static_cast<std::size_t>(bytes.size());
    // At least one byte is allocated, so empty input still comes with a real pointer.
    std::unique_ptr<char[]> copy(new char[std::max<std::size_t>(size, 1)]);
    std::memcpy(copy.get(), bytes.constData(), size);
    // fromRawData does not copy, so the buffer has to live until the reader returns. The result
    // must not point into it, as it is freed on leaving this function.
    return readPictData(QByteArray::fromRawData(copy.get(), bytes.size()), limits);
}

PictColour pixelAt(const Bitmap& b, int x, int y)
{
    // Assumes meshed pixels of three bytes; rows are found through bytesPerRow.
    const std::uint8_t* p = b.bitmapData() + y * b.bytesPerRow() + 3 * x;
    return PictColour{p[0], p[1], p[2]};
}

// --- the stored pixel values and the colours they stand for ---------------------------------

std::vector<PictColour> distinctColours(int count)
{
    // Red equals the index, so up to 256 colours are all different. Index 10 gives (10, 114, 245),
    // since 370 wraps to 114. Three different components also reveal swapped channels.
    std::vector<PictColour> colours;
    for (int i = 0; i < count; ++i)
        colours.push_back(PictColour{static_cast<std::uint8_t>(i),
                                     static_cast<std::uint8_t>(i * 37),
                                     static_cast<std::uint8_t>(255 - i)});
    return colours;
}

// Runs of five on the left, noise on the right: packed rows hold run and literal packets.
std::vector<std::uint32_t> values(int width, int height, std::uint32_t mask, std::uint32_t seed)
{
    std::vector<std::uint32_t> v;
    std::uint32_t state = seed;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // Unsigned arithmetic wraps by definition, so the same seed gives the same pixels on
            // every platform and a failure can be repeated.
            state = state * 1664525u + 1013904223u;
            // x / 5 stays the same for five pixels, which makes the runs; adding y moves them
            // along from row to row.
            const std::uint32_t run = static_cast<std::uint32_t>(x / 5 + y + seed) * 0x9E3779B9u;
            // The shifts bind tighter than the exclusive or, and the mask then applies to either
            // half. It keeps the values within the pixel depth.
            v.push_back((x < width / 2 ? run : state >> 7 ^ state << 9) & mask);
        }
    return v;
}

// The table has one colour for each possible value, for example 16 at 4 bits, so every pixel finds
// its entry. The depth also serves as the seed, which makes the pictures differ between depths.
PixmapDescription indexed(int bits, int width, int height = 3)
{
    PixmapDescription s;
    s.width = width;
    s.height = height;
    s.pixelSize = bits;
    s.colourTable = distinctColours(1 << bits);
    s.pixels = values(width, height, (1u << bits) - 1, static_cast<std::uint32_t>(bits));
    return s;
}

// Pixels of 16 or 32 bits that hold their colour themselves, so no colour table is set.
PixmapDescription direct(int bits, int packType, int width, int height = 3)
{
    PixmapDescription s;
    s.opcode = PixOpcode::DirectBitsRect;
    s.width = width;
    s.height = height;
    s.pixelSize = bits;
    s.packType = packType;
    // The unused top bit of 16-bit pixels and the alpha byte of 32-bit ones are set at random.
    s.pixels = values(width, height, bits == 16 ? 0xFFFFu : 0xFFFFFFFFu,
                      static_cast<std::uint32_t>(bits + packType));
    return s;
}

// Works on a copy and returns it, so a description shared between cases stays as it was.
PixmapDescription with(PixmapDescription s, const std::function<void(PixmapDescription&)>& change)
{
    change(s);
    return s;
}

// A second, simple decoder for one stored value. The tests compare the reader with it, so it must
// not borrow code from the reader.
PictColour expectedColour(const PixmapDescription& s, std::uint32_t v)
{
    // In a bit map a set bit is black and a clear one white, whatever the colour table holds.
    if (s.bitMap)
        return v ? black : white;
    if (s.pixelSize <= 8) {
        for (std::size_t i = 0; i < s.colourTable.size(); ++i) {
            // A table is searched by the value stored with each entry. It is read by position if
            // it is a device table or if the entry has no value of its own. With the values 255 -
            // i, pixel 10 takes the colour at position 245.
            const bool byPosition = s.deviceColourTable || i >= s.colourValues.size();
            if ((byPosition ? static_cast<int>(i) : s.colourValues[i]) == static_cast<int>(v))
                return s.colourTable[i];
        }
        // A value that the table does not have is black.
        return black;
    }
    if (s.pixelSize == 16) {
        const auto widen = [](std::uint32_t c) {
            // Repeats the top three bits below the five, so that the full range is reached: 31
            // becomes 248 + 7 = 255, 16 becomes 128 + 4 = 132 and 0 stays 0.
            return static_cast<std::uint8_t>(c << 3 | c >> 2);
        };
        // Five bits each for red, green and blue; the masks leave out the top bit.
        return PictColour{widen(v >> 10 & 31), widen(v >> 5 & 31), widen(v & 31)};
    }
    // The casts keep the low byte of each shift, so the top byte, the alpha, is dropped.
    return PictColour{static_cast<std::uint8_t>(v >> 16), static_cast<std::uint8_t>(v >> 8),
                      static_cast<std::uint8_t>(v)};
}

// --- pictures described by letters, one colour each ----------------------------------------

const std::string letterNames = "KRGBCMYW";

// The order has to match letterNames, because a letter's position there is its index in this
// table.
std::vector<PictColour> letterColours()
{
    return {black,         {255, 0, 0},   {0, 255, 0},   {0, 0, 255},
            {0, 255, 255}, {255, 0, 255}, {255, 255, 0}, white};
}

// Needs at least one row, and rows of equal length, since the width is taken from the first.
// Letters outside letterNames have no index and must not be used.
PixmapDescription letters(const std::vector<std::string>& rows)
{
    PixmapDescription s;
    s.width = static_cast<int>(rows.front().size());
    s.height = static_cast<int>(rows.size());
    s.colourTable = letterColours();
    for (const std::string& row : rows)
        for (char c : row)
            s.pixels.push_back(static_cast<std::uint32_t>(letterNames.find(c)));
    return s;
}

// The reverse of letters for a finished image, so that a failure prints as rows of text.
std::vector<std::string> lettersOf(const Image& image)
{
    const std::vector<PictColour> colours = letterColours();
    std::vector<std::string> rows;
    for (int y = 0; y < image.pixelsHigh(); ++y) {
        std::string row;
        for (int x = 0; x < image.pixelsWide(); ++x) {
            const PictColour c = pixelAt(image.bitmap(), x, y);
            const auto it = std::find(colours.begin(), colours.end(), c);
            // A colour that is not exactly one of the eight becomes '?', so blended or slightly
            // wrong pixels cannot pass.
            row += it == colours.end()
                       ? '?'
                       : letterNames[static_cast<std::size_t>(it - colours.begin())];
        }
        rows.push_back(row);
    }
    return rows;
}

// --- every pixel depth and storage ---------------------------------------------------------

struct DepthCase
{
    std::string name;
    PixmapDescription description;
    int version = 2;
};

void PrintTo(const DepthCase& c, std::ostream* os)
{
    *os << c.name;
}

class PictDepth : public testing::TestWithParam<DepthCase>
{
};

TEST_P(PictDepth, DecodesEveryPixelToItsColour)
{
    const DepthCase& c = GetParam();
    const PixmapDescription& s = c.description;
    // The frame has the size of the image, so each stored pixel lands on one pixel of the result
    // and nothing is scaled.
    const ReadResult result =
        readExact(PictWriter(pictRect(s.width, s.height), c.version).pixmap(s).bytes());
    ASSERT_TRUE(result.image) << result.error.toStdString();
    const Bitmap& b = result.image->bitmap();
    // Whatever the depth of the source, the bitmap must have three meshed samples without alpha.
    ASSERT_EQ(b.geometry(), makeBitmapGeometry(s.width, s.height, 3, false, false));
    EXPECT_EQ(result.image->size(),
              (Size{static_cast<float>(s.width), static_cast<float>(s.height)}));
    for (int y = 0; y < s.height; ++y)
        for (int x = 0; x < s.width; ++x) {
            // The described pixels are stored row by row without padding, even where the case asks
            // for padded row bytes in the file.
            const std::uint32_t v = s.pixels[static_cast<std::size_t>(y * s.width + x)];
            ASSERT_EQ(pixelAt(b, x, y), expectedColour(s, v)) << "at " << x << ", " << y;
        }
}

std::vector<DepthCase> depthCases()
{
    // The inner function captures op by value, as it is called after the outer one has returned.
    const auto opcode = [](PixOpcode op) { return [op](PixmapDescription& s) { s.opcode = op; }; };
    const auto bitMap = [](PixmapDescription& s) { s.bitMap = true; };
    // Several widths sit on either side of a rule for packing. At 1 bit, 80 pixels make 10 bytes
    // and are packed, while 40 make 5 and stay raw. 16-bit rows of 3 pixels (6 bytes) and 32-bit
    // rows of 1 pixel (4 bytes) stay raw too. Rows of 250 bytes have their packed length in one
    // byte, rows of 300 in two.
    return {
        {"Indexed1Packed", indexed(1, 80)},
        {"Indexed1RowsUnder8BytesStayRaw", indexed(1, 40)},
        {"Indexed2Packed", indexed(2, 40)},
        {"Indexed4PackedOddWidth", indexed(4, 33)},
        {"Indexed8Packed", indexed(8, 37)},
        {"Indexed8RowBytes250UseByteCounts", indexed(8, 250)},
        {"Indexed8RowBytes300UseWordCounts", indexed(8, 300)},
        {"Indexed8PackType1Raw",
         with(indexed(8, 20), [](PixmapDescription& s) { s.packType = 1; })},
        {"Indexed8PaddedRowBytes",
         with(indexed(8, 20), [](PixmapDescription& s) { s.rowBytes = 32; })},
        {"Indexed8BitsRect", with(indexed(8, 20), opcode(PixOpcode::BitsRect))},
        {"Indexed8BitsRgn", with(indexed(8, 20), opcode(PixOpcode::BitsRgn))},
        {"Indexed8PackBitsRgn", with(indexed(8, 20), opcode(PixOpcode::PackBitsRgn))},
        {"Indexed8TableFoundByValue", with(indexed(8, 20),
                                           [](PixmapDescription& s) {
                                               // The table is stored back to front, so a reader
                                               // that went by position would give the wrong colour
                                               // for every pixel.
                                               for (int i = 0; i < 256; ++i)
                                                   s.colourValues.push_back(255 - i);
                                           })},
        {"Indexed8DeviceTableFoundByPosition", with(indexed(8, 20),
                                                    [](PixmapDescription& s) {
                                                        // Every stored value is 0, so a search by value
                                                        // could match no pixel but 0; the device flag must
                                                        // make the position count.
                                                        s.colourValues.assign(256, 0);
                                                        s.deviceColourTable = true;
                                                    })},
        {"Indexed4ShortTableLeavesBlack",
         with(indexed(4, 20), [](PixmapDescription& s) { s.colourTable.resize(5); })},
        {"BitMapPacked", with(indexed(1, 70), bitMap)},
        {"BitMapBitsRect", with(indexed(1, 70),
                                [](PixmapDescription& s) {
                                    s.bitMap = true;
                                    // BitsRect stores its rows unpacked, although 70 pixels make
                                    // more than 8 bytes.
                                    s.opcode = PixOpcode::BitsRect;
                                })},
        {"BitMapVersion1", with(indexed(1, 70), bitMap), 1},
        {"BitMapVersion1Narrow", with(indexed(1, 9), bitMap), 1},
        {"Direct16PackType0", direct(16, 0, 20)},
        {"Direct16PackType3", direct(16, 3, 20)},
        {"Direct16PackType1", direct(16, 1, 20)},
        {"Direct16RowsUnder8BytesStayRaw", direct(16, 3, 3)},
        {"Direct16Rgn", with(direct(16, 3, 20), opcode(PixOpcode::DirectBitsRgn))},
        {"Direct32PackType0", direct(32, 0, 20)},
        {"Direct32PackType4ThreePlanes", direct(32, 4, 20)},
        {"Direct32PackType4AlphaPlaneFirst",
         with(direct(32, 4, 20), [](PixmapDescription& s) { s.cmpCount = 4; })},
        {"Direct32PackType4WordCounts", direct(32, 4, 70)},
        {"Direct32PackType1", direct(32, 1, 20)},
        {"Direct32PackType2", direct(32, 2, 20)},
        {"Direct32RowsUnder8BytesStayRaw", direct(32, 4, 1)},
        {"Direct32Rgn", with(direct(32, 4, 20), opcode(PixOpcode::DirectBitsRgn))},
    };
}

INSTANTIATE_TEST_SUITE_P(AllStorages, PictDepth, testing::ValuesIn(depthCases()),
                         [](const testing::TestParamInfo<DepthCase>& info) {
                             // The case name becomes part of the test name, so it must be unique
                             // and hold letters and digits only.
                             return info.param.name;
                         });

// --- placement of pixel images in the frame ------------------------------------------------

struct LayoutCase
{
    std::string name;
    // A function rather than bytes, so that the picture is built inside the loop, under the trace
    // of its own case.
    std::function<QByteArray()> picture;
    std::vector<std::string> expected;
    // The size in points is checked apart from the pixels, because the pixel grid may be denser or
    // coarser than the frame.
    Size points;
};

// Rectangles are written top, left, bottom, right: {1, 2, 3, 4} covers rows 1 and 2 and columns 2
// and 3.
PixmapDescription placed(const std::vector<std::string>& rows, PictRect dst)
{
    PixmapDescription s = letters(rows);
    s.dstRect = dst;
    return s;
}

TEST(PictLayout, DrawsEachImageAtItsDestination)
{
    const std::vector<LayoutCase> cases = {
        {"image inside a larger frame on white",
         [] {
             return PictWriter(pictRect(6, 4)).pixmap(placed({"RG", "BC"}, {1, 2, 3, 4})).bytes();
         },
         {"WWWWWW", "WWRGWW", "WWBCWW", "WWWWWW"},
         {6, 4}},
        {"frame and destination away from the origin",
         [] {
             // Rows 100 to 102 and columns 50 to 53 make 3 x 2 pixels; the corner of the frame
             // must be subtracted from the destination.
             return PictWriter(PictRect{100, 50, 102, 53})
                 .pixmap(placed({"RGB", "CMY"}, {100, 50, 102, 53}))
                 .bytes();
         },
         {"RGB", "CMY"},
         {3, 2}},
        {"later image drawn over an earlier one",
         [] {
             return PictWriter(pictRect(4, 1))
                 .pixmap(letters({"RRRR"}))
                 .pixmap(placed({"BB"}, {0, 1, 1, 3}))
                 .bytes();
         },
         {"RBBR"},
         {4, 1}},
        {"image reaching past the frame is clipped",
         [] {
             // The destination starts at 1, 1 and ends one past the frame, so the third row and
             // column of the image are lost and the first row and column of the frame stay white.
             return PictWriter(pictRect(3, 3))
                 .pixmap(placed({"RGB", "CMY", "KWR"}, {1, 1, 4, 4}))
                 .bytes();
         },
         {"WWW", "WRG", "WCM"},
         {3, 3}},
        {"source rectangle crops the bounds",
         [] {
             PixmapDescription s = placed({"KKKK", "KRGK", "KBCK", "KKKK"}, pictRect(2, 2));
             // Picks the middle 2 x 2 pixels out of 4 x 4; the black border around them must not
             // appear.
             s.srcRect = PictRect{1, 1, 3, 3};
             return PictWriter(pictRect(2, 2)).pixmap(s).bytes();
         },
         {"RG", "BC"},
         {2, 2}},
        {"source rectangle reaching past the bounds leaves white",
         [] {
             PixmapDescription s = placed({"RG", "BC"}, pictRect(3, 2));
             // The source is 3 pixels wide but the image has 2. The third column has no pixel to
             // show, so it must stay white instead of repeating a neighbour or reading past the
             // row.
             s.srcRect = pictRect(3, 2);
             return PictWriter(pictRect(3, 2)).pixmap(s).bytes();
         },
         {"RGW", "BCW"},
         {3, 2}},
        {"denser source sets the grid and keeps every pixel",
         [] {
             // 4 pixels over 2 coordinates give a grid of 4 x 4, while the size remains 2 x 2
             // points.
             return PictWriter(pictRect(2, 2))
                 .pixmap(placed({"RGBC", "MYKW", "GRCB", "YMWK"}, pictRect(2, 2)))
                 .bytes();
         },
         {"RGBC", "MYKW", "GRCB", "YMWK"},
         {2, 2}},
        {"coarser image is stretched over the denser grid",
         [] {
             // The first image sets two pixels for each coordinate, so the single blue pixel on a
             // 1 x 1 destination fills 2 x 2 pixels.
             return PictWriter(pictRect(2, 2))
                 .pixmap(placed({"RRRR", "RRRR", "RRRR", "RRRR"}, pictRect(2, 2)))
                 .pixmap(placed({"B"}, pictRect(1, 1)))
                 .bytes();
         },
         {"BBRR", "BBRR", "RRRR", "RRRR"},
         {2, 2}},
        {"sparser source sets a coarser grid",
         [] {
             // Here 2 pixels cover 4 coordinates. The result keeps the 2 x 2 stored pixels and
             // does not blow them up to the size of the frame.
             return PictWriter(pictRect(4, 4)).pixmap(placed({"RG", "BC"}, pictRect(4, 4))).bytes();
         },
         {"RG", "BC"},
         {4, 4}},
        {"empty frame falls back to the images' extent",
         [] { return PictWriter(PictRect{}).pixmap(letters({"RG"})).bytes(); },
         {"RG"},
         {2, 1}},
    };
    for (const LayoutCase& c : cases) {
        SCOPED_TRACE(c.name);
        const ReadResult result = readExact(c.picture());
        ASSERT_TRUE(result.image) << result.error.toStdString();
        EXPECT_EQ(lettersOf(*result.image), c.expected);
        EXPECT_EQ(result.image->size(), c.points);
    }
}

// --- resolution ----------------------------------------------------------------------------

TEST(PictResolution, SizeInPointsFollowsTheResolution)
{
    struct Case
    {
        std::string name;
        std::function<QByteArray()> picture;
        int pixelsWide;
        int pixelsHigh;
        Size points;
    };
    // The resolutions given here are those of the pixel image itself, as opposed to the one in the
    // picture header.
    const auto image = [](double hRes, double vRes) {
        PixmapDescription s = letters({"RGBCMYKW", "RGBCMYKW", "RGBCMYKW", "RGBCMYKW"});
        s.hRes = hRes;
        s.vRes = vRes;
        return s;
    };
    const std::vector<Case> cases = {
        {"header at 144 dpi gives half the points",
         [&] {
             return PictWriter(pictRect(8, 4)).resolution(144, 144).pixmap(image(144, 144)).bytes();
         },
         8,
         4,
         {4, 2}},
        {"header resolution wins over the image's",
         [&] {
             // The two axes differ on purpose: 8 x 72 / 288 = 2 points wide and 4 x 72 / 36 = 8
             // points high. The image's own 72 dpi would give 8 x 4.
             return PictWriter(pictRect(8, 4)).resolution(288, 36).pixmap(image(72, 72)).bytes();
         },
         8,
         4,
         {2, 8}},
        {"header without a resolution leaves the image's",
         [&] { return PictWriter(pictRect(8, 4)).resolution(0, 0).pixmap(image(144, 96)).bytes(); },
         8,
         4,
         {4, 3}},
        {"plain version 2 header leaves the image's",
         [&] { return PictWriter(pictRect(8, 4)).pixmap(image(36, 144)).bytes(); },
         8,
         4,
         {16, 2}},
        {"coordinates in the header's source rectangle, frame at 72 dpi",
         [&] {
             // The frame measures 4 x 2, but the drawing coordinates run over the 8 x 4 of the
             // source rectangle. Using the frame for them would clip the image.
             return PictWriter(pictRect(4, 2))
                 .resolution(144, 144, pictRect(8, 4))
                 .pixmap(image(144, 144))
                 .bytes();
         },
         8,
         4,
         {4, 2}},
        {"pixels twice as dense as 72-dpi coordinates",
         [&] {
             PixmapDescription s = image(72, 72);
             // The image claims 72 dpi, yet its 8 pixels lie on 4 coordinates. The size has to
             // follow the coordinates, giving 4 x 2 points.
             s.dstRect = pictRect(4, 2);
             return PictWriter(pictRect(4, 2)).pixmap(s).bytes();
         },
         8,
         4,
         {4, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ReadResult result = readExact(c.picture());
        ASSERT_TRUE(result.image) << result.error.toStdString();
        EXPECT_EQ(result.image->pixelsWide(), c.pixelsWide);
        EXPECT_EQ(result.image->pixelsHigh(), c.pixelsHigh);
        EXPECT_EQ(result.image->size(), c.points);
    }
}

// --- file header ---------------------------------------------------------------------------

TEST(PictFileHeader, ReadsWithAndWithoutThe512Bytes)
{
    for (const int version : {1, 2}) {
        SCOPED_TRACE(version);
        PixmapDescription s = letters({"WKKW", "KWWK"});
        if (version == 1) {
            // The version 1 picture uses a one-bit bit map in place of the coloured letters.
            s = indexed(1, 12, 2);
            s.bitMap = true;
        }
        const QByteArray bare = PictWriter(pictRect(s.width, s.height), version).pixmap(s).bytes();
        const QByteArray filed =
            PictWriter(pictRect(s.width, s.height), version).fileHeader().pixmap(s).bytes();
        QByteArray junkHeader = filed;
        // The 512 bytes in front may hold anything, so the reader must not depend on their being
        // zero.
        junkHeader.replace(0, 512, QByteArray(512, 'x'));
        ASSERT_EQ(filed.size(), bare.size() + 512);

        const ReadResult fromBare = readExact(bare);
        ASSERT_TRUE(fromBare.image) << fromBare.error.toStdString();
        for (const QByteArray& bytes : {filed, junkHeader}) {
            EXPECT_TRUE(hasPictSignature(bytes));
            const ReadResult result = readExact(bytes);
            ASSERT_TRUE(result.image) << result.error.toStdString();
            // The picture without the header serves as the reference; the header must not change a
            // single pixel.
            EXPECT_EQ(result.image->bitmap(), fromBare.image->bitmap());
        }
        EXPECT_TRUE(hasPictSignature(bare));
    }
    // Long enough to have a header and data behind it, but without a signature at either place.
    // The next check is shorter than the header, so looking behind it must not run past the end.
    EXPECT_FALSE(hasPictSignature(QByteArray(600, '\0')));
    EXPECT_FALSE(hasPictSignature("GIF89a"));
}

// --- opcodes that draw no pixels are skipped by their length --------------------------------

TEST(PictOpcodes, SkipsEveryOtherOpcodeByItsLength)
{
    struct Case
    {
        int op;
        QByteArray data;
        int version = 2;
    };
    using test::be16;
    using test::be32;
    using test::rectBytes;
    // A length byte of 5 followed by the five characters.
    const QByteArray text = QByteArray(1, '\x05') + "hello";
    // A pixel pattern: an 8 by 8 indexed pixel map of 8-byte rows, which are packed.
    PixmapDescription pattern = indexed(8, 8, 8);
    // The pattern's table written below has two entries, so the pixels are reduced to the values 0
    // and 1.
    pattern.colourTable.resize(2);
    for (std::uint32_t& v : pattern.pixels)
        v &= 1;
    // Written field by field, with the high bit of the row bytes marking a pixel map and the
    // resolutions as 16.16 fixed-point numbers. The size field of the colour table holds the last
    // index, so 1 means two entries: value 0 in black and value 1 in white.
    QByteArray pixPattern = be16(1) + QByteArray(8, '\x55') + be16(0x8000 | 8) +
                            rectBytes(pictRect(8, 8)) + be16(0) + be16(0) + be32(0) +
                            be32(72 << 16) + be32(72 << 16) + be16(0) + be16(8) + be16(1) +
                            be16(8) + be32(0) + be32(0) + be32(0) + be32(0) + be16(0) + be16(1) +
                            be16(0) + QByteArray(6, '\0') + be16(1) + QByteArray(6, '\xFF');
    // The rows are 8 bytes long, so each is packed and preceded by its packed length. The reader
    // has to follow these counts to find the end of the pattern.
    for (int row = 0; row < 8; ++row)
        pixPattern += test::countedRow(test::packBits(test::storedRow(pattern, row)), 8);

    // Filler of 0xFF: a length read too short leaves bytes that parse as a long opcode and fail.
    const auto fill = [](int n) { return QByteArray(n, '\xFF'); };
    // Some counts include themselves and some do not. The region's 14 is 2 + 8 + 4, count
    // included, whereas the font name's 9 is 2 + 1 + 6 without it. Opcodes from 0x0100 to 0x7FFF
    // have data of twice their high byte: 0x02FF has 4 bytes and 0x7F00 has 254. From 0x8100 on a
    // 32-bit length comes first. The entries ending in 1 repeat some opcodes in a version 1
    // picture.
    const std::vector<Case> cases = {
        {0x00, {}},
        {0x01, be16(14) + rectBytes(pictRect(2, 2)) + fill(4)},
        {0x02, fill(8)},
        {0x03, fill(2)},
        {0x04, fill(1)},
        {0x05, fill(2)},
        {0x06, fill(4)},
        {0x07, fill(4)},
        {0x08, fill(2)},
        {0x09, fill(8)},
        {0x0A, fill(8)},
        {0x0B, fill(4)},
        {0x0C, fill(4)},
        {0x0D, fill(2)},
        {0x0E, fill(4)},
        {0x0F, fill(4)},
        {0x10, fill(8)},
        {0x11, be16(0x02FF)},
        {0x12, pixPattern},
        {0x13, be16(2) + fill(8) + fill(6)},
        {0x14, be16(0) + fill(8)},
        {0x15, fill(2)},
        {0x16, fill(2)},
        {0x17, {}},
        {0x1A, fill(6)},
        {0x1B, fill(6)},
        {0x1C, {}},
        {0x1D, fill(6)},
        {0x1E, {}},
        {0x1F, fill(6)},
        {0x20, fill(8)},
        {0x21, fill(4)},
        {0x22, fill(6)},
        {0x23, fill(2)},
        {0x24, be16(3) + fill(3)},
        {0x28, fill(4) + text},
        {0x29, fill(1) + text},
        {0x2A, fill(1) + text},
        {0x2B, fill(2) + text},
        {0x2C, be16(9) + be16(3) + QByteArray(1, '\x06') + "Geneva"},
        {0x2E, be16(8) + fill(8)},
        {0x31, fill(8)},
        {0x35, fill(8)},
        {0x39, {}},
        {0x41, fill(8)},
        {0x4A, {}},
        {0x52, fill(8)},
        {0x5B, {}},
        {0x61, fill(12)},
        {0x65, fill(12)},
        {0x69, fill(4)},
        {0x70, be16(18) + rectBytes(pictRect(2, 2)) + fill(8)},
        {0x7C, {}},
        {0x81, be16(12) + rectBytes(pictRect(2, 2)) + fill(2)},
        {0x8C, {}},
        {0x92, be16(5) + fill(5)},
        {0x9F, be16(0)},
        {0xA0, fill(2)},
        {0xA1, be16(100) + be16(5) + fill(5)},
        {0xA5, be16(2) + fill(2)},
        {0xB0, {}},
        {0xCF, {}},
        {0xD0, be32(3) + fill(3)},
        {0xFE, be32(0)},
        {0x0100, fill(2)},
        {0x02FF, fill(4)},
        {0x7F00, fill(254)},
        {0x8000, {}},
        {0x80FF, {}},
        {0x8100, be32(6) + fill(6)},
        {0x8201, be32(4) + fill(4)},
        {0x01, be16(10) + rectBytes(pictRect(2, 2)), 1},
        {0x04, fill(1), 1},
        {0x07, fill(4), 1},
        {0x28, fill(4) + text, 1},
        {0x2B, fill(2) + text, 1},
        {0x61, fill(12), 1},
        {0xA1, be16(100) + be16(3) + fill(3), 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "opcode 0x" << std::hex << c.op << ", version " << c.version);
        PixmapDescription image = letters({"RGB", "CMY"});
        if (c.version == 1) {
            image = indexed(1, 3, 2);
            image.bitMap = true;
        }
        const ReadResult result = readExact(PictWriter(pictRect(3, 2), c.version)
                                                .opcode(c.op, c.data)
                                                .pixmap(image)
                                                .opcode(c.op, c.data)
                                                .bytes());
        ASSERT_TRUE(result.image) << result.error.toStdString();
        // The second row is enough: it is read last, so it comes out right only if the rows before
        // it did. Its pixels start at index 3.
        for (int x = 0; x < 3; ++x)
            EXPECT_EQ(pixelAt(result.image->bitmap(), x, 1),
                      expectedColour(image, image.pixels[3 + x]));
    }
}

// --- refusals ------------------------------------------------------------------------------

TEST(PictRefusals, ExplainWhyThePictureCannotBeRead)
{
    struct Case
    {
        std::string name;
        QByteArray bytes;
        QString error;
    };
    using test::be16;
    using test::be32;
    // Eight one-byte pixels in one row; most cases below change one thing about this image.
    PixmapDescription wide = letters({"RGBCMYKW"});
    const QByteArray ok = PictWriter(pictRect(8, 1)).pixmap(wide).bytes();
    // Each picture breaks one rule, and the message must name that rule. The short region, for
    // instance, gives 8 bytes as its size, while the count and the rectangle alone take 2 + 8 =
    // 10. Rows of 6 bytes cannot hold 8 pixels of one byte each. An unknown version 1 opcode ends
    // the reading, because its length is not known and nothing after it can be found.
    const std::vector<Case> cases = {
        {"drawing commands only",
         PictWriter(pictRect(20, 20))
             .clipRegion(pictRect(20, 20))
             .paintRect(PictRect{2, 2, 10, 10})
             .longText(12, 4, "caption")
             .shortComment(130)
             .bytes(),
         "The picture holds no pixel image."},
        {"a pixel image that draws nothing",
         PictWriter(pictRect(8, 1))
             .pixmap(with(wide,
                          [](PixmapDescription& s) {
                              // Left and right are both 5, so the destination is empty and the
                              // image counts as not drawn.
                              s.dstRect = PictRect{0, 5, 1, 5};
                          }))
             .bytes(),
         "The picture holds no pixel image."},
        {"QuickTime-compressed image only",
         PictWriter(pictRect(8, 8)).opcode(0x8200, be32(8) + "jpegdata").bytes(),
         "The picture holds only a QuickTime-compressed image, which cannot be read."},
        {"version 1 opcode of unknown length",
         PictWriter(pictRect(8, 8), 1).opcode(0xA2, be16(0)).bytes(),
         "The picture holds an unknown drawing command (opcode 0xa2)."},
        {"no end opcode", PictWriter(pictRect(8, 1)).pixmap(wide).bytes(false),
         "The picture is damaged: it ends too early."},
        {"region smaller than its rectangle",
         PictWriter(pictRect(8, 1)).opcode(0x01, be16(8) + be32(0) + be16(0)).pixmap(wide).bytes(),
         "The picture is damaged: a drawing command has impossible sizes."},
        {"rows too short for the width",
         PictWriter(pictRect(8, 1))
             .pixmap(with(wide, [](PixmapDescription& s) { s.rowBytes = 6; }))
             .bytes(),
         "The picture is damaged: a drawing command has impossible sizes."},
        {"bounds upside down",
         PictWriter(pictRect(8, 1))
             .pixmap(with(wide,
                          [](PixmapDescription& s) {
                              // The top, 1, lies below the bottom, 0, which would give a negative
                              // height.
                              s.bounds = PictRect{1, 0, 0, 8};
                              s.pixData = QByteArray();
                          }))
             .bytes(),
         "The picture is damaged: a drawing command has impossible sizes."},
        {"24 bits per pixel",
         PictWriter(pictRect(8, 1))
             .pixmap(with(wide,
                          [](PixmapDescription& s) {
                              s.pixelSize = 24;
                              // 8 pixels of 3 bytes make 24 bytes, so the row itself is complete
                              // and the depth alone is the reason to refuse.
                              s.pixData = QByteArray(24, '\0');
                          }))
             .bytes(),
         "The picture holds pixels of a kind that cannot be read (24 bits per pixel, packing 0)."},
        {"16-bit packing on 32-bit pixels",
         PictWriter(pictRect(4, 1))
             .pixmap(with(direct(32, 4, 4, 1), [](PixmapDescription& s) { s.packType = 3; }))
             .bytes(),
         "The picture holds pixels of a kind that cannot be read (32 bits per pixel, packing 3)."},
        {"indexed pixels without a colour table",
         PictWriter(pictRect(8, 1))
             .pixmap(with(wide, [](PixmapDescription& s) { s.opcode = PixOpcode::DirectBitsRect; }))
             .bytes(),
         "The picture holds pixels of a kind that cannot be read (8 bits per pixel, packing 0)."},
        {"no picture at all", QByteArray("BM\x36\0\0\0\0\0\0\0\x36\0\0\0", 14),
         "The file is not a PICT picture."},
        {"empty data", QByteArray(), "The file is not a PICT picture."},
        {"only the size and the frame", ok.left(10), "The file is not a PICT picture."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ReadResult result = readExact(c.bytes);
        EXPECT_FALSE(result.image);
        EXPECT_EQ(result.error, c.error);
    }
    // The unchanged picture does read, which shows that the refusals come from the changes and not
    // from the base.
    EXPECT_TRUE(readExact(ok).image);
}

// --- PackBits rows made by hand ------------------------------------------------------------

TEST(PictPackBits, EachRowMustUnpackToExactlyItsLength)
{
    struct Case
    {
        std::string name;
        // Outside the last few checks, the rows are given without their counts so that a case
        // shows just the packed bytes.
        std::vector<QByteArray> rows; // packed bytes after each row's count
        bool readable;
    };
    // A flag of 7 means 8 literal bytes follow. The text is split after the flag because a hex
    // escape would otherwise take in the letters A to F as further digits.
    const QByteArray literal8("\x07"
                              "ABCDEFGH",
                              9);
    // 0xF9 is -7 as a signed byte and repeats the next byte 1 + 7 = 8 times.
    const QByteArray run8("\xF9"
                          "Z",
                          2);
    const auto count = [](const QByteArray& packed) { return test::countedRow(packed, 8); };
    // Each row must give 8 bytes by itself. The crossing cases unpack to 12 + 4 and 10 + 6 bytes,
    // which add up to the right 16, so checking only the total would let them through. The flag
    // 0x80 does nothing and may stand anywhere. 0xFA gives 7 bytes and 0xF8 gives 9, one off on
    // either side.
    const std::vector<Case> cases = {
        {"literal row and run row", {literal8, run8}, true},
        {"no-op flags inside and at the end", {"\x80" + run8 + "\x80", literal8}, true},
        {"literal and run mixed",
         {QByteArray("\x02"
                     "ABC"
                     "\xFC"
                     "D",
                     6),
          run8},
         true},
        {"run crossing into the next row",
         {QByteArray("\xF5"
                     "Z",
                     2),
          QByteArray("\xFD"
                     "Z",
                     2)},
         false},
        {"literal crossing into the next row",
         {QByteArray("\x09"
                     "ABCDEFGHIJ",
                     11),
          QByteArray("\x05"
                     "KLMNOP",
                     7)},
         false},
        {"row unpacks too short",
         {QByteArray("\xFA"
                     "Z",
                     2),
          run8},
         false},
        {"row unpacks too long",
         {QByteArray("\xF8"
                     "Z",
                     2),
          run8},
         false},
        {"literal longer than the row's data",
         {QByteArray("\x07"
                     "ABC",
                     4),
          run8},
         false},
        {"run without its value",
         {QByteArray("\x06"
                     "ABCDEFG"
                     "\xFF",
                     9),
          run8},
         false},
        {"empty row", {QByteArray(), run8}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Only the size and the colour table of this image matter; its pixels are replaced by the
        // packed rows.
        PixmapDescription s = letters({"KKKKKKKK", "KKKKKKKK"});
        QByteArray data;
        for (const QByteArray& row : c.rows)
            data += count(row);
        s.pixData = data;
        const ReadResult result = readExact(PictWriter(pictRect(8, 2)).pixmap(s).bytes());
        EXPECT_EQ(bool(result.image), c.readable) << result.error.toStdString();
        if (!c.readable) {
            EXPECT_EQ(result.error,
                      "The picture is damaged: a row of pixels does not unpack to its length.");
        }
    }

    // 16-bit pixels pack in words: a run of words that crosses the row end fails the same way.
    PixmapDescription words = direct(16, 3, 4, 2);
    // 4 pixels of 16 bits make a row of 8 bytes. 0xFB repeats its word 6 times, which is 12 bytes,
    // and 0xFF repeats it twice, which is 4. The sum is again 16, but the first row is too long.
    words.pixData = count(QByteArray("\xFB"
                                     "\x7F\xFF",
                                     3)) +
                    count(QByteArray("\xFF"
                                     "\x7F\xFF",
                                     3));
    EXPECT_FALSE(readExact(PictWriter(pictRect(4, 2)).pixmap(words).bytes()).image);
    // 0xFD repeats a word 4 times and fills a row exactly. The length is given as 3 because the
    // second row holds a zero byte that would end a plain C string.
    words.pixData = count(QByteArray("\xFD"
                                     "\x7F\xFF",
                                     3)) +
                    count(QByteArray("\xFD"
                                     "\x00\x1F",
                                     3));
    const ReadResult wordRuns = readExact(PictWriter(pictRect(4, 2)).pixmap(words).bytes());
    ASSERT_TRUE(wordRuns.image) << wordRuns.error.toStdString();
    EXPECT_EQ(pixelAt(wordRuns.image->bitmap(), 3, 0), white);
    // 0x001F has only the five blue bits set, and 31 widens to 255.
    EXPECT_EQ(pixelAt(wordRuns.image->bitmap(), 3, 1), (PictColour{0, 0, 255}));

    // A byte count that points past the end of the data.
    PixmapDescription cut = letters({"KKKKKKKK", "KKKKKKKK"});
    // The second row claims 0xC8 = 200 bytes where little more than the 2 of run8 is left. The
    // count must be read as unsigned and compared with the remaining data before any unpacking.
    cut.pixData = count(literal8) + QByteArray(1, '\xC8') + run8;
    const ReadResult pastEnd = readExact(PictWriter(pictRect(8, 2)).pixmap(cut).bytes());
    EXPECT_FALSE(pastEnd.image);
    EXPECT_EQ(pastEnd.error, "The picture is damaged: it ends too early.");
}

// --- damaged files never crash -------------------------------------------------------------

std::vector<std::pair<std::string, QByteArray>> smallPictures()
{
    // One picture for each way of storing rows, kept small because the tests below read them again
    // for every byte. The first also carries the file header, a resolution, a region, a comment
    // and text, so damage reaches those parsers as well.
    return {
        {"8-bit packed with file header and extra opcodes", PictWriter(pictRect(12, 3))
                                                                .fileHeader()
                                                                .resolution(144, 144)
                                                                .clipRegion(pictRect(12, 3))
                                                                .longComment(100, "abc")
                                                                .pixmap(indexed(8, 12))
                                                                .longText(1, 1, "t")
                                                                .bytes()},
        {"32-bit planar", PictWriter(pictRect(6, 3)).pixmap(direct(32, 4, 6)).bytes()},
        {"16-bit words", PictWriter(pictRect(6, 3)).pixmap(direct(16, 3, 6)).bytes()},
        {"version 1 bit map",
         PictWriter(pictRect(70, 3), 1)
             .pixmap(with(indexed(1, 70), [](PixmapDescription& s) { s.bitMap = true; }))
             .bytes()},
    };
}

TEST(PictDamage, TruncationAtEveryByteIsAnError)
{
    for (const auto& [name, bytes] : smallPictures()) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(readExact(bytes).image);
        // Tries every length from 0 to one byte short of the whole. This works because nothing
        // follows the end opcode: with spare bytes at the end, a cut picture could still be
        // complete.
        for (qsizetype size = 0; size < bytes.size(); ++size) {
            const ReadResult result = readExact(bytes.left(size));
            ASSERT_FALSE(result.image) << "cut at " << size;
            ASSERT_FALSE(result.error.isEmpty()) << "cut at " << size;
        }
    }
}

TEST(PictDamage, ChangedBytesGiveAnErrorOrAnImage)
{
    // A small pixel limit keeps frames made huge by a changed byte cheap to refuse.
    const ReadLimits limits{1'000'000, 0};
    for (const auto& [name, bytes] : smallPictures()) {
        SCOPED_TRACE(name);
        // Every byte is replaced in turn by 0, by 0xFF and by itself with the highest and lowest
        // bits flipped. This reaches zero, huge and negative counts as well as values that are off
        // by one.
        for (qsizetype at = 0; at < bytes.size(); ++at)
            for (const char value : {'\0', '\xFF', static_cast<char>(bytes[at] ^ 0x81)}) {
                QByteArray changed = bytes;
                changed[at] = value;
                const ReadResult result = readExact(changed, limits);
                // Exactly one of the two must be there: an image without an error, or an error
                // without an image. Which one is left open, since a changed colour or comment does
                // no harm.
                ASSERT_NE(bool(result.image), !result.error.isEmpty()) << "byte " << at;
                if (result.image) {
                    ASSERT_EQ(result.image->bitmap().samplesPerPixel(), 3);
                }
            }
    }
}

// --- limits --------------------------------------------------------------------------------

TEST(PictLimits, RefusesOversizedPicturesBeforeAllocating)
{
    const auto onePixel = [](PictRect frame, PictRect dst) {
        PixmapDescription s = letters({"R"});
        s.dstRect = dst;
        return PictWriter(frame).pixmap(s).bytes();
    };
    PixmapDescription dense = letters({"RG", "BC"});
    // 2 x 2 pixels on a single coordinate double the grid, so the frame of 50000 coordinates asks
    // for 100000 pixels each way. The size therefore has to be checked after the density is known,
    // not on the frame alone.
    dense.dstRect = pictRect(1, 1);
    const QByteArray hundredThousand =
        PictWriter(PictRect{-25000, -25000, 25000, 25000}).pixmap(dense).bytes();

    const auto started = std::chrono::steady_clock::now();
    // The widest frame that 16-bit coordinates allow, 65535 each way. Its pixel count of about
    // 4.29 billion no longer fits a signed 32-bit number.
    const ReadResult largestFrame =
        readExact(onePixel(PictRect{-32768, -32768, 32767, 32767}, pictRect(1, 1)));
    EXPECT_FALSE(largestFrame.image);
    EXPECT_EQ(largestFrame.error, "The image is too large to open: 65535 x 65535 pixels.");
    const ReadResult denseGrid = readExact(hundredThousand);
    EXPECT_FALSE(denseGrid.image);
    EXPECT_EQ(denseGrid.error, "The image is too large to open: 100000 x 100000 pixels.");
    // The time limit shows that the refusal comes before any work on the pixels; filling grids of
    // this size would take far longer.
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(2));

    PixmapDescription solid = letters({"R"});
    solid.width = solid.height = 10;
    // 100 pixels of index 1, which is red in the letter colours.
    solid.pixels.assign(100, 1);
    const QByteArray tenByTen = PictWriter(pictRect(10, 10)).pixmap(solid).bytes();
    // Limits are inclusive: 100 pixels pass a limit of 100 and fail at 99. A second value of 0
    // sets no limit on the bytes.
    EXPECT_TRUE(readExact(tenByTen, ReadLimits{100, 0}).image);
    EXPECT_EQ(readExact(tenByTen, ReadLimits{99, 0}).error,
              "The image is too large to open: 10 x 10 pixels.");
    // 10 x 10 pixels of 3 bytes take 300 bytes, so 300 passes and 299 does not.
    EXPECT_TRUE(readExact(tenByTen, ReadLimits{100, 300}).image);
    EXPECT_FALSE(readExact(tenByTen, ReadLimits{100, 299}).image);
}

// An image of one pixel costs a few bytes in the file, but stretched over the frame it makes the
// reader write all 360000 pixels. The work must therefore be limited by the area drawn, not by the
// size of the file.
TEST(PictLimits, RefusesImagesStretchedOverTheCanvasTooOften)
{
    PixmapDescription base = letters({"R"});
    base.width = 600;
    base.height = 600;
    base.pixels.assign(600 * 600, 1);
    PictWriter picture(pictRect(600, 600));
    picture.pixmap(base);
    // With the base this makes 13 full canvases, or 4.68 million pixels written, which is still
    // accepted.
    for (int i = 0; i < 12; ++i)
        picture.pixmap(
            with(letters({"B"}), [](PixmapDescription& s) { s.dstRect = pictRect(600, 600); }));
    EXPECT_TRUE(readExact(picture.bytes()).image);
    // The same writer goes on after bytes() was called, so that call must leave the picture open.
    // Eight more images bring the total to 21 canvases, or 7.56 million pixels, and the limit has
    // to lie between the two.
    for (int i = 0; i < 8; ++i)
        picture.pixmap(
            with(letters({"B"}), [](PixmapDescription& s) { s.dstRect = pictRect(600, 600); }));
    EXPECT_EQ(readExact(picture.bytes()).error,
              "The picture is damaged: its pixel images are drawn over each other too often.");
}

// --- files ---------------------------------------------------------------------------------

TEST(PictFiles, SeedCorpusIsCurrentAndReadable)
{
    const QString folder = QStringLiteral(NIMBRA_TEST_DATA_DIR "/pict");
    for (const test::SeedPicture& seed : test::pictSeedCorpus()) {
        SCOPED_TRACE(seed.fileName.toStdString());
        QFile file(folder + QLatin1Char('/') + seed.fileName);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        // The files on disk must equal what the generator makes now, so a change to PictWriter or
        // to the seeds has to be followed by writing the files again.
        EXPECT_EQ(file.readAll(), seed.bytes) << "regenerate with the pict_seed_corpus target";
        // Goes through the file reader, unlike the tests that hand over bytes in memory.
        const ReadResult result = readPictFile(file.fileName());
        ASSERT_TRUE(result.image) << result.error.toStdString();
        EXPECT_EQ(result.image->pixelsWide(), seed.pixelsWide);
        EXPECT_EQ(result.image->pixelsHigh(), seed.pixelsHigh);
    }
}

TEST(PictFiles, MissingFileIsAnError)
{
    const ReadResult result = readPictFile(QDir::temp().filePath("no-such-picture.pct"));
    EXPECT_FALSE(result.image);
    // Only the start of the message is compared, so further text may follow it.
    EXPECT_TRUE(result.error.startsWith("The file could not be opened"));
}

} // namespace
} // namespace nimbra
