#pragma once

#include "image/channel_plane.h"
#include "image/read_result.h"

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <memory>
#include <optional>

namespace nimbra {

// Reads the first image of a TIFF file with libtiff.
//
// 8-bit RGB, RGBA and RGBX come back as they are stored, meshed or planar. Every other layout
// (grey, palette, 1 to 32 bits or floating-point samples, CMYK, YCbCr, more than four samples) is
// converted to 8-bit meshed RGB, or RGBA when the file has an alpha sample: grey gives R = G = B;
// samples wider than 8 bits are scaled with one factor for all colour channels, 255 / the largest
// colour sample of the image, rounded. The image's size in points carries the resolution tags
// (72 dpi when there are none).
//
// On failure the result holds no image and an error naming the reason, with libtiff's own messages;
// an image over the limits is refused before its pixels are allocated. Never a partial image.
ReadResult readTiffFile(const QString& path, const ReadLimits& limits = {});

// The same for TIFF bytes in memory; the data need only live for the call.
ReadResult readTiffData(const QByteArray& data, const ReadLimits& limits = {});

// The facts of one page (image file directory) that tell whether the pages of a file are the
// channels of one image.
struct TiffPageLayout
{
    std::uint32_t pixelsWide = 0;
    std::uint32_t pixelsHigh = 0;
    int samplesPerPixel = 0;
    int bitsPerSample = 0;
    bool unsignedIntegers = false;
    bool grey = false; // black or white is zero
    bool rgb = false;
    bool hasAlpha = false;
    bool reducedResolution = false; // a thumbnail or a level of a pyramid
};

// A result of TiffPages::readPlane().
struct ChannelPlaneRead
{
    std::optional<ChannelPlane> plane;
    QString error;
};

// A TIFF file kept open so that its pages can be read one at a time, each sample at its own
// depth. Messages of libtiff go into the errors, never to the terminal.
class TiffPages
{
public:
    // Opens the file; when that fails, error() says why and there are no pages.
    explicit TiffPages(const QString& path, const ReadLimits& limits = {});
    ~TiffPages();
    TiffPages(const TiffPages&) = delete;
    TiffPages& operator=(const TiffPages&) = delete;

    const QString& error() const;
    // The number of pages; counting stops at a loop in the file's chain of pages.
    int pageCount();
    // The image description of the first page; empty when it has none.
    QString imageDescription();
    // The layout of the page; nullopt when there is no such page or it cannot be described.
    std::optional<TiffPageLayout> layout(int page);
    // Sample `sample` (0 for a greyscale page) of the page: 8 or 16 unsigned bits, kept as stored,
    // except that white-is-zero grey is turned into black-is-zero. Other sample formats, a page
    // over the limits and damaged data are refused with the reason. The plane's size in points
    // carries the page's resolution.
    ChannelPlaneRead readPlane(int page, int sample);

private:
    struct Data;
    std::unique_ptr<Data> d_;
};

} // namespace nimbra
