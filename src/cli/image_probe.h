#pragma once

#include <QString>
#include <cstdint>
#include <optional>

namespace nimbra::cli {

// What a file's header says about its first image, read without decoding any pixel.
struct ImageDimensions
{
    std::int64_t width = 0;
    std::int64_t height = 0;
    std::int64_t bytesPerPixel = 0; // as decoded, before the conversion to 8-bit samples
};

// From the TIFF directory or the header Qt's readers see; nullopt for other formats (PICT) and
// for files that do not say.
std::optional<ImageDimensions> probeImageDimensions(const QString& path);

// The memory one image needs while it is analysed, in bytes: the decoded pixels plus 16 bytes a
// pixel for the 8-bit image, its normalised copy, the displayed bitmap, a corrected image, a
// reflection and the TIFF export. Without dimensions, four times the file's size.
std::int64_t estimatedWorkingMemory(const std::optional<ImageDimensions>& dimensions,
                                    std::int64_t fileSize);

} // namespace nimbra::cli
