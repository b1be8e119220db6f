#pragma once

#include "image/channel_merge.h"
#include "image/read_result.h"

#include <QString>
#include <array>
#include <optional>

class QSettings;

// TIFF files whose pages (or samples) are the channels of one image: plain multi-page greyscale
// files, greyscale pages with several samples, and ImageJ hyperstacks, whose first page's image
// description names images=, channels=, slices= and frames= and whose pages run channel fastest:
// page = (frame x slices + slice) x channels + channel.
namespace nimbra {

// What a multi-channel file holds.
struct MultichannelShape
{
    int channels = 1;
    int slices = 1;
    int frames = 1;
    int bitsPerSample = 8;
    int pixelsWide = 0;
    int pixelsHigh = 0;
    // The channels are the samples of the first page, not pages.
    bool channelsAreSamples = false;

    // Identifies files of the same shape, so a choice made for one can serve the next:
    // "channels=4 slices=3 frames=1 bits=16".
    QString key() const;
    // More than three channels, or several slices or frames: which of them to show is the user's
    // choice.
    bool needsChoice() const { return channels > 3 || slices > 1 || frames > 1; }
    // The page that holds a channel of a slice of a frame (all 0-based).
    int pageOf(int channel, int slice, int frame) const
    {
        return (frame * slices + slice) * channels + channel;
    }
    friend bool operator==(const MultichannelShape&, const MultichannelShape&) = default;
};

// What a file is: a shape when it is a multi-channel file; neither shape nor error when it is any
// other file (or not a TIFF file at all), to be read as an ordinary image; an error when it says it
// is multi-channel but cannot be read as one (pages missing or of different sizes). Greyscale files
// of one channel (a plain stack of slices among them) are ordinary images.
struct MultichannelInspection
{
    std::optional<MultichannelShape> shape;
    QString error;
};
MultichannelInspection inspectMultichannelTiff(const QString& path);

// Which channels become red, green and blue, and which slice and frame are shown.
struct ChannelChoice
{
    static constexpr int none = -1;
    // 0-based channel for red, green and blue; none leaves the colour black.
    std::array<int, 3> channels{0, 1, 2};
    int slice = 0;
    // Each sample the largest of its slices, in place of one slice.
    bool maximumProjection = false;
    int frame = 0;
    // The key of the shape the choice was made for.
    QString shape;
    friend bool operator==(const ChannelChoice&, const ChannelChoice&) = default;
};

// Channels 1, 2, 3 as red, green, blue (as many as there are), the first slice and frame.
ChannelChoice defaultChannelChoice(const MultichannelShape& shape);

// Why the choice does not fit the shape (a channel, slice or frame it does not have, or no channel
// at all); empty when it fits.
QString checkChannelChoice(const ChannelChoice& choice, const MultichannelShape& shape);

// The choice last stored for files of the shape; nullopt when none was, or it no longer fits.
std::optional<ChannelChoice> loadChannelChoice(QSettings& settings, const MultichannelShape& shape);
// Stores the choice under its shape's key, in the syntax of the options below.
void saveChannelChoice(QSettings& settings, const ChannelChoice& choice);

// Reads the chosen channels of the file and merges them (channel for red first). The description
// names the file and channels and, where the file has several, the slice ("slice 3 of 5" or
// "maximum of 5 slices") and frame ("frame 2 of 4"): "s.tif channel 2 (red) + channel 1 (green),
// slice 3 of 5". A file that is not multi-channel, a choice that does not fit it, and damaged
// pages are refused with the reason.
MergedChannels readMultichannelTiff(const QString& path, const ChannelChoice& choice,
                                    const ReadLimits& limits = {});

// The values of the options that pass a choice to the command-line tool.
// "--channels R,G[,B]": 1-based channel numbers for red, green and blue; 0 leaves a colour black.
struct ChannelsOption
{
    std::array<int, 3> channels{ChannelChoice::none, ChannelChoice::none, ChannelChoice::none};
    QString error;
};
ChannelsOption parseChannelsOption(const QString& text);
// "--slice N|max": a 1-based slice, or the maximum projection of all slices.
struct SliceOption
{
    int slice = 0;
    bool maximumProjection = false;
    QString error;
};
SliceOption parseSliceOption(const QString& text);
// "--frame N": a 1-based frame.
struct FrameOption
{
    int frame = 0;
    QString error;
};
FrameOption parseFrameOption(const QString& text);

// The option values that parse back into the choice's channels and slice: "2,1,0", "3", "max".
QString channelsOptionText(const ChannelChoice& choice);
QString sliceOptionText(const ChannelChoice& choice);

} // namespace nimbra
