// Bytes as a TIFF file: libtiff's reading and our conversion of every layout it describes. For the
// layouts whose 8-bit colours are defined the same way by libtiff's own RGBA reading (samples of
// up to 8 bits, grey, palette or RGB, rows top first), that reading is a second opinion on every
// opaque pixel.
#include "fuzz_support.h"
#include "image/tiff_reader.h"

#include <QByteArray>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <tiffio.h>
#include <vector>

namespace {

struct Source
{
    const std::uint8_t* data;
    toff_t size;
    toff_t position = 0;
};

tmsize_t readSource(thandle_t h, void* buffer, tmsize_t count)
{
    auto* s = static_cast<Source*>(h);
    if (count <= 0 || s->position >= s->size)
        return 0;
    const toff_t n = std::min<toff_t>(static_cast<toff_t>(count), s->size - s->position);
    std::memcpy(buffer, s->data + s->position, n);
    s->position += n;
    return static_cast<tmsize_t>(n);
}

tmsize_t writeSource(thandle_t, void*, tmsize_t)
{
    return -1;
}

toff_t seekSource(thandle_t h, toff_t offset, int whence)
{
    auto* s = static_cast<Source*>(h);
    const toff_t base = whence == SEEK_CUR ? s->position : whence == SEEK_END ? s->size : 0;
    if (offset > (toff_t{1} << 62) || base > (toff_t{1} << 62))
        return static_cast<toff_t>(-1);
    s->position = base + offset;
    return s->position;
}

int closeSource(thandle_t)
{
    return 0;
}

toff_t sizeOfSource(thandle_t h)
{
    return static_cast<Source*>(h)->size;
}

int noMap(thandle_t, void**, toff_t*)
{
    return 0;
}

void noUnmap(thandle_t, void*, toff_t) {}

struct Closer
{
    void operator()(TIFF* tif) const { TIFFClose(tif); }
};

// libtiff's RGBA reading of the first image, when it defines the same colours as our reader;
// empty otherwise. paletteTolerance: colour maps of 16 bits are scaled with rounding by us, cut
// by libtiff.
std::vector<std::uint32_t> referencePixels(const std::uint8_t* data, std::size_t size,
                                           int& tolerance)
{
    Source source{data, static_cast<toff_t>(size)};
    std::unique_ptr<TIFF, Closer> tif(TIFFClientOpen("reference", "rm", &source, readSource,
                                                     writeSource, seekSource, closeSource,
                                                     sizeOfSource, noMap, noUnmap));
    if (!tif)
        return {};
    std::uint16_t compression = COMPRESSION_NONE;
    TIFFGetFieldDefaulted(tif.get(), TIFFTAG_COMPRESSION, &compression);
    // libdeflate's path leaves bytes of a strip unwritten when the data run longer than it.
    if (compression == COMPRESSION_ADOBE_DEFLATE || compression == COMPRESSION_DEFLATE)
        TIFFSetField(tif.get(), TIFFTAG_DEFLATE_SUBCODEC, DEFLATE_SUBCODEC_ZLIB);
    std::uint16_t bits = 1, format = SAMPLEFORMAT_UINT, photometric = 0, orientation = 1;
    std::uint16_t samples = 1;
    std::uint32_t width = 0, height = 0;
    TIFFGetField(tif.get(), TIFFTAG_IMAGEWIDTH, &width);
    TIFFGetField(tif.get(), TIFFTAG_IMAGELENGTH, &height);
    TIFFGetFieldDefaulted(tif.get(), TIFFTAG_BITSPERSAMPLE, &bits);
    TIFFGetFieldDefaulted(tif.get(), TIFFTAG_SAMPLEFORMAT, &format);
    TIFFGetFieldDefaulted(tif.get(), TIFFTAG_ORIENTATION, &orientation);
    TIFFGetFieldDefaulted(tif.get(), TIFFTAG_SAMPLESPERPIXEL, &samples);
    if (TIFFGetField(tif.get(), TIFFTAG_PHOTOMETRIC, &photometric) != 1)
        return {};
    const bool comparable =
        (bits == 1 || bits == 2 || bits == 4 || bits == 8) &&
        (format == SAMPLEFORMAT_UINT || format == SAMPLEFORMAT_VOID) && orientation == 1 &&
        (photometric == PHOTOMETRIC_MINISBLACK || photometric == PHOTOMETRIC_MINISWHITE ||
         photometric == PHOTOMETRIC_PALETTE || (photometric == PHOTOMETRIC_RGB && samples >= 3));
    char why[1024];
    if (!comparable || TIFFRGBAImageOK(tif.get(), why) != 1)
        return {};
    tolerance = photometric == PHOTOMETRIC_PALETTE ? 1 : 0;
    std::vector<std::uint32_t> raster(std::size_t{width} * height);
    if (TIFFReadRGBAImageOriented(tif.get(), width, height, raster.data(), ORIENTATION_TOPLEFT,
                                  1) != 1)
        return {};
    return raster;
}

void compareWithReference(const nimbra::Image& image, const std::uint8_t* data, std::size_t size)
{
    int tolerance = 0;
    const std::vector<std::uint32_t> reference = referencePixels(data, size, tolerance);
    const nimbra::Bitmap& b = image.bitmap();
    if (reference.size() != static_cast<std::size_t>(b.pixelsWide()) * b.pixelsHigh())
        return;
    const auto sample = [&](int x, int y, int s) {
        return b.isPlanar() ? b.plane(s)[y * b.bytesPerRow() + x]
                            : b.bitmapData()[y * b.bytesPerRow() + x * b.samplesPerPixel() + s];
    };
    for (int y = 0; y < b.pixelsHigh(); ++y)
        for (int x = 0; x < b.pixelsWide(); ++x) {
            // libtiff multiplies unassociated alpha in; opaque pixels are the same either way.
            if (b.hasAlpha() && sample(x, y, 3) != 255)
                continue;
            const std::uint32_t r =
                reference[std::size_t{static_cast<std::size_t>(y)} * b.pixelsWide() + x];
            const int expected[3] = {static_cast<int>(TIFFGetR(r)), static_cast<int>(TIFFGetG(r)),
                                     static_cast<int>(TIFFGetB(r))};
            for (int s = 0; s < 3; ++s)
                if (std::abs(sample(x, y, s) - expected[s]) > tolerance)
                    nimbra::fuzz::fail("a pixel differs from libtiff's own reading");
        }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    nimbra::fuzz::initialiseQt(argc, argv);
    // The reference reading's complaints about damaged files.
    TIFFSetErrorHandler(nullptr);
    TIFFSetWarningHandler(nullptr);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace nimbra;
    const ReadResult result = readTiffData(fuzz::bytesOf(data, size), fuzz::fuzzLimits);
    fuzz::checkResult(result);
    if (result.image)
        compareWithReference(*result.image, data, size);
    return 0;
}
