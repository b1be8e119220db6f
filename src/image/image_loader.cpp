/*
 * Opens image files and image data by content and passes them to the matching reader. A path is
 * first checked to be a readable regular file, then its leading bytes choose between TIFF, PICT
 * and Qt's readers; data in memory skip the path checks. Failures travel back as a ReadResult with
 * no image and a localized reason. readNormalisedImageFile() adds normalisation on top of the file
 * route.
 */
#include "image/image_loader.h"

#include "app/localization.h"
#include "image/file_signature.h"
#include "image/multichannel_tiff.h"
#include "image/pict_reader.h"
#include "image/qt_image_reader.h"
#include "image/tiff_reader.h"

#include <QFile>
#include <QFileInfo>

namespace nimbra {

namespace {

ReadResult failed(QString error)
{
    return ReadResult{std::nullopt, std::move(error)};
}

} // namespace

ReadResult readImageFile(const QString& path, const ReadLimits& limits)
{
    if (path.isEmpty())
        return failed(localized("No file was given."));
    const QFileInfo info(path);
    // The tests run from the general to the particular so that a missing path and a folder get
    // their own messages before the regular-file test, which would refuse both.
    if (!info.exists())
        return failed(localized("The file does not exist."));
    if (info.isDir())
        return failed(localized("The path names a folder, not a file."));
    // Devices and pipes could block or never end.
    if (!info.isFile())
        return failed(localized("The path does not name a regular file."));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return failed(localized("The file cannot be opened: %1").arg(file.errorString()));
    const QByteArray leading = file.read(fileSignatureBytes);
    // An empty file and a failed read both yield no bytes; the file's size tells which message
    // applies.
    if (leading.isEmpty())
        return failed(file.size() == 0
                          ? localized("The file is empty.")
                          : localized("The file cannot be read: %1").arg(file.errorString()));
    file.close();

    switch (fileSignature(leading)) {
    case FileSignature::Tiff: {
        // A file whose pages are channels opens with its first three as red, green and blue.
        // One that cannot be read as such is still read as the image of its first page.
        const MultichannelInspection channels = inspectMultichannelTiff(path);
        if (channels.shape) {
            MergedChannels merged =
                readMultichannelTiff(path, defaultChannelChoice(*channels.shape), limits);
            // Once a shape has been found, a failed merge is final: its error is returned and the
            // first page is not tried instead. The merge's description is not passed on.
            return ReadResult{std::move(merged.image), std::move(merged.error)};
        }
        return readTiffFile(path, limits);
    }
    case FileSignature::Pict:
        return readPictFile(path, limits);
    // Unrecognised content lands here as well, leaving Qt's readers to accept or refuse it.
    default:
        return readQtImageFile(path, limits);
    }
}

NormalisedImage readNormalisedImageFile(const QString& path, const ReadLimits& limits)
{
    ReadResult read = readImageFile(path, limits);
    if (!read.image)
        return NormalisedImage{std::nullopt, 0.0f, 0.0f, std::move(read.error)};
    return normaliseImage(*read.image);
}

ReadResult readImageData(const QByteArray& data, const ReadLimits& limits)
{
    if (data.isEmpty())
        return failed(localized("The data are empty."));
    // The channel inspection works on a path, so TIFF data in memory go to the plain TIFF reader
    // even if their pages are channels.
    switch (fileSignature(data)) {
    case FileSignature::Tiff:
        return readTiffData(data, limits);
    case FileSignature::Pict:
        return readPictData(data, limits);
    default:
        return readQtImageData(data, limits);
    }
}

} // namespace nimbra
