/*
 * Estimates the memory an image's analysis will need from headers and file sizes alone.
 * probeImageDimensions chooses a reader by the file's signature and returns the size with the
 * bytes a decoded pixel takes, or nullopt. The two estimates multiply these out and add the cost
 * of the analysis options; estimatedWorkingMemory is handed its dimensions, while
 * estimatedMergeMemory probes the channel files itself. A negative product or sum marks a size
 * that does not fit.
 */
#include "cli/image_probe.h"

#include "image/file_signature.h"
#include "image/multichannel_tiff.h"
#include "image/read_budget.h"

#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <algorithm>
#include <cstdarg>
#include <limits>
#include <tiffio.h>

namespace nimbra::cli {

namespace {

int ignoreMessage(TIFF*, void*, const char*, const char*, va_list)
{
    return 1; // handled: a broken file is reported when it is read, not while it is sized
}

// Asks for a multi-channel shape first and falls back to the tags of the first directory; nullopt
// when the file does not open or lacks a width or length.
std::optional<ImageDimensions> probeTiff(const QString& path)
{
    if (const std::optional<MultichannelShape> shape = inspectMultichannelTiff(path).shape) {
        // Four 16-bit channels with ten slices count as 3 + 1 planes, so 4 * 2 + 3 = 11 bytes a
        // pixel.
        const std::int64_t planes = std::min(shape->channels, 3) + (shape->slices > 1 ? 1 : 0);
        return ImageDimensions{shape->pixelsWide, shape->pixelsHigh,
                               planes * (shape->bitsPerSample / 8) + 3};
    }
    TIFFOpenOptions* options = TIFFOpenOptionsAlloc();
    if (!options)
        return std::nullopt;
    TIFFOpenOptionsSetErrorHandlerExtR(options, ignoreMessage, nullptr);
    TIFFOpenOptionsSetWarningHandlerExtR(options, ignoreMessage, nullptr);
    // The "m" turns memory mapping off for this read.
    TIFF* tif = TIFFOpenExt(QFile::encodeName(path).constData(), "rm", options);
    std::optional<ImageDimensions> dimensions;
    if (tif) {
        std::uint32_t width = 0;
        std::uint32_t height = 0;
        std::uint16_t samples = 1;
        std::uint16_t bits = 1;
        if (TIFFGetField(tif, TIFFTAG_IMAGEWIDTH, &width) == 1 &&
            TIFFGetField(tif, TIFFTAG_IMAGELENGTH, &height) == 1) {
            TIFFGetFieldDefaulted(tif, TIFFTAG_SAMPLESPERPIXEL, &samples);
            TIFFGetFieldDefaulted(tif, TIFFTAG_BITSPERSAMPLE, &bits);
            // Rounds up to whole bytes: three 16-bit samples give 6, a single 1-bit sample gives 1
            // rather than 0.
            dimensions = ImageDimensions{
                width, height, std::max<std::int64_t>(1, (std::int64_t{samples} * bits + 7) / 8)};
        }
        TIFFClose(tif);
    }
    TIFFOpenOptionsFree(options);
    return dimensions;
}

std::optional<ImageDimensions> probeQtImage(const QString& path)
{
    QImageReader reader(path);
    const QSize size = reader.size();
    if (!size.isValid() || size.isEmpty())
        return std::nullopt;
    // Qt decodes into 32-bit pixels, 64-bit ones for 16-bit samples; 8 covers both.
    return ImageDimensions{size.width(), size.height(), 8};
}

} // namespace

std::optional<ImageDimensions> probeImageDimensions(const QString& path)
{
    switch (fileSignatureOfPath(path)) {
    case FileSignature::Tiff:
        return probeTiff(path);
    case FileSignature::Pict:
        // Leaves the callers to estimate from the file's size.
        return std::nullopt;
    default:
        return probeQtImage(path);
    }
}

namespace {

constexpr std::int64_t everything = std::numeric_limits<std::int64_t>::max();

std::int64_t analysisBytesPerPixel(const AnalysisOptions& options, bool significance)
{
    // A correction and written images, for example, make 5 + 3 + 4 = 12.
    return 5 + (options.background ? 3 : 0) + (options.reflect ? 4 : 0) + (options.images ? 4 : 0) +
           (significance ? 2 : 0);
}

// Sizes past 64 bits are refused by the reader anyway; count them as everything.
std::int64_t orEverything(std::int64_t bytes)
{
    return bytes < 0 ? everything : bytes;
}

} // namespace

std::int64_t estimatedWorkingMemory(const std::optional<ImageDimensions>& dimensions,
                                    std::int64_t fileSize, const AnalysisOptions& options,
                                    bool significance)
{
    if (!dimensions)
        return std::max<std::int64_t>(checkedProduct({std::max<std::int64_t>(fileSize, 0), 4}), 0);
    const std::int64_t pixels = checkedProduct({dimensions->width, dimensions->height});
    if (pixels < 0)
        return everything;
    // Only the outer sum is tested, so a negative product has to come through checkedSum as
    // negative. A 1000 x 1000 image at 3 bytes a pixel with no options needs 3,000,000 + 5,000,000
    // bytes.
    return orEverything(
        checkedSum({checkedProduct({pixels, dimensions->bytesPerPixel}),
                    checkedProduct({pixels, analysisBytesPerPixel(options, significance)})}));
}

std::int64_t estimatedMergeMemory(const QStringList& files, const AnalysisOptions& options,
                                  bool significance)
{
    // The decoded bytes add up over the files, but the merge is one image, so its pixels are those
    // of the largest file.
    std::int64_t decoded = 0;
    std::int64_t pixels = 0;
    for (const QString& file : files) {
        const std::optional<ImageDimensions> dimensions = probeImageDimensions(file);
        const std::int64_t fileSize = std::max<std::int64_t>(QFileInfo(file).size(), 0);
        // A file without dimensions adds four times its size to the decoded bytes and no pixels to
        // the merge.
        const std::int64_t filePixels =
            dimensions ? checkedProduct({dimensions->width, dimensions->height}) : 0;
        if (filePixels < 0)
            return everything;
        pixels = std::max(pixels, filePixels);
        decoded = checkedSum({decoded, dimensions
                                           ? checkedProduct({filePixels, dimensions->bytesPerPixel})
                                           : checkedProduct({fileSize, 4})});
        if (decoded < 0)
            return everything;
    }
    return orEverything(checkedSum(
        {decoded, checkedProduct({pixels, 3 + analysisBytesPerPixel(options, significance)})}));
}

} // namespace nimbra::cli
