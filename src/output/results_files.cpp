/*
 * Decides which files one save of the results produces, then writes them. planResultsOutput()
 * derives the names from the base path, and resultsOutputPaths() lists them from that same plan,
 * so a check for existing files sees the names a save would use. An empty path is the signal, all
 * the way through, that a file is not wanted. writeResultsFiles() gathers failures instead of
 * stopping at the first.
 */
#include "output/results_files.h"

#include "app/localization.h"
#include "output/tiff_writer.h"

#include <QFileInfo>

namespace nimbra {

namespace {

const QString imageSuffix = QStringLiteral("_Image");
const QString scatterGramSuffix = QStringLiteral("_SGram");
const QString reflectedImageSuffix = QStringLiteral("_ImgReflect");

// The format code every image is saved with; whatever it is, the file is TIFF.
constexpr int imageFormat = 1;

} // namespace

QStringList ResultsOutputPlan::paths() const
{
    QStringList out;
    // Keep this order in step with writeResultsFiles(), which writes the text first and then the
    // images as listed there.
    for (const QString* p : {&textPath, &imagePath, &scatterGramPath, &reflectedImagePath})
        if (!p->isEmpty())
            out << *p;
    return out;
}

ResultsOutputPlan planResultsOutput(const QString& basePath, int formatIndex, bool saveImages,
                                    bool reflectedImageValid)
{
    ResultsOutputPlan plan;
    plan.basePath = basePath;
    // Appended, never substituted: "run.txt" with format index 1 gives "run.txt.txt".
    plan.textPath = basePath + (formatIndex == 0 ? QStringLiteral(".xls") : QStringLiteral(".txt"));
    if (saveImages) {
        plan.imagePath = tiffPathFor(basePath, imageSuffix);
        plan.scatterGramPath = tiffPathFor(basePath, scatterGramSuffix);
        if (reflectedImageValid)
            plan.reflectedImagePath = tiffPathFor(basePath, reflectedImageSuffix);
    }
    return plan;
}

QStringList resultsOutputPaths(const QString& basePath, int formatIndex, bool saveImages,
                               bool reflectedImageValid)
{
    return planResultsOutput(basePath, formatIndex, saveImages, reflectedImageValid).paths();
}

QStringList existingPaths(const QStringList& paths)
{
    QStringList out;
    for (const QString& p : paths) {
        // exists() follows a link and is false when its target is gone, hence the second question.
        const QFileInfo info(p);
        // A dangling link is replaced too.
        if (info.exists() || info.isSymLink())
            out << p;
    }
    return out;
}

std::vector<WriteResult> writeResultsFiles(const ResultsOutputPlan& plan,
                                           const ResultFields& fields, const ResultsImages& images)
{
    std::vector<WriteResult> failures;
    const auto keep = [&failures](WriteResult r) {
        if (!r.ok())
            failures.push_back(std::move(r));
    };
    if (!plan.textPath.isEmpty())
        keep(writeFileAtomically(plan.textPath, outputPixelCoefficientText(fields)));
    const struct
    {
        const QString& path;
        const QString& suffix;
        const Image* image;
    } outputs[] = {
        {plan.imagePath, imageSuffix, images.displayedImage},
        {plan.scatterGramPath, scatterGramSuffix, images.scatterGramImage},
        {plan.reflectedImagePath, reflectedImageSuffix, images.reflectedImage},
    };
    // The plan's path only tells whether to write and names the file in a missing-image failure.
    // The saved name is built again from basePath and suffix, so a path changed in the plan alone
    // would not move the file.
    for (const auto& output : outputs) {
        if (output.path.isEmpty())
            continue;
        if (!output.image)
            keep(writeFailure(output.path, localized("there is no image to save")));
        else
            keep(saveImageInThisFormat(*output.image, plan.basePath, output.suffix, imageFormat,
                                       {}));
    }
    return failures;
}

} // namespace nimbra
