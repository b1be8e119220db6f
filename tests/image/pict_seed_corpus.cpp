// Writes the PICT seed corpus into the folder given as the only argument.
#include "support/pict_writer.h"

#include <QDir>
#include <QFile>
#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
        return 2;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    for (const nimbra::test::SeedPicture& seed : nimbra::test::pictSeedCorpus()) {
        QFile file(folder.filePath(seed.fileName));
        // QFile does not create missing folders, so the target must exist already. A short write
        // counts as a failure too, and the first failure ends the run with status 1, leaving the
        // earlier files in place.
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
            file.write(seed.bytes) != seed.bytes.size()) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(file.fileName()));
            return 1;
        }
    }
    return 0;
}
