/*
 * Reads files into separate channel planes and interleaves up to three of them into one 8-bit RGB
 * image. mergeChannelFiles reads each path, picks one plane per file and passes pointers to
 * mergeChannels, which checks the assignments, settles a common scale and writes the pixels.
 * Reading tries a direct TIFF route first, which keeps 16-bit samples, and falls back to the image
 * loader for layouts that route declines. Failures travel as text in the error field of an
 * otherwise empty result.
 */
#include "image/channel_merge.h"

#include "app/localization.h"
#include "image/file_signature.h"
#include "image/image_info.h"
#include "image/image_loader.h"
#include "image/multichannel_tiff.h"
#include "image/read_budget.h"
#include "image/tiff_reader.h"

#include <QFileInfo>
#include <QSet>
#include <algorithm>
#include <vector>

namespace nimbra {

namespace {

ChannelPlanes failedPlanes(QString why)
{
    ChannelPlanes out;
    out.error = std::move(why);
    return out;
}

MergedChannels failedMerge(QString why)
{
    MergedChannels out;
    out.error = std::move(why);
    return out;
}

QString sourceName(const ChannelAssignment& channel)
{
    if (channel.plane && !channel.plane->channelName.isEmpty())
        return channel.fileName + QLatin1Char(' ') + channel.plane->channelName;
    return channel.fileName;
}

// The channels of an image as the image loader gives it (8-bit RGB or RGBA, meshed or planar):
// one plane when red, green and blue agree everywhere, else three.
ChannelPlanes splitImage(const Image& image)
{
    const Bitmap& bitmap = image.bitmap();
    const int w = bitmap.pixelsWide();
    const int h = bitmap.pixelsHigh();
    // Hides the two layouts from the loops below: planar samples sit at x in plane k, meshed ones
    // at x times the samples per pixel, plus k. For 3 samples, green of pixel 2 is byte 7 of its
    // row.
    const auto sampleAt = [&](int x, int y, int k) {
        if (bitmap.isPlanar())
            return bitmap.plane(k)[y * bitmap.bytesPerRow() + x];
        return bitmap.bitmapData()[y * bitmap.bytesPerRow() +
                                   std::int64_t{x} * bitmap.samplesPerPixel() + k];
    };
    // The flag is part of both loop conditions, so the scan ends at the first pixel whose colours
    // differ.
    bool grey = true;
    for (int y = 0; grey && y < h; ++y)
        for (int x = 0; grey && x < w; ++x)
            grey = sampleAt(x, y, 0) == sampleAt(x, y, 1) && sampleAt(x, y, 1) == sampleAt(x, y, 2);
    ChannelPlanes out;
    const int count = grey ? 1 : 3;
    const char* names[] = {"red", "green", "blue"};
    for (int k = 0; k < count; ++k) {
        std::optional<ChannelPlane> plane = ChannelPlane::create(w, h, 8);
        if (!plane)
            return failedPlanes(localized("There is not enough memory to read the image."));
        // The destination has no row padding, so one pointer advancing in row order fills it
        // whatever the source's row stride is.
        std::uint8_t* dst = plane->samples8();
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                *dst++ = sampleAt(x, y, k);
        plane->sizeInPoints = image.size();
        // A grey plane stays unnamed, so descriptions show just its file name and colour.
        if (!grey)
            plane->channelName = localized(names[k]);
        out.planes.push_back(std::move(*plane));
    }
    out.colour = !grey;
    return out;
}

// Reads the listed samples of a page, or the listed pages, as planes.
ChannelPlanes readTiffPlanes(TiffPages& pages, const std::vector<std::pair<int, int>>& pageSamples,
                             const QStringList& names)
{
    ChannelPlanes out;
    // Each pair is a page index and a sample index within that page. One failed read discards the
    // planes already collected, so a caller gets the full list or none.
    for (std::size_t i = 0; i < pageSamples.size(); ++i) {
        ChannelPlaneRead read = pages.readPlane(pageSamples[i].first, pageSamples[i].second);
        if (!read.plane)
            return failedPlanes(read.error);
        read.plane->channelName = names.value(static_cast<qsizetype>(i));
        out.planes.push_back(std::move(*read.plane));
    }
    return out;
}

// The result has three outcomes: planes, a ChannelPlanes carrying an error, or nullopt. nullopt
// means that this layout is not handled here and the image loader should read the file, so an
// error must not be reported that way.
std::optional<ChannelPlanes> readTiffChannelPlanes(const QString& path, const ReadLimits& limits)
{
    const MultichannelInspection inspection = inspectMultichannelTiff(path);
    if (!inspection.error.isEmpty())
        return failedPlanes(inspection.error);
    TiffPages pages(path, limits);
    if (!pages.error().isEmpty())
        return failedPlanes(pages.error());
    if (const std::optional<MultichannelShape>& shape = inspection.shape) {
        // The limits are checked against the bytes of all channels together, before a plane is
        // read: 3 channels of 100 x 50 pixels at 16 bits count as 30000 bytes.
        const std::int64_t bytes = checkedProduct(
            {shape->channels, shape->pixelsWide, shape->pixelsHigh, shape->bitsPerSample / 8});
        if (const QString why =
                checkReadLimits(shape->pixelsWide, shape->pixelsHigh, bytes, limits);
            !why.isEmpty())
            return failedPlanes(why);
        std::vector<std::pair<int, int>> pageSamples;
        QStringList names;
        for (int c = 0; c < shape->channels; ++c) {
            // Channels stored as samples all lie on page 0 and differ in the sample index;
            // otherwise each has a page of its own, here that of the first slice and frame, and is
            // sample 0 there.
            pageSamples.emplace_back(shape->channelsAreSamples ? 0 : shape->pageOf(c, 0, 0),
                                     shape->channelsAreSamples ? c : 0);
            names << localized("channel %1").arg(c + 1);
        }
        return readTiffPlanes(pages, pageSamples, names);
    }
    const std::optional<TiffPageLayout> page = pages.layout(0);
    // Other depths and sample formats, or a page without a layout, go back to the caller as
    // nullopt and so to the image loader.
    if (!page || !page->unsignedIntegers || (page->bitsPerSample != 8 && page->bitsPerSample != 16))
        return std::nullopt;
    if (page->grey)
        return readTiffPlanes(pages, {{0, 0}}, {QString()});
    if (page->rgb) {
        ChannelPlanes planes =
            readTiffPlanes(pages, {{0, 0}, {0, 1}, {0, 2}},
                           {localized("red"), localized("green"), localized("blue")});
        // A failed read has no planes, so it must not be marked as colour: mergeChannelFiles
        // indexes the planes by colour when this flag is set.
        planes.colour = planes.error.isEmpty();
        return planes;
    }
    return std::nullopt;
}

// Maps widened samples to 8 bits by the shared largest sample m.
std::vector<std::uint8_t> scaleTable(std::uint32_t m)
{
    // One entry more than m, because the largest sample is itself used as an index.
    std::vector<std::uint8_t> table(std::size_t{m} + 1, 0);
    // With m at 0 the single entry stays 0, and the division below is never reached.
    if (m == 0)
        return table;
    for (std::uint32_t s = 0; s <= m; ++s)
        table[s] = static_cast<std::uint8_t>((s * 255 + m / 2) / m);
    // Adding m / 2 rounds to nearest: for m = 1000, sample 500 gives 128500 / 1000 = 128 and
    // sample 1000 gives 255. With m at most 65535 the product stays far below the 32-bit limit.
    return table;
}

} // namespace

QString channelColourName(ChannelColour colour)
{
    switch (colour) {
    case ChannelColour::Red:
        return localized("red");
    case ChannelColour::Green:
        return localized("green");
    case ChannelColour::Blue:
        return localized("blue");
    }
    return {};
}

ChannelPlanes readChannelPlanes(const QString& path, const ReadLimits& limits)
{
    if (fileSignatureOfPath(path) == FileSignature::Tiff) {
        // A result that carries an error is returned here too; the image loader is tried only
        // after nullopt.
        if (std::optional<ChannelPlanes> planes = readTiffChannelPlanes(path, limits))
            return std::move(*planes);
    }
    const ReadResult read = readImageFile(path, limits);
    if (!read.image)
        return failedPlanes(read.error);
    return splitImage(*read.image);
}

QString channelSourcesDescription(const std::vector<ChannelAssignment>& channels)
{
    QStringList parts;
    QString previousFile;
    for (std::size_t i = 0; i < channels.size(); ++i) {
        const ChannelAssignment& channel = channels[i];
        // The test on i keeps the first part from being compared with the still empty
        // previousFile.
        QString part = i > 0 && channel.fileName == previousFile ? QString(QLatin1String(""))
                                                                 : channel.fileName;
        if (channel.plane && !channel.plane->channelName.isEmpty())
            part += (part.isEmpty() ? QString() : QStringLiteral(" ")) + channel.plane->channelName;
        part += QStringLiteral(" (") + channelColourName(channel.colour) + QLatin1Char(')');
        parts << part;
        // Set even when the name was left out, so three channels in a row from one file name it
        // once.
        previousFile = channel.fileName;
    }
    return parts.join(QStringLiteral(" + "));
}

MergedChannels mergeChannels(const std::vector<ChannelAssignment>& channels)
{
    if (channels.empty())
        return failedMerge(localized("No channel is chosen."));
    std::array<bool, 3> used{};
    for (const ChannelAssignment& channel : channels) {
        if (!channel.plane)
            return failedMerge(localized("No channel is chosen."));
        // The enum values 0, 1 and 2 serve as indices here and as byte offsets within a pixel
        // further down, so they must keep this numbering.
        bool& taken = used[static_cast<int>(channel.colour)];
        if (taken)
            return failedMerge(localized("Two channels are assigned to %1.")
                                   .arg(channelColourName(channel.colour)));
        taken = true;
    }
    const ChannelPlane& first = *channels.front().plane;
    const int w = first.pixelsWide();
    const int h = first.pixelsHigh();
    // The loop above has rejected null planes, so they can be dereferenced from here on. Equal
    // sizes are required because one sample count, taken from the first plane, later drives the
    // copying of each channel.
    for (const ChannelAssignment& channel : channels) {
        const ChannelPlane& plane = *channel.plane;
        if (plane.pixelsWide() != w || plane.pixelsHigh() != h)
            return failedMerge(localized("The channels differ in size: %1 is %2 x %3 pixels, but "
                                         "%4 is %5 x %6 pixels.")
                                   .arg(sourceName(channels.front()))
                                   .arg(w)
                                   .arg(h)
                                   .arg(sourceName(channel))
                                   .arg(plane.pixelsWide())
                                   .arg(plane.pixelsHigh()));
    }
    const bool wide = std::any_of(channels.begin(), channels.end(), [](const auto& channel) {
        return channel.plane->bitsPerSample() == 16;
    });
    std::vector<std::uint8_t> table;
    if (wide) {
        std::uint32_t m = 0;
        for (const ChannelAssignment& channel : channels) {
            const std::uint32_t largest = channel.plane->largestSample();
            // The maximum is taken on the widened scale, the same one used for lookups: an 8-bit
            // maximum of 200 counts as 51400, so it compares fairly with 16-bit samples.
            m = std::max(m, channel.plane->bitsPerSample() == 8 ? largest * 257 : largest);
        }
        table = scaleTable(m);
    }
    // The new bitmap is zero-filled, which is what leaves an unassigned colour at 0.
    std::optional<Bitmap> bitmap = Bitmap::create(w, h, 3, false, false);
    if (!bitmap)
        return failedMerge(localized("There is not enough memory to merge the channels."));
    const std::int64_t n = first.sampleCount();
    for (const ChannelAssignment& channel : channels) {
        // The channel's bytes start at its colour's offset and lie 3 apart: blue goes to bytes 2,
        // 5, 8 and so on. Running through the image with one index relies on create making rows
        // without padding.
        std::uint8_t* dst = bitmap->bitmapData() + static_cast<int>(channel.colour);
        const ChannelPlane& plane = *channel.plane;
        if (const std::uint8_t* s = plane.samples8()) {
            if (wide)
                for (std::int64_t i = 0; i < n; ++i)
                    dst[i * 3] = table[s[i] * 257u];
            else
                for (std::int64_t i = 0; i < n; ++i)
                    dst[i * 3] = s[i];
        } else {
            // A plane that gets here has 16 bits, so wide was true and the table is filled. Its
            // samples cannot exceed m and so stay within the table.
            const std::uint16_t* s16 = plane.samples16();
            for (std::int64_t i = 0; i < n; ++i)
                dst[i * 3] = table[s16[i]];
        }
    }
    // Without a usable size in points, one pixel counts as one point.
    const Size points = first.sizeInPoints.width > 0.0f && first.sizeInPoints.height > 0.0f
                            ? first.sizeInPoints
                            : Size{float(w), float(h)};
    MergedChannels out;
    out.image = Image(std::move(*bitmap), points);
    out.description = channelSourcesDescription(channels);
    return out;
}

MergedChannels mergeChannelFiles(const std::array<QString, 3>& files, const ReadLimits& limits)
{
    // The assignments point into these planes, so the array must outlive the call to mergeChannels
    // and its vectors must not change once a pointer is taken.
    std::array<ChannelPlanes, 3> read;
    std::vector<ChannelAssignment> channels;
    for (int c = 0; c < 3; ++c) {
        // If all three paths are empty, the list stays empty and mergeChannels reports that no
        // channel is chosen.
        if (files[c].isEmpty())
            continue;
        const QString fileName = QFileInfo(files[c]).fileName();
        read[c] = readChannelPlanes(files[c], limits);
        if (read[c].planes.empty())
            return failedMerge(localized("%1 cannot be read: %2").arg(fileName, read[c].error));
        // An RGB file assigned to blue gives planes[2]; a file whose planes are not colours gives
        // planes[0], whichever colour it is assigned to.
        const std::size_t index = read[c].colour ? static_cast<std::size_t>(c) : 0;
        channels.push_back({&read[c].planes[index], static_cast<ChannelColour>(c), fileName});
    }
    return mergeChannels(channels);
}

ChannelFileFacts channelFileFacts(const QStringList& paths, const QString& description,
                                  const std::optional<QStringList>& supportedImageFileTypes)
{
    ChannelFileFacts facts;
    if (paths.isEmpty())
        return facts;
    facts.imageFileName = description;
    facts.imageFolderPath = imageInfoNamePath(paths.first()).imageFolderPath;
    facts.imageFileType = localized("%1 (channels)")
                              .arg(imageFileTypeForPath(paths.first(), supportedImageFileTypes));
    QSet<QString> counted;
    std::int64_t bytes = 0;
    for (const QString& path : paths) {
        // The canonical path resolves symbolic links, so a file reached by two paths is counted
        // once. It is empty for a file that does not exist, which is then skipped.
        const QString canonical = QFileInfo(path).canonicalFilePath();
        if (canonical.isEmpty() || counted.contains(canonical))
            continue;
        counted.insert(canonical);
        bytes += QFileInfo(path).size();
    }
    // Dividing after summing keeps the remainders: two files of 1000 bytes give 1 KB, not 0.
    facts.imageFileSizeKB = bytes / 1024;
    return facts;
}

} // namespace nimbra
