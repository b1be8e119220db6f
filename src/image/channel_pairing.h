#pragma once

#include <QString>
#include <QStringList>
#include <array>
#include <vector>

namespace nimbra {

// The channel files of one image, found by the part of their names that a pattern's * stands for.
struct ChannelFileSet
{
    // The files' folder and that part: "/data/cell7" for /data/cell7_c1.tif and /data/cell7_c2.tif.
    QString key;
    // The files for red, green and blue; empty for a colour without a pattern.
    std::array<QString, 3> files;
};

struct ChannelPairing
{
    // The complete sets, in the order of their first file in the list.
    std::vector<ChannelFileSet> sets;
    // The files of no complete set, in the order of the list: those matching no pattern, those
    // whose partners are missing, and a second file for the same set and colour.
    QStringList unmatched;
    // Why the patterns cannot be used; then there are no sets.
    QString error;
};

// Groups files into the channel files of one image each. A pattern holds exactly one * and is
// matched, case-sensitively, against a file's name without its folder: "*_c1.tif" matches
// cell7_c1.tif with * standing for "cell7". Files whose * parts and folders agree make one set. A
// file goes to the first pattern (red, green, blue) it matches. An empty pattern leaves its colour
// out; at least two patterns are needed.
ChannelPairing pairChannelFiles(const QStringList& files, const QString& redPattern,
                                const QString& greenPattern, const QString& bluePattern = {});

} // namespace nimbra
