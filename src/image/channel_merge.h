#pragma once

#include "image/channel_plane.h"
#include "image/image.h"
#include "image/read_result.h"

#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

// Images whose channels come as separate greyscale files (or as channels of other images), merged
// into the red, green and blue of one 8-bit RGB image.
namespace nimbra {

enum class ChannelColour { Red = 0, Green = 1, Blue = 2 };

// "red", "green", "blue", localized.
QString channelColourName(ChannelColour colour);

// The channels one file gives, at their own depth, with the file's resolution. A greyscale file
// (8 or 16 bits) gives one plane with no channel name; an RGB file its red, green and blue planes
// (8 or 16 bits, alpha left out); a TIFF file whose pages or samples are channels gives them all,
// of the first slice and frame ("channel 1", ...). Other layouts (palette, 1-bit, floating point,
// CMYK, any JPEG, PNG, BMP or PICT) are read as the image loader reads them, 8-bit RGB, and give
// one plane when red, green and blue are equal everywhere, else three. On failure no planes and the
// reason, without the file's name.
struct ChannelPlanes
{
    std::vector<ChannelPlane> planes;
    // The planes are the red, green and blue of a colour image.
    bool colour = false;
    QString error;
};
ChannelPlanes readChannelPlanes(const QString& path, const ReadLimits& limits = {});

// One channel going into one colour of the merged image.
struct ChannelAssignment
{
    const ChannelPlane* plane = nullptr;
    ChannelColour colour = ChannelColour::Red;
    QString fileName; // the last component of the channel's file, for the texts
};

// A merged image and the names of its sources ("a.tif (red) + b.tif (green)"); empty with the
// reason when the channels cannot be merged.
struct MergedChannels
{
    std::optional<Image> image;
    QString description;
    QString error;
};

// Merges one to three channels into the red, green and blue of a new meshed 8-bit RGB image; a
// colour no channel is assigned to is 0. 8-bit channels are taken as they are. As soon as one
// channel has 16 bits, all chosen channels share one scale, so the ratios between them are kept:
// 8-bit samples are first widened to 16 bits as s x 257 (255 becomes 65535), then every sample s
// becomes (s x 255 + m / 2) / m, m being the largest sample of all chosen channels (0 when m is 0),
// the rule by which a 16-bit image file is loaded. The size in points (the resolution) is the
// first channel's. Refused with a message: no channel, a colour given twice, channels of different
// sizes (the sizes named), not enough memory.
MergedChannels mergeChannels(const std::vector<ChannelAssignment>& channels);

// "a.tif (red) + b.tif (green)"; a channel name follows the file name ("rgb.tif green (red)"), and
// a file name equal to the one before it is not repeated ("s.tif channel 2 (red) + channel 1
// (green)").
QString channelSourcesDescription(const std::vector<ChannelAssignment>& channels);

// Reads each file and merges the files' channels, files[c] into colour c (an empty path: none).
// A file that gives one plane goes in as it is; a file with a plane per colour gives the plane of
// the colour it is assigned to (the green channel of an RGB file assigned to green); any other
// file gives its first plane. Errors name the file.
MergedChannels mergeChannelFiles(const std::array<QString, 3>& files,
                                 const ReadLimits& limits = {});

// The file facts of the image information record for a merged image: the description as the file
// name, the first file's folder, "<type of the first file> (channels)" as the type ("TIFF Image
// (channels)"), and the sizes of the distinct files added up, in KB.
struct ChannelFileFacts
{
    QString imageFileName;
    QString imageFolderPath;
    QString imageFileType;
    std::int64_t imageFileSizeKB = 0;
};
ChannelFileFacts channelFileFacts(const QStringList& paths, const QString& description,
                                  const std::optional<QStringList>& supportedImageFileTypes);

} // namespace nimbra
