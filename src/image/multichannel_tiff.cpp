/*
 * Recognises TIFF files that hold several channels of one image and merges chosen channels into a
 * colour picture. Inspection yields a shape (channels, slices, frames, depth), an error for a
 * contradictory ImageJ description, or neither for an ordinary TIFF. A choice is checked against
 * that shape, then its planes are read and passed to mergeChannels(). Choices are stored in the
 * settings under the shape's key, in the same text form that the option parsers read. Indices are
 * zero-based in the code and one-based in texts and messages.
 */
#include "image/multichannel_tiff.h"

#include "app/localization.h"
#include "image/file_signature.h"
#include "image/read_budget.h"
#include "image/tiff_reader.h"

#include <QFileInfo>
#include <QSettings>
#include <limits>

namespace nimbra {

namespace {

constexpr int intMax = std::numeric_limits<int>::max();

// These are the two depths that a ChannelPlane can hold.
bool usableDepth(const TiffPageLayout& page)
{
    return page.unsignedIntegers && (page.bitsPerSample == 8 || page.bitsPerSample == 16);
}

// Compares a later page with the first one. It relies on the caller having checked the first page
// for depth and grey content, since equal bitsPerSample then implies a usable depth here too.
bool samePlaneAs(const TiffPageLayout& page, const TiffPageLayout& first)
{
    return page.grey && page.samplesPerPixel == 1 && !page.reducedResolution &&
           page.unsignedIntegers && page.bitsPerSample == first.bitsPerSample &&
           page.pixelsWide == first.pixelsWide && page.pixelsHigh == first.pixelsHigh;
}

// The counts an ImageJ description gives; 0 where it gives none, -1 where a value is not a
// positive number.
struct ImageJCounts
{
    std::int64_t images = 0;
    std::int64_t channels = 0;
    std::int64_t slices = 0;
    std::int64_t frames = 0;
};

// Reads the description as "key=value" lines and ignores lines without an equals sign or with
// other keys. "channels=3" stores 3, while "slices=0" and "slices=x" store -1. If a key occurs
// twice, the later line wins.
ImageJCounts imageJCounts(const QString& description)
{
    ImageJCounts counts;
    const QStringList lines = description.split(QLatin1Char('\n'));
    for (const QString& line : lines) {
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        if (equals < 0)
            continue;
        const QString key = line.left(equals).trimmed();
        std::int64_t* field = key == u"images"     ? &counts.images
                              : key == u"channels" ? &counts.channels
                              : key == u"slices"   ? &counts.slices
                              : key == u"frames"   ? &counts.frames
                                                   : nullptr;
        if (!field)
            continue;
        bool ok = false;
        // toInt() also fails on a number too large for int, so an overflowing count is marked -1
        // like any other bad value.
        const int value = line.mid(equals + 1).trimmed().toInt(&ok);
        *field = ok && value > 0 ? value : -1;
    }
    return counts;
}

MultichannelInspection notMultichannel()
{
    return {};
}

MultichannelInspection refused(QString why)
{
    return MultichannelInspection{std::nullopt, std::move(why)};
}

// Fills in the counts that the description leaves out, then checks them against each other and
// against the real pages. A file with fewer than two channels is an ordinary image, but
// contradictory counts are an error, because guessing would assign pages to the wrong channels.
MultichannelInspection inspectImageJ(TiffPages& pages, const TiffPageLayout& first,
                                     MultichannelShape shape, const QString& description)
{
    const ImageJCounts n = imageJCounts(description);
    if (n.images < 0 || n.channels < 0 || n.slices < 0 || n.frames < 0)
        return refused(localized("The ImageJ description of the file is damaged."));
    const std::int64_t channels = n.channels > 0 ? n.channels : 1;
    if (channels < 2)
        return notMultichannel();
    const std::int64_t frames = n.frames > 0 ? n.frames : 1;
    std::int64_t slices = n.slices;
    // A missing slice count follows from the others: 24 images with 2 channels and 3 frames give
    // 24 / 6 = 4 slices. The division truncates, so 25 images also give 4, but the product of 24
    // then differs from 25 and the file is refused below.
    if (slices == 0)
        slices = n.images > 0 ? n.images / (channels * frames) : 1;
    const std::int64_t images = channels * std::max<std::int64_t>(slices, 1) * frames;
    // slices is 0 when the images are too few for one full set, such as 2 images for 2 channels
    // and 3 frames.
    if (slices < 1 || images > intMax || (n.images > 0 && n.images != images))
        return refused(localized("The ImageJ description of the file does not add up: %1 images "
                                 "for %2 channels, %3 slices and %4 frames.")
                           .arg(n.images)
                           .arg(channels)
                           .arg(slices)
                           .arg(frames));
    const int pageCount = pages.pageCount();
    // Pages beyond the described images are tolerated and not looked at.
    if (pageCount < images)
        return refused(localized("The file describes %1 images but holds %2 pages.")
                           .arg(images)
                           .arg(pageCount));
    // Page 0 is the reference itself, so the comparison starts at page 1.
    for (int p = 1; p < images; ++p) {
        const std::optional<TiffPageLayout> page = pages.layout(p);
        if (!page || !samePlaneAs(*page, first))
            return refused(
                localized("Page %1 of the file differs in size or depth from the first page.")
                    .arg(p + 1));
    }
    // The casts lose nothing: the counts came from toInt(), from a division of such a value, or
    // are 1.
    shape.channels = static_cast<int>(channels);
    shape.slices = static_cast<int>(slices);
    shape.frames = static_cast<int>(frames);
    return MultichannelInspection{shape, QString()};
}

MergedChannels failedMerge(QString why)
{
    MergedChannels out;
    out.error = std::move(why);
    return out;
}

// Gets one channel as a single plane. When channels are samples they all lie in page 0 and the
// channel number selects the sample; otherwise pageOf() finds the page for the channel, slice and
// frame, and its sample 0 is read.
ChannelPlaneRead readChannel(TiffPages& pages, const MultichannelShape& shape, int channel,
                             const ChannelChoice& choice)
{
    if (shape.channelsAreSamples)
        return pages.readPlane(0, channel);
    // A projection begins at the first slice whatever slice the choice names.
    const int firstSlice = choice.maximumProjection ? 0 : choice.slice;
    ChannelPlaneRead read = pages.readPlane(shape.pageOf(channel, firstSlice, choice.frame), 0);
    if (!choice.maximumProjection)
        return read;
    // If the first read failed, the loop is skipped and that error is returned. The running
    // maximum stays in read while one further slice is held at a time, which is the extra plane
    // that readMultichannelTiff() budgets for.
    for (int slice = 1; read.plane && slice < shape.slices; ++slice) {
        const ChannelPlaneRead next =
            pages.readPlane(shape.pageOf(channel, slice, choice.frame), 0);
        if (!next.plane)
            return ChannelPlaneRead{std::nullopt, next.error};
        // Inspection admitted just pages of equal size and depth, as keepMaximumWith() requires.
        read.plane->keepMaximumWith(*next.plane);
    }
    return read;
}

QString settingsGroup(const QString& key)
{
    return QStringLiteral("ChannelChoices/") + key;
}

} // namespace

QString MultichannelShape::key() const
{
    // Three channels, five slices and one frame at 16 bits give
    // "channels3-slices5-frames1-bits16". The pixel size is left out, so files of different
    // dimensions share a stored choice. Changing this text would orphan choices already saved.
    return QStringLiteral("channels%1-slices%2-frames%3-bits%4")
        .arg(channels)
        .arg(slices)
        .arg(frames)
        .arg(bitsPerSample);
}

// Judges the first page, then tries three layouts in turn: several samples in that page, an ImageJ
// description, and plain pages that all match. A file that cannot be opened as TIFF is reported as
// not multichannel, without an error.
MultichannelInspection inspectMultichannelTiff(const QString& path)
{
    if (fileSignatureOfPath(path) != FileSignature::Tiff)
        return notMultichannel();
    TiffPages pages(path);
    if (!pages.error().isEmpty())
        return notMultichannel();
    const std::optional<TiffPageLayout> first = pages.layout(0);
    // The dimensions are unsigned 32-bit values, so they must be compared with intMax before the
    // casts below could turn them negative.
    if (!first || !first->grey || !usableDepth(*first) || first->reducedResolution ||
        first->pixelsWide > std::uint32_t{intMax} || first->pixelsHigh > std::uint32_t{intMax})
        return notMultichannel();
    MultichannelShape shape;
    shape.bitsPerSample = first->bitsPerSample;
    shape.pixelsWide = static_cast<int>(first->pixelsWide);
    shape.pixelsHigh = static_cast<int>(first->pixelsHigh);
    if (first->samplesPerPixel > 1) {
        // An alpha sample is not a channel, so grey with alpha stays an ordinary image.
        if (first->hasAlpha)
            return notMultichannel();
        shape.channels = first->samplesPerPixel;
        shape.channelsAreSamples = true;
        return MultichannelInspection{shape, QString()};
    }
    const QString description = pages.imageDescription();
    // ImageJ's own description takes precedence over counting pages, since pages may also be
    // slices or frames there.
    if (description.startsWith(QLatin1String("ImageJ=")))
        return inspectImageJ(pages, *first, shape, description);
    const int pageCount = pages.pageCount();
    if (pageCount < 2)
        return notMultichannel();
    // Without a description, one page that differs is enough to make this an ordinary multi-page
    // file, not a damaged one.
    for (int p = 1; p < pageCount; ++p) {
        const std::optional<TiffPageLayout> page = pages.layout(p);
        if (!page || !samePlaneAs(*page, *first))
            return notMultichannel();
    }
    shape.channels = pageCount;
    return MultichannelInspection{shape, QString()};
}

ChannelChoice defaultChannelChoice(const MultichannelShape& shape)
{
    ChannelChoice choice;
    // A two-channel file gives channels 0 and 1 for red and green, and none for blue.
    for (int c = 0; c < 3; ++c)
        choice.channels[c] = c < shape.channels ? c : ChannelChoice::none;
    // The key travels with the choice because saveChannelChoice() files it under that name.
    choice.shape = shape.key();
    return choice;
}

// Returns an empty string for a usable choice and otherwise the first problem found. Several
// colours may name the same channel, but at least one must name a channel.
QString checkChannelChoice(const ChannelChoice& choice, const MultichannelShape& shape)
{
    bool any = false;
    for (const int channel : choice.channels) {
        if (channel == ChannelChoice::none)
            continue;
        if (channel < 0 || channel >= shape.channels)
            return localized("The file has no channel %1; it has %2.")
                .arg(channel + 1)
                .arg(shape.channels);
        any = true;
    }
    if (!any)
        return localized("No channel is chosen.");
    // A projection covers all slices, so the slice number is not checked then.
    if (!choice.maximumProjection && (choice.slice < 0 || choice.slice >= shape.slices))
        return localized("The file has no slice %1; it has %2.")
            .arg(choice.slice + 1)
            .arg(shape.slices);
    if (choice.frame < 0 || choice.frame >= shape.frames)
        return localized("The file has no frame %1; it has %2.")
            .arg(choice.frame + 1)
            .arg(shape.frames);
    return {};
}

// Reads the stored texts back through the option parsers, so settings obey the same rules as typed
// options. With nothing stored, the channels text is empty, splits into one part and is refused,
// which gives nullopt.
std::optional<ChannelChoice> loadChannelChoice(QSettings& settings, const MultichannelShape& shape)
{
    settings.beginGroup(settingsGroup(shape.key()));
    const QString channelsText = settings.value(QStringLiteral("channels")).toString();
    const QString sliceText = settings.value(QStringLiteral("slice")).toString();
    const QString frameText = settings.value(QStringLiteral("frame")).toString();
    // The group is closed before any return, so the caller's QSettings is left at the level it
    // had.
    settings.endGroup();
    const ChannelsOption channels = parseChannelsOption(channelsText);
    const SliceOption slice = parseSliceOption(sliceText);
    const FrameOption frame = parseFrameOption(frameText);
    if (!channels.error.isEmpty() || !slice.error.isEmpty() || !frame.error.isEmpty())
        return std::nullopt;
    ChannelChoice choice;
    choice.channels = channels.channels;
    choice.slice = slice.slice;
    choice.maximumProjection = slice.maximumProjection;
    choice.frame = frame.frame;
    choice.shape = shape.key();
    // Texts that parse may still name a channel or slice beyond this shape, for instance after the
    // settings were edited by hand.
    if (!checkChannelChoice(choice, shape).isEmpty())
        return std::nullopt;
    return choice;
}

// Writes one-based numbers, the form loadChannelChoice() expects. The choice's shape must already
// hold a key, as it does from defaultChannelChoice() and loadChannelChoice(); the choice itself is
// not checked here.
void saveChannelChoice(QSettings& settings, const ChannelChoice& choice)
{
    settings.beginGroup(settingsGroup(choice.shape));
    settings.setValue(QStringLiteral("channels"), channelsOptionText(choice));
    settings.setValue(QStringLiteral("slice"), sliceOptionText(choice));
    settings.setValue(QStringLiteral("frame"), QString::number(choice.frame + 1));
    settings.endGroup();
}

// Inspects the file, checks the choice, checks the memory needed and only then reads samples, so a
// refusal costs no pixel reading. Any plane that fails ends the whole merge with its error.
MergedChannels readMultichannelTiff(const QString& path, const ChannelChoice& choice,
                                    const ReadLimits& limits)
{
    const MultichannelInspection inspection = inspectMultichannelTiff(path);
    if (!inspection.error.isEmpty())
        return failedMerge(inspection.error);
    if (!inspection.shape)
        return failedMerge(localized("The file is not a TIFF file of several channels."));
    const MultichannelShape& shape = *inspection.shape;
    if (const QString why = checkChannelChoice(choice, shape); !why.isEmpty())
        return failedMerge(why);

    // Colours showing the same channel share its plane.
    std::array<int, 3> planeOf{-1, -1, -1};
    int distinct = 0;
    // Numbers the distinct channels in order of first use. Channels {2, 2, 0} give planeOf {0, 0,
    // 1} and distinct 2; a colour without a channel keeps -1.
    for (int c = 0; c < 3; ++c) {
        if (choice.channels[c] == ChannelChoice::none)
            continue;
        for (int before = 0; before < c && planeOf[c] < 0; ++before)
            if (choice.channels[before] == choice.channels[c])
                planeOf[c] = planeOf[before];
        if (planeOf[c] < 0)
            planeOf[c] = distinct++;
    }
    const int bytesPerSample = shape.bitsPerSample / 8;
    // Counts the memory held at once: the distinct planes, one more while projecting, and three
    // bytes per pixel for the merged picture. Two 16-bit planes of 1000 x 800 with a projection
    // need 3 x 1,600,000 + 2,400,000 = 7,200,000 bytes.
    const int planesHeld = distinct + (choice.maximumProjection ? 1 : 0);
    const std::int64_t bytes = checkedSum(
        {checkedProduct({planesHeld, shape.pixelsWide, shape.pixelsHigh, bytesPerSample}),
         checkedProduct({shape.pixelsWide, shape.pixelsHigh, 3})});
    if (const QString why = checkReadLimits(shape.pixelsWide, shape.pixelsHigh, bytes, limits);
        !why.isEmpty())
        return failedMerge(why);

    TiffPages pages(path, limits);
    if (!pages.error().isEmpty())
        return failedMerge(pages.error());
    std::vector<ChannelPlane> planes;
    planes.reserve(3);
    for (int c = 0; c < 3; ++c) {
        // A plane is read when its number equals the count already read, that is, at its first
        // use. With planeOf {0, 0, 1}, red reads plane 0, green finds the count at 1 and is
        // skipped, and blue reads plane 1. The value -1 never matches. This order makes planeOf
        // valid as an index into planes.
        if (planeOf[c] != static_cast<int>(planes.size()))
            continue;
        ChannelPlaneRead read = readChannel(pages, shape, choice.channels[c], choice);
        if (!read.plane)
            return failedMerge(read.error);
        read.plane->channelName = localized("channel %1").arg(choice.channels[c] + 1);
        planes.push_back(std::move(*read.plane));
    }
    const QString fileName = QFileInfo(path).fileName();
    std::vector<ChannelAssignment> assignments;
    // The assignments point into planes, so that vector must be complete by now and must stay
    // unchanged until mergeChannels() returns.
    for (int c = 0; c < 3; ++c)
        if (planeOf[c] >= 0)
            assignments.push_back({&planes[planeOf[c]], static_cast<ChannelColour>(c), fileName});
    MergedChannels merged = mergeChannels(assignments);
    if (!merged.image)
        return merged;
    // Slice and frame are mentioned just when the file has more than one, as they would say
    // nothing otherwise.
    if (shape.slices > 1)
        merged.description +=
            choice.maximumProjection
                ? localized(", maximum of %1 slices").arg(shape.slices)
                : localized(", slice %1 of %2").arg(choice.slice + 1).arg(shape.slices);
    if (shape.frames > 1)
        merged.description += localized(", frame %1 of %2").arg(choice.frame + 1).arg(shape.frames);
    return merged;
}

namespace {

// A whole number from 0 (when allowed) or 1 up; nullopt for anything else.
std::optional<int> wholeNumber(const QString& text, int smallest)
{
    bool ok = false;
    // Surrounding spaces are accepted, but "2.5", an empty text and a number too large for int are
    // not.
    const int value = text.trimmed().toInt(&ok);
    if (!ok || value < smallest)
        return std::nullopt;
    return value;
}

} // namespace

// "2,0,1" gives channel indices 1, none and 0. The file is not known here, so a number that is too
// high, or "0,0,0", passes and is left for checkChannelChoice() to refuse.
ChannelsOption parseChannelsOption(const QString& text)
{
    ChannelsOption option;
    const QStringList parts = text.split(QLatin1Char(','));
    bool ok = parts.size() == 2 || parts.size() == 3;
    for (int c = 0; ok && c < parts.size(); ++c) {
        const std::optional<int> number = wholeNumber(parts[c], 0);
        ok = number.has_value();
        if (ok)
            option.channels[c] = *number == 0 ? ChannelChoice::none : *number - 1;
    }
    // Clears what was filled before the bad part, so "2,x" does not leave index 1 behind.
    if (!ok) {
        option.channels.fill(ChannelChoice::none);
        option.error = localized("The channels must be two or three channel numbers separated by "
                                 "commas, for red, green and blue, such as 2,1 or 2,1,3.");
    }
    return option;
}

SliceOption parseSliceOption(const QString& text)
{
    SliceOption option;
    // "max" is matched in any case and sets no slice number, as a projection needs none.
    if (text.trimmed().compare(QLatin1String("max"), Qt::CaseInsensitive) == 0) {
        option.maximumProjection = true;
        return option;
    }
    if (const std::optional<int> number = wholeNumber(text, 1))
        option.slice = *number - 1;
    else
        option.error = localized("The slice must be a slice number from 1, or \u201cmax\u201d.");
    return option;
}

FrameOption parseFrameOption(const QString& text)
{
    FrameOption option;
    if (const std::optional<int> number = wholeNumber(text, 1))
        option.frame = *number - 1;
    else
        option.error = localized("The frame must be a frame number from 1.");
    return option;
}

// The inverse of parseChannelsOption(): indices 1, none and 0 become "2,0,1".
QString channelsOptionText(const ChannelChoice& choice)
{
    QStringList numbers;
    for (const int channel : choice.channels)
        numbers << QString::number(channel == ChannelChoice::none ? 0 : channel + 1);
    return numbers.join(QLatin1Char(','));
}

// For a projection the slice number is not written, so saving and loading a choice forgets it.
QString sliceOptionText(const ChannelChoice& choice)
{
    return choice.maximumProjection ? QStringLiteral("max") : QString::number(choice.slice + 1);
}

} // namespace nimbra
