#pragma once

#include "analysis/analysis_session.h"
#include "analysis/statistics/colocalization_statistics.h"
#include "cli/arguments.h"
#include "image/read_result.h"

#include <QString>
#include <QStringList>
#include <array>
#include <memory>
#include <optional>

namespace nimbra::cli {

// Seconds spent in each step of one image.
struct StepTimings
{
    double reading = 0.0;  // reading the file, decoding and normalising its image
    double analysis = 0.0; // the working copies, the passes, the coefficients and the region
    double output = 0.0;   // formatting and writing the results
};

// One image in a session of its own, driven as the analysis window drives it.
struct AnalysedImage
{
    std::unique_ptr<AnalysisSession> session; // null when the image could not be read
    QString error;                            // why not, or why a step failed
    bool regionInPlace = false;               // a region that is not empty; M1 and M2 calculated
    StepTimings timings;

    bool ok() const { return session && error.isEmpty(); }
};

// The openable types of the application's document types, read once.
const std::optional<QStringList>& supportedImageFileTypes();

// Opens the file as the application opens one with the pair already chosen: the path made
// absolute, the image read and normalised, the file's facts recorded, the image kept as loaded
// and analysed once. A multi-channel TIFF file opens with the channels, slice and frame of the
// options, and where they say nothing with those the application takes unasked (channels 1, 2 and
// 3, the first slice and frame); a choice for a file that is not multi-channel is refused.
AnalysedImage openImageFile(const QString& path, int rgbCombo = 0,
                            const ChannelOptions& channels = {}, const ReadLimits& limits = {});

// Merges the channel files (red, green, blue; an empty path: none) as File > Open Channels does
// with each file in the row of its colour, and opens the merge: the image information names the
// sources ("a.tif (red) + b.tif (green)").
AnalysedImage openChannelFiles(const std::array<QString, 3>& files, int rgbCombo = 0,
                               const ReadLimits& limits = {});

// The image of analyse, info and stats: the channel files when given, else the one input.
AnalysedImage openInvocationImage(const Invocation& invocation);

// How the image is named in messages: the file, or the channel files joined by " + ".
QString imageSourceName(const Invocation& invocation);

// Then, in the application's order: one background correction and the new analysis it causes;
// the coefficients with the checkboxes of --show (the warning about an uncorrected image is not
// asked: the command line calculates anyway); the region drawn, announced once as the view
// announces it, and, when it is not empty, M1 and M2; the reflection. Sets error when the
// reflection cannot be made.
void applyAnalysisOptions(AnalysedImage& image, const AnalysisOptions& options);

// The statistics of the image as the statistics window calculates them after the same steps:
// the thresholds by the search, Spearman's rho and the ICQ of the last pass and, with
// randomisations, the significance test over the displayed image; its outcome is kept in
// significance whether it completed or failed (only a completed one is written).
ColocalizationStatistics imageStatistics(const AnalysisSession& session,
                                         const StatisticsOptions& options,
                                         const SignificanceControl& control = {});

// Why the significance test did not complete, localized; empty when it did or was not run.
QString significanceFailure(const ColocalizationStatistics& statistics);

// The region's rectangle as the scatter-gram view reports it for the outline.
Rect regionRect(const BezierPath& outline);

} // namespace nimbra::cli
