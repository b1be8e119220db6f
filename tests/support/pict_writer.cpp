/*
 * Encodes QuickDraw pictures of version 1 or 2 as big-endian bytes. The drawing calls of the
 * writer pass their data to opcode(), which appends it to one body in call order, while the header
 * settings are only remembered; bytes() then puts header, body and end mark together and can be
 * called repeatedly. A pixel image goes row by row through storedRow(), packBits() and
 * countedRow(), and the small predicates at the top decide which of these steps apply, so they
 * have to agree with each other. The seed corpus at the end is built from the same calls with
 * computed pixels.
 */
#include "support/pict_writer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace nimbra::test {
namespace {

// Direct images start with a base address and carry no colour table.
bool isDirect(const PixmapDescription& s)
{
    return s.opcode == PixOpcode::DirectBitsRect || s.opcode == PixOpcode::DirectBitsRgn;
}

// These opcodes store rows unpacked, whatever packType says.
bool isBits(const PixmapDescription& s)
{
    return s.opcode == PixOpcode::BitsRect || s.opcode == PixOpcode::BitsRgn;
}

bool hasMask(const PixmapDescription& s)
{
    return s.opcode == PixOpcode::BitsRgn || s.opcode == PixOpcode::PackBitsRgn ||
           s.opcode == PixOpcode::DirectBitsRgn;
}

int rowBytesOf(const PixmapDescription& s)
{
    return s.rowBytes > 0 ? s.rowBytes : defaultRowBytes(s);
}

// For 32-bit pixels the default of 3 leaves the top byte out of the planes; a count of 4 stores it
// as the first plane.
int cmpCountOf(const PixmapDescription& s)
{
    if (s.cmpCount > 0)
        return s.cmpCount;
    return s.pixelSize > 8 ? 3 : 1;
}

// Rows are stored as pixels without the pad byte.
bool dropsPad(const PixmapDescription& s)
{
    // Rows under 8 bytes keep their plain form: one 32-bit pixel stays 4 bytes, while two pixels
    // (8 bytes) shrink to 6.
    return s.pixelSize == 32 && s.packType == 2 && !isBits(s) && rowBytesOf(s) >= 8;
}

bool isPacked(const PixmapDescription& s)
{
    // The same limit of 8 row bytes holds here, so an 8-bit row of 6 pixels is stored raw even
    // under a PackBits opcode.
    return !isBits(s) && rowBytesOf(s) >= 8 && s.packType != 1 && !dropsPad(s);
}

QByteArray fixed(double v)
{
    // 16.16 fixed point: 72.0 becomes 0x00480000. The step through a signed integer gives negative
    // values their two's complement form.
    return be32(static_cast<std::uint32_t>(static_cast<std::int32_t>(std::lround(v * 65536.0))));
}

} // namespace

QByteArray be16(int v)
{
    QByteArray b(2, '\0');
    // Only the low 16 bits are kept, so -2 is written as FF FE and values up to 0xFFFF fit as
    // well.
    b[0] = static_cast<char>(v >> 8 & 0xFF);
    b[1] = static_cast<char>(v & 0xFF);
    return b;
}

QByteArray be32(std::uint32_t v)
{
    return be16(static_cast<int>(v >> 16)) + be16(static_cast<int>(v & 0xFFFF));
}

QByteArray rectBytes(PictRect r)
{
    return be16(r.top) + be16(r.left) + be16(r.bottom) + be16(r.right);
}

int defaultRowBytes(const PixmapDescription& s)
{
    const int bits = s.bitMap ? 1 : s.pixelSize;
    const int bytes = (s.width * bits + 7) / 8;
    // Rounds up to whole bytes, then to an even count: 40 pixels of 1 bit take 5 bytes and give 6.
    return (bytes + 1) / 2 * 2;
}

QByteArray storedRow(const PixmapDescription& s, int row)
{
    const int w = s.width;
    // at() throws when the description holds fewer than width * height pixels.
    const auto value = [&](int x) { return s.pixels.at(static_cast<std::size_t>(row * w + x)); };
    // Yields 3 * width bytes and ignores rowBytes; mid(1) drops the top byte of each pixel.
    if (s.pixelSize == 32 && dropsPad(s)) {
        QByteArray out;
        for (int x = 0; x < w; ++x)
            out += be32(value(x)).mid(1);
        return out;
    }
    if (s.pixelSize == 32 && isPacked(s)) {
        const int planes = cmpCountOf(s);
        QByteArray out(planes * w, '\0');
        // Plane p starts at byte p * w. With 3 planes, plane 0 takes bits 16 to 23 and plane 2 the
        // lowest 8; with 4, plane 0 takes bits 24 to 31.
        for (int x = 0; x < w; ++x)
            for (int p = 0; p < planes; ++p)
                out[p * w + x] = static_cast<char>(value(x) >> (8 * (planes - 1 - p)) & 0xFF);
        return out;
    }
    const int bits = s.bitMap ? 1 : s.pixelSize;
    // Room for the whole row even when rowBytes is made too small on purpose.
    QByteArray out(std::max(rowBytesOf(s), (w * bits + 7) / 8), '\0');
    for (int x = 0; x < w; ++x) {
        if (bits == 16) {
            out.replace(2 * x, 2, be16(static_cast<int>(value(x))));
        } else if (bits == 32) {
            out.replace(4 * x, 4, be32(value(x)));
        } else {
            const int bit = x * bits;
            // The leftmost pixel takes the highest bits: at 4 bits, pixel 0 is shifted by 4 and
            // pixel 1 by 0. A value wider than its pixel would spill into its neighbour.
            const int shift = 8 - bits - bit % 8;
            out[bit / 8] = static_cast<char>(out[bit / 8] | (value(x) << shift));
        }
    }
    out.truncate(rowBytesOf(s));
    return out;
}

QByteArray packBits(const QByteArray& row, int unit)
{
    // Counts whole units; bytes left over at the end are not encoded.
    const int n = static_cast<int>(row.size()) / unit;
    const auto same = [&](int a, int b) {
        return std::memcmp(row.constData() + a * unit, row.constData() + b * unit,
                           static_cast<std::size_t>(unit)) == 0;
    };
    QByteArray out;
    int i = 0;
    while (i < n) {
        int run = 1;
        // The limit of 128 keeps the run byte at -127 or above, because -128 is not a run in
        // PackBits.
        while (i + run < n && run < 128 && same(i, i + run))
            ++run;
        if (run >= 2) {
            // A run of 5 units is written as -4 (0xFC) and the unit once.
            out += static_cast<char>(1 - run);
            out += row.mid(i * unit, unit);
            i += run;
            continue;
        }
        const int start = i;
        // Literals stop before two equal units, so the next pass can write those as a run. At
        // least one unit is taken here, since a run of 1 means the next unit differs or is
        // missing. The bytes A A A B C become FE A 01 B C.
        while (i < n && i - start < 128 && !(i + 1 < n && same(i, i + 1)))
            ++i;
        out += static_cast<char>(i - start - 1);
        out += row.mid(start * unit, (i - start) * unit);
    }
    return out;
}

QByteArray countedRow(const QByteArray& packed, int rowBytes)
{
    const int count = static_cast<int>(packed.size());
    // The unpacked row size picks the width of the count: a 300-byte row packed into 6 bytes still
    // gets a two-byte count.
    return (rowBytes > 250 ? be16(count) : QByteArray(1, static_cast<char>(count))) + packed;
}

PictWriter::PictWriter(PictRect frame, int version) : frame_(frame), version_(version) {}

PictWriter& PictWriter::fileHeader(bool on)
{
    fileHeader_ = on;
    return *this;
}

PictWriter& PictWriter::resolution(double hRes, double vRes, std::optional<PictRect> srcRect)
{
    // Only the version 2 header uses these values; a version 1 picture has no place for them.
    extended_ = true;
    hRes_ = hRes;
    vRes_ = vRes;
    headerSrcRect_ = srcRect;
    return *this;
}

PictWriter& PictWriter::pixmap(const PixmapDescription& s)
{
    const int rowBytes = rowBytesOf(s);
    const PictRect full = pictRect(s.width, s.height);
    QByteArray b;
    if (isDirect(s))
        b += be32(0xFF); // base address placeholder
    // The high bit tells a pixel map from a bit map: 24 row bytes are written as 0x8018.
    b += be16(s.bitMap ? rowBytes : (rowBytes | 0x8000));
    b += rectBytes(s.bounds.value_or(full));
    if (!s.bitMap) {
        b += be16(0) + be16(s.packType) + be32(0) + fixed(s.hRes) + fixed(s.vRes);
        b += be16(s.pixelSize > 8 ? 16 : 0) + be16(s.pixelSize) + be16(cmpCountOf(s));
        // Bits per component: 5 for 16-bit pixels, 8 for 32-bit ones, and the pixel size itself
        // for indexed ones.
        b += be16(s.pixelSize == 16 ? 5 : s.pixelSize == 32 ? 8 : s.pixelSize);
        b += be32(0) + be32(0) + be32(0);
        if (!isDirect(s)) {
            b += be32(0) + be16(s.deviceColourTable ? 0x8000 : 0);
            // The table stores its entry count minus one, so 256 colours give 255.
            b += be16(static_cast<int>(s.colourTable.size()) - 1);
            for (std::size_t i = 0; i < s.colourTable.size(); ++i) {
                const PictColour c = s.colourTable[i];
                b += be16(i < s.colourValues.size() ? s.colourValues[i] : static_cast<int>(i));
                // Multiplying by 257 repeats the byte in both halves of the word: 0x80 becomes
                // 0x8080 and 0xFF becomes 0xFFFF.
                b += be16(c.red * 257) + be16(c.green * 257) + be16(c.blue * 257);
            }
        }
    }
    b += rectBytes(s.srcRect.value_or(full));
    b += rectBytes(s.dstRect.value_or(full));
    b += be16(0); // source copy
    // The mask is a plain rectangular region: 10 bytes, made of its own size word and the 8 bytes
    // of the rectangle.
    if (hasMask(s))
        b += be16(10) + rectBytes(s.dstRect.value_or(full));
    // Replaces the rows alone; everything before them still follows the description.
    if (s.pixData) {
        b += *s.pixData;
    } else {
        // 16-bit pixels are compared and repeated as whole words; 32-bit rows are already split
        // into planes and are packed by bytes.
        const int unit = s.pixelSize == 16 ? 2 : 1;
        for (int row = 0; row < s.height; ++row) {
            const QByteArray stored = storedRow(s, row);
            b += isPacked(s) ? countedRow(packBits(stored, unit), rowBytes) : stored;
        }
    }
    return opcode(static_cast<int>(s.opcode), b);
}

PictWriter& PictWriter::clipRegion(PictRect r)
{
    return opcode(0x01, be16(10) + rectBytes(r));
}

PictWriter& PictWriter::shortComment(int kind)
{
    return opcode(0xA0, be16(kind));
}

PictWriter& PictWriter::longComment(int kind, const QByteArray& data)
{
    return opcode(0xA1, be16(kind) + be16(static_cast<int>(data.size())) + data);
}

PictWriter& PictWriter::longText(int v, int h, const QByteArray& text)
{
    // The length takes one byte, so the text may have at most 255 bytes.
    return opcode(0x28, be16(v) + be16(h) + QByteArray(1, static_cast<char>(text.size())) + text);
}

PictWriter& PictWriter::paintRect(PictRect r)
{
    return opcode(0x31, rectBytes(r));
}

PictWriter& PictWriter::opcode(int op, const QByteArray& data)
{
    // Version 2 opcodes are words and start at even offsets, so data of odd length gets a zero
    // byte. Version 1 opcodes are single bytes without padding.
    if (version_ == 2) {
        body_ += be16(op) + data;
        if (data.size() % 2 != 0)
            body_ += '\0';
    } else {
        body_ += static_cast<char>(op);
        body_ += data;
    }
    return *this;
}

QByteArray PictWriter::bytes(bool withEnd) const
{
    // The leading word holds the place of the size, which is known only at the end.
    QByteArray pic = be16(0) + rectBytes(frame_);
    if (version_ == 2) {
        pic += be16(0x0011) + be16(0x02FF) + be16(0x0C00);
        // The word -2 marks the extended header with resolution and source rectangle, -1 the plain
        // one with the frame in fixed point.
        if (extended_) {
            pic += be16(-2) + be16(0) + fixed(hRes_) + fixed(vRes_);
            pic += rectBytes(headerSrcRect_.value_or(frame_)) + be32(0);
        } else {
            pic += be16(-1) + be16(-1) + fixed(frame_.left) + fixed(frame_.top) +
                   fixed(frame_.right) + fixed(frame_.bottom) + be32(0);
        }
    } else {
        pic += QByteArray("\x11\x01", 2);
    }
    pic += body_;
    if (withEnd)
        pic += version_ == 2 ? be16(0x00FF) : QByteArray(1, '\xFF');
    // The size leaves out the 512-byte file header and keeps its low 16 bits: 70000 bytes are
    // stored as 4464.
    pic.replace(0, 2, be16(static_cast<int>(pic.size() & 0xFFFF)));
    return fileHeader_ ? QByteArray(512, '\0') + pic : pic;
}

namespace {

std::vector<PictColour> seedColours(int count)
{
    std::vector<PictColour> colours;
    // Four colours get the reds 0, 85, 170 and 255. Green wraps modulo 256, and max() avoids a
    // division by zero for a single colour.
    for (int i = 0; i < count; ++i)
        colours.push_back(PictColour{static_cast<std::uint8_t>(i * 255 / std::max(1, count - 1)),
                                     static_cast<std::uint8_t>(i * 37),
                                     static_cast<std::uint8_t>(255 - i * 255 / count)});
    return colours;
}

// Runs on the left, noise on the right, so that packed rows hold both kinds of packet.
std::vector<std::uint32_t> seedValues(int width, int height, std::uint32_t mask)
{
    std::vector<std::uint32_t> values;
    // A fixed start value makes the corpus the same on each run.
    std::uint32_t state = 12345;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            state = state * 1664525u + 1013904223u;
            // x / 5 + y stays the same over five columns, so the left half holds runs of up to
            // five equal pixels, shifted from row to row.
            const std::uint32_t run = static_cast<std::uint32_t>(x / 5 + y) * 0x9E3779B9u;
            values.push_back((x < width / 2 ? run : state >> 7 ^ state << 9) & mask);
        }
    return values;
}

PixmapDescription seedIndexed(int bits, int width, int height)
{
    PixmapDescription s;
    s.width = width;
    s.height = height;
    s.pixelSize = bits;
    // The table has an entry for each index the mask lets through.
    s.colourTable = seedColours(1 << bits);
    s.pixels = seedValues(width, height, (1u << bits) - 1);
    return s;
}

PixmapDescription seedDirect(int bits, int packType, int width, int height)
{
    PixmapDescription s;
    s.opcode = PixOpcode::DirectBitsRect;
    s.width = width;
    s.height = height;
    s.pixelSize = bits;
    s.packType = packType;
    // 16-bit pixels leave the top bit, which carries no colour, at zero.
    s.pixels = seedValues(width, height, bits == 16 ? 0x7FFFu : 0xFFFFFFFFu);
    return s;
}

} // namespace

std::vector<SeedPicture> pictSeedCorpus()
{
    std::vector<SeedPicture> corpus;
    const auto add = [&](const char* name, const PictWriter& w, int width, int height) {
        corpus.push_back(SeedPicture{QString::fromLatin1(name), w.bytes(), width, height});
    };

    add("indexed8_packed_file_header.pct",
        PictWriter(pictRect(24, 8))
            .fileHeader()
            .resolution(72, 72)
            .clipRegion(pictRect(24, 8))
            .shortComment(100)
            .pixmap(seedIndexed(8, 24, 8)),
        24, 8);
    PixmapDescription bitMap = seedIndexed(1, 40, 6);
    // A bit map record has no colour table, so the one from seedIndexed() is not written. The row
    // takes 6 bytes and is therefore stored unpacked.
    bitMap.bitMap = true;
    add("bitmap_version1.pict", PictWriter(pictRect(40, 6), 1).pixmap(bitMap), 40, 6);
    add("indexed2_packed.pct", PictWriter(pictRect(36, 4)).pixmap(seedIndexed(2, 36, 4)), 36, 4);
    PixmapDescription indexed4 = seedIndexed(4, 19, 5);
    indexed4.opcode = PixOpcode::PackBitsRgn;
    add("indexed4_packed_mask.pct", PictWriter(pictRect(19, 5)).pixmap(indexed4), 19, 5);
    PixmapDescription bits = seedIndexed(8, 6, 3);
    bits.opcode = PixOpcode::BitsRect;
    add("indexed8_bits_rect.pct", PictWriter(pictRect(6, 3)).pixmap(bits), 6, 3);
    add("direct16_packtype3.pct", PictWriter(pictRect(12, 4)).pixmap(seedDirect(16, 3, 12, 4)), 12,
        4);
    PixmapDescription planar = seedDirect(32, 4, 16, 6);
    // The resolution is set in the pixel map here and in the picture header below, so both say
    // 144.
    planar.hRes = planar.vRes = 144;
    add("direct32_packtype4_144dpi.pct",
        PictWriter(pictRect(16, 6)).fileHeader().resolution(144, 144).pixmap(planar), 16, 6);
    add("direct32_packtype2.pct", PictWriter(pictRect(10, 3)).pixmap(seedDirect(32, 2, 10, 3)), 10,
        3);
    PixmapDescription unpacked = seedDirect(32, 1, 5, 3);
    unpacked.opcode = PixOpcode::DirectBitsRgn;
    add("direct32_packtype1_mask.pct", PictWriter(pictRect(5, 3)).pixmap(unpacked), 5, 3);
    PixmapDescription inset = seedIndexed(8, 4, 2);
    // Top 1, left 2, bottom 3, right 6: the 4 x 2 image lands unscaled inside the 8 x 4 frame,
    // over the first image.
    inset.dstRect = PictRect{1, 2, 3, 6};
    add("composite_with_text.pct",
        PictWriter(pictRect(8, 4))
            .longText(10, 10, "label")
            .pixmap(seedDirect(32, 4, 8, 4))
            .longComment(200, "note")
            .pixmap(inset),
        8, 4);
    return corpus;
}

} // namespace nimbra::test
