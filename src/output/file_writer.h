#pragma once

#include <QByteArray>
#include <QString>

namespace nimbra {

// The outcome of writing one file: the path and, when the write failed, a text naming the file
// and the reason, ready to be shown.
struct WriteResult
{
    QString path;
    QString error;

    bool ok() const { return error.isEmpty(); }
};

// Writes the bytes to a temporary file beside the target and renames it over the target only
// once every byte is on disk, so a failed write (missing or read-only folder, full disk) leaves an
// existing target as it was and never a truncated one.
WriteResult writeFileAtomically(const QString& path, const QByteArray& bytes);

// The failed result for the path with the reason, in the words every write failure uses.
WriteResult writeFailure(const QString& path, const QString& reason);

} // namespace nimbra
