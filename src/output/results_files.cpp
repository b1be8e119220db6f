#include "output/results_files.h"

#include "app/localization.h"
#include "output/tiff_writer.h"

#include <QFileInfo>

namespace nimbra {

QStringList ResultsOutputPlan::paths() const
{
    QStringList out;
    for (const QString* p : {&textPath, &imagePath, &scatterGramPath, &reflectedImagePath})
        if (!p->isEmpty())
            out << *p;
    return out;
}

ResultsOutputPlan planResultsOutput(const QString& basePath, int formatIndex, bool saveImages,
                                    bool reflectedImageValid)
{
    ResultsOutputPlan plan;
    plan.textPath = basePath + (formatIndex == 0 ? QStringLiteral(".xls") : QStringLiteral(".txt"));
    if (saveImages) {
        plan.imagePath = tiffPathFor(basePath, QStringLiteral("_Image"));
        plan.scatterGramPath = tiffPathFor(basePath, QStringLiteral("_SGram"));
        if (reflectedImageValid)
            plan.reflectedImagePath = tiffPathFor(basePath, QStringLiteral("_ImgReflect"));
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
    const std::pair<const QString*, const Image*> outputs[] = {
        {&plan.imagePath, images.displayedImage},
        {&plan.scatterGramPath, images.scatterGramImage},
        {&plan.reflectedImagePath, images.reflectedImage},
    };
    for (const auto& [path, image] : outputs) {
        if (path->isEmpty())
            continue;
        if (!image)
            keep(writeFailure(*path, localized("there is no image to save")));
        else
            keep(writeTiffFile(*image, *path));
    }
    return failures;
}

} // namespace nimbra
