/*
 * The list lives in QSettings alone: each call reads or rewrites it there, and every store
 * announces itself through changed().
 */
#include "app/recent_documents.h"

#include <QFileInfo>
#include <QSettings>

namespace nimbra {

namespace {
const QString recentKey = QStringLiteral("Recent Documents");
}

RecentDocuments& RecentDocuments::shared()
{
    static RecentDocuments recent;
    return recent;
}

QStringList RecentDocuments::paths() const
{
    return QSettings().value(recentKey).toStringList();
}

void RecentDocuments::noteNewRecentDocument(const QString& path)
{
    const QString absolute = QFileInfo(path).absoluteFilePath();
    QStringList list = paths();
    // Removing before prepending keeps a reopened file from being listed twice: A, B, C becomes C,
    // A, B when C is noted.
    list.removeAll(absolute);
    list.prepend(absolute);
    while (list.size() > maximumCount)
        list.removeLast();
    store(list);
}

void RecentDocuments::clear()
{
    store({});
}

void RecentDocuments::store(const QStringList& list)
{
    QSettings().setValue(recentKey, list);
    Q_EMIT changed();
}

} // namespace nimbra
