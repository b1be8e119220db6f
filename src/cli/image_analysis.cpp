/*
 * Opens an image file, a multi-channel TIFF or separate channel files into an AnalysisSession and
 * runs the chosen analysis on it. The opening functions return an AnalysedImage with a session, or
 * with an error when there is none, and the time taken. applyAnalysisOptions then works on that
 * session and imageStatistics reads what it left there, so the calls belong in this order. An
 * error beside an existing session means that a step of the analysis failed, so callers have to
 * check both.
 */
#include "cli/image_analysis.h"

#include "app/bundle_info.h"
#include "app/localization.h"
#include "image/image_info.h"
#include "image/image_loader.h"
#include "image/multichannel_tiff.h"
#include "roi/scatter_gram_region.h"

#include <QElapsedTimer>
#include <QFileInfo>

namespace nimbra::cli {

namespace {

double secondsSince(const QElapsedTimer& timer)
{
    return double(timer.nsecsElapsed()) / 1e9;
}

} // namespace

const std::optional<QStringList>& supportedImageFileTypes()
{
    // Built once, on first use. C++ lets one thread initialise it while others wait, which matters
    // because batch jobs open images at the same time.
    static const std::optional<QStringList> types =
        loadSupportedFileTypes(BundleInfo::mainBundle().documentTypes());
    return types;
}

Rect regionRect(const BezierPath& outline)
{
    return selectedRectSize(outline.bounds());
}

namespace {

// The choice of the options over the one the application makes unasked.
ChannelChoice chosenChannels(const MultichannelShape& shape, const ChannelOptions& options)
{
    // Starts from the defaults for the shape and replaces them part by part: with only a frame
    // given, the channels and the slice stay as they were. A slice brings its maximumProjection
    // flag with it.
    ChannelChoice choice = defaultChannelChoice(shape);
    if (options.channels)
        choice.channels = *options.channels;
    if (options.slice) {
        choice.slice = options.slice->slice;
        choice.maximumProjection = options.slice->maximumProjection;
    }
    if (options.frame)
        choice.frame = *options.frame;
    return choice;
}

// Into a session of its own, with the pair already chosen.
AnalysedImage openMerged(const MergedChannels& merged, const QStringList& paths, int rgbCombo,
                         double readingSeconds)
{
    AnalysedImage result;
    result.timings.reading = readingSeconds;
    if (!merged.image) {
        result.error = merged.error;
        return result;
    }
    QElapsedTimer timer;
    timer.start();
    auto session = std::make_unique<AnalysisSession>();
    // Set before opening, so that applyAnalysisOptions finds the pair in place and need not switch
    // it when the options name the same one.
    session->rgbCombo = rgbCombo;
    result.error = session->openMergedChannels(merged, paths, supportedImageFileTypes());
    // The session is handed over only on success; after an error the local one is destroyed and
    // result.session stays null.
    if (result.error.isEmpty())
        result.session = std::move(session);
    result.timings.analysis = secondsSince(timer);
    return result;
}

} // namespace

AnalysedImage openImageFile(const QString& path, int rgbCombo, const ChannelOptions& channels,
                            const ReadLimits& limits)
{
    AnalysedImage result;
    // The application opens files by their absolute path, and the record keeps its folder.
    const QString absolute = QFileInfo(path).absoluteFilePath();
    QElapsedTimer timer;
    timer.start();
    // As the application: a file that cannot be read as channels opens as the image of its first
    // page, unless channels were asked for.
    const MultichannelInspection inspection = inspectMultichannelTiff(absolute);
    if (inspection.shape || channels.hasChoice()) {
        // Without a shape there are no defaults to build on, so a plain ChannelChoice goes in and
        // the outcome of that read is final.
        const MergedChannels merged = readMultichannelTiff(
            absolute,
            inspection.shape ? chosenChannels(*inspection.shape, channels) : ChannelChoice{},
            limits);
        return openMerged(merged, {absolute}, rgbCombo, secondsSince(timer));
    }
    NormalisedImage opened = readNormalisedImageFile(absolute, limits);
    result.timings.reading = secondsSince(timer);
    if (!opened.image) {
        result.error = opened.error;
        return result;
    }
    // Restarted so that the two times do not overlap; the reading time includes the inspection
    // above.
    timer.restart();
    result.session = std::make_unique<AnalysisSession>();
    result.session->rgbCombo = rgbCombo;
    result.session->openImage(absolute, std::move(opened), supportedImageFileTypes());
    result.timings.analysis = secondsSince(timer);
    return result;
}

AnalysedImage openChannelFiles(const std::array<QString, 3>& files, int rgbCombo,
                               const ReadLimits& limits)
{
    // absolute keeps each file in its colour's slot, while paths closes the gaps. For r.tif,
    // nothing and b.tif, absolute[1] stays empty and paths holds two entries.
    std::array<QString, 3> absolute;
    QStringList paths;
    for (std::size_t c = 0; c < files.size(); ++c) {
        if (files[c].isEmpty())
            continue;
        absolute[c] = QFileInfo(files[c]).absoluteFilePath();
        paths << absolute[c];
    }
    QElapsedTimer timer;
    timer.start();
    const MergedChannels merged = mergeChannelFiles(absolute, limits);
    return openMerged(merged, paths, rgbCombo, secondsSince(timer));
}

AnalysedImage openInvocationImage(const Invocation& invocation)
{
    const int rgbCombo = invocation.analysis.rgbCombo;
    if (invocation.channels.hasFiles())
        return openChannelFiles(invocation.channels.files, rgbCombo);
    // front() needs at least one input when no channel files are named.
    return openImageFile(invocation.inputs.front(), rgbCombo, invocation.channels);
}

QString imageSourceName(const Invocation& invocation)
{
    if (!invocation.channels.hasFiles())
        return invocation.inputs.value(0);
    QStringList files;
    for (const QString& file : invocation.channels.files)
        if (!file.isEmpty())
            files << file;
    return files.join(QStringLiteral(" + "));
}

void applyAnalysisOptions(AnalysedImage& image, const AnalysisOptions& options)
{
    // An image that was not opened keeps its opening error, which lets analyseOne call this
    // without checking first.
    if (!image.session)
        return;
    AnalysisSession& session = *image.session;
    QElapsedTimer timer;
    timer.start();
    if (options.rgbCombo != session.rgbCombo)
        session.setChannelPair(options.rgbCombo);
    // The correction comes before the coefficients, so that they are calculated after it. When it
    // fails the session remains, and only image.error tells the caller.
    if (options.background) {
        if (!session.removeBackground(*options.background)) {
            image.error = localized("The background could not be corrected: not enough memory.");
            return;
        }
        session.updateDisplayedImage();
    }
    session.calculateCoefficients(options.show);
    if (options.region) {
        const BezierPath& outline = options.region->path;
        const Rect rect = regionRect(outline);
        image.regionInPlace = session.scatterGramROISelected(rect, outline);
        // M1 and M2 and the reflection depend on the region having been accepted. A refused region
        // is not an error here; it shows only as regionInPlace being false.
        if (image.regionInPlace)
            session.calculateColocalization_M1M2();
        if (options.reflect && image.regionInPlace && !session.reflectWhitePixels(rect, outline))
            image.error = localized("The reflected image could not be made: not enough memory.");
    }
    // Added rather than assigned, because opening has already stored its own share of the analysis
    // time.
    image.timings.analysis += secondsSince(timer);
}

ColocalizationStatistics imageStatistics(const AnalysisSession& session,
                                         const StatisticsOptions& options,
                                         const SignificanceControl& control)
{
    ColocalizationStatistics statistics =
        calculateStatistics(session.scatterGram.histogram, options.search);
    // With no randomisations or no displayed image, significance stays unset, which
    // significanceFailure treats as nothing to report.
    if (options.randomisations > 0 && session.currentDisplayedImage)
        statistics.significance =
            costesSignificance(session.currentDisplayedImage->bitmap(), session.imageGeometry,
                               session.currentSelectedRect, statistics.rgbCombo,
                               options.significanceSettings(), control);
    return statistics;
}

QString significanceFailure(const ColocalizationStatistics& statistics)
{
    if (!statistics.significance)
        return {};
    const SignificanceResult& test = *statistics.significance;
    switch (test.status) {
    case SignificanceStatus::completed:
        return {};
    case SignificanceStatus::cancelled:
        return localized("The test was cancelled.");
    case SignificanceStatus::failed:
        break;
    }
    // A failed test leaves the switch and ends here; when it carries no error text,
    // significanceNoMemoryError stands in.
    return localized(test.error ? test.error : significanceNoMemoryError);
}

} // namespace nimbra::cli
