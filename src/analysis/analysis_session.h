#pragma once

#include "analysis/bin_mask.h"
#include "analysis/coefficients.h"
#include "analysis/region_analysis.h"
#include "analysis/sampler.h"
#include "analysis/scatter_gram.h"
#include "background/background_correction.h"
#include "image/bitmap.h"
#include "image/channel_merge.h"
#include "image/geometry.h"
#include "image/image.h"
#include "image/image_geometry.h"
#include "image/image_info_record.h"
#include "image/normalisation.h"
#include "output/results_files.h"
#include "output/results_text.h"
#include "roi/bezier_path.h"

#include <QStringList>
#include <optional>

namespace nimbra {

// Which coefficients are shown as numbers; the others show "ND".
struct CoefficientSwitches
{
    bool Rr = true;
    bool R = true;
    bool k1 = true; // k1 and k2
    bool m1 = true; // m1 and m2
};

// The analysis of one image as the analysis window and the command-line tool both run it: the
// working images, the last scatter-gram pass, the region's counts and the texts of every result
// field. Each operation leaves the result fields as the window shows them afterwards, so the
// results file is the same whoever drives the session.
class AnalysisSession
{
public:
    AnalysisSession();

    // An image newly opened from the file at the path (normalised, not null): the record takes the
    // file's facts and the resolution, the image becomes the image as loaded and is analysed.
    void openImage(const QString& path, NormalisedImage image,
                   const std::optional<QStringList>& supportedImageFileTypes);
    // An image merged from channel files (by mergeChannelFiles or readMultichannelTiff), opened as
    // a file is: normalised, the record takes the merge's facts (channelFileFacts of the paths in
    // the merge's order) and the resolution, the image becomes the image as loaded and is
    // analysed. Returns why not (no image in the merge, or it cannot be normalised); then nothing
    // has changed.
    QString openMergedChannels(const MergedChannels& merged, const QStringList& paths,
                               const std::optional<QStringList>& supportedImageFileTypes);
    // The file facts of the record; a null path (a pasted image) clears them.
    void setImageInfoNamePath(const QString& path);
    void setImageFileType(const QString& path,
                          const std::optional<QStringList>& supportedImageFileTypes);
    void setImageFileSizeInKB(const QString& path);

    // A new image has been put into the image view (null when it could not be read): it becomes
    // the displayed image and is analysed.
    void imageChanged(std::optional<Image> viewImage);
    // Keeps the view's image as the image as loaded; the image is no longer a corrected one.
    void createCopyOfOriginal(std::optional<Image> viewImage);
    // After a background correction (or, with showOriginalPending, a reset): rebuilds the displayed
    // image and analyses it again. Returns what the image view shows now.
    std::optional<Image> updateDisplayedImage();
    std::optional<Image> restoreImageToOriginal();
    // Sets every sample of the chosen channels at or below the level to 0 in the displayed bitmap;
    // the caller then announces the new image, which runs updateDisplayedImage(). Returns false,
    // changing nothing, when the memory for the bitmap cannot be had.
    [[nodiscard]] bool removeBackground(const BackgroundLevels& levels);

    // The chosen channel pair; analyses again and greys the region's results.
    void setChannelPair(int rgbCombo);

    void prepareForCalculatingCoefficients();
    // Returns false (and logs) when the scatter gram cannot be created.
    bool calculateScatterGram();
    void displayPixelInformation(int rgbCombo);
    void setROIPixelInfo(bool enabled);

    void calculateCoefficients(const CoefficientSwitches& switches);
    void clearCoefficientsTextResults();

    // A change of the scatter-gram region: counts its pixels and, when it is empty, forgets the
    // region's results. Returns whether a region is in place (the buttons that act on it follow).
    bool scatterGramROISelected(const Rect& selectedRectSize, const BezierPath& outline);
    void calculateROIPixelCount(const Rect& selectedRectSize, const BezierPath& outline);
    void clearROICalculations();
    void calculateColocalization_M1M2();

    // Paints the region's pixels white on a copy of the displayed image and keeps that image.
    // Returns false when there is no scatter gram or no memory.
    bool reflectWhitePixels(const Rect& selectedRectSize, const BezierPath& outline);
    // What the image view shows: the reflection, or the image without it once it was cleared.
    std::optional<Image> displayWhitePixelImage();

    // The scatter gram as an image for its view and for saving; null when there is none.
    std::optional<Image> scatterGramImage() const;

    const ResultFields& resultFields() const { return fields_; }

    // The files a save under the name P (as the user typed it) writes.
    ResultsOutputPlan resultsOutputPlan(const QString& basePath, int formatIndex,
                                        bool saveImages) const;
    // Writes the results text and the plan's images; returns the failures (none: all written).
    std::vector<WriteResult> outputPixelCoefficientData(const ResultsOutputPlan& plan) const;
    bool regionColumnEnabled() const { return regionColumnEnabled_; }
    // English keys of the axis names for the pair of the last pass.
    const char* xAxisColorText() const { return xAxisColorText_; }
    const char* yAxisColorText() const { return yAxisColorText_; }

    // The pixels the passes read: the displayed image's own, or the copy a background correction
    // writes into until the corrected image is made of it; null without an image.
    const Bitmap* displayedBitmap() const;

    // The working images and their derived values.
    std::optional<Image> originalImage;
    std::optional<Image> currentDisplayedImage;
    std::optional<Image> modifiedDisplayedImage;
    std::optional<Image> reflectedImage;
    Rect currentSelectedRect;
    ImageGeometry imageGeometry;
    ImageInfoRecord imageInfoRecord;
    bool initialImageHasBeenSelected = false;
    bool showOriginalPending = false;
    bool reflectionCleared = false;
    bool reflectedImageValid = false;

    // The analysis.
    int rgbCombo = 0;
    Point mouseUpHere; // the single-colour test selects the Y channel while this is (0, 0)
    ScatterGramPass scatterGram;
    Coefficients coefficients;
    RegionPixelCount regionPixelCount;
    RegionCoefficients regionCoefficients;
    RevealColour revealColour;

private:
    std::optional<RegionSelection> regionSelection(const Rect& selectedRectSize,
                                                   const BezierPath& outline);

    // A copy of the displayed image's pixels, made when a correction first writes, since images
    // share their pixels and never change.
    std::optional<Bitmap> correctedBitmap_;
    ResultFields fields_;
    bool regionColumnEnabled_ = false;
    const char* xAxisColorText_ = "Green";
    const char* yAxisColorText_ = "Red";
    // The membership of the last outline, built once per outline.
    std::optional<BezierPath> maskedOutline_;
    BinMask mask_;
};

} // namespace nimbra
