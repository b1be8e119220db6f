#include "image/qt_image_reader.h"

#include "app/localization.h"
#include "image/read_budget.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QMutex>
#include <QMutexLocker>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <vector>

namespace nimbra {

namespace {

struct Resolution
{
    double x = 72.0;
    double y = 72.0;
};

std::uint32_t bigEndian32(const uchar* p)
{
    return std::uint32_t{p[0]} << 24 | std::uint32_t{p[1]} << 16 | std::uint32_t{p[2]} << 8 | p[3];
}

std::int32_t littleEndian32(const uchar* p)
{
    const std::uint32_t v =
        std::uint32_t{p[3]} << 24 | std::uint32_t{p[2]} << 16 | std::uint32_t{p[1]} << 8 | p[0];
    return static_cast<std::int32_t>(v);
}

std::optional<Resolution> perMetre(double x, double y)
{
    if (!(x > 0.0) || !(y > 0.0))
        return std::nullopt;
    return Resolution{x * 0.0254, y * 0.0254};
}

struct JpegFacts
{
    bool complete = false; // the markers run to the end-of-image marker
    std::optional<Resolution> resolution;
};

// Walks the markers of a JPEG stream. libjpeg pads a stream that stops early with grey and only
// warns, so a cut-off file is found here instead.
JpegFacts inspectJpeg(const uchar* d, qsizetype n)
{
    JpegFacts facts;
    if (n < 2 || d[0] != 0xff || d[1] != 0xd8)
        return facts;
    qsizetype pos = 2;
    while (true) {
        // Anything between segments is skipped up to the next marker, as libjpeg does.
        const void* ff =
            pos < n ? std::memchr(d + pos, 0xff, static_cast<std::size_t>(n - pos)) : nullptr;
        if (!ff)
            return facts;
        pos = static_cast<const uchar*>(ff) - d;
        while (pos < n && d[pos] == 0xff)
            ++pos;
        if (pos >= n)
            return facts;
        const uchar marker = d[pos++];
        if (marker == 0xd9) {
            facts.complete = true;
            return facts;
        }
        if (marker == 0x00 || marker == 0x01 || marker == 0xd8 ||
            (marker >= 0xd0 && marker <= 0xd7))
            continue;
        if (pos + 2 > n)
            return facts;
        const qsizetype length = qsizetype{d[pos]} << 8 | d[pos + 1];
        if (length < 2 || pos + length > n)
            return facts;
        const uchar* segment = d + pos + 2;
        if (marker == 0xe0 && length >= 16 && std::memcmp(segment, "JFIF\0", 5) == 0) {
            const int units = segment[7];
            const double x = segment[8] << 8 | segment[9];
            const double y = segment[10] << 8 | segment[11];
            if (units == 1 && x > 0 && y > 0)
                facts.resolution = Resolution{x, y};
            else if (units == 2 && x > 0 && y > 0)
                facts.resolution = Resolution{x * 2.54, y * 2.54};
        }
        pos += length;
        if (marker != 0xda)
            continue;
        // Entropy-coded data: 0xff is followed by a stuffed 0x00, a restart marker or fill.
        while (true) {
            const void* next =
                pos < n ? std::memchr(d + pos, 0xff, static_cast<std::size_t>(n - pos)) : nullptr;
            if (!next)
                return facts;
            pos = static_cast<const uchar*>(next) - d;
            if (pos + 1 >= n)
                return facts;
            const uchar after = d[pos + 1];
            if (after == 0x00 || (after >= 0xd0 && after <= 0xd7))
                pos += 2;
            else if (after == 0xff)
                pos += 1;
            else
                break;
        }
    }
}

// The pHYs chunk, which must come before the image data.
std::optional<Resolution> pngResolution(const uchar* d, qsizetype n)
{
    qsizetype pos = 8;
    while (pos + 8 <= n) {
        const std::uint32_t length = bigEndian32(d + pos);
        const uchar* type = d + pos + 4;
        if (std::memcmp(type, "IDAT", 4) == 0)
            return std::nullopt;
        if (std::memcmp(type, "pHYs", 4) == 0) {
            if (length < 9 || pos + 8 + 9 > n || d[pos + 16] != 1)
                return std::nullopt;
            return perMetre(bigEndian32(d + pos + 8), bigEndian32(d + pos + 12));
        }
        if (length > static_cast<std::uint64_t>(n))
            return std::nullopt;
        pos += 12 + qsizetype{length};
    }
    return std::nullopt;
}

// biXPelsPerMeter and biYPelsPerMeter of an info header of 40 bytes or more.
std::optional<Resolution> bmpResolution(const uchar* d, qsizetype n)
{
    if (n < 46 || littleEndian32(d + 14) < 40)
        return std::nullopt;
    return perMetre(littleEndian32(d + 38), littleEndian32(d + 42));
}

std::uint16_t littleEndian16(const uchar* p)
{
    return static_cast<std::uint16_t>(p[0] | p[1] << 8);
}

// Run-length data must reach their end-of-bitmap mark or the end of the last row; Qt shows data
// that stop before as a complete image.
bool runLengthComplete(const uchar* d, qsizetype n, qsizetype pos, std::int64_t height,
                       bool fourBit)
{
    std::int64_t row = 0;
    while (pos + 2 <= n) {
        const int count = d[pos];
        const int code = d[pos + 1];
        pos += 2;
        if (count > 0)
            continue; // a run of one colour
        if (code == 0) {
            if (++row >= height)
                return true; // the end of the last row
        } else if (code == 1) {
            return true;
        } else if (code == 2) {
            if (pos + 2 > n)
                return false;
            row += d[pos + 1];
            pos += 2;
            if (row >= height)
                return true;
        } else {
            // Pixels stored as they are, padded to a 16-bit boundary.
            const qsizetype bytes = fourBit ? (code + 1) / 2 : code;
            pos += (bytes + 1) & ~qsizetype{1};
            if (pos > n)
                return false;
        }
    }
    return false;
}

// Qt decodes a cut-off BMP without complaint, leaving the missing rows black; the header tells
// how many bytes the rows need, and run-length data end with a mark.
bool bmpComplete(const uchar* d, qsizetype n)
{
    if (n < 54 || littleEndian32(d + 14) < 40)
        return true; // older headers: Qt's own checks must do
    const std::int64_t offset = static_cast<std::uint32_t>(littleEndian32(d + 10));
    const std::int64_t width = littleEndian32(d + 18);
    const std::int64_t height = std::abs(std::int64_t{littleEndian32(d + 22)});
    const int bits = littleEndian16(d + 28);
    const std::int32_t compression = littleEndian32(d + 30);
    if (width <= 0 || bits <= 0 || bits > 32)
        return true; // Qt refuses these itself
    if (offset > n)
        return false; // the pixels would start past the end
    if ((compression == 1 && bits == 8) || (compression == 2 && bits == 4))
        return runLengthComplete(d, n, static_cast<qsizetype>(offset), height, compression == 2);
    if (compression != 0 && compression != 3)
        return true;
    const std::int64_t rowBytes = (width * bits + 31) / 32 * 4;
    // Divided rather than multiplied: a forged header must not overflow.
    return (n - offset) / rowBytes >= height;
}

// The size a BMP header states: Qt's reader rejects large ones without saying why, so the limits
// are applied to it first.
std::optional<QSize> bmpClaimedSize(const uchar* d, qsizetype n)
{
    if (n < 26)
        return std::nullopt;
    const std::int32_t header = littleEndian32(d + 14);
    if (header == 12)
        return QSize(littleEndian16(d + 18), littleEndian16(d + 20));
    if (header < 40)
        return std::nullopt;
    const std::int64_t width = littleEndian32(d + 18);
    const std::int64_t height = std::abs(std::int64_t{littleEndian32(d + 22)});
    if (width <= 0 || height <= 0 || width > std::numeric_limits<int>::max() ||
        height > std::numeric_limits<int>::max())
        return std::nullopt; // Qt refuses these itself
    return QSize(static_cast<int>(width), static_cast<int>(height));
}

// Skips GIF data sub-blocks from pos; the position after the terminator, or -1 when the data end
// first.
qsizetype skipSubBlocks(const uchar* d, qsizetype n, qsizetype pos)
{
    while (pos < n) {
        const int size = d[pos];
        pos += 1 + size;
        if (size == 0)
            return pos <= n ? pos : -1;
    }
    return -1;
}

// Qt shows a cut-off GIF with the rest of the picture blank; the first image must reach the end
// of its data.
bool gifComplete(const uchar* d, qsizetype n)
{
    if (n < 13)
        return false;
    qsizetype pos = 13;
    if (d[10] & 0x80)
        pos += qsizetype{3} << ((d[10] & 7) + 1);
    while (pos < n) {
        const uchar block = d[pos];
        if (block == 0x3b)
            return false; // a trailer before any image
        if (block == 0x21) {
            if (pos + 2 > n)
                return false;
            pos = skipSubBlocks(d, n, pos + 2);
        } else if (block == 0x2c) {
            if (pos + 10 > n)
                return false;
            const uchar flags = d[pos + 9];
            pos += 10;
            if (flags & 0x80)
                pos += qsizetype{3} << ((flags & 7) + 1);
            if (pos + 1 > n)
                return false;
            return skipSubBlocks(d, n, pos + 1) > 0;
        } else {
            return false;
        }
        if (pos < 0)
            return false;
    }
    return false;
}

// Qt gives an image whose file states no resolution the screen's, so for other formats a value
// equal to a new image's means none was read.
std::optional<Resolution> qtResolution(const QImage& image)
{
    const QImage fresh(1, 1, QImage::Format_RGB32);
    if (image.dotsPerMeterX() == fresh.dotsPerMeterX() &&
        image.dotsPerMeterY() == fresh.dotsPerMeterY())
        return std::nullopt;
    return perMetre(image.dotsPerMeterX(), image.dotsPerMeterY());
}

float points(int pixels, double dpi)
{
    const double p = pixels * 72.0 / dpi;
    return p > 0.0 && p <= std::numeric_limits<float>::max() ? static_cast<float>(p)
                                                             : static_cast<float>(pixels);
}

// Qt's readers share one process-wide allocation limit: a read sets its own under this lock and
// puts the previous one back, so reads on other threads never see another's.
QMutex& allocationLimitMutex()
{
    static QMutex mutex;
    return mutex;
}

class AllocationLimitScope
{
public:
    explicit AllocationLimitScope(std::int64_t bytes)
        : lock_(&allocationLimitMutex()), previous_(QImageReader::allocationLimit())
    {
        const std::int64_t mb = bytes / (1 << 20) + 1;
        QImageReader::setAllocationLimit(
            static_cast<int>(std::min<std::int64_t>(mb, std::numeric_limits<int>::max())));
    }
    ~AllocationLimitScope() { QImageReader::setAllocationLimit(previous_); }
    AllocationLimitScope(const AllocationLimitScope&) = delete;
    AllocationLimitScope& operator=(const AllocationLimitScope&) = delete;

private:
    QMutexLocker<QMutex> lock_;
    int previous_;
};

ReadResult failed(QString error)
{
    return ReadResult{std::nullopt, std::move(error)};
}

ReadResult readEncoded(const QByteArray& bytes, const ReadLimits& limits)
{
    QByteArray view = bytes; // shares the bytes; QBuffer wants a non-const array it only reads
    QBuffer device(&view);
    if (!device.open(QIODevice::ReadOnly))
        return failed(localized("The file cannot be read."));
    QImageReader reader(&device);
    reader.setAutoTransform(true);
    const QByteArray format = reader.format();
    if (format.isEmpty() || !reader.canRead())
        return failed(localized("The file is not an image of a known type."));

    const auto* d = reinterpret_cast<const uchar*>(bytes.constData());
    const qsizetype n = bytes.size();
    std::optional<Resolution> resolution;
    if (format == "jpeg") {
        const JpegFacts facts = inspectJpeg(d, n);
        if (!facts.complete)
            return failed(localized("The JPEG data end before the image is complete."));
        resolution = facts.resolution;
    } else if (format == "png") {
        resolution = pngResolution(d, n);
    } else if (format == "bmp") {
        if (const std::optional<QSize> claimed = bmpClaimedSize(d, n)) {
            if (const QString why = checkReadLimits(claimed->width(), claimed->height(), 0, limits);
                !why.isEmpty())
                return failed(why);
        }
        if (!bmpComplete(d, n))
            return failed(localized("The BMP data end before the image is complete."));
        resolution = bmpResolution(d, n);
    } else if (format == "gif" && !gifComplete(d, n)) {
        return failed(localized("The GIF data end before the image is complete."));
    }

    // What the decoder allocates (its own image) plus the bitmap made from it.
    std::int64_t budget = readByteBudget(limits);
    const QSize size = reader.size();
    if (size.isValid()) {
        const int bits = QImage::toPixelFormat(reader.imageFormat()).bitsPerPixel();
        const int decodedBytesPerPixel = bits > 0 ? (bits + 7) / 8 : 8;
        const std::int64_t decoded =
            checkedProduct({size.width(), size.height(), decodedBytesPerPixel});
        const std::int64_t bytesNeeded =
            checkedSum({decoded, checkedProduct({size.width(), size.height(), 4})});
        if (const QString why = checkReadLimits(size.width(), size.height(), bytesNeeded, limits);
            !why.isEmpty())
            return failed(why);
        budget = decoded;
    }

    QImage image;
    if (format == "bmp" && size.isValid()) {
        // Qt's BMP reader leaves the pixels that run-length data skip as the memory held them. It
        // decodes into an image of the right size and format that it is handed, so that one
        // starts as colour 0.
        image = QImage(size, reader.imageFormat());
        image.fill(0);
    }
    {
        const AllocationLimitScope scope(budget);
        if (!reader.read(&image))
            return failed(
                localized("The image data cannot be decoded: %1").arg(reader.errorString()));
    }
    if (const QString why = checkReadLimits(image.width(), image.height(), 0, limits);
        !why.isEmpty())
        return failed(why);
    if (!resolution)
        resolution = qtResolution(image);
    if (resolution && reader.transformation().testFlag(QImageIOHandler::TransformationRotate90))
        std::swap(resolution->x, resolution->y);

    std::optional<Bitmap> bitmap = bitmapFromQImage(image);
    if (!bitmap)
        return failed(localized("There is not enough memory to read the image."));
    const Resolution dpi = resolution.value_or(Resolution{});
    const Size sizeInPoints{points(bitmap->pixelsWide(), dpi.x),
                            points(bitmap->pixelsHigh(), dpi.y)};
    return ReadResult{Image(std::move(*bitmap), sizeInPoints), QString()};
}

// (v x 255 + m / 2) / m in integers, 0 when m is 0.
std::uint8_t scaleInteger(std::uint64_t v, std::uint64_t m)
{
    if (m == 0)
        return 0;
    return static_cast<std::uint8_t>(std::min<std::uint64_t>(255, (v * 255 + m / 2) / m));
}

std::optional<Bitmap> fromGrey16(const QImage& image)
{
    const int w = image.width();
    const int h = image.height();
    std::uint16_t m = 0;
    for (int y = 0; y < h; ++y) {
        const auto* row = reinterpret_cast<const std::uint16_t*>(image.constScanLine(y));
        m = std::max(m, *std::max_element(row, row + w));
    }
    std::vector<std::uint8_t> table(65536);
    for (std::size_t v = 0; v < table.size(); ++v)
        table[v] = scaleInteger(v, m);
    std::optional<Bitmap> out = Bitmap::create(w, h, 3, false, false);
    if (!out)
        return out;
    for (int y = 0; y < h; ++y) {
        const auto* row = reinterpret_cast<const std::uint16_t*>(image.constScanLine(y));
        std::uint8_t* dst = out->bitmapData() + y * out->bytesPerRow();
        for (int x = 0; x < w; ++x, dst += 3)
            dst[0] = dst[1] = dst[2] = table[row[x]];
    }
    return out;
}

std::optional<Bitmap> fromRgba64(const QImage& image)
{
    const int w = image.width();
    const int h = image.height();
    const bool alpha = image.format() != QImage::Format_RGBX64;
    std::uint16_t m = 0;
    for (int y = 0; y < h; ++y) {
        const auto* row = reinterpret_cast<const QRgba64*>(image.constScanLine(y));
        for (int x = 0; x < w; ++x)
            m = std::max({m, row[x].red(), row[x].green(), row[x].blue()});
    }
    std::vector<std::uint8_t> table(65536);
    for (std::size_t v = 0; v < table.size(); ++v)
        table[v] = scaleInteger(v, m);
    const int samples = alpha ? 4 : 3;
    std::optional<Bitmap> out = Bitmap::create(w, h, samples, alpha, false);
    if (!out)
        return out;
    for (int y = 0; y < h; ++y) {
        const auto* row = reinterpret_cast<const QRgba64*>(image.constScanLine(y));
        std::uint8_t* dst = out->bitmapData() + y * out->bytesPerRow();
        for (int x = 0; x < w; ++x, dst += samples) {
            dst[0] = table[row[x].red()];
            dst[1] = table[row[x].green()];
            dst[2] = table[row[x].blue()];
            if (alpha)
                dst[3] = scaleInteger(row[x].alpha(), 65535);
        }
    }
    return out;
}

std::optional<Bitmap> fromPacked(const QImage& image)
{
    const int w = image.width();
    const int h = image.height();
    const bool alpha = image.format() == QImage::Format_ARGB32;
    const int samples = alpha ? 4 : 3;
    std::optional<Bitmap> out = Bitmap::create(w, h, samples, alpha, false);
    if (!out)
        return out;
    for (int y = 0; y < h; ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        std::uint8_t* dst = out->bitmapData() + y * out->bytesPerRow();
        for (int x = 0; x < w; ++x, dst += samples) {
            dst[0] = static_cast<std::uint8_t>(qRed(row[x]));
            dst[1] = static_cast<std::uint8_t>(qGreen(row[x]));
            dst[2] = static_cast<std::uint8_t>(qBlue(row[x]));
            if (alpha)
                dst[3] = static_cast<std::uint8_t>(qAlpha(row[x]));
        }
    }
    return out;
}

std::optional<Bitmap> fromIndexed(const QImage& image)
{
    const int w = image.width();
    const int h = image.height();
    const QList<QRgb> table = image.colorTable();
    const bool alpha = image.hasAlphaChannel();
    const int samples = alpha ? 4 : 3;
    std::optional<Bitmap> out = Bitmap::create(w, h, samples, alpha, false);
    if (!out)
        return out;
    for (int y = 0; y < h; ++y) {
        const uchar* row = image.constScanLine(y);
        std::uint8_t* dst = out->bitmapData() + y * out->bytesPerRow();
        for (int x = 0; x < w; ++x, dst += samples) {
            // An index past the table is black, as Qt paints it.
            const QRgb c = row[x] < table.size() ? table[row[x]] : qRgba(0, 0, 0, 255);
            dst[0] = static_cast<std::uint8_t>(qRed(c));
            dst[1] = static_cast<std::uint8_t>(qGreen(c));
            dst[2] = static_cast<std::uint8_t>(qBlue(c));
            if (alpha)
                dst[3] = static_cast<std::uint8_t>(qAlpha(c));
        }
    }
    return out;
}

// Formats whose rows are already our bytes, 3 or 4 samples per pixel, possibly padded.
std::optional<Bitmap> fromBytes(const QImage& image, int sourceSamples, int samples, bool alpha)
{
    const int w = image.width();
    const int h = image.height();
    std::optional<Bitmap> out = Bitmap::create(w, h, samples, alpha, false);
    if (!out)
        return out;
    for (int y = 0; y < h; ++y) {
        const uchar* src = image.constScanLine(y);
        std::uint8_t* dst = out->bitmapData() + y * out->bytesPerRow();
        if (sourceSamples == samples) {
            std::memcpy(dst, src, static_cast<std::size_t>(out->bytesPerRow()));
        } else {
            for (int x = 0; x < w; ++x)
                std::memcpy(dst + x * samples, src + x * sourceSamples, samples);
        }
    }
    return out;
}

std::optional<Bitmap> fromGrey8(const QImage& image)
{
    const int w = image.width();
    const int h = image.height();
    std::optional<Bitmap> out = Bitmap::create(w, h, 3, false, false);
    if (!out)
        return out;
    for (int y = 0; y < h; ++y) {
        const uchar* src = image.constScanLine(y);
        std::uint8_t* dst = out->bitmapData() + y * out->bytesPerRow();
        for (int x = 0; x < w; ++x, dst += 3)
            dst[0] = dst[1] = dst[2] = src[x];
    }
    return out;
}

} // namespace

ReadResult readQtImageFile(const QString& path, const ReadLimits& limits)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return failed(localized("The file cannot be opened: %1").arg(file.errorString()));
    if (file.size() == 0)
        return failed(localized("The file is empty."));
    // The mapping saves a copy of the encoded bytes; files that cannot be mapped are read.
    if (uchar* mapped = file.map(0, file.size())) {
        const QByteArray bytes =
            QByteArray::fromRawData(reinterpret_cast<const char*>(mapped), file.size());
        ReadResult result = readEncoded(bytes, limits);
        file.unmap(mapped);
        return result;
    }
    const QByteArray bytes = file.readAll();
    if (bytes.size() != file.size())
        return failed(localized("The file cannot be read: %1").arg(file.errorString()));
    return readEncoded(bytes, limits);
}

ReadResult readQtImageData(const QByteArray& data, const ReadLimits& limits)
{
    if (data.isEmpty())
        return failed(localized("The data are empty."));
    return readEncoded(data, limits);
}

std::optional<Bitmap> bitmapFromQImage(const QImage& image)
{
    if (image.isNull())
        return std::nullopt;
    switch (image.format()) {
    case QImage::Format_Grayscale8:
        return fromGrey8(image);
    case QImage::Format_Grayscale16:
        return fromGrey16(image);
    case QImage::Format_RGBX64:
    case QImage::Format_RGBA64:
        return fromRgba64(image);
    case QImage::Format_RGBA64_Premultiplied:
        return bitmapFromQImage(image.convertToFormat(QImage::Format_RGBA64));
    case QImage::Format_RGB32:
    case QImage::Format_ARGB32:
        return fromPacked(image);
    case QImage::Format_Indexed8:
        return fromIndexed(image);
    case QImage::Format_RGB888:
        return fromBytes(image, 3, 3, false);
    case QImage::Format_RGBX8888:
        return fromBytes(image, 4, 3, false);
    case QImage::Format_RGBA8888:
        return fromBytes(image, 4, 4, true);
    default: {
        const QImage converted = image.convertToFormat(
            image.hasAlphaChannel() ? QImage::Format_RGBA8888 : QImage::Format_RGB888);
        if (converted.isNull())
            return std::nullopt;
        return bitmapFromQImage(converted);
    }
    }
}

} // namespace nimbra
