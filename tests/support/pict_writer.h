#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

namespace nimbra::test {

// Builds QuickDraw pictures in memory for the reader's tests: the picture header, pixel images in
// every storage the format allows, other drawing commands, and hand-made broken parts.

struct PictRect
{
    int top = 0;
    int left = 0;
    int bottom = 0;
    int right = 0;
};

inline PictRect pictRect(int width, int height)
{
    return PictRect{0, 0, height, width};
}

struct PictColour
{
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;
    friend bool operator==(const PictColour&, const PictColour&) = default;
};

enum class PixOpcode : std::uint16_t {
    BitsRect = 0x90,
    BitsRgn = 0x91,
    PackBitsRect = 0x98,
    PackBitsRgn = 0x99,
    DirectBitsRect = 0x9A,
    DirectBitsRgn = 0x9B,
};

struct PixmapDescription
{
    PixOpcode opcode = PixOpcode::PackBitsRect;
    int width = 0;
    int height = 0;
    int pixelSize = 8;
    bool bitMap = false; // the 1-bit bit map record of version 1 pictures instead of a pixel map
    int packType = 0;
    int cmpCount = 0; // 0: 1 for indexed pixels, 3 for direct ones
    double hRes = 72.0;
    double vRes = 72.0;
    std::vector<PictColour> colourTable;
    std::vector<int> colourValues;  // each entry's value field; empty: its position
    bool deviceColourTable = false; // entries are found by position, whatever their values
    // Row by row, the stored value of each pixel: a colour-table index, a 16-bit xRRRRRGGGGGBBBBB
    // word, or a 32-bit 0xAARRGGBB.
    std::vector<std::uint32_t> pixels;
    std::optional<PictRect> bounds; // default: pictRect(width, height)
    std::optional<PictRect> srcRect;
    std::optional<PictRect> dstRect;
    int rowBytes = 0; // 0: the smallest even count that holds a row
    // Written verbatim in place of the encoded rows, for hand-made damage.
    std::optional<QByteArray> pixData;
};

// The row bytes the writer uses when the description leaves them open.
int defaultRowBytes(const PixmapDescription& description);

// One row as stored before packing: indices packed from the high bit, big-endian words, xRGB
// pixels, RGB pixels (packType 2) or component planes (packType 0 or 4 at 32 bits).
QByteArray storedRow(const PixmapDescription& description, int row);

// PackBits as a correct encoder writes one row, in units of bytes or of 16-bit words.
QByteArray packBits(const QByteArray& row, int unit = 1);

// A packed row as it is stored: its byte count (a word when rowBytes > 250, else a byte), then
// the packed bytes.
QByteArray countedRow(const QByteArray& packed, int rowBytes);

class PictWriter
{
public:
    explicit PictWriter(PictRect frame, int version = 2);

    // 512 zero bytes before the picture, as in a file.
    PictWriter& fileHeader(bool on = true);
    // The extended version 2 header with a resolution; srcRect defaults to the frame.
    PictWriter& resolution(double hRes, double vRes, std::optional<PictRect> srcRect = {});

    PictWriter& pixmap(const PixmapDescription& description);
    PictWriter& clipRegion(PictRect r);
    PictWriter& shortComment(int kind);
    PictWriter& longComment(int kind, const QByteArray& data);
    PictWriter& longText(int v, int h, const QByteArray& text);
    PictWriter& paintRect(PictRect r);
    // Any opcode with the data the caller gives; the word alignment of version 2 is added.
    PictWriter& opcode(int op, const QByteArray& data = {});

    QByteArray bytes(bool withEnd = true) const;

private:
    PictRect frame_;
    int version_;
    bool fileHeader_ = false;
    bool extended_ = false;
    double hRes_ = 72.0;
    double vRes_ = 72.0;
    std::optional<PictRect> headerSrcRect_;
    QByteArray body_;
};

// Small well-formed pictures, one per storage kind, by file name: the seed corpus kept in
// tests/data/pict.
struct SeedPicture
{
    QString fileName;
    QByteArray bytes;
    int pixelsWide = 0;
    int pixelsHigh = 0;
};
std::vector<SeedPicture> pictSeedCorpus();

// Big-endian helpers for hand-built records.
QByteArray be16(int v);
QByteArray be32(std::uint32_t v);
QByteArray rectBytes(PictRect r);

} // namespace nimbra::test
