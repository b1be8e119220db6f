#include "cli/image_analysis.h"

#include "app/bundle_info.h"
#include "app/localization.h"
#include "image/image_info.h"
#include "image/image_loader.h"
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
    static const std::optional<QStringList> types =
        loadSupportedFileTypes(BundleInfo::mainBundle().documentTypes());
    return types;
}

Rect regionRect(const BezierPath& outline)
{
    return selectedRectSize(outline.bounds());
}

AnalysedImage openImageFile(const QString& path, int rgbCombo, const ReadLimits& limits)
{
    AnalysedImage result;
    // The application opens files by their absolute path, and the record keeps its folder.
    const QString absolute = QFileInfo(path).absoluteFilePath();
    QElapsedTimer timer;
    timer.start();
    NormalisedImage opened = readNormalisedImageFile(absolute, limits);
    result.timings.reading = secondsSince(timer);
    if (!opened.image) {
        result.error = opened.error;
        return result;
    }
    timer.restart();
    result.session = std::make_unique<AnalysisSession>();
    result.session->rgbCombo = rgbCombo;
    result.session->openImage(absolute, std::move(opened), supportedImageFileTypes());
    result.timings.analysis = secondsSince(timer);
    return result;
}

void applyAnalysisOptions(AnalysedImage& image, const AnalysisOptions& options)
{
    if (!image.session)
        return;
    AnalysisSession& session = *image.session;
    QElapsedTimer timer;
    timer.start();
    if (options.rgbCombo != session.rgbCombo)
        session.setChannelPair(options.rgbCombo);
    if (options.background) {
        session.removeBackground(*options.background);
        session.updateDisplayedImage();
    }
    session.calculateCoefficients(options.show);
    if (options.region) {
        const BezierPath& outline = options.region->path;
        const Rect rect = regionRect(outline);
        image.regionInPlace = session.scatterGramROISelected(rect, outline);
        if (image.regionInPlace)
            session.calculateColocalization_M1M2();
        if (options.reflect && image.regionInPlace && !session.reflectWhitePixels(rect, outline))
            image.error = localized("The reflected image could not be made: not enough memory.");
    }
    image.timings.analysis += secondsSince(timer);
}

} // namespace nimbra::cli
