/*
 * Holds the state of one open image and turns its pixels into the texts and result files of a
 * colocalization analysis. A new image, a committed or undone correction and a new channel pair
 * all lead to the same recalculation: one pass over the displayed pixels replaces scatterGram, and
 * the pixel texts are filled from its counts. The coefficients come from the sums of that pass and
 * the region figures from its histogram, so both must be asked for again after it. The original
 * image is kept apart so that a correction can be undone.
 */
#include "analysis/analysis_session.h"

#include "analysis/number_format.h"
#include "analysis/pixel_information.h"
#include "analysis/reflection.h"
#include "app/localization.h"
#include "image/image_info.h"
#include "roi/region_mask.h"

#include <QtGlobal>

namespace nimbra {

namespace {

void logColocalizationError()
{
    qWarning("Error initializing Colocalization");
}

// The eight value fields of one column of the pixel information table.
struct ColumnFields
{
    // Both callers fill this struct by position, and all members have the same type, so a changed
    // order here would still compile and put texts in the wrong fields.
    QString* yCount;
    QString* xCount;
    QString* xyCount;
    QString* yPercent;
    QString* xPercent;
    QString* xyPercent;
    QString* totalCount;
    QString* totalPercent;
};

// Serves both the whole-image column and the region column. Each pointer is written through
// unchecked, so none may be null.
void fillColumn(const PixelInformationTexts& texts, const ColumnFields& column)
{
    *column.yCount = texts.yAxisPixelCountText;
    *column.xCount = texts.xAxisPixelCountText;
    *column.xyCount = texts.xyAxisPixelCountText;
    *column.yPercent = texts.yAxisPixelPercentText;
    *column.xPercent = texts.xAxisPixelPercentText;
    *column.xyPercent = texts.xyAxisPixelPercentText;
    *column.totalCount = texts.pixelCountTotal;
    *column.totalPercent = texts.pixelPercentTotal;
}

} // namespace

AnalysisSession::AnalysisSession()
    : scatterGram(emptyScatterGramPass(0))
{
}

// A correction not yet committed by updateDisplayedImage wins over the displayed image. The
// pointer leads into a member, so it must not be kept across a call that replaces either one; it
// is null when there is no image.
const Bitmap* AnalysisSession::displayedBitmap() const
{
    if (correctedBitmap_)
        return &*correctedBitmap_;
    return currentDisplayedImage ? &currentDisplayedImage->bitmap() : nullptr;
}

void AnalysisSession::openImage(const QString& path, NormalisedImage image,
                                const std::optional<QStringList>& supportedImageFileTypes)
{
    setImageInfoNamePath(path);
    setImageFileType(path, supportedImageFileTypes);
    imageInfoRecord.horizontalDPI = image.horizontalDPI;
    imageInfoRecord.verticalDPI = image.verticalDPI;
    // The original takes a copy before the next line moves the image away; in the other order it
    // would be taken from a moved-from value.
    createCopyOfOriginal(image.image);
    imageChanged(std::move(image.image));
}

// Returns the error text on failure and a null string on success. Both failures leave before any
// member is written, so the image open until then stays as it was.
QString
AnalysisSession::openMergedChannels(const MergedChannels& merged, const QStringList& paths,
                                    const std::optional<QStringList>& supportedImageFileTypes)
{
    if (!merged.image)
        return merged.error;
    NormalisedImage normalised = normaliseImage(*merged.image);
    if (!normalised.image)
        return normalised.error;
    const ChannelFileFacts facts =
        channelFileFacts(paths, merged.description, supportedImageFileTypes);
    imageInfoRecord.imageFileName = facts.imageFileName;
    imageInfoRecord.imageFolderPath = facts.imageFolderPath;
    imageInfoRecord.imageFileType = facts.imageFileType;
    imageInfoRecord.imageFileSizeKB = facts.imageFileSizeKB;
    imageInfoRecord.horizontalDPI = normalised.horizontalDPI;
    imageInfoRecord.verticalDPI = normalised.verticalDPI;
    createCopyOfOriginal(normalised.image);
    imageChanged(std::move(normalised.image));
    return {};
}

// Sets the file size as well, but not the file type, which needs the list of supported types.
void AnalysisSession::setImageInfoNamePath(const QString& path)
{
    const ImageNamePath parts = imageInfoNamePath(path);
    imageInfoRecord.imageFolderPath = parts.imageFolderPath;
    imageInfoRecord.imageFileName = parts.imageFileName;
    setImageFileSizeInKB(path);
}

void AnalysisSession::setImageFileType(const QString& path,
                                       const std::optional<QStringList>& supportedImageFileTypes)
{
    // Only a null path skips the lookup; an empty string that is not null still goes through it.
    imageInfoRecord.imageFileType =
        path.isNull() ? QString() : imageFileTypeForPath(path, supportedImageFileTypes);
}

void AnalysisSession::setImageFileSizeInKB(const QString& path)
{
    imageInfoRecord.imageFileSizeKB = path.isNull() ? 0 : imageFileSizeKB(path);
}

void AnalysisSession::imageChanged(std::optional<Image> viewImage)
{
    // A reflection shows pixels of the image before; saving it beside this image's results
    // would mislabel it.
    if (reflectedImage) {
        reflectedImageValid = false;
        reflectedImage.reset();
        reflectionCleared = true;
    }
    currentDisplayedImage = std::move(viewImage);
    const Size size = currentDisplayedImage ? currentDisplayedImage->size() : Size{};
    imageInfoRecord.imageSize = size;
    // The passes read only this rectangle, so a new image starts with all of itself selected.
    currentSelectedRect = Rect{Point{0.0f, 0.0f}, size};
    // Must come before the geometry is read: displayedBitmap prefers a correction, and this one
    // was made from the image before.
    correctedBitmap_.reset();
    imageGeometry =
        currentDisplayedImage ? imageGeometryOf(*displayedBitmap(), size) : ImageGeometry{};
    // Bits of one plane times planes: 24 bits in a single plane and 8 bits in each of three planes
    // both give 24.
    imageInfoRecord.imageBitDepth = imageGeometry.bitsPerPixel * imageGeometry.numberOfPlanes;
    prepareForCalculatingCoefficients();
    setROIPixelInfo(false);
}

void AnalysisSession::createCopyOfOriginal(std::optional<Image> viewImage)
{
    originalImage = std::move(viewImage);
    imageInfoRecord.isBackgroundCorrected = false;
    initialImageHasBeenSelected = true;
}

// Takes one of two routes: back to the original, dropping any correction, or on to the corrected
// pixels, which then become the displayed image. Since the second route replaces
// currentDisplayedImage, a later correction builds on this one.
std::optional<Image> AnalysisSession::updateDisplayedImage()
{
    std::optional<Image> shown;
    if (showOriginalPending) {
        imageInfoRecord.isBackgroundCorrected = false;
        shown = originalImage;
        showOriginalPending = false;
        correctedBitmap_.reset();
        currentDisplayedImage = originalImage;
    } else {
        imageInfoRecord.isBackgroundCorrected = true;
        if (correctedBitmap_) {
            modifiedDisplayedImage = Image(std::move(*correctedBitmap_));
            // A moved-from optional still counts as filled, so without this reset displayedBitmap
            // would go on returning the emptied bitmap.
            correctedBitmap_.reset();
        } else {
            modifiedDisplayedImage = currentDisplayedImage;
        }
        shown = modifiedDisplayedImage;
        currentDisplayedImage = modifiedDisplayedImage;
    }
    // Runs last because the pass reads the pixels through currentDisplayedImage, which both routes
    // have just replaced.
    prepareForCalculatingCoefficients();
    setROIPixelInfo(false);
    return shown;
}

std::optional<Image> AnalysisSession::restoreImageToOriginal()
{
    showOriginalPending = true;
    return updateDisplayedImage();
}

// Corrects a copy, so the displayed and the original image keep their pixels. Neither the pass nor
// the texts are renewed here; updateDisplayedImage does that. A second call before it corrects the
// same copy further. Returns false only when the copy cannot be made, and true with nothing done
// when no image is open.
bool AnalysisSession::removeBackground(const BackgroundLevels& levels)
{
    if (currentDisplayedImage) {
        if (!correctedBitmap_)
            correctedBitmap_ = currentDisplayedImage->bitmapCopy();
        if (!correctedBitmap_)
            return false;
        // The qualifier is needed: inside the class the plain name finds this method, not the free
        // function.
        nimbra::removeBackground(currentDisplayedImage->size(), imageGeometry,
                                 correctedBitmap_->getBitmapDataPlanes(), levels);
    }
    // Sends the next updateDisplayedImage down the route that commits the correction instead of
    // the one that throws it away.
    showOriginalPending = false;
    return true;
}

void AnalysisSession::setChannelPair(int combo)
{
    // Stored first because the pass below counts by this pair. The region texts are greyed since
    // they were counted for the pair before.
    rgbCombo = combo;
    prepareForCalculatingCoefficients();
    setROIPixelInfo(false);
}

// The coefficient texts are blanked because their sums are about to be replaced; they stay blank
// until calculateCoefficients is called. The pass must precede the pixel texts, which read its
// counts.
void AnalysisSession::prepareForCalculatingCoefficients()
{
    clearCoefficientsTextResults();
    calculateScatterGram();
    displayPixelInformation(rgbCombo);
}

// Replaces scatterGram even on failure, so no result of an earlier image or pair lingers. False
// means that the pass gave no bitmap, which the region methods test for themselves.
bool AnalysisSession::calculateScatterGram()
{
    const Bitmap* pixels = displayedBitmap();
    scatterGram =
        pixels ? nimbra::calculateScatterGram(*pixels, imageGeometry, currentSelectedRect, rgbCombo)
               : emptyScatterGramPass(rgbCombo);
    if (scatterGram.scatterGramBitmap)
        return true;
    logColocalizationError();
    return false;
}

void AnalysisSession::displayPixelInformation(int pair)
{
    const PixelInformationTexts texts = pixelInformationTexts(scatterGram.counts, pair);
    // The axis colours are kept as they come, while the row labels in fields_ are translated.
    yAxisColorText_ = texts.yAxisColorText;
    xAxisColorText_ = texts.xAxisColorText;
    fields_.yAxisPixelColorText = localized(texts.yAxisPixelColorText);
    fields_.xAxisPixelColorText = localized(texts.xAxisPixelColorText);
    fields_.xyAxisPixelColorText = localized(texts.xyAxisPixelColorText);
    fillColumn(texts, {&fields_.yAxisPixelCountText, &fields_.xAxisPixelCountText,
                       &fields_.xyAxisPixelCountText, &fields_.yAxisPixelPercentText,
                       &fields_.xAxisPixelPercentText, &fields_.xyAxisPixelPercentText,
                       &fields_.pixelCountTotal, &fields_.pixelPercentTotal});
}

// Switching off overwrites the region column with dashes and empties M1 and M2. Switching on sets
// only the flag, so the caller has to fill the texts itself.
void AnalysisSession::setROIPixelInfo(bool enabled)
{
    regionColumnEnabled_ = enabled;
    if (enabled)
        return;
    const QString greyed = QStringLiteral("--");
    for (QString* field : {&fields_.xAxisROIPixelCountText, &fields_.xAxisROIPixelPercentText,
                           &fields_.yAxisROIPixelCountText, &fields_.yAxisROIPixelPercentText,
                           &fields_.xyAxisROIPixelCountText, &fields_.xyAxisROIPixelPercentText,
                           &fields_.pixelCountROITotal, &fields_.pixelROIPercentTotal})
        *field = greyed;
    fields_.coefficient_M1.clear();
    fields_.coefficient_M2.clear();
}

void AnalysisSession::calculateCoefficients(const CoefficientSwitches& switches)
{
    // All coefficients are computed and stored whatever the switches say; a switch only decides
    // whether its text shows the number or ND.
    coefficients = computeCoefficients(scatterGram.sums);
    const QString notDone = QStringLiteral("ND");
    const auto text = [&](bool on, double value) { return on ? formatCoefficient(value) : notDone; };
    fields_.coefficient_Rr = text(switches.Rr, coefficients.pearsons_Rr);
    fields_.coefficient_R = text(switches.R, coefficients.overlap_R);
    fields_.coefficient_k1 = text(switches.k1, coefficients.overlap_k1);
    // k1 and k2 share one switch, and so do m1 and m2.
    fields_.coefficient_k2 = text(switches.k1, coefficients.overlap_k2);
    fields_.coefficient_m1 = text(switches.m1, coefficients.overlap_m1);
    fields_.coefficient_m2 = text(switches.m1, coefficients.overlap_m2);
}

// M1 and M2 are left out because they belong to the region and are emptied by setROIPixelInfo.
void AnalysisSession::clearCoefficientsTextResults()
{
    for (QString* field : {&fields_.coefficient_Rr, &fields_.coefficient_R, &fields_.coefficient_k1,
                           &fields_.coefficient_k2, &fields_.coefficient_m1,
                           &fields_.coefficient_m2})
        field->clear();
}

std::optional<RegionSelection> AnalysisSession::regionSelection(const Rect& selectedRectSize,
                                                                const BezierPath& outline)
{
    // An empty rectangle means a single colour, picked at mouseUpHere, and leaves the stored mask
    // alone.
    if (isEmptyRect(selectedRectSize))
        return RegionSelection::singleSelectedColor(mouseUpHere);
    // The mask is rebuilt only when the outline differs from the one it was made for, so counting
    // a region and then reflecting it makes the mask once.
    if (!maskedOutline_ || *maskedOutline_ != outline) {
        mask_ = binMaskForPath(outline);
        maskedOutline_ = outline;
    }
    return RegionSelection::fromMask(mask_);
}

bool AnalysisSession::scatterGramROISelected(const Rect& selectedRectSize,
                                             const BezierPath& outline)
{
    // Counting comes first even for an empty rectangle: regionPixelCount then keeps the count of
    // the single colour, while the clearing below greys the texts. In the other order the region
    // column would end up switched on.
    calculateROIPixelCount(selectedRectSize, outline);
    const bool hasRegion = !isEmptyRect(selectedRectSize);
    if (!hasRegion)
        clearROICalculations();
    return hasRegion;
}

void AnalysisSession::calculateROIPixelCount(const Rect& selectedRectSize,
                                             const BezierPath& outline)
{
    // Reset before the check, so a failure does not leave the counts of an earlier region behind.
    regionPixelCount = RegionPixelCount{};
    if (!scatterGram.scatterGramBitmap) {
        logColocalizationError();
        return;
    }
    // Works from the histogram of the last pass, so the image itself is not read again.
    regionPixelCount = nimbra::calculateROIPixelCount(
        scatterGram.histogram, *regionSelection(selectedRectSize, outline));
    const PixelInformationTexts texts = pixelInformationTexts(regionPixelCount.counts, rgbCombo);
    fillColumn(texts, {&fields_.yAxisROIPixelCountText, &fields_.xAxisROIPixelCountText,
                       &fields_.xyAxisROIPixelCountText, &fields_.yAxisROIPixelPercentText,
                       &fields_.xAxisROIPixelPercentText, &fields_.xyAxisROIPixelPercentText,
                       &fields_.pixelCountROITotal, &fields_.pixelROIPercentTotal});
    setROIPixelInfo(true);
}

void AnalysisSession::clearROICalculations()
{
    setROIPixelInfo(false);
    fields_.coefficient_M1.clear();
    fields_.coefficient_M2.clear();
    // The reflected image stays in memory, but the results plan is told that it is not valid, and
    // displayWhitePixelImage goes back to the image without white pixels.
    reflectedImageValid = false;
    reflectionCleared = true;
}

// Reads the sums left by calculateROIPixelCount, so that must have run for the current region.
void AnalysisSession::calculateColocalization_M1M2()
{
    regionCoefficients = computeRegionCoefficients(regionPixelCount.sums);
    fields_.coefficient_M1 = formatCoefficient(regionCoefficients.colocalization_M1);
    fields_.coefficient_M2 = formatCoefficient(regionCoefficients.colocalization_M2);
}

bool AnalysisSession::reflectWhitePixels(const Rect& selectedRectSize, const BezierPath& outline)
{
    if (!scatterGram.scatterGramBitmap) {
        logColocalizationError();
        return false;
    }
    const Bitmap* pixels = displayedBitmap();
    if (!pixels)
        return false;
    // Takes the pair from the histogram, not from rgbCombo, so the pixels are matched by the same
    // pair the selection was drawn on. If painting fails, the earlier reflection and its flags
    // stay untouched.
    std::optional<Bitmap> painted = nimbra::reflectWhitePixels(
        *pixels, imageGeometry, currentSelectedRect, scatterGram.histogram.rgbCombo(),
        *regionSelection(selectedRectSize, outline), revealColour);
    if (!painted)
        return false;
    reflectionCleared = false;
    // The view and the results file both take the painted image; it never changes again.
    reflectedImage = Image(std::move(*painted));
    modifiedDisplayedImage = reflectedImage;
    reflectedImageValid = true;
    return true;
}

std::optional<Image> AnalysisSession::displayWhitePixelImage()
{
    if (reflectionCleared) {
        // The displayed image without white pixels: currentDisplayedImage holds exactly the
        // pixels the passes read, so no copy of the bitmap is needed.
        modifiedDisplayedImage = showOriginalPending ? originalImage : currentDisplayedImage;
    }
    return modifiedDisplayedImage;
}

std::optional<Image> AnalysisSession::scatterGramImage() const
{
    return scatterGram.scatterGramBitmap ? Image::fromBitmap(*scatterGram.scatterGramBitmap)
                                         : std::nullopt;
}

ResultsOutputPlan AnalysisSession::resultsOutputPlan(const QString& basePath, int formatIndex,
                                                   bool saveImages) const
{
    return planResultsOutput(basePath, formatIndex, saveImages, reflectedImageValid);
}

std::vector<WriteResult>
AnalysisSession::outputPixelCoefficientData(const ResultsOutputPlan& plan) const
{
    // This local must outlive the call below, because ResultsImages carries plain pointers. A null
    // pointer stands for an absent image.
    const std::optional<Image> scatterGramPicture = scatterGramImage();
    const ResultsImages images{currentDisplayedImage ? &*currentDisplayedImage : nullptr,
                               scatterGramPicture ? &*scatterGramPicture : nullptr,
                               reflectedImage ? &*reflectedImage : nullptr};
    // The files get the texts in fields_ as they stand, including ND for a coefficient switched
    // off and dashes where no region is chosen.
    return writeResultsFiles(plan, fields_, images);
}

} // namespace nimbra
