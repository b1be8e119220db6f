/*
 * Puts bytes on disk through QSaveFile and reports the outcome as a WriteResult, with the text of
 * each failure built in one place.
 */
#include "output/file_writer.h"

#include "app/localization.h"

#include <QDir>
#include <QSaveFile>

namespace nimbra {

WriteResult writeFailure(const QString& path, const QString& reason)
{
    return WriteResult{path, localized("The file \"%1\" could not be written: %2.")
                                 .arg(QDir::toNativeSeparators(path), reason)};
}

WriteResult writeFileAtomically(const QString& path, const QByteArray& bytes)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return writeFailure(path, file.errorString());
    if (file.write(bytes) != bytes.size()) {
        // Read before cancelWriting(), so that the reason is the one left by the failed write.
        const QString reason = file.errorString();
        file.cancelWriting();
        return writeFailure(path, reason);
    }
    if (!file.commit())
        return writeFailure(path, file.errorString());
    return WriteResult{path, {}};
}

} // namespace nimbra
