/*
 * Sorts a list of files into sets that differ only in the part of the name telling the colour. The
 * patterns are first split at their *, then each file is placed by a key made of its folder and
 * its * part. Sets are completed over the whole list before the leftovers are gathered, since a
 * file's partner may come much later.
 */
#include "image/channel_pairing.h"

#include "app/localization.h"

#include <QHash>
#include <optional>

namespace nimbra {

namespace {

struct Pattern
{
    QString prefix;
    QString suffix;

    // What the * stands for in the name; nullopt when the name does not match.
    std::optional<QString> starPart(const QString& name) const
    {
        // The length test stops prefix and suffix from sharing characters: with "ab*ba", the name
        // "aba" passes both other tests but is too short. The * may stand for nothing.
        if (name.size() < prefix.size() + suffix.size() || !name.startsWith(prefix) ||
            !name.endsWith(suffix))
            return std::nullopt;
        return name.mid(prefix.size(), name.size() - prefix.size() - suffix.size());
    }
};

QString nameOf(const QString& path)
{
    // Without a slash lastIndexOf gives -1, so the whole path is the name.
    return path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
}

} // namespace

ChannelPairing pairChannelFiles(const QStringList& files, const QString& redPattern,
                                const QString& greenPattern, const QString& bluePattern)
{
    ChannelPairing pairing;
    std::array<std::optional<Pattern>, 3> patterns;
    int given = 0;
    const std::array<const QString*, 3> texts{&redPattern, &greenPattern, &bluePattern};
    for (int c = 0; c < 3; ++c) {
        const QString& text = *texts[c];
        if (text.isEmpty())
            continue;
        const qsizetype star = text.indexOf(QLatin1Char('*'));
        if (star < 0 || text.indexOf(QLatin1Char('*'), star + 1) >= 0) {
            pairing.error =
                localized("The pattern \u201c%1\u201d must hold exactly one *.").arg(text);
            return pairing;
        }
        patterns[c] = Pattern{text.left(star), text.mid(star + 1)};
        ++given;
    }
    if (given < 2) {
        pairing.error = localized("At least two patterns are needed to pair channel files.");
        return pairing;
    }

    // Every file's set and colour, -1 for a file that matches no pattern or comes twice.
    std::vector<ChannelFileSet> sets;
    // Holds indices into sets, not pointers, because push_back may move the elements.
    QHash<QString, std::size_t> setOfKey;
    std::vector<std::pair<std::size_t, int>> placeOf(static_cast<std::size_t>(files.size()),
                                                     {0, -1});
    for (qsizetype i = 0; i < files.size(); ++i) {
        const QString& path = files[i];
        const QString name = nameOf(path);
        for (int c = 0; c < 3; ++c) {
            if (!patterns[c])
                continue;
            const std::optional<QString> part = patterns[c]->starPart(name);
            if (!part)
                continue;
            // "/data/cell7_c1.tif" with "*_c1.tif" gives "/data/" + "cell7"; the folder keeps
            // equal names in different folders apart.
            const QString key = path.left(path.size() - name.size()) + *part;
            auto found = setOfKey.constFind(key);
            if (found == setOfKey.cend()) {
                found = setOfKey.insert(key, sets.size());
                sets.push_back(ChannelFileSet{key, {}});
            }
            QString& slot = sets[*found].files[static_cast<std::size_t>(c)];
            if (slot.isEmpty()) {
                slot = path;
                placeOf[static_cast<std::size_t>(i)] = {*found, c};
            }
            // Leaves the loop even when the slot was taken, so a duplicate is not offered to a
            // later pattern and keeps its colour of -1.
            break;
        }
    }
    std::vector<bool> complete(sets.size());
    for (std::size_t s = 0; s < sets.size(); ++s) {
        bool all = true;
        // Colours without a pattern are not required.
        for (int c = 0; c < 3; ++c)
            all = all && (!patterns[c] || !sets[s].files[static_cast<std::size_t>(c)].isEmpty());
        complete[s] = all;
        if (all)
            pairing.sets.push_back(sets[s]);
    }
    for (qsizetype i = 0; i < files.size(); ++i) {
        const auto [set, colour] = placeOf[static_cast<std::size_t>(i)];
        // The colour must be tested first: an unplaced file holds set index 0 as a mere filler,
        // and complete may be empty.
        if (colour < 0 || !complete[set])
            pairing.unmatched << files[i];
    }
    return pairing;
}

} // namespace nimbra
