#pragma once

#include "output/file_writer.h"
#include "output/results_text.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace nimbra {

class Image;

// The files one save writes for the name P as the user typed it. Extensions and suffixes are
// appended to P whatever P already ends with. An empty path means the file is not written.
struct ResultsOutputPlan
{
    QString basePath;           // P
    QString textPath;           // P + ".xls" for format index 0, P + ".txt" for any other
    QString imagePath;          // P + "_Image.tif" when images are saved
    QString scatterGramPath;    // P + "_SGram.tif" when images are saved
    QString reflectedImagePath; // P + "_ImgReflect.tif" when images are saved and valid

    // The paths to be written, in the order they are written.
    QStringList paths() const;
};

ResultsOutputPlan planResultsOutput(const QString& basePath, int formatIndex, bool saveImages,
                                    bool reflectedImageValid);

// planResultsOutput(...).paths().
QStringList resultsOutputPaths(const QString& basePath, int formatIndex, bool saveImages,
                               bool reflectedImageValid);

// Those of the paths under which something already exists and would be replaced, in order, for
// one confirmation that names them all.
QStringList existingPaths(const QStringList& paths);

// The images a save may write; a null pointer for one the plan does not need.
struct ResultsImages
{
    const Image* displayedImage = nullptr;
    const Image* scatterGramImage = nullptr;
    const Image* reflectedImage = nullptr;
};

// Writes the results text and then the images of the plan, each atomically, and returns the
// failures in that order (empty when all were written). A failure does not stop the writes that
// follow it. An image the plan names but that is missing from `images` is reported as a failure.
std::vector<WriteResult> writeResultsFiles(const ResultsOutputPlan& plan,
                                           const ResultFields& fields, const ResultsImages& images);

} // namespace nimbra
