/*
 * Decodes TIFF images through libtiff into bitmaps or single channel planes. A TiffHandle opens
 * the file or bytes and collects libtiff's messages; readLayout() then turns the tags of the
 * current directory into a Layout that the later steps rely on. readOpened() picks a route from
 * it: straight into the bitmap, band by band through BandReader and BandConverter, or through
 * libtiff's RGBA interface. TiffPages keeps one handle open and selects a page before reading its
 * tags or samples. Sizes are checked before pixel buffers are allocated, and failures come back as
 * text.
 */
#include "image/tiff_reader.h"

#include "app/localization.h"
#include "image/read_budget.h"

#include <QFile>
#include <QStringList>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <limits>
#include <new>
#include <tiffio.h>
#include <vector>

namespace nimbra {

namespace {

// ---------------------------------------------------------------------------------------------
// The handle and its messages

struct MessageLog
{
    // A damaged file can raise a message per strip; the first few say enough.
    static constexpr int kept = 8;
    // Both lists hold distinct messages in the order they came, at most `kept` of them.
    // BandReader::complain() may add one of its own while errors is empty.
    QStringList errors;
    QStringList warnings;
};

// Expands a printf-style message into a fixed buffer; vsnprintf() cuts it after 1023 characters
// and still ends it with a null. The module name goes in front when there is one, so "Reader" and
// "bad tag" give "Reader: bad tag".
QString formatMessage(const char* module, const char* format, va_list ap)
{
    std::array<char, 1024> text{};
    std::vsnprintf(text.data(), text.size(), format, ap);
    const QString message = QString::fromLocal8Bit(text.data()).trimmed();
    if (module && *module)
        return QString::fromLocal8Bit(module) + QStringLiteral(": ") + message;
    return message;
}

// Called by libtiff with the MessageLog that TiffHandle registered as user data. A repeated
// message is dropped, and so is a new one once eight are held, so a file with thousands of bad
// strips cannot swell the log.
int collectError(TIFF*, void* user, const char* module, const char* format, va_list ap)
{
    auto* log = static_cast<MessageLog*>(user);
    const QString message = formatMessage(module, format, ap);
    if (log->errors.size() < MessageLog::kept && !log->errors.contains(message))
        log->errors << message;
    return 1; // handled: nothing reaches the process-wide handlers
}

int collectWarning(TIFF*, void* user, const char* module, const char* format, va_list ap)
{
    auto* log = static_cast<MessageLog*>(user);
    const QString message = formatMessage(module, format, ap);
    if (log->warnings.size() < MessageLog::kept && !log->warnings.contains(message))
        log->warnings << message;
    // As for errors, a nonzero result tells libtiff that the message has been dealt with.
    return 1;
}

// A read position over bytes that belong to the caller. TiffHandle gives libtiff the address of
// this struct, and the callbacks below cast it back.
struct MemorySource
{
    const char* data = nullptr;
    toff_t size = 0;
    toff_t position = 0;
};

// Copies what is left when fewer than count bytes remain and returns 0 at the end, so libtiff sees
// a short read as it would from a file. With size 100 and position 90, a request for 20 bytes
// copies 10.
tmsize_t memoryRead(thandle_t handle, void* buffer, tmsize_t count)
{
    auto* source = static_cast<MemorySource*>(handle);
    if (count <= 0 || source->position >= source->size)
        return 0;
    const toff_t n = std::min<toff_t>(static_cast<toff_t>(count), source->size - source->position);
    std::memcpy(buffer, source->data + source->position, n);
    source->position += n;
    return static_cast<tmsize_t>(n);
}

// The source can only be read, so a write reports failure.
tmsize_t memoryWrite(thandle_t, void*, tmsize_t)
{
    return -1;
}

// Moving past the end is allowed, as in a file; memoryRead() then returns 0. toff_t is unsigned,
// so a negative offset arrives as a huge number and is refused by the limit test.
toff_t memorySeek(thandle_t handle, toff_t offset, int whence)
{
    auto* source = static_cast<MemorySource*>(handle);
    toff_t base = 0;
    if (whence == SEEK_CUR)
        base = source->position;
    else if (whence == SEEK_END)
        base = source->size;
    else if (whence != SEEK_SET)
        return static_cast<toff_t>(-1);
    // The position is kept within half the range of toff_t and the size of a QByteArray lies there
    // too, so the subtraction does not wrap, while testing base + offset could.
    if (offset > std::numeric_limits<toff_t>::max() / 2 - base)
        return static_cast<toff_t>(-1);
    source->position = base + offset;
    return source->position;
}

// The bytes belong to the caller, so there is nothing to release.
int memoryClose(thandle_t)
{
    return 0;
}

toff_t memorySize(thandle_t handle)
{
    return static_cast<MemorySource*>(handle)->size;
}

// 0 says that the data cannot be mapped, and libtiff then reads through memoryRead().
int memoryMap(thandle_t, void**, toff_t*)
{
    return 0;
}

void memoryUnmap(thandle_t, void*, toff_t) {}

// Owns one TIFF handle. Its error and warning handlers belong to this handle alone, so reads on
// other threads and the process-wide handlers are untouched.
class TiffHandle
{
public:
    // largestAllocation caps any single allocation by libtiff, so an absurd size in a tag ends in
    // an error message. When the options themselves cannot be allocated, the handle stays empty
    // and both open methods return false.
    explicit TiffHandle(std::int64_t largestAllocation) : options_(TIFFOpenOptionsAlloc())
    {
        if (!options_)
            return;
        TIFFOpenOptionsSetErrorHandlerExtR(options_, collectError, &log_);
        TIFFOpenOptionsSetWarningHandlerExtR(options_, collectWarning, &log_);
        TIFFOpenOptionsSetMaxSingleMemAlloc(options_, static_cast<tmsize_t>(largestAllocation));
    }
    // The file is closed while log_ and source_ still exist, because TIFFClose() may call the
    // handlers and calls memoryClose(). Members are destroyed after this body has run.
    ~TiffHandle()
    {
        if (tif_)
            TIFFClose(tif_);
        if (options_)
            TIFFOpenOptionsFree(options_);
    }
    // Deleting the copy also rules out moving. libtiff holds the addresses of log_ and source_, so
    // a handle has to stay where it was built.
    TiffHandle(const TiffHandle&) = delete;
    TiffHandle& operator=(const TiffHandle&) = delete;

    // "m": no memory mapping, so a file cut short while it is read gives an error, not a signal.
    bool openFile(const QString& path)
    {
        if (options_)
            tif_ = TIFFOpenExt(QFile::encodeName(path).constData(), "rm", options_);
        return tif_ != nullptr;
    }

    // Keeps a pointer to the bytes without copying them, so data must stay alive and unchanged for
    // as long as the handle is used.
    bool openData(const QByteArray& data)
    {
        source_ = MemorySource{data.constData(), static_cast<toff_t>(data.size()), 0};
        if (options_)
            tif_ = TIFFClientOpenExt("memory", "rm", &source_, memoryRead, memoryWrite, memorySeek,
                                     memoryClose, memorySize, memoryMap, memoryUnmap, options_);
        return tif_ != nullptr;
    }

    TIFF* get() const { return tif_; }
    MessageLog& log() { return log_; }

    // The reason followed by what libtiff said about it.
    QString failure(const QString& reason) const
    {
        // Warnings stand in when there are no errors, as they may be the only hint at what is
        // wrong with the file.
        const QStringList& said = log_.errors.isEmpty() ? log_.warnings : log_.errors;
        if (said.isEmpty())
            return reason;
        return reason + QStringLiteral(" (") + said.join(QStringLiteral("; ")) + QLatin1Char(')');
    }

private:
    TIFFOpenOptions* options_ = nullptr;
    TIFF* tif_ = nullptr;
    MessageLog log_;
    MemorySource source_;
};

// ---------------------------------------------------------------------------------------------
// The layout of the first image

enum class SampleKind { Unsupported, Bits1, Bits2, Bits4, Bits8, Bits16, Bits32, Float32, Float64 };

// What a sample contributes to the output pixel. Ignored samples are decoded along with the others
// but not written.
enum class Role : std::uint8_t { Ignored, Grey, Index, Red, Green, Blue, Alpha };

// What the tags of one directory say about its image, filled by readLayout(). The same row and
// band arithmetic sizes the buffers and places the decoded data in them, so the two agree. It
// needs a height and bandRows of at least 1, which readLayout() ensures when it returns no error.
struct Layout
{
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::uint16_t samplesPerPixel = 1;
    std::uint16_t bitsPerSample = 1;
    std::uint16_t photometric = PHOTOMETRIC_MINISBLACK;
    std::uint16_t sampleFormat = SAMPLEFORMAT_UINT;
    bool contiguous = true;
    bool tiled = false;
    std::uint32_t tileWidth = 0;
    std::uint32_t bandRows = 0; // rows per strip, or tile length
    SampleKind kind = SampleKind::Unsupported;
    bool minIsWhite = false;
    bool hasAlpha = false;
    // Whether the converter of this file understands the photometric interpretation.
    bool knownColours = false;
    std::vector<Role> roles; // one per sample
    // Points into libtiff's data for the current directory, so it goes stale when another page is
    // selected. Null without a usable colour map; otherwise a map has 2^bitsPerSample entries.
    std::array<const std::uint16_t*, 3> colormap{};

    // A contiguous file keeps the samples of a pixel side by side in one plane, a separate one has
    // a plane for each sample. RGB thus gives 3 samples in 1 plane, or 1 sample in 3 planes.
    int samplesInPlane() const { return contiguous ? samplesPerPixel : 1; }
    int planes() const { return contiguous ? 1 : samplesPerPixel; }
    // Rounds up without the overflow that height + bandRows - 1 could have. A height of 100 with
    // 32 rows per band gives 99 / 32 + 1 = 4 bands, the last of them with 100 - 96 = 4 rows.
    std::uint32_t bandsPerPlane() const { return (height - 1) / bandRows + 1; }
    std::uint32_t rowsIn(std::uint32_t band) const
    {
        return std::min(bandRows, height - band * bandRows);
    }
    // Bytes of one full row of one plane as libtiff decodes it.
    std::int64_t scanlineBytes() const
    {
        // Rows start at a whole byte, so the bits are rounded up: 10 one-bit samples give (10 + 7)
        // / 8 = 2 bytes. Widening the width first keeps the product out of 32-bit arithmetic.
        return (std::int64_t{width} * samplesInPlane() * bitsPerSample + 7) / 8;
    }
    std::int64_t tileRowBytes() const
    {
        return (std::int64_t{tileWidth} * samplesInPlane() * bitsPerSample + 7) / 8;
    }
    // The size of a whole tile, padding included, even where it reaches beyond the right or bottom
    // edge of the image.
    std::int64_t tileBytes() const { return tileRowBytes() * bandRows; }
};

// Data of no stated type (SAMPLEFORMAT_VOID) is read as unsigned. Signed and complex samples and
// widths such as 12 bits come out as Unsupported, which keeps them away from the converter.
SampleKind sampleKind(std::uint16_t format, std::uint16_t bits)
{
    if (format == SAMPLEFORMAT_UINT || format == SAMPLEFORMAT_VOID) {
        switch (bits) {
        case 1:
            return SampleKind::Bits1;
        case 2:
            return SampleKind::Bits2;
        case 4:
            return SampleKind::Bits4;
        case 8:
            return SampleKind::Bits8;
        case 16:
            return SampleKind::Bits16;
        case 32:
            return SampleKind::Bits32;
        default:
            return SampleKind::Unsupported;
        }
    }
    if (format == SAMPLEFORMAT_IEEEFP && bits == 32)
        return SampleKind::Float32;
    if (format == SAMPLEFORMAT_IEEEFP && bits == 64)
        return SampleKind::Float64;
    return SampleKind::Unsupported;
}

// Associated and unassociated alpha both count. An extra sample of unspecified meaning does not,
// and stays Ignored.
bool isAlpha(std::uint16_t extraSampleType)
{
    return extraSampleType == EXTRASAMPLE_ASSOCALPHA || extraSampleType == EXTRASAMPLE_UNASSALPHA;
}

// Reads the tags of the current directory; an error text when the image cannot be described.
QString readLayout(TIFF* tif, Layout& layout)
{
    if (TIFFGetField(tif, TIFFTAG_IMAGEWIDTH, &layout.width) != 1 ||
        TIFFGetField(tif, TIFFTAG_IMAGELENGTH, &layout.height) != 1)
        return localized("The TIFF image has no width or height.");
    if (layout.width == 0 || layout.height == 0)
        return localized("The image has no pixels.");
    std::uint16_t& format = layout.sampleFormat;
    std::uint16_t planar = PLANARCONFIG_CONTIG;
    // The defaulted calls supply the TIFF default for an absent tag, for example one sample per
    // pixel and one bit per sample.
    TIFFGetFieldDefaulted(tif, TIFFTAG_SAMPLESPERPIXEL, &layout.samplesPerPixel);
    TIFFGetFieldDefaulted(tif, TIFFTAG_BITSPERSAMPLE, &layout.bitsPerSample);
    TIFFGetFieldDefaulted(tif, TIFFTAG_SAMPLEFORMAT, &format);
    TIFFGetFieldDefaulted(tif, TIFFTAG_PLANARCONFIG, &planar);
    // Without the tag the number of samples decides: three or more are taken as RGB, fewer as grey
    // with 0 for black.
    if (TIFFGetField(tif, TIFFTAG_PHOTOMETRIC, &layout.photometric) != 1)
        layout.photometric = layout.samplesPerPixel >= 3 ? PHOTOMETRIC_RGB : PHOTOMETRIC_MINISBLACK;
    if (layout.samplesPerPixel == 0 || layout.bitsPerSample == 0)
        return localized("The TIFF image has no samples.");
    // With one sample per pixel both arrangements store the same bytes, so such an image counts as
    // contiguous.
    layout.contiguous = planar != PLANARCONFIG_SEPARATE || layout.samplesPerPixel == 1;
    layout.kind = sampleKind(format, layout.bitsPerSample);

    layout.tiled = TIFFIsTiled(tif) != 0;
    if (layout.tiled) {
        std::uint32_t tileLength = 0;
        if (TIFFGetField(tif, TIFFTAG_TILEWIDTH, &layout.tileWidth) != 1 ||
            TIFFGetField(tif, TIFFTAG_TILELENGTH, &tileLength) != 1 || layout.tileWidth == 0 ||
            tileLength == 0)
            return localized("The TIFF image has tiles without a size.");
        layout.bandRows = tileLength;
    } else {
        std::uint32_t rowsPerStrip = 0;
        TIFFGetFieldDefaulted(tif, TIFFTAG_ROWSPERSTRIP, &rowsPerStrip);
        // A file stored as one strip may give a huge number here, and the TIFF default is 2^32 -
        // 1. Cutting it to the height matters because bandRows sizes the band buffers. Tiles keep
        // their full length, since libtiff decodes them whole.
        layout.bandRows = rowsPerStrip == 0 ? layout.height : std::min(rowsPerStrip, layout.height);
    }

    int colourSamples = 0;
    // Samples that the cases below do not name stay Ignored and are left out of the result.
    layout.roles.assign(layout.samplesPerPixel, Role::Ignored);
    switch (layout.photometric) {
    case PHOTOMETRIC_MINISWHITE:
        layout.minIsWhite = true;
        [[fallthrough]];
    case PHOTOMETRIC_MINISBLACK:
        layout.roles[0] = Role::Grey;
        colourSamples = 1;
        break;
    case PHOTOMETRIC_PALETTE: {
        std::uint16_t *red = nullptr, *green = nullptr, *blue = nullptr;
        // The lookup tables reach up to 16 bits, and a floating-point sample cannot be an index.
        // When a condition fails, no colour sample is counted, and readOpened() turns to libtiff's
        // RGBA interface.
        if (TIFFGetField(tif, TIFFTAG_COLORMAP, &red, &green, &blue) == 1 && red && green && blue &&
            layout.bitsPerSample <= 16 && format != SAMPLEFORMAT_IEEEFP) {
            layout.colormap = {red, green, blue};
            layout.roles[0] = Role::Index;
            colourSamples = 1;
        }
        break;
    }
    case PHOTOMETRIC_RGB:
        if (layout.samplesPerPixel >= 3) {
            layout.roles[0] = Role::Red;
            layout.roles[1] = Role::Green;
            layout.roles[2] = Role::Blue;
            colourSamples = 3;
        }
        break;
    default:
        break;
    }
    // Interpretations without a case above, such as CMYK or YCbCr, leave this false, as does RGB
    // with fewer than three samples.
    layout.knownColours = colourSamples > 0;

    // The extra samples are the last ones; the first alpha among them is kept.
    std::uint16_t extraCount = 0;
    std::uint16_t* extraTypes = nullptr;
    if (layout.knownColours &&
        TIFFGetFieldDefaulted(tif, TIFFTAG_EXTRASAMPLES, &extraCount, &extraTypes) == 1 &&
        extraTypes) {
        // Extra samples are counted from the end, but a wrong count must not let one take the
        // place of a colour. With 5 RGB samples and 2 extras both terms give 3; with 4 extras
        // claimed, 5 - 4 = 1 is raised to 3.
        const int firstExtra = std::max(colourSamples, layout.samplesPerPixel - int{extraCount});
        for (int s = firstExtra; s < layout.samplesPerPixel; ++s) {
            // The first entry of extraTypes belongs to sample samplesPerPixel - extraCount. With 5
            // samples and 4 extras claimed, sample 3 therefore looks at entry 3 - 1 = 2.
            const int e = s - (layout.samplesPerPixel - extraCount);
            if (e >= 0 && isAlpha(extraTypes[e])) {
                layout.roles[s] = Role::Alpha;
                layout.hasAlpha = true;
                break;
            }
        }
    } else if (!layout.knownColours) {
        // The roles stay Ignored for these images, so hasAlpha alone tells readThroughRgba() to
        // produce a fourth sample.
        if (TIFFGetFieldDefaulted(tif, TIFFTAG_EXTRASAMPLES, &extraCount, &extraTypes) == 1 &&
            extraTypes && extraCount > 0)
            layout.hasAlpha = isAlpha(extraTypes[0]);
    }
    return {};
}

// ---------------------------------------------------------------------------------------------
// Resolution

bool usableResolution(float value)
{
    return std::isfinite(value) && value > 0.0f;
}

// The size in points: pixels x 72 / dpi, 72 dpi when the file gives no usable resolution.
Size sizeInPoints(TIFF* tif, std::uint32_t width, std::uint32_t height)
{
    float x = 0.0f;
    float y = 0.0f;
    // A resolution of zero, below zero or not finite counts as missing, because the size in points
    // divides by it.
    const bool hasX = TIFFGetField(tif, TIFFTAG_XRESOLUTION, &x) == 1 && usableResolution(x);
    const bool hasY = TIFFGetField(tif, TIFFTAG_YRESOLUTION, &y) == 1 && usableResolution(y);
    // A missing unit means inch, the TIFF default.
    std::uint16_t unit = RESUNIT_INCH;
    TIFFGetFieldDefaulted(tif, TIFFTAG_RESOLUTIONUNIT, &unit);
    double dpiX = 72.0;
    double dpiY = 72.0;
    // Other units give no absolute length, so 72 dpi stays in force and the size in points equals
    // the size in pixels.
    if ((hasX || hasY) && (unit == RESUNIT_INCH || unit == RESUNIT_CENTIMETER)) {
        const double factor = unit == RESUNIT_CENTIMETER ? 2.54 : 1.0;
        // One usable direction serves for both. 118.11 pixels per centimetre times 2.54 is about
        // 300 dpi, at which 3000 pixels make 3000 x 72 / 300 = 720 points.
        dpiX = (hasX ? x : y) * factor;
        dpiY = (hasY ? y : x) * factor;
    }
    const auto points = [](std::uint32_t pixels, double dpi) {
        const double p = pixels * 72.0 / dpi;
        // A size that is zero or too large for a float falls back to the pixel count, as at 72
        // dpi.
        return p > 0.0 && p <= std::numeric_limits<float>::max() ? static_cast<float>(p)
                                                                 : static_cast<float>(pixels);
    };
    return Size{points(width, dpiX), points(height, dpiY)};
}

// ---------------------------------------------------------------------------------------------
// Reading bands of rows: one strip, or one row of tiles

struct Buffer
{
    std::unique_ptr<std::uint8_t[]> bytes;
    // Returns false where a plain new would throw, so callers can report the lack of memory. A
    // size of 0 succeeds without memory; a negative one, such as the -1 of checkedProduct(),
    // fails. The bytes are not initialised.
    bool allocate(std::int64_t size)
    {
        if (size <= 0 || static_cast<std::uint64_t>(size) > std::numeric_limits<std::size_t>::max())
            return size == 0;
        bytes.reset(new (std::nothrow) std::uint8_t[static_cast<std::size_t>(size)]);
        return bytes != nullptr;
    }
    std::uint8_t* get() const { return bytes.get(); }
};

// Gives strips and tiles the same shape: a band of rows of one plane, packed without the padding
// of edge tiles. prepare() has to succeed before read(), as it checks the sizes read() counts on
// and allocates the tile buffer. The handle and the layout are held by reference and must outlive
// the reader.
class BandReader
{
public:
    BandReader(TiffHandle& handle, const Layout& layout) : handle_(handle), layout_(layout) {}

    // What read() needs besides its destination.
    std::int64_t workingBytes() const { return layout_.tiled ? layout_.tileBytes() : 0; }

    // Compares the sizes libtiff will decode to with those of the layout. They can differ for
    // subsampled colour, and read() would then take bytes from the wrong places.
    bool prepare()
    {
        if (layout_.tiled) {
            if (static_cast<std::int64_t>(TIFFTileSize64(handle_.get())) != layout_.tileBytes())
                return complain("the tile size does not match the image's layout");
            return tile_.allocate(layout_.tileBytes()) || complain("no memory for a tile");
        }
        if (static_cast<std::int64_t>(TIFFScanlineSize64(handle_.get())) != layout_.scanlineBytes())
            return complain("the row size does not match the image's layout");
        return true;
    }

    // Decodes band `band` of `plane` into dst, rowsIn(band) rows of scanlineBytes() each.
    bool read(int plane, std::uint32_t band, std::uint8_t* dst)
    {
        TIFF* tif = handle_.get();
        const std::uint32_t rows = layout_.rowsIn(band);
        const std::int64_t scanline = layout_.scanlineBytes();
        if (!layout_.tiled) {
            // The strips of plane 0 come first, then those of plane 1 and so on: with 4 bands per
            // plane, band 1 of plane 2 is strip 2 x 4 + 1 = 9. In 64 bits a large product cannot
            // wrap and slip past the test below.
            const std::uint64_t strip =
                std::uint64_t{static_cast<std::uint32_t>(plane)} * layout_.bandsPerPlane() + band;
            if (strip >= TIFFNumberOfStrips(tif))
                return complain("strips are missing");
            const tmsize_t wanted = static_cast<tmsize_t>(rows * scanline);
            const tmsize_t got =
                TIFFReadEncodedStrip(tif, static_cast<std::uint32_t>(strip), dst, wanted);
            // A failed read (-1) and a strip that ends early both count as errors, so no partly
            // filled band is passed on.
            return got == wanted || complain(QStringLiteral("strip %1 is short").arg(strip));
        }
        const std::uint32_t y = band * layout_.bandRows;
        const std::int64_t tileRow = layout_.tileRowBytes();
        const int bitsPerPixel = layout_.samplesInPlane() * layout_.bitsPerSample;
        // Goes through one row of tiles from left to right. A tile is decoded whole into tile_,
        // then its rows are copied to their columns in dst.
        for (std::uint32_t x = 0; x < layout_.width; x += layout_.tileWidth) {
            const std::uint32_t tile =
                TIFFComputeTile(tif, x, y, 0, static_cast<std::uint16_t>(plane));
            if (tile >= TIFFNumberOfTiles(tif))
                return complain("tiles are missing");
            const tmsize_t got = TIFFReadEncodedTile(tif, tile, tile_.get(),
                                                     static_cast<tmsize_t>(layout_.tileBytes()));
            if (got != static_cast<tmsize_t>(layout_.tileBytes()))
                return complain(QStringLiteral("tile %1 is short").arg(tile));
            // Tiles start at whole bytes: prepare() made sure of it for packed samples.
            const std::int64_t offset = std::int64_t{x} * bitsPerPixel / 8;
            // Cuts off the padding at the right edge. With 8-bit grey, a width of 100 and tiles 64
            // wide, the second tile has offset 64 and copies min(64, 100 - 64) = 36 bytes per row.
            // Padding at the bottom is left out because rows comes from rowsIn().
            const std::int64_t bytes = std::min(tileRow, scanline - offset);
            for (std::uint32_t r = 0; r < rows; ++r)
                std::memcpy(dst + r * scanline + offset, tile_.get() + r * tileRow,
                            static_cast<std::size_t>(bytes));
        }
        return true;
    }

private:
    // Adds our own reason only when libtiff gave none.
    bool complain(const QString& what)
    {
        MessageLog& log = handle_.log();
        if (log.errors.isEmpty())
            log.errors << what;
        // The result is false so that callers can write `test || complain(...)` and return it.
        return false;
    }

    TiffHandle& handle_;
    const Layout& layout_;
    Buffer tile_;
};

// ---------------------------------------------------------------------------------------------
// Conversion of samples to 8 bits

template <int Bits> struct Packed
{
    using Value = unsigned;
    static constexpr bool tabled = true;
    static constexpr bool needsRange = false;
    // Takes sample i from a row whose first sample sits in the highest bits. For 2-bit samples and
    // i = 5, bit is 10, so byte 1 is shifted right by 8 - 2 - 2 = 4 and masked with 3.
    static Value at(const std::uint8_t* row, std::int64_t i)
    {
        const std::int64_t bit = i * Bits;
        return (row[bit >> 3] >> (8 - Bits - (bit & 7))) & ((1u << Bits) - 1);
    }
};

// Reads samples that fill whole bytes, in the machine's byte order, to which libtiff converts them
// while decoding. It offers the same members as Packed, so BandConverter can work with either.
template <typename T> struct Native
{
    using Value = T;
    // Samples of up to 16 bits map through tables.
    static constexpr bool tabled = std::is_integral_v<T> && sizeof(T) <= 2;
    // Samples wider than 8 bits are scaled by the largest colour sample of the image.
    static constexpr bool needsRange = sizeof(T) > 1;
    static Value at(const std::uint8_t* row, std::int64_t i)
    {
        T v;
        // memcpy() keeps to the aliasing and alignment rules that a cast of the byte pointer could
        // break.
        std::memcpy(&v, row + i * std::int64_t{sizeof(T)}, sizeof(T));
        return v;
    }
};

// Floating-point samples below zero, not a number or infinite count as 0.
template <typename T> T cleanSample(T v)
{
    // An infinity let through here would become the top of the range and scale the other samples
    // to 0.
    if constexpr (std::is_floating_point_v<T>)
        return std::isfinite(v) && v > 0 ? v : T{0};
    else
        return v;
}

// The range of the colour samples (grey or red, green, blue) of the whole image.
template <typename T> struct SampleRange
{
    // The range starts inside out, so the first sample sets both ends, and high < low means that
    // none was seen. lowest() is needed because min() of a floating-point type is its smallest
    // positive value.
    T low = std::numeric_limits<T>::max();
    T high = std::numeric_limits<T>::lowest();
};

// Maps samples to 8 bits. Samples of up to 16 bits go through tables; wider ones are computed.
class SampleMapper
{
public:
    // The tables are filled by buildTables() and have 2^bits entries, so a sample of that width is
    // a valid index. The palette tables stay empty without a colour map.
    std::vector<std::uint8_t> colour; // by sample value
    std::vector<std::uint8_t> alpha;
    std::array<std::vector<std::uint8_t>, 3> palette;
    // For samples wider than 16 bits: value' = inverted ? top - v : v, scaled by 255 / scale;
    // exactly in integers for integer samples.
    bool inverted = false;
    // top and scale serve floating-point samples, integerTop and integerScale serve 32-bit ones.
    // convertSamples() sets them before the first pixel is converted.
    double top = 0.0;
    double scale = 0.0;
    std::uint64_t integerTop = 0;
    std::uint64_t integerScale = 0;

    std::uint8_t integerColour(std::uint64_t v) const;
    std::uint8_t integerAlpha(std::uint64_t v) const;

    // The scale is 0 when the image is black throughout, and the test avoids dividing by it;
    // written with `!`, the tests also catch NaN. Adding 0.5 before floor() rounds: a value of 0.5
    // with a scale of 2 gives 63.75 + 0.5, so 64.
    std::uint8_t wideColour(double v) const
    {
        const double value = inverted ? top - v : v;
        if (!(scale > 0.0) || !(value > 0.0))
            return 0;
        return static_cast<std::uint8_t>(std::min(255.0, std::floor(value * 255.0 / scale + 0.5)));
    }
    // Floating-point alpha runs from 0 to 1.
    std::uint8_t wideAlpha(double v) const
    {
        return static_cast<std::uint8_t>(std::floor(std::clamp(v, 0.0, 1.0) * 255.0 + 0.5));
    }
};

// (v x 255 + m / 2) / m in integers, 0 when m is 0.
std::uint8_t scaleInteger(std::uint64_t v, std::uint64_t m)
{
    // An image whose colour samples are all 0 gives m = 0 and stays black.
    if (m == 0)
        return 0;
    // Adding m / 2 rounds to the nearest value: v = 1000 and m = 4000 give (255000 + 2000) / 4000
    // = 64. The cap serves table entries above the largest sample of the image. For samples of up
    // to 32 bits, v * 255 fits easily in 64 bits.
    return static_cast<std::uint8_t>(std::min<std::uint64_t>(255, (v * 255 + m / 2) / m));
}

std::uint8_t SampleMapper::integerColour(std::uint64_t v) const
{
    // The value is inverted before it is scaled, as integerScale is the largest value after
    // inversion.
    return scaleInteger(inverted ? integerTop - v : v, integerScale);
}

// Alpha is scaled by the full range of the type, not by the image's largest sample; otherwise an
// image that is half transparent throughout would turn opaque.
std::uint8_t SampleMapper::integerAlpha(std::uint64_t v) const
{
    return scaleInteger(v, integerTop);
}

// Some files keep 8-bit values in the 16-bit colour map. Those are taken as they are, while real
// 16-bit values are scaled, so that 32768 becomes 128.
std::uint8_t colormapValue(std::uint16_t v, bool eightBit)
{
    return eightBit ? static_cast<std::uint8_t>(v) : scaleInteger(v, 65535);
}

// Tables for samples of `bits` bits (at most 16). For 16 bits the colour table follows the range
// of the image; narrower samples use their full range.
void buildTables(const Layout& layout, int bits, std::uint64_t low, std::uint64_t high,
                 SampleMapper& mapper)
{
    const std::uint64_t entries = std::uint64_t{1} << bits;
    const std::uint64_t maximum = entries - 1;
    // Up to 8 bits, low and high do not matter and may come from a range that was never measured.
    // In a 16-bit image with white as 0 and a smallest sample of 1000, m is 65535 - 1000 = 64535,
    // so 1000 becomes 255 and 65535 becomes 0.
    const bool wide = bits > 8;
    // The largest colour value once inverted: the colour samples are scaled by it.
    const std::uint64_t m = wide ? (layout.minIsWhite ? maximum - low : high) : maximum;
    mapper.colour.resize(entries);
    mapper.alpha.resize(entries);
    for (std::uint64_t v = 0; v < entries; ++v) {
        mapper.colour[v] = scaleInteger(layout.minIsWhite ? maximum - v : v, m);
        mapper.alpha[v] = scaleInteger(v, maximum);
    }
    if (layout.colormap[0]) {
        // One entry of 256 or more in any of the three maps makes all of them 16-bit. Deciding for
        // each map alone could scale the colours differently and shift the hue.
        bool eightBit = true;
        for (const std::uint16_t* map : layout.colormap)
            for (std::uint64_t v = 0; v < entries; ++v)
                eightBit = eightBit && map[v] < 256;
        for (int c = 0; c < 3; ++c) {
            mapper.palette[c].resize(entries);
            for (std::uint64_t v = 0; v < entries; ++v)
                mapper.palette[c][v] = colormapValue(layout.colormap[c][v], eightBit);
        }
    }
}

// Alpha and palette indices are left out, because they must not influence the range by which
// colours are scaled.
bool isColourRole(Role role)
{
    return role == Role::Grey || role == Role::Red || role == Role::Green || role == Role::Blue;
}

// Turns decoded bands into 8-bit RGB or RGBA pixels of `out`. Fetch says how a sample is read and
// whether a table maps it, which settles the path at compile time and not for every sample. The
// mapper is held by reference, so convertSamples() can fill it after building the converter.
template <typename Fetch> struct BandConverter
{
    const Layout& layout;
    const SampleMapper& mapper;
    Bitmap& out;

    using Value = typename Fetch::Value;

    std::uint8_t colour(Value v) const
    {
        if constexpr (Fetch::tabled)
            return mapper.colour[v];
        else if constexpr (std::is_integral_v<Value>)
            return mapper.integerColour(v);
        else
            return mapper.wideColour(static_cast<double>(cleanSample(v)));
    }
    std::uint8_t alpha(Value v) const
    {
        if constexpr (Fetch::tabled)
            return mapper.alpha[v];
        else if constexpr (std::is_integral_v<Value>)
            return mapper.integerAlpha(v);
        else
            return mapper.wideAlpha(static_cast<double>(cleanSample(v)));
    }
    // The branch without a table lets the template compile for wide samples. Role::Index is given
    // to samples of at most 16 bits that are not floating-point, and those have tables.
    std::uint8_t paletteEntry(int c, Value v) const
    {
        if constexpr (Fetch::tabled)
            return mapper.palette[c][v];
        else
            return 0;
    }

    // With separate planes a call fills in one channel of its rows, and the pixels are complete
    // once the planes have all been through. Source rows are scanlineBytes() apart and output rows
    // bytesPerRow(), so the two may differ.
    void convert(int plane, std::uint32_t firstRow, std::uint32_t rows,
                 const std::uint8_t* data) const
    {
        const int samples = layout.samplesInPlane();
        const int firstSample = layout.contiguous ? 0 : plane;
        const int outSamples = out.samplesPerPixel();
        const std::int64_t scanline = layout.scanlineBytes();
        for (std::uint32_t r = 0; r < rows; ++r) {
            const std::uint8_t* src = data + r * scanline;
            std::uint8_t* dst = out.bitmapData() + (firstRow + r) * out.bytesPerRow();
            for (std::uint32_t x = 0; x < layout.width; ++x) {
                std::uint8_t* px = dst + std::int64_t{x} * outSamples;
                for (int s = 0; s < samples; ++s) {
                    const Role role = layout.roles[firstSample + s];
                    if (role == Role::Ignored)
                        continue;
                    // Samples of a pixel adjoin, so in contiguous RGB sample 1 of pixel 10 has
                    // index 10 x 3 + 1 = 31.
                    const Value v = Fetch::at(src, std::int64_t{x} * samples + s);
                    switch (role) {
                    case Role::Grey:
                        px[0] = px[1] = px[2] = colour(v);
                        break;
                    case Role::Index:
                        px[0] = paletteEntry(0, v);
                        px[1] = paletteEntry(1, v);
                        px[2] = paletteEntry(2, v);
                        break;
                    case Role::Red:
                        px[0] = colour(v);
                        break;
                    case Role::Green:
                        px[1] = colour(v);
                        break;
                    case Role::Blue:
                        px[2] = colour(v);
                        break;
                    case Role::Alpha:
                        // readLayout() sets Role::Alpha together with hasAlpha, which makes the
                        // output four samples wide, so px[3] exists.
                        px[3] = alpha(v);
                        break;
                    case Role::Ignored:
                        break;
                    }
                }
            }
        }
    }

    // Extends the range by the colour samples of one band. Alpha is skipped: an opaque 65535 would
    // otherwise become the scale and darken a picture whose colours end at 4095. Samples are
    // cleaned here just as colour() does it, so both passes see the same values.
    template <typename Range>
    void widen(int plane, std::uint32_t rows, const std::uint8_t* data, Range& range) const
    {
        const int samples = layout.samplesInPlane();
        const int firstSample = layout.contiguous ? 0 : plane;
        const std::int64_t scanline = layout.scanlineBytes();
        for (int s = 0; s < samples; ++s) {
            if (!isColourRole(layout.roles[firstSample + s]))
                continue;
            for (std::uint32_t r = 0; r < rows; ++r) {
                const std::uint8_t* src = data + r * scanline;
                for (std::uint32_t x = 0; x < layout.width; ++x) {
                    const Value v = cleanSample(Fetch::at(src, std::int64_t{x} * samples + s));
                    range.low = std::min(range.low, v);
                    range.high = std::max(range.high, v);
                }
            }
        }
    }
};

// Calls f(plane, band, firstRow, rows, data) for every band of every plane; false when a band
// cannot be decoded.
template <typename F>
bool forEachBand(const Layout& layout, BandReader& reader, std::uint8_t* buffer, F&& f)
{
    // The buffer is filled anew for the next band, so f has to be done with the data before it
    // returns.
    for (int plane = 0; plane < layout.planes(); ++plane) {
        for (std::uint32_t band = 0; band < layout.bandsPerPlane(); ++band) {
            if (!reader.read(plane, band, buffer))
                return false;
            f(plane, band * layout.bandRows, layout.rowsIn(band), buffer);
        }
    }
    return true;
}

ReadResult failed(QString error)
{
    return ReadResult{std::nullopt, std::move(error)};
}

ReadResult outOfMemory()
{
    return failed(localized("There is not enough memory to read the image."));
}

ReadResult damaged(const TiffHandle& handle)
{
    return failed(handle.failure(localized("The TIFF data is damaged.")));
}

// Converts the image in one or two passes over its bands. Samples wider than 8 bits cannot be
// scaled until the range is known, so a first pass measures and a second converts; decoding twice
// saves holding the whole image at full depth. Success is a result with neither image nor error,
// to which the caller adds the bitmap.
template <typename Fetch>
ReadResult convertSamples(TiffHandle& handle, const Layout& layout, BandReader& reader,
                          std::uint8_t* band, Bitmap& out)
{
    SampleMapper mapper;
    const BandConverter<Fetch> converter{layout, mapper, out};
    using Value = typename Fetch::Value;
    // Palette indices are not scaled.
    const bool needsRange = Fetch::needsRange && layout.roles[0] != Role::Index;
    SampleRange<Value> range;
    if (needsRange) {
        const bool ok = forEachBand(
            layout, reader, band,
            [&](int plane, std::uint32_t, std::uint32_t rows, const std::uint8_t* data) {
                converter.widen(plane, rows, data, range);
            });
        if (!ok)
            return damaged(handle);
        // Without a single colour sample the limits still have their inside-out starting values,
        // so both become 0.
        if (range.high < range.low)
            range.low = range.high = Value{0};
    }
    if constexpr (Fetch::tabled) {
        buildTables(layout, layout.bitsPerSample, static_cast<std::uint64_t>(range.low),
                    static_cast<std::uint64_t>(range.high), mapper);
    } else if constexpr (std::is_integral_v<Value>) {
        mapper.inverted = layout.minIsWhite;
        mapper.integerTop = std::numeric_limits<Value>::max();
        // With white as 0 the smallest stored sample is the brightest, so its inverted value
        // becomes 255.
        mapper.integerScale = layout.minIsWhite ? mapper.integerTop - range.low : range.high;
    } else {
        // Inverted floating-point grey runs from the largest sample down.
        mapper.inverted = layout.minIsWhite;
        // With white as 0 and samples from 2 to 10, top is 10 and scale is 8: a sample of 10 gives
        // 0, 2 gives 255, and 6 gives 4 x 255 / 8 = 127.5, rounded to 128.
        mapper.top = range.high;
        mapper.scale = layout.minIsWhite ? range.high - range.low : range.high;
    }
    const bool ok = forEachBand(
        layout, reader, band,
        [&](int plane, std::uint32_t firstRow, std::uint32_t rows, const std::uint8_t* data) {
            converter.convert(plane, firstRow, rows, data);
        });
    if (!ok)
        return damaged(handle);
    return ReadResult{};
}

// ---------------------------------------------------------------------------------------------
// The three ways to read

ReadResult withImage(TiffHandle& handle, const Layout& layout, Bitmap bitmap)
{
    // The resolution is read from the current directory, which must still be the one the layout
    // describes.
    return ReadResult{
        Image(std::move(bitmap), sizeInPoints(handle.get(), layout.width, layout.height)),
        QString()};
}

// 8-bit RGB, RGBA or RGBX: decoded straight into the bitmap.
ReadResult readAsStored(TiffHandle& handle, const Layout& layout, const ReadLimits& limits)
{
    BandReader reader(handle, layout);
    const int samples = layout.samplesPerPixel;
    // Strips need no memory besides the bitmap; tiles need one tile buffer more. An overflow in
    // the product arrives in checkReadLimits() as -1 and is refused there.
    const std::int64_t bytes =
        checkedSum({checkedProduct({layout.width, layout.height, samples}), reader.workingBytes()});
    if (const QString why = checkReadLimits(layout.width, layout.height, bytes, limits);
        !why.isEmpty())
        return failed(why);
    // Planes that are separate in the file stay separate in the bitmap, so the samples need no
    // rearranging.
    std::optional<Bitmap> bitmap =
        Bitmap::create(static_cast<int>(layout.width), static_cast<int>(layout.height), samples,
                       layout.hasAlpha, !layout.contiguous);
    if (!bitmap)
        return outOfMemory();
    if (!reader.prepare())
        return damaged(handle);
    // read() packs its rows scanlineBytes() apart, so bytesPerRow() has to be that same number for
    // the rows and bands to line up.
    const std::int64_t planeRowBytes = bitmap->bytesPerRow();
    for (int plane = 0; plane < layout.planes(); ++plane) {
        for (std::uint32_t band = 0; band < layout.bandsPerPlane(); ++band) {
            std::uint8_t* dst =
                bitmap->plane(plane) + std::int64_t{band} * layout.bandRows * planeRowBytes;
            if (!reader.read(plane, band, dst))
                return damaged(handle);
        }
    }
    return withImage(handle, layout, std::move(*bitmap));
}

// Grey, palette, other sample sizes, more samples: converted band by band to 8-bit meshed RGB(A).
ReadResult readConverted(TiffHandle& handle, const Layout& layout, const ReadLimits& limits)
{
    BandReader reader(handle, layout);
    const int outSamples = layout.hasAlpha ? 4 : 3;
    // Room for a whole strip or a whole row of tiles. A tile may be longer than the image is high,
    // so this can exceed what rowsIn() will use.
    const std::int64_t bandBytes = checkedProduct({layout.bandRows, layout.scanlineBytes()});
    const std::int64_t bytes =
        checkedSum({checkedProduct({layout.width, layout.height, outSamples}), bandBytes,
                    reader.workingBytes()});
    if (const QString why = checkReadLimits(layout.width, layout.height, bytes, limits);
        !why.isEmpty())
        return failed(why);
    std::optional<Bitmap> bitmap =
        Bitmap::create(static_cast<int>(layout.width), static_cast<int>(layout.height), outSamples,
                       layout.hasAlpha, false);
    Buffer band;
    if (!bitmap || !band.allocate(bandBytes))
        return outOfMemory();
    if (!reader.prepare())
        return damaged(handle);
    // convertSamples() reports failure through the error text alone; the image is put together at
    // the end, once the bitmap is filled.
    ReadResult result;
    switch (layout.kind) {
    case SampleKind::Bits1:
        result = convertSamples<Packed<1>>(handle, layout, reader, band.get(), *bitmap);
        break;
    case SampleKind::Bits2:
        result = convertSamples<Packed<2>>(handle, layout, reader, band.get(), *bitmap);
        break;
    case SampleKind::Bits4:
        result = convertSamples<Packed<4>>(handle, layout, reader, band.get(), *bitmap);
        break;
    case SampleKind::Bits8:
        result = convertSamples<Native<std::uint8_t>>(handle, layout, reader, band.get(), *bitmap);
        break;
    case SampleKind::Bits16:
        result = convertSamples<Native<std::uint16_t>>(handle, layout, reader, band.get(), *bitmap);
        break;
    case SampleKind::Bits32:
        result = convertSamples<Native<std::uint32_t>>(handle, layout, reader, band.get(), *bitmap);
        break;
    case SampleKind::Float32:
        result = convertSamples<Native<float>>(handle, layout, reader, band.get(), *bitmap);
        break;
    case SampleKind::Float64:
        result = convertSamples<Native<double>>(handle, layout, reader, band.get(), *bitmap);
        break;
    // readOpened() sends such layouts elsewhere, so this case completes the switch and ends in an
    // ordinary error.
    case SampleKind::Unsupported:
        return failed(localized("The TIFF sample format is not supported."));
    }
    if (!result.error.isEmpty())
        return result;
    return withImage(handle, layout, std::move(*bitmap));
}

// CMYK, YCbCr, CIE L*a*b* and other interpretations: libtiff's RGBA interface, strip by strip
// or tile by tile. Its rasters start at the bottom row.
ReadResult readThroughRgba(TiffHandle& handle, const Layout& layout, const ReadLimits& limits)
{
    TIFF* tif = handle.get();
    std::array<char, 1024> why{};
    // libtiff writes its reason into the buffer, for which its interface asks 1024 characters.
    if (TIFFRGBAImageOK(tif, why.data()) != 1)
        return failed(localized("The TIFF image's layout is not supported: %1")
                          .arg(QString::fromLocal8Bit(why.data())));
    const int outSamples = layout.hasAlpha ? 4 : 3;
    const std::uint32_t rasterWidth = layout.tiled ? layout.tileWidth : layout.width;
    // libtiff delivers one 32-bit value per pixel. A tile's raster has the full tile size, even at
    // the edges of the image.
    const std::int64_t rasterBytes = checkedProduct({rasterWidth, layout.bandRows, 4});
    const std::int64_t bytes =
        checkedSum({checkedProduct({layout.width, layout.height, outSamples}), rasterBytes});
    if (const QString error = checkReadLimits(layout.width, layout.height, bytes, limits);
        !error.isEmpty())
        return failed(error);
    std::optional<Bitmap> bitmap =
        Bitmap::create(static_cast<int>(layout.width), static_cast<int>(layout.height), outSamples,
                       layout.hasAlpha, false);
    Buffer raster;
    if (!bitmap || !raster.allocate(rasterBytes))
        return outOfMemory();
    auto* pixels = reinterpret_cast<std::uint32_t*>(raster.get());
    // Copies one raster into the bitmap and turns it the right way up. rasterRows is the height of
    // the raster as libtiff filled it: with 64 rows, the first image row comes from raster row 64
    // - 1 - 0 = 63. columns and rows leave out what lies beyond the image.
    const auto put = [&](std::uint32_t x0, std::uint32_t y0, std::uint32_t columns,
                         std::uint32_t rows, std::uint32_t rasterRows) {
        for (std::uint32_t r = 0; r < rows; ++r) {
            const std::uint32_t* src = pixels + std::int64_t{rasterRows - 1 - r} * rasterWidth;
            std::uint8_t* dst = bitmap->bitmapData() + (y0 + r) * bitmap->bytesPerRow() +
                                std::int64_t{x0} * outSamples;
            for (std::uint32_t c = 0; c < columns; ++c, dst += outSamples) {
                dst[0] = static_cast<std::uint8_t>(TIFFGetR(src[c]));
                dst[1] = static_cast<std::uint8_t>(TIFFGetG(src[c]));
                dst[2] = static_cast<std::uint8_t>(TIFFGetB(src[c]));
                if (outSamples == 4)
                    dst[3] = static_cast<std::uint8_t>(TIFFGetA(src[c]));
            }
        }
    };
    // y moves by whole bands because libtiff accepts only the first row of a strip or tile.
    for (std::uint32_t y = 0; y < layout.height; y += layout.bandRows) {
        const std::uint32_t rows = std::min(layout.bandRows, layout.height - y);
        if (layout.tiled) {
            for (std::uint32_t x = 0; x < layout.width; x += layout.tileWidth) {
                // The final 1 makes libtiff stop at the first error, so a damaged tile ends the
                // read and is not shown as picture.
                if (TIFFReadRGBATileExt(tif, x, y, pixels, 1) != 1)
                    return damaged(handle);
                // The raster of a tile keeps its full height even when the image ends inside it,
                // so the flip counts from bandRows and not from rows.
                put(x, y, std::min(layout.tileWidth, layout.width - x), rows, layout.bandRows);
            }
        } else {
            if (TIFFReadRGBAStripExt(tif, y, pixels, 1) != 1)
                return damaged(handle);
            // A short last strip fills just its own rows of the raster, so here the flip counts
            // from rows.
            put(0, y, layout.width, rows, rows);
        }
    }
    return withImage(handle, layout, std::move(*bitmap));
}

// Chooses the route for the current directory and settles what the routes rely on. The early size
// check passes 0 bytes, since the memory needed depends on the route, which checks again with its
// own figure. It also makes sure that width and height fit in int, as the casts for
// Bitmap::create() need.
ReadResult readOpened(TiffHandle& handle, const ReadLimits& limits)
{
    std::uint16_t compression = COMPRESSION_NONE;
    TIFFGetFieldDefaulted(handle.get(), TIFFTAG_COMPRESSION, &compression);
    // When deflate data run longer than their strip, libtiff's libdeflate path stops short of the
    // strip's end and still reports success, leaving bytes unwritten; zlib fills the strip.
    if (compression == COMPRESSION_ADOBE_DEFLATE || compression == COMPRESSION_DEFLATE)
        TIFFSetField(handle.get(), TIFFTAG_DEFLATE_SUBCODEC, DEFLATE_SUBCODEC_ZLIB);
    Layout layout;
    if (const QString why = readLayout(handle.get(), layout); !why.isEmpty())
        return failed(handle.failure(why));
    // Refuse an oversized image before anything is allocated for it.
    if (const QString why = checkReadLimits(layout.width, layout.height, 0, limits); !why.isEmpty())
        return failed(why);

    // libtiff's RGBA interface would take signed and complex samples for unsigned ones.
    if (layout.sampleFormat != SAMPLEFORMAT_UINT && layout.sampleFormat != SAMPLEFORMAT_VOID &&
        layout.sampleFormat != SAMPLEFORMAT_IEEEFP)
        return failed(localized("The TIFF sample format is not supported."));
    // This is tested before the converter, which could also take these images but would need a
    // band buffer and a second copy. A fourth sample qualifies whether or not it is alpha.
    const bool rgb8 = layout.photometric == PHOTOMETRIC_RGB && layout.kind == SampleKind::Bits8 &&
                      (layout.samplesPerPixel == 3 || layout.samplesPerPixel == 4);
    if (rgb8)
        return readAsStored(handle, layout, limits);
    // Packed samples of a tile must start at a whole byte for the tiles to be pieced together.
    const bool tilesAligned =
        !layout.tiled ||
        (std::int64_t{layout.tileWidth} * layout.samplesInPlane() * layout.bitsPerSample) % 8 == 0;
    // A one-bit tile 20 pixels wide would put the next tile at bit 20, inside a byte, where
    // BandReader's memcpy() cannot place it. Such images go to the RGBA interface.
    if (layout.knownColours && layout.kind != SampleKind::Unsupported && tilesAligned)
        return readConverted(handle, layout, limits);
    return readThroughRgba(handle, layout, limits);
}

// libtiff's own allocations stay within the budget, but never so low that its small bookkeeping
// fails.
std::int64_t largestLibtiffAllocation(const ReadLimits& limits)
{
    // 16 << 20 is 16 MiB. The figure caps a single allocation inside libtiff, not the sum of them.
    return std::max<std::int64_t>(readByteBudget(limits), 16 << 20);
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Pages one at a time

struct TiffPages::Data
{
    // Builds the handle without opening anything; the TiffPages constructor does that. Data lives
    // on the heap, so the addresses libtiff holds stay valid.
    explicit Data(const ReadLimits& l) : limits(l), handle(largestLibtiffAllocation(l)) {}

    // Makes the page the current directory, with a fresh message log.
    bool select(int page)
    {
        // Messages left from another page would otherwise turn up in the failure text of this one.
        handle.log().errors.clear();
        handle.log().warnings.clear();
        TIFF* tif = handle.get();
        if (!tif || page < 0)
            return false;
        const tdir_t current = TIFFCurrentDirectory(tif);
        // Staying on the page spares reading its directory again, for example when several samples
        // of it are read in turn.
        if (current == static_cast<tdir_t>(page))
            return true;
        // Going to the next page needs no walk from the first one.
        if (current + 1 == static_cast<tdir_t>(page) && TIFFReadDirectory(tif) == 1)
            return true;
        // Serves jumps to any other page, and also the case where reading the next directory has
        // just failed.
        return TIFFSetDirectory(tif, static_cast<tdir_t>(page)) == 1;
    }

    ReadLimits limits;
    TiffHandle handle;
    // Why the file could not be opened; empty when it was.
    QString error;
    // -1 until pageCount() has counted the pages.
    int pages = -1;
};

// A file that cannot be opened leaves its reason in error(). The handle then stays null, select()
// returns false, and the later calls report failure or give empty results.
TiffPages::TiffPages(const QString& path, const ReadLimits& limits)
    : d_(std::make_unique<Data>(limits))
{
    if (!d_->handle.openFile(path))
        d_->error = d_->handle.failure(localized("The file cannot be read as a TIFF file."));
}

// Defined here, where Data is a complete type, because the unique_ptr has to delete it.
TiffPages::~TiffPages() = default;

const QString& TiffPages::error() const
{
    return d_->error;
}

int TiffPages::pageCount()
{
    // Counting follows the chain of directories through the file, so the result is kept. A file
    // that was not opened has 0 pages, and a count beyond int is cut to the largest int.
    if (d_->pages < 0)
        d_->pages =
            d_->handle.get()
                ? static_cast<int>(std::min<tdir_t>(TIFFNumberOfDirectories(d_->handle.get()),
                                                    std::numeric_limits<int>::max()))
                : 0;
    return d_->pages;
}

QString TiffPages::imageDescription()
{
    // The text belongs to libtiff and goes away with the directory; fromUtf8() copies it before
    // another page can be selected.
    const char* text = nullptr;
    if (!d_->select(0) || TIFFGetField(d_->handle.get(), TIFFTAG_IMAGEDESCRIPTION, &text) != 1 ||
        !text)
        return {};
    return QString::fromUtf8(text);
}

// Describes a page from its tags without decoding a sample. The page becomes the current
// directory, so a readPlane() of the same page that follows finds it already selected.
std::optional<TiffPageLayout> TiffPages::layout(int page)
{
    if (!d_->select(page))
        return std::nullopt;
    TIFF* tif = d_->handle.get();
    Layout l;
    if (!readLayout(tif, l).isEmpty())
        return std::nullopt;
    TiffPageLayout out;
    out.pixelsWide = l.width;
    out.pixelsHigh = l.height;
    out.samplesPerPixel = l.samplesPerPixel;
    out.bitsPerSample = l.bitsPerSample;
    out.unsignedIntegers =
        l.sampleFormat == SAMPLEFORMAT_UINT || l.sampleFormat == SAMPLEFORMAT_VOID;
    out.grey = l.photometric == PHOTOMETRIC_MINISBLACK || l.photometric == PHOTOMETRIC_MINISWHITE;
    out.rgb = l.photometric == PHOTOMETRIC_RGB && l.samplesPerPixel >= 3;
    out.hasAlpha = l.hasAlpha;
    // A file without this tag leaves reducedResolution as TiffPageLayout sets it.
    std::uint32_t subfileType = 0;
    if (TIFFGetField(tif, TIFFTAG_SUBFILETYPE, &subfileType) == 1)
        out.reducedResolution = (subfileType & FILETYPE_REDUCEDIMAGE) != 0;
    return out;
}

namespace {

// Picks one sample of each pixel out of a decoded band and writes the values one after another.
// `within` is the sample's place in the pixel and is 0 when the planes are separate. T must have
// the size of the stored samples, as it sets the step through the band.
template <typename T>
void copySample(const std::uint8_t* band, std::uint32_t rows, const Layout& layout, int within,
                T* out)
{
    const int k = layout.samplesInPlane();
    const std::int64_t scanline = layout.scanlineBytes();
    const T top = std::numeric_limits<T>::max();
    for (std::uint32_t r = 0; r < rows; ++r) {
        const std::uint8_t* src = band + r * scanline;
        T* dst = out + std::int64_t{r} * layout.width;
        for (std::uint32_t x = 0; x < layout.width; ++x) {
            T v;
            std::memcpy(&v, src + (std::int64_t{x} * k + within) * std::int64_t{sizeof(T)},
                        sizeof(T));
            // With white as 0 the values are turned round, so that larger means brighter: an 8-bit
            // 10 becomes 255 - 10 = 245.
            dst[x] = layout.minIsWhite ? static_cast<T>(top - v) : v;
        }
    }
}

} // namespace

// Reads one sample of a page at its stored depth, without the scaling to 8 bits that
// readConverted() does. Page and sample count from 0, while the messages count from 1. The result
// is either a plane or a reason.
ChannelPlaneRead TiffPages::readPlane(int page, int sample)
{
    const auto fail = [](QString why) { return ChannelPlaneRead{std::nullopt, std::move(why)}; };
    if (!d_->select(page))
        return fail(d_->handle.failure(localized("The TIFF file has no page %1.").arg(page + 1)));
    TiffHandle& handle = d_->handle;
    TIFF* tif = handle.get();
    Layout layout;
    if (const QString why = readLayout(tif, layout); !why.isEmpty())
        return fail(handle.failure(why));
    if (sample < 0 || sample >= layout.samplesPerPixel)
        return fail(localized("The TIFF page has no sample %1.").arg(sample + 1));
    // Palette indices and the samples of other colour models are not intensities on their own, so
    // those pages are refused.
    const bool intensities = layout.photometric == PHOTOMETRIC_MINISBLACK ||
                             layout.photometric == PHOTOMETRIC_MINISWHITE ||
                             layout.photometric == PHOTOMETRIC_RGB;
    // Both kinds stand for unsigned samples, so signed ones are refused here as well.
    if (!intensities || (layout.kind != SampleKind::Bits8 && layout.kind != SampleKind::Bits16))
        return fail(localized("The channel's samples are not unsigned 8 or 16 bits."));
    BandReader reader(handle, layout);
    const int bytesPerSample = layout.bitsPerSample / 8;
    const std::int64_t bandBytes = checkedProduct({layout.bandRows, layout.scanlineBytes()});
    const std::int64_t bytes =
        checkedSum({checkedProduct({layout.width, layout.height, bytesPerSample}), bandBytes,
                    reader.workingBytes()});
    if (const QString why = checkReadLimits(layout.width, layout.height, bytes, d_->limits);
        !why.isEmpty())
        return fail(why);
    std::optional<ChannelPlane> plane = ChannelPlane::create(
        static_cast<int>(layout.width), static_cast<int>(layout.height), layout.bitsPerSample);
    Buffer band;
    if (!plane || !band.allocate(bandBytes))
        return fail(localized("There is not enough memory to read the image."));
    if (!reader.prepare())
        return fail(handle.failure(localized("The TIFF data is damaged.")));
    // In a separate file the sample has a plane to itself, and the others need not be decoded. In
    // a contiguous one plane 0 holds everything. Sample 2 of RGB is thus stored = 2, within = 0 in
    // the first case and stored = 0, within = 2 in the second.
    const int stored = layout.contiguous ? 0 : sample;
    const int within = layout.contiguous ? sample : 0;
    for (std::uint32_t b = 0; b < layout.bandsPerPlane(); ++b) {
        if (!reader.read(stored, b, band.get()))
            return fail(handle.failure(localized("The TIFF data is damaged.")));
        // Counted in samples, not bytes, because both destination pointers are typed. Band 3 with
        // 32 rows per band and a width of 100 starts at 3 x 32 x 100 = 9600.
        const std::int64_t first = std::int64_t{b} * layout.bandRows * layout.width;
        if (layout.bitsPerSample == 8)
            copySample(band.get(), layout.rowsIn(b), layout, within, plane->samples8() + first);
        else
            copySample(band.get(), layout.rowsIn(b), layout, within, plane->samples16() + first);
    }
    plane->sizeInPoints = sizeInPoints(tif, layout.width, layout.height);
    return ChannelPlaneRead{std::move(plane), QString()};
}

// The handle lives for this one call, so the messages in a failure text all come from this read. A
// file with several pages gives its first one, which libtiff selects on opening.
ReadResult readTiffFile(const QString& path, const ReadLimits& limits)
{
    TiffHandle handle(largestLibtiffAllocation(limits));
    if (!handle.openFile(path))
        return failed(handle.failure(localized("The file cannot be read as a TIFF file.")));
    return readOpened(handle, limits);
}

// Decoding is finished when this returns, so the caller's bytes need to last only for the call,
// although the handle merely points at them.
ReadResult readTiffData(const QByteArray& data, const ReadLimits& limits)
{
    TiffHandle handle(largestLibtiffAllocation(limits));
    if (!handle.openData(data))
        return failed(handle.failure(localized("The data cannot be read as a TIFF file.")));
    return readOpened(handle, limits);
}

} // namespace nimbra
