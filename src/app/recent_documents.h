#pragma once

#include <QObject>
#include <QStringList>

class QSettings;

namespace nimbra {

// The recently opened files, newest first, kept in the settings for the File > Open Recent menu.
class RecentDocuments : public QObject
{
    Q_OBJECT

public:
    static constexpr int maximumCount = 10;

    static RecentDocuments& shared();

    QStringList paths() const;
    // Moves the path to the front, adding it when new.
    void noteNewRecentDocument(const QString& path);
    void clear();

Q_SIGNALS:
    void changed();

private:
    void store(const QStringList& paths);
};

} // namespace nimbra
