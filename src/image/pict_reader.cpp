/*
 * Turns the pixel images stored in a QuickDraw picture into one RGB bitmap with a size in points.
 * PictDecoder works in two passes over the same bytes: a scan walks the opcodes and notes, for
 * each pixel image, its header, its row layout and the offset of its rows; rendering then derives
 * the output grid from the image with the largest destination and draws the noted images in stored
 * order. Lines, shapes, text and regions are stepped over by length and leave no trace in the
 * result. Both passes share one cursor, whose failure sticks, and one failure record, which keeps
 * the first reason.
 */
#include "image/pict_reader.h"

#include "image/read_budget.h"

#include "app/localization.h"

#include <QFile>
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <limits>
#include <new>
#include <optional>
#include <utility>
#include <vector>

namespace nimbra {
namespace {

// A PICT file normally has a header of this length before the picture, while picture data held
// elsewhere may start at once, so locatePicture tries both.
constexpr std::size_t fileHeaderSize = 512;

enum class Fault {
    NotPicture,
    Truncated,
    BadRow,
    BadRecord,
    UnsupportedPixels,
    UnknownOpcode,
    NoPixels,
    QuickTimeOnly,
    TooComplex,
    TooLarge,
    NoMemory,
};

// What first and second mean depends on the fault: bits per pixel and packing for
// UnsupportedPixels, the opcode in first for UnknownOpcode, width and height for TooLarge and
// NoMemory. The other messages ignore them.
struct Failure
{
    Fault fault = Fault::NotPicture;
    std::int64_t first = 0;
    std::int64_t second = 0;
};

// The switch has no default label, so a compiler that checks enum switches can point out a new
// Fault without a text. The empty string at the end is reached only by a value outside the enum.
QString messageFor(const Failure& f)
{
    switch (f.fault) {
    case Fault::NotPicture:
        return localized("The file is not a PICT picture.");
    case Fault::Truncated:
        return localized("The picture is damaged: it ends too early.");
    case Fault::BadRow:
        return localized("The picture is damaged: a row of pixels does not unpack to its length.");
    case Fault::BadRecord:
        return localized("The picture is damaged: a drawing command has impossible sizes.");
    case Fault::UnsupportedPixels:
        return localized("The picture holds pixels of a kind that cannot be read (%1 bits per "
                         "pixel, packing %2).")
            .arg(f.first)
            .arg(f.second);
    case Fault::UnknownOpcode:
        // Hexadecimal, padded to two digits: opcode 176 reads as 0xb0.
        return localized("The picture holds an unknown drawing command (opcode 0x%1).")
            .arg(f.first, 2, 16, QLatin1Char('0'));
    case Fault::NoPixels:
        return localized("The picture holds no pixel image.");
    case Fault::QuickTimeOnly:
        return localized(
            "The picture holds only a QuickTime-compressed image, which cannot be read.");
    case Fault::TooComplex:
        return localized(
            "The picture is damaged: its pixel images are drawn over each other too often.");
    case Fault::TooLarge:
        return localized("The image is too large to open: %1 x %2 pixels.")
            .arg(f.first)
            .arg(f.second);
    case Fault::NoMemory:
        return localized("There is not enough memory to open the image: %1 x %2 pixels.")
            .arg(f.first)
            .arg(f.second);
    }
    return {};
}

struct PictureStart
{
    // Offset of the picture's size word. The frame follows at base + 2 and the version opcode at
    // base + 10; the even alignment of version 2 opcodes is also counted from here.
    std::size_t base = 0;
    bool version2 = false;
};

// The version opcode right after the size word and the frame, at the start or after the file
// header.
std::optional<PictureStart> locatePicture(const std::uint8_t* data, std::size_t size)
{
    // Offset 0 is tried first, so data that match at both places are taken to have no file header.
    // The size is tested before a byte is read: the size word, frame and version opcode take 2 + 8
    // + 2 = 12 bytes in version 1 and 2 + 8 + 4 = 14 in version 2, so short or empty data simply
    // do not match.
    for (const std::size_t base : {std::size_t{0}, fileHeaderSize}) {
        const std::uint8_t* p = data + base;
        if (size >= base + 12 && p[10] == 0x11 && p[11] == 0x01)
            return PictureStart{base, false};
        if (size >= base + 14 && p[10] == 0x00 && p[11] == 0x11 && p[12] == 0x02 && p[13] == 0xFF)
            return PictureStart{base, true};
    }
    return std::nullopt;
}

// A big-endian reader that never reads outside its data: a read that does not fit marks the
// cursor failed and yields zero, so callers check once after a group of reads.
class Cursor
{
public:
    Cursor(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

    bool failed() const { return failed_; }
    std::size_t pos() const { return pos_; }
    std::size_t remaining() const { return size_ - pos_; }

    // Seeking exactly to the end is allowed, since pixel data of zero rows may begin there. A
    // successful seek does not clear an earlier failure.
    void seek(std::size_t pos)
    {
        if (pos > size_) {
            failed_ = true;
            pos_ = size_;
        } else {
            pos_ = pos;
        }
    }
    // The count is 64 bits wide so that a product such as row bytes times height arrives whole
    // even where size_t is narrower. When the bytes are not there, the position stays put.
    bool skip(std::uint64_t n)
    {
        if (!fits(n))
            return false;
        pos_ += static_cast<std::size_t>(n);
        return true;
    }
    // Returns a pointer into the data, not a copy, or null when n bytes are not left.
    const std::uint8_t* take(std::size_t n)
    {
        if (!fits(n))
            return nullptr;
        const std::uint8_t* p = data_ + pos_;
        pos_ += n;
        return p;
    }
    std::uint8_t u8()
    {
        const std::uint8_t* p = take(1);
        return p ? p[0] : 0;
    }
    std::uint16_t u16()
    {
        const std::uint8_t* p = take(2);
        return p ? static_cast<std::uint16_t>(p[0] << 8 | p[1]) : 0;
    }
    // Reinterprets the 16 bits as two's complement: 0xFFFE becomes -2, the mark readHeaderOpcode
    // looks for.
    std::int16_t s16() { return static_cast<std::int16_t>(u16()); }
    std::uint32_t u32()
    {
        const std::uint8_t* p = take(4);
        return p ? std::uint32_t{p[0]} << 24 | std::uint32_t{p[1]} << 16 |
                       std::uint32_t{p[2]} << 8 | p[3]
                 : 0;
    }
    std::int32_t s32() { return static_cast<std::int32_t>(u32()); }

private:
    // The count is compared with the bytes left rather than added to the position, so a huge count
    // cannot wrap round. As pos_ never passes size_, the subtraction cannot wrap either. Once a
    // read has failed, later ones fail too even if they would fit, so parsing cannot resume from a
    // zero that was never in the data.
    bool fits(std::uint64_t n)
    {
        if (failed_ || n > size_ - pos_) {
            failed_ = true;
            return false;
        }
        return true;
    }

    // Not owned: the data must outlive the cursor and the pointers that take hands out.
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t pos_ = 0;
    bool failed_ = false;
};

// A QuickDraw rectangle; the coordinates are 16-bit, widened so that sizes cannot overflow.
struct QdRect
{
    // Declared in the order in which the file stores them; render also fills them by position. The
    // widest span is 32767 - (-32768) = 65535, which 16 bits with a sign could not hold.
    int top = 0;
    int left = 0;
    int bottom = 0;
    int right = 0;
    int width() const { return right - left; }
    int height() const { return bottom - top; }
    // A rectangle with its edges swapped counts as empty, just like one without area.
    bool isEmpty() const { return right <= left || bottom <= top; }
};

QdRect readRect(Cursor& c)
{
    QdRect r;
    r.top = c.s16();
    r.left = c.s16();
    r.bottom = c.s16();
    r.right = c.s16();
    return r;
}

// Resolution as a 16.16 fixed-point number; 0 when it is no usable resolution.
double readResolution(Cursor& c)
{
    // For example 0x00480000 is 4718592, and 4718592 / 65536 = 72 dpi. Values below 1, negative
    // ones included, become 0, which render takes as unknown and replaces from another source.
    const double dpi = c.s32() / 65536.0;
    return dpi >= 1.0 ? dpi : 0.0;
}

// In both packed forms a byte count precedes each row; raw rows follow one another without one.
enum class RowCoding { Raw, PackedBytes, PackedWords };
// Describes a row after unpacking: Xrgb has four bytes a pixel with the first ignored, Rgb has
// three, and Planar holds all the reds of the row, then all the greens, then all the blues.
enum class PixelFormat { Indexed, Rgb555, Xrgb, Rgb, Planar };

// Filled by readPixmapHeader. The defaults for depth and component count describe a plain bit map
// of one bit per pixel, which has no such fields in the file, so they stay in place for it.
struct PixmapHeader
{
    // 0 for the pixel map of a pattern, which has no pixel opcode of its own.
    std::uint16_t opcode = 0;
    bool isPixMap = false;
    // Stored without the flag bits that share its word in the file.
    int rowBytes = 0;
    QdRect bounds;
    QdRect srcRect;
    QdRect dstRect;
    int packType = 0;
    int pixelSize = 1;
    int cmpCount = 1;
    double hRes = 0.0;
    double vRes = 0.0;
    // This and pixDataAt are offsets from the start of the whole data, not from the picture's
    // base, so that the palette and the rows can be found again after the scan has moved on.
    std::size_t colourTableAt = 0;
    int colourCount = 0;
    // When set, a colour's position in the table is its index and the value stored beside it is
    // ignored.
    bool deviceColourTable = false;
    std::size_t pixDataAt = 0;
};

// How the rows of one pixel image are stored and what a decoded row holds.
struct RowLayout
{
    RowCoding coding = RowCoding::Raw;
    PixelFormat format = PixelFormat::Indexed;
    int bitsPerIndex = 1;
    int planes = 3;               // planar rows: 4 when alpha comes first
    std::size_t storedBytes = 0;  // a raw row in the file
    std::size_t decodedBytes = 0; // a row after unpacking
    int countSize = 1;            // bytes of a packed row's byte count
};

// Holds offsets and sizes but no pixels, so the scan stays cheap in memory; the rows are unpacked
// when draw returns to them.
struct PixmapRecord
{
    PixmapHeader header;
    RowLayout layout;
};

// Unpacks one row of PackBits data in units of one byte or one 16-bit word. A row stands alone:
// a run that would reach past the row's end, or data that fill less than the row, fail it.
bool unpackBits(const std::uint8_t* src, std::size_t srcSize, std::uint8_t* dst,
                std::size_t dstSize, std::size_t unit)
{
    std::size_t in = 0;
    std::size_t out = 0;
    while (in < srcSize) {
        // A flag of 0 to 127 means that flag + 1 units follow as they are; -1 to -127 means that
        // the next unit is repeated 1 - flag times; -128 does nothing. With one-byte units, FE 07
        // 01 05 06 gives 07 three times (1 + 2), then the two units 05 06, five bytes in all.
        const auto flag = static_cast<std::int8_t>(src[in++]);
        if (flag >= 0) {
            const std::size_t n = (static_cast<std::size_t>(flag) + 1) * unit;
            // Both tests compare with the room left, so neither the input nor the row buffer can
            // be overrun.
            if (n > srcSize - in || n > dstSize - out)
                return false;
            std::memcpy(dst + out, src + in, n);
            in += n;
            out += n;
        } else if (flag != -128) {
            const std::size_t count = static_cast<std::size_t>(1 - flag);
            if (unit > srcSize - in || count * unit > dstSize - out)
                return false;
            if (unit == 1) {
                std::memset(dst + out, src[in], count);
            } else {
                // A 16-bit unit must be repeated as a pair of bytes, which memset cannot do.
                for (std::size_t k = 0; k < count; ++k)
                    std::memcpy(dst + out + k * unit, src + in, unit);
            }
            in += unit;
            out += count * unit;
        }
    }
    return out == dstSize;
}

using Palette = std::array<std::uint8_t, 256 * 3>;

// Repeats the top three of the five bits at the bottom, so that the full range is reached: 31
// gives 248 + 7 = 255, 16 gives 128 + 4 = 132, and 0 stays 0. The value must not exceed 31.
inline std::uint8_t expand5(unsigned v)
{
    return static_cast<std::uint8_t>(v << 3 | v >> 2);
}

// Converts the pixels [first, first + count) of a decoded row of the given width to RGB.
void convertRow(const RowLayout& layout, const Palette& palette, const std::uint8_t* row,
                std::size_t width, std::size_t first, std::size_t count, std::uint8_t* rgb)
{
    const std::size_t last = first + count;
    switch (layout.format) {
    case PixelFormat::Indexed: {
        const auto bits = static_cast<unsigned>(layout.bitsPerIndex);
        const unsigned mask = (1u << bits) - 1;
        // Pixels fill each byte from its high bits down. With 2 bits per index, pixel 5 starts at
        // bit 10, which is byte 1, bit 2, so the shift is 8 - 2 - 2 = 4. The depths 1, 2, 4 and 8
        // all divide 8, so an index never straddles two bytes, and the mask keeps it within the
        // 256 palette entries.
        for (std::size_t x = first; x < last; ++x, rgb += 3) {
            const std::size_t bit = x * bits;
            const unsigned shift = 8 - bits - (bit & 7);
            const unsigned index = (row[bit >> 3] >> shift) & mask;
            std::memcpy(rgb, palette.data() + 3 * index, 3);
        }
        break;
    }
    case PixelFormat::Rgb555:
        for (std::size_t x = first; x < last; ++x, rgb += 3) {
            // Big-endian, five bits each for red, green and blue from the top down, with the
            // highest bit ignored: 0x7C00 is pure red and converts to 255, 0, 0.
            const unsigned v = unsigned{row[2 * x]} << 8 | row[2 * x + 1];
            rgb[0] = expand5(v >> 10 & 31);
            rgb[1] = expand5(v >> 5 & 31);
            rgb[2] = expand5(v & 31);
        }
        break;
    case PixelFormat::Xrgb:
        for (std::size_t x = first; x < last; ++x, rgb += 3)
            std::memcpy(rgb, row + 4 * x + 1, 3);
        break;
    case PixelFormat::Rgb:
        std::memcpy(rgb, row + 3 * first, 3 * count);
        break;
    case PixelFormat::Planar: {
        // Four planes carry alpha first; it is dropped.
        const std::uint8_t* red = row + (layout.planes == 4 ? width : 0);
        // The planes follow one another at intervals of the full row width, which is why width is
        // passed beside the range to convert. With four planes of width 100, red starts at byte
        // 100, green at 200 and blue at 300.
        const std::uint8_t* green = red + width;
        const std::uint8_t* blue = green + width;
        for (std::size_t x = first; x < last; ++x, rgb += 3) {
            rgb[0] = red[x];
            rgb[1] = green[x];
            rgb[2] = blue[x];
        }
        break;
    }
    }
}

// C++ division drops the fraction towards zero, which would fold positions just before an image's
// edge onto its first pixel. Here -7 / 2 gives -4 instead of -3, so such positions stay negative
// and can be left out. The divisor must not be zero.
std::int64_t floorDiv(std::int64_t a, std::int64_t b)
{
    std::int64_t q = a / b;
    if (a % b != 0 && (a < 0) != (b < 0))
        --q;
    return q;
}

// Rounds up by negating twice: 7 / 2 becomes -floorDiv(-7, 2) = 4.
std::int64_t ceilDiv(std::int64_t a, std::int64_t b)
{
    return -floorDiv(-a, b);
}

// One axis of the output grid: output pixel o covers the picture coordinates from
// origin + o * den / num on, num / den output pixels per picture unit.
struct Axis
{
    // A source 200 pixels wide drawn over 100 picture units gives num 200 and den 100, two output
    // pixels per unit, so output pixel 3 starts at origin + 1.5. The fraction is not reduced, so
    // unscaled shows as num equal to den.
    std::int64_t origin = 0;
    std::int64_t num = 1;
    std::int64_t den = 1;
    std::int64_t size = 0;
};

// The output pixels whose centres fall in the picture range [d0, d1).
std::pair<std::int64_t, std::int64_t> outputRange(const Axis& axis, int d0, int d1)
{
    // The centre of output pixel o lies at origin + (2o + 1) * den / (2 * num); solving for the
    // first centre at or after d gives this quotient, rounded up. With origin 0, num 2, den 1 and
    // d 3 it is 11 / 2, so 6: pixel 6 is centred at 3.25, pixel 5 only at 2.75. Clamping makes a
    // range off the canvas empty. As the range is half open, images that share an edge neither
    // overlap nor leave a gap.
    const auto firstAtOrAfter = [&](std::int64_t d) {
        return std::clamp(ceilDiv(2 * axis.num * (d - axis.origin) - axis.den, 2 * axis.den),
                          std::int64_t{0}, axis.size);
    };
    return {firstAtOrAfter(d0), firstAtOrAfter(d1)};
}

// For each output pixel in the destination [d0, d1), the source index within the bounds that
// starts at b0, the source range [s0, s1) stretched over the destination; exact integer
// arithmetic, so a source drawn at the grid's own scale maps one to one.
struct AxisMap
{
    std::int64_t begin = 0;
    std::int64_t end = 0;
    std::vector<std::int64_t> source;
};

// Needs d1 greater than d0, or the denominator is zero; callers make sure with drawsSomething. The
// indices never decrease when the source range is not empty. They may be negative or lie past the
// bounds when the source rectangle reaches outside them, so callers trim or test them.
AxisMap mapAxis(const Axis& axis, int d0, int d1, int s0, int s1, int b0)
{
    AxisMap m;
    std::tie(m.begin, m.end) = outputRange(axis, d0, d1);
    const std::int64_t denominator = 2 * axis.num * (d1 - d0);
    const std::int64_t span = s1 - s0;
    m.source.reserve(static_cast<std::size_t>(m.end - m.begin));
    for (std::int64_t o = m.begin; o < m.end; ++o) {
        // The pixel centre's distance from d0, scaled by the source span, with both sides
        // multiplied by 2 * num to stay whole. Two source pixels over four units at num = den = 1
        // give numerators 2, 6, 10, 14 over 8, hence the indices 0, 0, 1, 1.
        const std::int64_t numerator =
            ((2 * o + 1) * axis.den + 2 * axis.num * (axis.origin - d0)) * span;
        m.source.push_back(s0 - b0 + floorDiv(numerator, denominator));
    }
    return m;
}

// Made for one run: the records and the failure gather in the object and are not reset. The data
// are not copied, so they must stay alive until run returns.
class PictDecoder
{
public:
    PictDecoder(const std::uint8_t* data, std::size_t size, const ReadLimits& limits)
        : data_(data), size_(size), cursor_(data, size), limits_(limits)
    {}

    ReadResult run()
    {
        std::optional<Image> image;
        if (findStart() && scanOpcodes())
            image = render();
        if (image)
            return {std::move(image), {}};
        // Each path that ends without an image has noted its reason through fail, so the default
        // Failure is just a fallback.
        return {std::nullopt, messageFor(failure_.value_or(Failure{}))};
    }

private:
    // Keeps the first reason, since later ones are often just its consequences. It returns false
    // so that a caller can note the fault and stop in one statement; refuse does the same for
    // functions that return an optional.
    bool fail(Fault fault, std::int64_t first = 0, std::int64_t second = 0)
    {
        if (!failure_)
            failure_ = Failure{fault, first, second};
        return false;
    }
    std::nullopt_t refuse(Fault fault, std::int64_t first = 0, std::int64_t second = 0)
    {
        fail(fault, first, second);
        return std::nullopt;
    }
    // Turns a failed cursor into the Truncated fault, unless a more exact reason was noted before.
    bool intact() { return cursor_.failed() ? fail(Fault::Truncated) : true; }

    bool findStart()
    {
        const std::optional<PictureStart> start = locatePicture(data_, size_);
        if (!start)
            return fail(Fault::NotPicture);
        base_ = start->base;
        version2_ = start->version2;
        // The size word is passed over: the picture ends at its end opcode, not at a stated
        // length. The frame needs no check after it is read, as locatePicture has found at least
        // 12 bytes from the base.
        cursor_.seek(base_ + 2);
        frame_ = readRect(cursor_);
        cursor_.seek(base_ + (version2_ ? 14 : 12));
        return true;
    }

    // Every round consumes at least the opcode itself, so the loop ends at the end opcode or when
    // the data run out. Data without an end opcode are refused as truncated, even if whole pixel
    // images came before.
    bool scanOpcodes()
    {
        for (;;) {
            // Version 2 opcodes start at even offsets. An opcode with a single data byte, such as
            // 0x04, leaves the position odd, and without this step the next opcode would be read
            // from the padding and half of its own word.
            if (version2_ && (cursor_.pos() - base_) % 2 != 0)
                cursor_.skip(1);
            const unsigned op = version2_ ? cursor_.u16() : cursor_.u8();
            if (!intact())
                return false;
            if (op == 0xFF)
                return true;
            const bool skipped = skipOpcode(op);
            // The cursor is asked first, so that a record cut short is reported as truncated,
            // while a fault that skipOpcode noted itself stays in place.
            if (!intact() || !skipped)
                return false;
        }
    }

    bool skipOpcode(unsigned op)
    {
        // Opcodes from 0x100 on can come only from the two-byte opcodes of version 2.
        if (op >= 0x100)
            return skipLongOpcode(op);
        if (!version2_ && op > 0xA1)
            return fail(Fault::UnknownOpcode, op);
        // A length of 0 is a valid answer, so the test is for n >= 0; -1 passes the opcode on to
        // the cases whose length stands in the data.
        if (const int n = fixedLength(op); n >= 0)
            return cursor_.skip(static_cast<std::uint64_t>(n));
        switch (op) {
        case 0x01:
        case 0x80:
        case 0x81:
        case 0x82:
        case 0x83:
        case 0x84:
        case 0x85:
        case 0x86:
        case 0x87:
        case 0x70:
        case 0x71:
        case 0x72:
        case 0x73:
        case 0x74:
        case 0x75:
        case 0x76:
        case 0x77:
            return skipSizedRecord();
        case 0x12:
        case 0x13:
        case 0x14:
            return skipPixPattern();
        // The argument of skipText is the number of bytes that lie before the text's own length
        // byte.
        case 0x28:
            return skipText(4);
        case 0x29:
        case 0x2A:
            return skipText(1);
        case 0x2B:
            return skipText(2);
        case 0x90:
        case 0x91:
        case 0x98:
        case 0x99:
        case 0x9A:
        case 0x9B:
            return recordPixmap(static_cast<std::uint16_t>(op));
        case 0xA1:
            // No check is needed between the steps: if this skip fails, the length reads as 0 and
            // the outer skip fails as well.
            cursor_.skip(2);
            return cursor_.skip(cursor_.u16());
        default:
            break;
        }
        // From here on the length takes four bytes instead of two.
        if (op >= 0xD0)
            return cursor_.skip(cursor_.u32());
        // The reserved opcodes 0x24-0x27, 0x2C-0x2F, 0x92-0x97, 0x9C-0x9F and 0xA2-0xAF, and the
        // font name, justification and glyph state opcodes, carry a length word.
        return cursor_.skip(cursor_.u16());
    }

    // Data length of an opcode below 0x100 whose length is fixed; -1 for the others.
    int fixedLength(unsigned op) const
    {
        switch (op) {
        case 0x00:
        case 0x17:
        case 0x18:
        case 0x19:
        case 0x1C:
        case 0x1E:
            return 0;
        case 0x04:
            return 1;
        case 0x03:
        case 0x05:
        case 0x08:
        case 0x0D:
        case 0x15:
        case 0x16:
        case 0x23:
        case 0xA0:
            return 2;
        case 0x06:
        case 0x07:
        case 0x0B:
        case 0x0C:
        case 0x0E:
        case 0x0F:
        case 0x21:
            return 4;
        case 0x1A:
        case 0x1B:
        case 0x1D:
        case 0x1F:
        case 0x22:
            return 6;
        case 0x02:
        case 0x09:
        case 0x0A:
        case 0x10:
        case 0x20:
            return 8;
        case 0x11:
            // The data of the version opcode itself, should it turn up again among the others.
            return version2_ ? 2 : 1;
        default:
            break;
        }
        // Rectangles, rounded rectangles and ovals take a rectangle, their "same" forms nothing;
        // arcs take a rectangle and two angles, their "same" forms the angles.
        if (op >= 0x30 && op <= 0x5F)
            return (op & 0x08) ? 0 : 8;
        // 12 is the rectangle's 8 bytes plus two angles of 2 bytes each; the "same" forms keep
        // just the 4 bytes of angles.
        if (op >= 0x60 && op <= 0x6F)
            return (op & 0x08) ? 4 : 12;
        if ((op >= 0x78 && op <= 0x7F) || (op >= 0x88 && op <= 0x8F) || (op >= 0xB0 && op <= 0xCF))
            return 0;
        return -1;
    }

    bool skipLongOpcode(unsigned op)
    {
        if (op == 0x0C00)
            return readHeaderOpcode();
        // The high byte gives the data length in words: 0x0100 has 2 bytes, 0x7F00 has 254. The
        // opcodes 0x8000 to 0x80FF below have none, and those above carry a four-byte length.
        if (op <= 0x7FFF)
            return cursor_.skip((op >> 8) * 2u);
        if (op <= 0x80FF)
            return true;
        // Its data are skipped like the others, but the sighting is kept so that a picture without
        // other pixel images can be refused with a fitting message.
        if (op == 0x8200 || op == 0x8201)
            sawQuickTime_ = true;
        return cursor_.skip(cursor_.u32());
    }

    bool readHeaderOpcode()
    {
        const std::size_t start = cursor_.pos();
        // A version of -2 marks the extended header, the form whose resolution and source
        // rectangle are used; any other version leaves the defaults, and render then relies on the
        // frame.
        if (cursor_.s16() == -2) {
            cursor_.skip(2);
            headerHRes_ = readResolution(cursor_);
            headerVRes_ = readResolution(cursor_);
            headerSrcRect_ = readRect(cursor_);
            extendedHeader_ = true;
        }
        // The fields above take 2 + 2 + 4 + 4 + 8 = 20 of the 24 bytes. Seeking from the start
        // lands on the same end whether they were read or not.
        cursor_.seek(start + 24);
        return !cursor_.failed();
    }

    // Regions and polygons: a size word that counts itself, then at least a bounding rectangle.
    bool skipSizedRecord()
    {
        const std::uint16_t size = cursor_.u16();
        // Has to come before the size test: a failed read yields 0, which would otherwise be
        // reported as an impossible size instead of a truncated picture.
        if (cursor_.failed())
            return false;
        // 10 is the size word plus the 8 bytes of the bounding rectangle. The word counts itself,
        // so 2 is taken off before skipping.
        if (size < 10)
            return fail(Fault::BadRecord);
        return cursor_.skip(size - 2u);
    }

    bool skipText(std::size_t before)
    {
        cursor_.skip(before);
        return cursor_.skip(cursor_.u8());
    }

    bool skipPixPattern()
    {
        const std::uint16_t patType = cursor_.u16();
        cursor_.skip(8);
        if (cursor_.failed())
            return false;
        if (patType == 2)
            return cursor_.skip(6);
        // Type 0 ends after the 8 bytes already skipped and type 2 has 6 more. Type 1 contains a
        // whole pixel map, which must be parsed because no total length is stored; its record is
        // dropped, as patterns are not drawn.
        if (patType != 1)
            return patType == 0 || fail(Fault::BadRecord);
        PixmapRecord pattern;
        return readPixmapHeader(0, true, pattern.header) && layoutOf(pattern, true) &&
               skipPixData(pattern);
    }

    bool recordPixmap(std::uint16_t op)
    {
        PixmapRecord record;
        if (!readPixmapHeader(op, false, record.header) || !layoutOf(record, false) ||
            !skipPixData(record))
            return false;
        // Stored only after the header, layout and extent of the rows have been accepted, so
        // render and draw can rely on sizes that are not negative and on rows wide enough for
        // their bounds.
        pixmaps_.push_back(record);
        return true;
    }

    // The pixel image's records up to its pixel data. A pattern's pixel map has neither the
    // rectangles and mode nor, unlike a DirectBitsRect, a base address.
    bool readPixmapHeader(std::uint16_t op, bool pattern, PixmapHeader& h)
    {
        const bool direct = op == 0x9A || op == 0x9B;
        h.opcode = op;
        if (direct)
            cursor_.skip(4);
        const std::uint16_t rowBytes = cursor_.u16();
        // For the other opcodes the top bit of the word tells a pixel map from a bit map. The
        // masks then drop the flags: 0x8190 is a pixel map with 0x190 = 400 bytes a row.
        h.isPixMap = direct || pattern || (rowBytes & 0x8000) != 0;
        h.rowBytes = rowBytes & (h.isPixMap ? 0x3FFF : 0x7FFF);
        h.bounds = readRect(cursor_);
        if (h.isPixMap) {
            cursor_.skip(2); // pmVersion
            h.packType = cursor_.u16();
            cursor_.skip(4); // packSize
            h.hRes = readResolution(cursor_);
            h.vRes = readResolution(cursor_);
            cursor_.skip(2); // pixelType
            h.pixelSize = cursor_.u16();
            h.cmpCount = cursor_.u16();
            cursor_.skip(2 + 4 + 4 + 4); // cmpSize, planeBytes, pmTable, pmReserved
            // Direct pixels hold their colours themselves, so no colour table follows.
            if (!direct) {
                cursor_.skip(4); // ctSeed
                h.deviceColourTable = (cursor_.u16() & 0x8000) != 0;
                // The file stores the count less one: 255 means 256 colours, and -1 or less means
                // none. Each entry takes 8 bytes, an index value and three 16-bit components.
                h.colourCount = std::max(0, cursor_.s16() + 1);
                h.colourTableAt = cursor_.pos();
                cursor_.skip(std::uint64_t{8} * static_cast<std::uint64_t>(h.colourCount));
            }
        }
        if (!pattern) {
            h.srcRect = readRect(cursor_);
            h.dstRect = readRect(cursor_);
            cursor_.skip(2); // transfer mode: every image is copied
            if ((op == 0x91 || op == 0x99 || op == 0x9B) && !cursor_.failed() && !skipSizedRecord())
                return false;
        }
        h.pixDataAt = cursor_.pos();
        return !cursor_.failed();
    }

    bool layoutOf(PixmapRecord& record, bool pattern)
    {
        const PixmapHeader& h = record.header;
        RowLayout& l = record.layout;
        // Refused here because the sizes are cast to unsigned types from now on, where a negative
        // one would turn huge. Zero is let through and gives an image without pixels.
        if (h.bounds.width() < 0 || h.bounds.height() < 0)
            return fail(Fault::BadRecord);
        const auto width = static_cast<std::size_t>(h.bounds.width());
        const auto rowBytes = static_cast<std::size_t>(h.rowBytes);
        const bool direct = h.opcode == 0x9A || h.opcode == 0x9B;
        const bool bitsOpcode = !pattern && (h.opcode == 0x90 || h.opcode == 0x91);
        // Rows are stored unpacked for the opcodes 0x90 and 0x91, for rows shorter than 8 bytes
        // and for packing type 1.
        const bool unpacked = bitsOpcode || h.rowBytes < 8 || h.packType == 1;
        // Follows the row's unpacked length, not the length of its packed data: at 250 bytes a row
        // the count takes one byte, at 252 two.
        l.countSize = h.rowBytes > 250 ? 2 : 1;
        l.storedBytes = rowBytes;
        l.decodedBytes = rowBytes;
        l.coding = unpacked ? RowCoding::Raw : RowCoding::PackedBytes;
        std::size_t needed = 0;
        const auto unsupported = [&] {
            return fail(Fault::UnsupportedPixels, h.pixelSize, h.packType);
        };
        switch (h.pixelSize) {
        case 1:
        case 2:
        case 4:
        case 8:
            // A direct image has brought no colour table, so its pixels cannot be looked up as
            // indices.
            if (direct)
                return unsupported();
            l.format = PixelFormat::Indexed;
            l.bitsPerIndex = h.pixelSize;
            // Rounded up to whole bytes: 10 pixels of 1 bit need (10 + 7) / 8 = 2.
            needed = (width * static_cast<std::size_t>(h.pixelSize) + 7) / 8;
            break;
        case 16:
            l.format = PixelFormat::Rgb555;
            if (!unpacked) {
                if (h.packType != 0 && h.packType != 3)
                    return unsupported();
                // Packed 16-bit pixels repeat as whole words, so unpackBits has to work in units
                // of two bytes.
                l.coding = RowCoding::PackedWords;
            }
            needed = 2 * width;
            break;
        case 32:
            l.format = PixelFormat::Xrgb;
            needed = 4 * width;
            // Packing type 2 leaves out the unused byte of each pixel but does not compress. The
            // header's row length does not describe such rows, so the stored length is replaced:
            // 300 bytes for 100 pixels.
            if (!bitsOpcode && h.rowBytes >= 8 && h.packType == 2) {
                l.format = PixelFormat::Rgb;
                l.coding = RowCoding::Raw;
                l.storedBytes = l.decodedBytes = needed = 3 * width;
            } else if (!unpacked) {
                if ((h.packType != 0 && h.packType != 4) || (h.cmpCount != 3 && h.cmpCount != 4))
                    return unsupported();
                // Packed 32-bit rows are split into component planes, and their unpacked length
                // comes from the component count, not from the header's row length: 100 pixels
                // unpack to 300 bytes with three components and 400 with four.
                l.format = PixelFormat::Planar;
                l.planes = h.cmpCount;
                l.decodedBytes = needed = static_cast<std::size_t>(h.cmpCount) * width;
            }
            break;
        default:
            return unsupported();
        }
        // convertRow reads up to the full width without checks of its own, so a row too short for
        // its bounds must be refused here. Longer rows are fine; the surplus is padding.
        if (l.decodedBytes < needed)
            return fail(Fault::BadRecord);
        return true;
    }

    // Finds the end of the rows without unpacking them, so damage inside a packed row shows only
    // later, in draw.
    bool skipPixData(const PixmapRecord& record)
    {
        const RowLayout& l = record.layout;
        const auto height = static_cast<std::uint64_t>(record.header.bounds.height());
        cursor_.seek(record.header.pixDataAt);
        if (l.coding == RowCoding::Raw)
            return cursor_.skip(l.storedBytes * height);
        // Packed data carry no total length, so every row's count has to be visited. The loop
        // stops at the first failed read, so a false height cannot keep it running past the end of
        // the data.
        for (std::uint64_t row = 0; row < height && !cursor_.failed(); ++row)
            cursor_.skip(l.countSize == 2 ? cursor_.u16() : cursor_.u8());
        return !cursor_.failed();
    }

    // The next row of pixel data, unpacked into buffer when it is packed.
    const std::uint8_t* nextRow(const RowLayout& l, std::vector<std::uint8_t>& buffer)
    {
        // A raw row is handed out in place and leaves the buffer untouched, so the buffer may be
        // empty. For packed rows it must hold decodedBytes, and the returned row lasts until the
        // next call.
        if (l.coding == RowCoding::Raw) {
            const std::uint8_t* row = cursor_.take(l.storedBytes);
            if (!row)
                fail(Fault::Truncated);
            return row;
        }
        const std::size_t count = l.countSize == 2 ? cursor_.u16() : cursor_.u8();
        const std::uint8_t* packed = cursor_.take(count);
        if (!packed) {
            fail(Fault::Truncated);
            return nullptr;
        }
        const std::size_t unit = l.coding == RowCoding::PackedWords ? 2 : 1;
        if (!unpackBits(packed, count, buffer.data(), l.decodedBytes, unit)) {
            fail(Fault::BadRow);
            return nullptr;
        }
        return buffer.data();
    }

    Palette paletteOf(const PixmapHeader& h)
    {
        // Starts all black, so an index without an entry in the colour table draws black.
        Palette palette{};
        if (!h.isPixMap) {
            // A bit map draws its set bits black on white.
            std::fill(palette.begin(), palette.begin() + 3, std::uint8_t{255});
            return palette;
        }
        // A cursor of its own leaves the position of the shared one alone.
        Cursor table(data_, size_);
        table.seek(h.colourTableAt);
        for (int i = 0; i < h.colourCount && !table.failed(); ++i) {
            const unsigned value = table.u16();
            const unsigned index = h.deviceColourTable ? static_cast<unsigned>(i) : value;
            // The reads inside braces run from left to right, which keeps red, green and blue in
            // file order. Of each 16-bit component the high byte is kept, so 0xFFFF becomes 255.
            const std::uint16_t rgb[3] = {table.u16(), table.u16(), table.u16()};
            // An entry with an index of 256 or more is read, to stay in step with the table, and
            // then dropped.
            if (index < 256 && !table.failed())
                for (int k = 0; k < 3; ++k)
                    palette[3 * index + k] = static_cast<std::uint8_t>(rgb[k] >> 8);
        }
        return palette;
    }

    // Beyond sparing useless work, this keeps zero out of the divisors in mapAxis and in render's
    // axes.
    static bool drawsSomething(const PixmapHeader& h)
    {
        return !h.srcRect.isEmpty() && !h.dstRect.isEmpty();
    }

    // The canvas, its grid and resolution, then every pixel image drawn in the order stored.
    std::optional<Image> render()
    {
        // The pixel image with the largest destination sets the scale of the output, so that its
        // own samples can be kept one to one; others are stretched to that grid. On equal areas
        // the first stays. The pointer stays valid because the records no longer change.
        const PixmapRecord* primary = nullptr;
        std::int64_t primaryArea = 0;
        QdRect united;
        for (const PixmapRecord& p : pixmaps_) {
            if (!drawsSomething(p.header))
                continue;
            const QdRect& d = p.header.dstRect;
            const std::int64_t area = std::int64_t{d.width()} * d.height();
            if (area > primaryArea) {
                primary = &p;
                primaryArea = area;
            }
            united =
                united.isEmpty()
                    ? d
                    : QdRect{std::min(united.top, d.top), std::min(united.left, d.left),
                             std::max(united.bottom, d.bottom), std::max(united.right, d.right)};
        }
        // QuickTime is named only if no pixel image was recorded at all; recorded images that are
        // merely empty give the general message.
        if (!primary)
            return refuse(sawQuickTime_ && pixmaps_.empty() ? Fault::QuickTimeOnly
                                                            : Fault::NoPixels);

        // Coordinates are in the extended header's source rectangle when it has one.
        QdRect canvas = extendedHeader_ && !headerSrcRect_.isEmpty() ? headerSrcRect_ : frame_;
        // If neither the header nor the frame gives an area, the canvas is the smallest rectangle
        // around all the destinations.
        if (canvas.isEmpty())
            canvas = united;
        const PixmapHeader& ph = primary->header;
        const auto axisOf = [](int origin, int length, int sourceSpan, int destinationSpan) {
            Axis a{origin, sourceSpan, destinationSpan, 0};
            // Length times scale, rounded to the nearest pixel and at least 1. A canvas of 100
            // units under an image of 300 pixels drawn over 72 units gets (60000 + 72) / 144 = 417
            // pixels.
            a.size =
                std::max<std::int64_t>(1, (2 * std::int64_t{length} * a.num + a.den) / (2 * a.den));
            return a;
        };
        const Axis columns =
            axisOf(canvas.left, canvas.width(), ph.srcRect.width(), ph.dstRect.width());
        const Axis rows =
            axisOf(canvas.top, canvas.height(), ph.srcRect.height(), ph.dstRect.height());
        const std::int64_t width = columns.size;
        const std::int64_t height = rows.size;
        const std::int64_t pixels = width * height;
        const std::int64_t bytes = pixels * 3;
        // Both sides must fit an int before they are narrowed for the bitmap. A byte limit of zero
        // or less means none; the pixel limit applies regardless.
        if (pixels > limits_.maximumPixels || width > std::numeric_limits<int>::max() ||
            height > std::numeric_limits<int>::max() ||
            (limits_.maximumBytes > 0 && bytes > limits_.maximumBytes))
            return refuse(Fault::TooLarge, width, height);

        // Bound the drawing work by the canvas, so that a small file cannot stretch many pixel
        // images over a large canvas.
        std::int64_t work = 0;
        // Room for roughly sixteen canvases of work plus 1048576, so that a small canvas still
        // admits a larger image. A canvas of 1000000 pixels allows 17048576.
        const std::int64_t workLimit = 16 * pixels + (std::int64_t{1} << 20);
        for (const PixmapRecord& p : pixmaps_) {
            if (!drawsSomething(p.header))
                continue;
            const auto [r0, r1] = outputRange(rows, p.header.dstRect.top, p.header.dstRect.bottom);
            const auto [c0, c1] =
                outputRange(columns, p.header.dstRect.left, p.header.dstRect.right);
            // Each output row is charged for the columns it covers and for the source row behind
            // it, and the column map is charged once. A 100-pixel-wide image over 100 x 100 output
            // pixels costs 100 * 201 + 100 = 20200.
            work += (r1 - r0) * (c1 - c0 + p.header.bounds.width() + 1) + (c1 - c0);
            if (work > workLimit)
                return refuse(Fault::TooComplex);
        }

        const std::int64_t available = availableMemoryBytes();
        // An available amount of zero or less is not taken as a limit, and the allocation itself
        // decides.
        if (available > 0 && bytes > available)
            return refuse(Fault::NoMemory, width, height);
        std::optional<Bitmap> bitmap =
            Bitmap::create(static_cast<int>(width), static_cast<int>(height), 3, false, false);
        if (!bitmap)
            return refuse(Fault::NoMemory, width, height);
        // White paper for whatever the images leave open. If the primary image alone reaches every
        // pixel, each one will be overwritten and the fill is spared.
        if (!coversCanvas(*primary, rows, columns))
            std::memset(bitmap->bitmapData(), 255, bitmap->byteCount());

        // Stored order is drawing order, so later images cover earlier ones. One damaged image
        // fails the whole read; no partly drawn result is returned.
        for (const PixmapRecord& p : pixmaps_)
            if (!draw(p, rows, columns, *bitmap))
                return std::nullopt;

        // The header's resolution counts picture units per inch, so it is multiplied by the output
        // pixels per unit: 72 with 300 pixels over 72 units gives 300 dpi. The image's own
        // resolution counts only when it is drawn unscaled, and 72 units per inch is the last
        // resort. All three results are above zero, so the divisions below hold.
        const auto dpi = [&](double headerRes, double pixmapRes, const Axis& a) {
            const double scale = static_cast<double>(a.num) / static_cast<double>(a.den);
            if (headerRes > 0.0)
                return headerRes * scale;
            if (a.num == a.den && pixmapRes > 0.0)
                return pixmapRes;
            return 72.0 * scale;
        };
        const double hDpi = dpi(extendedHeader_ ? headerHRes_ : 0.0, ph.hRes, columns);
        const double vDpi = dpi(extendedHeader_ ? headerVRes_ : 0.0, ph.vRes, rows);
        const Size points{static_cast<float>(static_cast<double>(width) * 72.0 / hDpi),
                          static_cast<float>(static_cast<double>(height) * 72.0 / vDpi)};
        return Image(std::move(*bitmap), points);
    }

    static bool coversCanvas(const PixmapRecord& p, const Axis& rows, const Axis& columns)
    {
        const PixmapHeader& h = p.header;
        // The indices never decrease, so testing the first and the last is enough to know that all
        // of them lie inside the bounds.
        const auto covers = [](const AxisMap& m, const Axis& a, int boundsSize) {
            return m.begin == 0 && m.end == a.size && !m.source.empty() && m.source.front() >= 0 &&
                   m.source.back() < boundsSize;
        };
        return covers(mapAxis(rows, h.dstRect.top, h.dstRect.bottom, h.srcRect.top,
                              h.srcRect.bottom, h.bounds.top),
                      rows, h.bounds.height()) &&
               covers(mapAxis(columns, h.dstRect.left, h.dstRect.right, h.srcRect.left,
                              h.srcRect.right, h.bounds.left),
                      columns, h.bounds.width());
    }

    // Decodes every row, so that a damaged row fails the read wherever it lies, and copies the
    // rows and columns that land on the canvas.
    bool draw(const PixmapRecord& p, const Axis& rows, const Axis& columns, Bitmap& out)
    {
        const PixmapHeader& h = p.header;
        const RowLayout& l = p.layout;
        const int width = h.bounds.width();
        const int height = h.bounds.height();
        const bool visible = drawsSomething(h);
        AxisMap rowMap;
        AxisMap colMap;
        // For an image without a visible area the maps stay empty: its rows are still unpacked and
        // checked below, but none is copied.
        if (visible) {
            rowMap = mapAxis(rows, h.dstRect.top, h.dstRect.bottom, h.srcRect.top, h.srcRect.bottom,
                             h.bounds.top);
            colMap = mapAxis(columns, h.dstRect.left, h.dstRect.right, h.srcRect.left,
                             h.srcRect.right, h.bounds.left);
        }
        // The columns that map inside the bounds form one run, as the map only grows.
        std::size_t firstCol = 0;
        std::size_t lastCol = colMap.source.size();
        while (firstCol < lastCol && colMap.source[firstCol] < 0)
            ++firstCol;
        while (lastCol > firstCol && colMap.source[lastCol - 1] >= width)
            --lastCol;
        // The source indices advance at one constant rate, so their rounded steps take at most two
        // neighbouring values. If they add up to exactly one per column, each step is 1 and the
        // run can be converted straight into the canvas.
        const bool oneToOne =
            lastCol > firstCol && colMap.source[lastCol - 1] - colMap.source[firstCol] ==
                                      static_cast<std::int64_t>(lastCol - firstCol - 1);

        const Palette palette = l.format == PixelFormat::Indexed ? paletteOf(h) : Palette{};
        // Raw rows are used where they lie and need no buffer; the second buffer is for rows whose
        // columns must be picked one by one.
        std::vector<std::uint8_t> unpacked(l.coding == RowCoding::Raw ? 0 : l.decodedBytes);
        std::vector<std::uint8_t> rgb(oneToOne ? 0 : 3 * static_cast<std::size_t>(width));
        const std::int64_t stride = out.bytesPerRow();
        // The scan and earlier draws have left the shared cursor elsewhere.
        cursor_.seek(h.pixDataAt);
        std::size_t next = 0;
        for (int r = 0; r < height; ++r) {
            const std::uint8_t* row = nextRow(l, unpacked);
            if (!row)
                return false;
            // The row map rises along with r, so one index walks through it once. Entries still
            // below r belong to canvas rows above the image's bounds and are passed over, as are
            // those past the last row, which r never reaches.
            while (next < rowMap.source.size() && rowMap.source[next] < r)
                ++next;
            if (next >= rowMap.source.size() || rowMap.source[next] != r || firstCol == lastCol)
                continue;
            // Address of the first drawn column in the canvas row of map entry k. Both maps start
            // at their own begin on the canvas, and firstCol skips the columns left of the bounds.
            const auto rowStart = [&](std::size_t k) {
                return out.bitmapData() + (rowMap.begin + static_cast<std::int64_t>(k)) * stride +
                       3 * (colMap.begin + static_cast<std::int64_t>(firstCol));
            };
            const std::size_t run = lastCol - firstCol;
            std::uint8_t* drawn = rowStart(next);
            if (oneToOne) {
                // The common case: straight into the canvas.
                convertRow(l, palette, row, static_cast<std::size_t>(width),
                           static_cast<std::size_t>(colMap.source[firstCol]), run, drawn);
            } else {
                // The whole source row is converted once, then each canvas column takes the pixel
                // its map names. Enlarging repeats pixels and reducing leaves some out; nothing is
                // averaged.
                convertRow(l, palette, row, static_cast<std::size_t>(width), 0,
                           static_cast<std::size_t>(width), rgb.data());
                std::uint8_t* dst = drawn;
                for (std::size_t c = firstCol; c < lastCol; ++c, dst += 3)
                    std::memcpy(dst, rgb.data() + 3 * colMap.source[c], 3);
            }
            // Further canvas rows from the same source row are copies of the first.
            for (++next; next < rowMap.source.size() && rowMap.source[next] == r; ++next)
                std::memcpy(rowStart(next), drawn, 3 * run);
        }
        return true;
    }

    const std::uint8_t* data_;
    std::size_t size_;
    // Used first by the scan and then by draw, which seeks back to each image's rows. A failure in
    // the scan ends the run before anything is drawn.
    Cursor cursor_;
    ReadLimits limits_;
    std::optional<Failure> failure_;
    std::size_t base_ = 0;
    bool version2_ = false;
    QdRect frame_;
    bool extendedHeader_ = false;
    double headerHRes_ = 0.0;
    double headerVRes_ = 0.0;
    QdRect headerSrcRect_;
    bool sawQuickTime_ = false;
    // In the order of the file, which is also the order of drawing.
    std::vector<PixmapRecord> pixmaps_;
};

} // namespace

// The data need to live only for this call: the returned image has a bitmap of its own and does
// not point into them.
ReadResult readPictData(const QByteArray& data, const ReadLimits& limits)
{
    PictDecoder decoder(reinterpret_cast<const std::uint8_t*>(data.constData()),
                        static_cast<std::size_t>(data.size()), limits);
    return decoder.run();
}

// The whole file is held in memory, because the decoder returns to rows and colour tables it has
// already passed.
ReadResult readPictFile(const QString& path, const ReadLimits& limits)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {std::nullopt,
                localized("The file could not be opened: %1").arg(file.errorString())};
    const qint64 size = file.size();
    const std::int64_t available = availableMemoryBytes();
    if (available > 0 && size > available)
        return {std::nullopt, localized("There is not enough memory to read the file.")};
    QByteArray data;
    try {
        // Qt reports a failed allocation here by throwing, so it is caught and turned into an
        // error like the others.
        data.resize(size);
    } catch (const std::bad_alloc&) {
        return {std::nullopt, localized("There is not enough memory to read the file.")};
    }
    // Fewer bytes than the file's size count as a read error, so the decoder is not handed a
    // partly filled buffer.
    if (file.read(data.data(), size) != size)
        return {std::nullopt, localized("The file could not be read: %1").arg(file.errorString())};
    return readPictData(data, limits);
}

// Looks only for the version opcode at the two possible places. A match does not promise that
// readPictData can read the picture, and data too short for the test give false.
bool hasPictSignature(const QByteArray& data)
{
    return locatePicture(reinterpret_cast<const std::uint8_t*>(data.constData()),
                         static_cast<std::size_t>(data.size()))
        .has_value();
}

} // namespace nimbra
