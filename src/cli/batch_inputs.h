#pragma once

#include <QString>
#include <QStringList>

namespace nimbra::cli {

// The files a batch analyses, in order: each file named as it was named, and in each folder named
// the files whose content is an image, sorted by path (its subfolders' too when recursive). A
// path that names nothing is kept, so that it is reported. The same file reached twice is
// analysed once. Files inside excludedFolder (the output folder) are not taken from another
// folder that holds it, so that a run does not analyse the images an earlier run wrote.
struct BatchInputs
{
    QStringList files;
    int skippedFiles = 0; // files in folders that are not images
};
BatchInputs collectBatchInputs(const QStringList& inputs, bool recursive,
                               const QString& excludedFolder = {});

// Whether the file's first bytes announce an image the readers know.
bool hasImageContent(const QString& path);

// A file's name without its extension (its whole name when nothing is left).
QString resultsBaseName(const QString& path);

// The name each file's results are written under: its name without the extension. When several
// files share a name the first keeps it and each later one gets NAME_2, NAME_3, ..., skipping
// names that another file has of its own, so no two files write to the same results.
QStringList resultsNames(const QStringList& files);

// The same for names already chosen (the matched part of a set of channel files).
QStringList uniqueNames(const QStringList& baseNames);

} // namespace nimbra::cli
