// The whole way of a loaded file: the choice of reader by content, the reader, and the
// normalisation to a 72-dpi meshed image. The bytes are also read as a file, as the application
// opens them, and both reads must agree.
#include "fuzz_support.h"
#include "image/image_loader.h"
#include "image/multichannel_tiff.h"
#include "image/normalisation.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <cmath>

namespace {

QString* scratchPath = nullptr;

void writeScratch(const std::uint8_t* data, std::size_t size)
{
    QFile file(*scratchPath);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        file.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size)) !=
            static_cast<qint64>(size))
        nimbra::fuzz::fail("cannot write the scratch file");
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    nimbra::fuzz::initialiseQt(argc, argv);
    // Memory-backed where the system has it: a file per input costs little there.
    const QString folder =
        QDir(QStringLiteral("/dev/shm")).exists() ? QStringLiteral("/dev/shm") : QDir::tempPath();
    scratchPath = new QString(
        folder + QStringLiteral("/nimbra-fuzz-%1.img").arg(QCoreApplication::applicationPid()));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace nimbra;
    const ReadResult read = readImageData(fuzz::bytesOf(data, size), fuzz::fuzzLimits);
    fuzz::checkResult(read);
    writeScratch(data, size);
    const ReadResult fromFile = readImageFile(*scratchPath, fuzz::fuzzLimits);
    // A file of channel pages opens merged; its bytes in memory are read as one image.
    const bool channelPages = inspectMultichannelTiff(*scratchPath).shape.has_value();
    QFile::remove(*scratchPath); // libFuzzer ends the process without running exit handlers
    fuzz::checkResult(fromFile);
    if (!channelPages) {
        if (bool(fromFile.image) != bool(read.image))
            fuzz::fail("the file and the same bytes in memory read differently");
        if (read.image && (!(fromFile.image->bitmap() == read.image->bitmap()) ||
                           fromFile.image->size() != read.image->size()))
            fuzz::fail("the file and the same bytes in memory give different images");
    }
    if (!read.image)
        return 0;
    const NormalisedImage normalised = normaliseImage(*read.image);
    if (!normalised.error.isEmpty())
        return 0; // no memory for the copy
    if (!normalised.image)
        fuzz::fail("normalisation gave neither an image nor an error");
    const Image& image = *normalised.image;
    fuzz::checkImage(image);
    const Bitmap& b = image.bitmap();
    if (b.pixelsWide() != read.image->pixelsWide() || b.pixelsHigh() != read.image->pixelsHigh())
        fuzz::fail("normalisation changed the size in pixels");
    if (image.size().width != static_cast<float>(b.pixelsWide()) ||
        image.size().height != static_cast<float>(b.pixelsHigh()))
        fuzz::fail("the normalised image is not one point a pixel");
    if (b.isPlanar())
        fuzz::fail("the normalised image is planar");
    if (!image.sharesPixelsWith(*read.image) &&
        (b.samplesPerPixel() != 3 || b.bytesPerRow() != 3 * std::int64_t{b.pixelsWide()}))
        fuzz::fail("a converted image is not 24-bit RGB without padding");
    if (!std::isfinite(normalised.horizontalDPI) || !(normalised.horizontalDPI > 0.0f) ||
        !std::isfinite(normalised.verticalDPI) || !(normalised.verticalDPI > 0.0f))
        fuzz::fail("the recorded resolution is not positive and finite");
    return 0;
}
