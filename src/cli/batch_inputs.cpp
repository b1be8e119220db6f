/*
 * Turns the paths given to a batch into a list of files without repeats, and file names into
 * results names without clashes. collectBatchInputs compares files by identityOf rather than by
 * the text of their paths, both to drop repeats and to leave out the excluded folder. The naming
 * half works on text alone: resultsNames strips the extensions and uniqueNames settles the
 * clashes.
 */
#include "cli/batch_inputs.h"

#include "image/file_signature.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QImageReader>
#include <QSet>
#include <algorithm>

namespace nimbra::cli {

namespace {

QString identityOf(const QFileInfo& info)
{
    // canonicalFilePath resolves symbolic links but is empty for a path that does not exist, so a
    // missing file is compared by its cleaned absolute path.
    const QString canonical = info.canonicalFilePath();
    return canonical.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : canonical;
}

bool isInside(const QString& path, const QString& folder)
{
    // The added slash keeps /data/out2 from counting as inside /data/out.
    return !folder.isEmpty() && (path == folder || path.startsWith(folder + u'/'));
}

} // namespace

QString resultsBaseName(const QString& path)
{
    const QFileInfo info(path);
    const QString base = info.completeBaseName();
    return base.isEmpty() ? info.fileName() : base;
}

bool hasImageContent(const QString& path)
{
    return fileSignatureOfPath(path) != FileSignature::Unknown ||
           !QImageReader::imageFormat(path).isEmpty();
}

BatchInputs collectBatchInputs(const QStringList& inputs, bool recursive,
                               const QString& excludedFolder)
{
    const QString excluded =
        excludedFolder.isEmpty() ? QString() : identityOf(QFileInfo(excludedFolder));
    BatchInputs result;
    QSet<QString> seen;
    const auto take = [&](const QString& path) {
        if (!seen.contains(identityOf(QFileInfo(path)))) {
            seen.insert(identityOf(QFileInfo(path)));
            result.files << path;
        }
    };
    for (const QString& input : inputs) {
        const QFileInfo info(input);
        if (!info.isDir()) {
            take(input);
            continue;
        }
        // Results written into the very folder named are the user's choice; only an output folder
        // below or beside it is left out.
        const QString skipped = identityOf(info) == excluded ? QString() : excluded;
        QStringList found;
        QDirIterator it(input, QDir::Files | QDir::NoDotAndDotDot,
                        recursive ? QDirIterator::Subdirectories : QDirIterator::NoIteratorFlags);
        while (it.hasNext()) {
            const QString path = it.next();
            if (!isInside(identityOf(QFileInfo(path)), skipped))
                found << path;
        }
        // QDirIterator gives no fixed order; the sort makes the batch order, and with it the
        // numbering in uniqueNames, repeatable.
        std::sort(found.begin(), found.end());
        for (const QString& path : found) {
            if (hasImageContent(path))
                take(path);
            else
                ++result.skippedFiles;
        }
    }
    return result;
}

QStringList uniqueNames(const QStringList& baseNames)
{
    const QSet<QString> own(baseNames.cbegin(), baseNames.cend());
    QSet<QString> used;
    QStringList names;
    for (const QString& base : baseNames) {
        QString name = base;
        // The names a, a, a_2 become a, a_3, a_2: the second a finds a taken, passes over a_2
        // because the third file has it of its own, and stops at a_3.
        for (int n = 2; used.contains(name) || (name != base && own.contains(name)); ++n)
            name = base + QStringLiteral("_%1").arg(n);
        used.insert(name);
        names << name;
    }
    return names;
}

QStringList resultsNames(const QStringList& files)
{
    QStringList baseNames;
    for (const QString& file : files)
        baseNames << resultsBaseName(file);
    return uniqueNames(baseNames);
}

} // namespace nimbra::cli
