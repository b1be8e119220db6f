#pragma once

#include "cli/arguments.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>

namespace nimbra::cli {

// What a file's header says about its first image, read without decoding any pixel.
struct ImageDimensions
{
    std::int64_t width = 0;
    std::int64_t height = 0;
    // As decoded, before the conversion to 8-bit samples; for a multi-channel TIFF file the
    // planes of up to three channels and a projection, and their merge.
    std::int64_t bytesPerPixel = 0;
};

// From the TIFF directory or the header Qt's readers see; nullopt for other formats (PICT) and
// for files that do not say.
std::optional<ImageDimensions> probeImageDimensions(const QString& path);

// The memory one image needs at its peak while it is analysed with the options, in bytes: the
// decoded pixels plus 5 bytes a pixel for the displayed bitmap and the passes, 3 more for a
// corrected image, 4 for a reflection, 4 for writing the images and 2 for the channels a
// significance test shuffles. (Measured on a 24-megapixel TIFF: 7, 10, 10 and 16 bytes a pixel in
// all for none, a correction, images, and all three.) Without dimensions, four times the file's
// size.
std::int64_t estimatedWorkingMemory(const std::optional<ImageDimensions>& dimensions,
                                    std::int64_t fileSize, const AnalysisOptions& options,
                                    bool significance = false);

// The same for an image merged from channel files: the decoded pixels of every file, 3 bytes a
// pixel for the merge, and what the analysis needs.
std::int64_t estimatedMergeMemory(const QStringList& files, const AnalysisOptions& options,
                                  bool significance = false);

} // namespace nimbra::cli
