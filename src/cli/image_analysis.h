#pragma once

#include "analysis/analysis_session.h"
#include "cli/arguments.h"
#include "image/read_result.h"

#include <QString>
#include <QStringList>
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
// and analysed once.
AnalysedImage openImageFile(const QString& path, int rgbCombo = 0, const ReadLimits& limits = {});

// Then, in the application's order: one background correction and the new analysis it causes;
// the coefficients with the checkboxes of --show (the warning about an uncorrected image is not
// asked: the command line calculates anyway); the region drawn, announced once as the view
// announces it, and, when it is not empty, M1 and M2; the reflection. Sets error when the
// reflection cannot be made.
void applyAnalysisOptions(AnalysedImage& image, const AnalysisOptions& options);

// The region's rectangle as the scatter-gram view reports it for the outline.
Rect regionRect(const BezierPath& outline);

} // namespace nimbra::cli
