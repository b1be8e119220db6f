/*
 * Encodes a bitmap as an uncompressed RGB or RGBA TIFF in memory, then hands the finished bytes to
 * the atomic file writer. encodeTiff() drives libtiff, whose callbacks work on a MemoryStream
 * local to the call, while its error text lands in a local string. The order matters: tags,
 * strips, directory, closing, and only then the check of the stream and the taking of its bytes.
 * As encoding ends before the target is opened, an encoding failure leaves an existing file alone.
 */
#include "output/tiff_writer.h"

#include "app/localization.h"
#include "image/bitmap.h"
#include "image/image.h"

#include <algorithm>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <memory>
#include <new>
#include <tiffio.h>
#include <vector>

namespace nimbra {

namespace {

// A growable in-memory file for libtiff. libtiff is C: nothing may throw through it, so a failed
// allocation becomes a failed write.
class MemoryStream
{
public:
    explicit MemoryStream(std::int64_t expectedSize)
    {
        try {
            buffer_.reserve(static_cast<qsizetype>(expectedSize));
        } catch (const std::bad_alloc&) {
            // Growing on demand may still succeed for a smaller file.
        }
    }

    // Hands over the buffer cut to the logical size. The counters are not reset, so this has to be
    // the last use of the stream.
    QByteArray take()
    {
        buffer_.truncate(static_cast<qsizetype>(size_));
        return std::move(buffer_);
    }
    bool failed() const { return failed_; }

    static tmsize_t read(thandle_t h, void* data, tmsize_t n)
    {
        auto* s = static_cast<MemoryStream*>(h);
        // The position may lie past the end, which makes the difference negative; the outer max
        // turns that into a read of nothing. With size 100, a request for 20 bytes at 90 yields
        // 10, and at 120 yields 0.
        const std::int64_t count =
            std::max<std::int64_t>(0, std::min<std::int64_t>(s->size_ - s->position_, n));
        if (count > 0)
            std::memcpy(data, s->buffer_.constData() + s->position_, static_cast<size_t>(count));
        s->position_ += count;
        return static_cast<tmsize_t>(count);
    }

    static tmsize_t write(thandle_t h, void* data, tmsize_t n)
    {
        auto* s = static_cast<MemoryStream*>(h);
        // The failure is remembered as well as returned, because encodeTiff() asks for it after
        // closing, where libtiff gives no status back.
        if (n < 0 || !s->makeRoom(s->position_ + n)) {
            s->failed_ = true;
            return -1;
        }
        std::memcpy(s->buffer_.data() + s->position_, data, static_cast<size_t>(n));
        s->position_ += n;
        // Writing over earlier bytes, as when a header is patched, must not shrink the file, so
        // the size only grows.
        s->size_ = std::max(s->size_, s->position_);
        return n;
    }

    static toff_t seek(thandle_t h, toff_t offset, int whence)
    {
        auto* s = static_cast<MemoryStream*>(h);
        const std::int64_t base = whence == SEEK_CUR   ? s->position_
                                  : whence == SEEK_END ? s->size_
                                                       : 0;
        // The offset is unsigned, so a negative one arrives as a huge number and is refused here,
        // as is a sum that would overflow. A position past the end is allowed and allocates
        // nothing until the next write.
        if (offset > static_cast<toff_t>(std::numeric_limits<std::int64_t>::max() - base))
            return static_cast<toff_t>(-1);
        s->position_ = base + static_cast<std::int64_t>(offset);
        return static_cast<toff_t>(s->position_);
    }

    // The stream belongs to encodeTiff() and must outlive the TIFF handle, so there is nothing to
    // release.
    static int close(thandle_t) { return 0; }
    static toff_t size(thandle_t h)
    {
        return static_cast<toff_t>(static_cast<MemoryStream*>(h)->size_);
    }
    // Zero means that mapping is not available, which leaves libtiff with the read callback.
    static int map(thandle_t, void**, toff_t*) { return 0; }
    static void unmap(thandle_t, void*, toff_t) {}

private:
    // Makes the bytes up to `end` addressable. A gap left by a seek past the end reads as zeros;
    // the bytes about to be written are not cleared first.
    bool makeRoom(std::int64_t end)
    {
        if (end > buffer_.size()) {
            if (end > std::numeric_limits<qsizetype>::max() / 2)
                return false;
            try {
                // Growing by at least half keeps many small appends from copying the buffer each
                // time: at capacity 1000, a write ending at 1001 reserves 1500.
                if (end > buffer_.capacity())
                    buffer_.reserve(static_cast<qsizetype>(
                        std::max<std::int64_t>(end, buffer_.capacity() * 3 / 2)));
                buffer_.resize(static_cast<qsizetype>(end));
            } catch (const std::bad_alloc&) {
                return false;
            }
        }
        // Runs after the resize, when the gap is addressable. With size 8 and a write at 20, bytes
        // 8 to 19 are cleared.
        if (position_ > size_)
            std::memset(buffer_.data() + size_, 0, static_cast<std::size_t>(position_ - size_));
        return true;
    }

    QByteArray buffer_;
    std::int64_t size_ = 0;
    std::int64_t position_ = 0;
    bool failed_ = false;
};

// Collects libtiff's first error for this file only; warnings are dropped so that nothing goes
// to the process-wide handlers.
int collectError(TIFF*, void* userData, const char*, const char* format, va_list args)
{
    auto* error = static_cast<QString*>(userData);
    // Later errors are often consequences of the first, so only that one is kept. Text beyond 511
    // bytes is cut off by vsnprintf.
    if (error->isEmpty()) {
        char text[512];
        std::vsnprintf(text, sizeof text, format, args);
        *error = QString::fromLocal8Bit(text);
    }
    // A non-zero return tells libtiff that the message is dealt with, so its global handler is not
    // called.
    return 1;
}

int ignoreWarning(TIFF*, void*, const char*, const char*, va_list)
{
    return 1;
}

struct TiffCloser
{
    void operator()(TIFF* tif) const { TIFFClose(tif); }
};

struct OptionsFree
{
    void operator()(TIFFOpenOptions* o) const { TIFFOpenOptionsFree(o); }
};

// The size aimed at for a strip of pixels; a single row larger than this still gets a strip of its
// own.
constexpr std::int64_t stripTargetBytes = 256 * 1024;
// Classic TIFF addresses 4 GiB; stay well clear of it with the directory and strip tables.
constexpr std::int64_t classicTiffLimit = 0xF000'0000;

TiffEncodeResult encodeFailure(const QString& reason)
{
    return TiffEncodeResult{std::nullopt, reason};
}

} // namespace

TiffEncodeResult encodeTiff(const Bitmap& bitmap)
{
    const int w = bitmap.pixelsWide();
    const int h = bitmap.pixelsHigh();
    const int spp = bitmap.samplesPerPixel();
    if (w <= 0 || h <= 0 || !bitmap.bitmapData())
        return encodeFailure(localized("the image has no pixels"));
    // The file is tagged as RGB, so a bitmap with one or two samples has no valid form here.
    if (spp < 3)
        return encodeFailure(localized("the image has fewer than three samples per pixel"));

    // Only the first three or four samples are kept. Four samples without alpha are written as
    // three, dropping the filler.
    const bool alpha = bitmap.hasAlpha() && spp >= 4;
    const int outSamples = alpha ? 4 : 3;
    const std::int64_t rowBytes = std::int64_t{w} * outSamples;
    // For 1000 x 200 RGB a row is 3000 bytes, so a strip holds 87 rows and there are 3 strips, the
    // last with 26 rows. The lower bound of 1 also keeps the next division from dividing by zero.
    const std::int64_t rowsPerStrip = std::clamp<std::int64_t>(stripTargetBytes / rowBytes, 1, h);
    const std::int64_t strips = (h + rowsPerStrip - 1) / rowsPerStrip;
    const std::int64_t pixelBytes = rowBytes * h;
    // The 16 bytes per strip leave room for an offset and a byte count of up to 8 bytes each.
    const bool big = pixelBytes + 16 * strips > classicTiffLimit;

    // The stream and the error string are declared before the TIFF handle, so on an early return
    // the handle is closed while both still exist.
    MemoryStream stream(pixelBytes + 16 * strips + 4096);
    QString error;
    std::unique_ptr<TIFFOpenOptions, OptionsFree> options(TIFFOpenOptionsAlloc());
    if (!options)
        return encodeFailure(localized("not enough memory"));
    TIFFOpenOptionsSetErrorHandlerExtR(options.get(), collectError, &error);
    TIFFOpenOptionsSetWarningHandlerExtR(options.get(), ignoreWarning, nullptr);
    // In the mode, "8" asks for BigTIFF and "m" turns off memory mapping.
    std::unique_ptr<TIFF, TiffCloser> tif(TIFFClientOpenExt(
        "memory", big ? "w8m" : "wm", &stream, MemoryStream::read, MemoryStream::write,
        MemoryStream::seek, MemoryStream::close, MemoryStream::size, MemoryStream::map,
        MemoryStream::unmap, options.get()));
    if (!tif)
        return encodeFailure(error.isEmpty() ? localized("not enough memory") : error);

    TIFF* t = tif.get();
    // Tags come before any strip, since libtiff fixes the layout once pixel writing starts. The
    // chain stops at the first refusal.
    bool ok = TIFFSetField(t, TIFFTAG_IMAGEWIDTH, static_cast<std::uint32_t>(w)) &&
              TIFFSetField(t, TIFFTAG_IMAGELENGTH, static_cast<std::uint32_t>(h)) &&
              TIFFSetField(t, TIFFTAG_BITSPERSAMPLE, 8) &&
              TIFFSetField(t, TIFFTAG_SAMPLESPERPIXEL, outSamples) &&
              TIFFSetField(t, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB) &&
              TIFFSetField(t, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG) &&
              TIFFSetField(t, TIFFTAG_COMPRESSION, COMPRESSION_NONE) &&
              TIFFSetField(t, TIFFTAG_ORIENTATION, ORIENTATION_TOPLEFT) &&
              TIFFSetField(t, TIFFTAG_ROWSPERSTRIP, static_cast<std::uint32_t>(rowsPerStrip)) &&
              TIFFSetField(t, TIFFTAG_XRESOLUTION, 72.0) &&
              TIFFSetField(t, TIFFTAG_YRESOLUTION, 72.0) &&
              TIFFSetField(t, TIFFTAG_RESOLUTIONUNIT, RESUNIT_INCH);
    if (ok && alpha) {
        // A fourth sample has to be declared beyond RGB's three; this value says that the colours
        // are not premultiplied by alpha.
        const std::uint16_t extra[] = {EXTRASAMPLE_UNASSALPHA};
        ok = TIFFSetField(t, TIFFTAG_EXTRASAMPLES, 1, extra);
    }

    // Rows already laid out as the file wants them go straight from the bitmap; others are
    // meshed one strip at a time.
    const bool direct = !bitmap.isPlanar() && spp == outSamples && bitmap.bytesPerRow() == rowBytes;
    // Holds one full strip and is reused for each; it stays empty when rows go out directly. Row
    // padding alone rules that out: 10 RGB pixels need 30 bytes, so a bitmap with 32 per row is
    // copied.
    std::vector<std::uint8_t> scratch;
    if (ok && !direct) {
        try {
            scratch.resize(static_cast<std::size_t>(rowBytes * rowsPerStrip));
        } catch (const std::bad_alloc&) {
            return encodeFailure(localized("not enough memory"));
        }
    }
    for (std::int64_t strip = 0; ok && strip < strips; ++strip) {
        const std::int64_t firstRow = strip * rowsPerStrip;
        // The last strip may be shorter, and only its real rows are filled and written.
        const std::int64_t rows = std::min(rowsPerStrip, h - firstRow);
        const std::uint8_t* data = nullptr;
        if (direct) {
            data = bitmap.bitmapData() + firstRow * bitmap.bytesPerRow();
        } else {
            for (std::int64_t r = 0; r < rows; ++r) {
                std::uint8_t* out = scratch.data() + r * rowBytes;
                // In a planar bitmap this offset applies within each plane, so it is added to
                // every plane's own start.
                const std::int64_t rowStart = (firstRow + r) * bitmap.bytesPerRow();
                if (bitmap.isPlanar()) {
                    // Sample s of pixel x goes to x * outSamples + s: with three samples, green of
                    // pixel 2 lands at byte 7.
                    for (int s = 0; s < outSamples; ++s) {
                        const std::uint8_t* in = bitmap.plane(s) + rowStart;
                        for (int x = 0; x < w; ++x)
                            out[std::int64_t{x} * outSamples + s] = in[x];
                    }
                } else {
                    const std::uint8_t* in = bitmap.bitmapData() + rowStart;
                    for (int x = 0; x < w; ++x)
                        std::memcpy(out + std::int64_t{x} * outSamples, in + std::int64_t{x} * spp,
                                    outSamples);
                }
            }
            data = scratch.data();
        }
        // Uncompressed 8-bit strips in the default fill order are appended as they are; libtiff
        // does not write into the buffer it is given, so the shared pixels stay untouched.
        ok = TIFFWriteEncodedStrip(t, static_cast<std::uint32_t>(strip),
                                   const_cast<std::uint8_t*>(data),
                                   static_cast<tmsize_t>(rows * rowBytes)) >= 0;
    }
    ok = ok && TIFFWriteDirectory(t);
    // Closing can still flush bytes through the write callback, so stream.failed() is final only
    // after this.
    tif.reset();
    if (!ok || stream.failed()) {
        // A failed stream takes precedence over libtiff's message, which would speak of a write
        // error when memory ran out.
        if (stream.failed() || error.isEmpty())
            return encodeFailure(localized("not enough memory"));
        return encodeFailure(error);
    }
    return TiffEncodeResult{stream.take(), {}};
}

// Nothing is stripped from the base: "a.tif" with "_Image" gives "a.tif_Image.tif".
QString tiffPathFor(const QString& basePath, const QString& suffix)
{
    return basePath + suffix + QStringLiteral(".tif");
}

WriteResult writeTiffFile(const Image& image, const QString& path)
{
    TiffEncodeResult encoded = encodeTiff(image.bitmap());
    if (!encoded.data)
        return writeFailure(path, encoded.error);
    return writeFileAtomically(path, *encoded.data);
}

// Format and title have no effect; the suffix alone keeps the images of one save apart.
WriteResult saveImageInThisFormat(const Image& image, const QString& basePath,
                                  const QString& suffix, int /*format*/,
                                  const QString& /*imageTitle*/)
{
    return writeTiffFile(image, tiffPathFor(basePath, suffix));
}

} // namespace nimbra
