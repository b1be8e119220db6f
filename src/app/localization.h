#pragma once

#include <QCoreApplication>
#include <QString>
#include <QStringList>

namespace nimbra {

// The text shown for an English key: its translation when one is installed, else the key itself.
inline QString localized(const char* englishText)
{
    return QCoreApplication::translate("TandrelNimbra", englishText);
}

// Installs the translations for the system's language: Qt's own texts first, then ours, so that
// ours win where both translate the same key. The translators belong to the application.
void installTranslators(QCoreApplication& app);

// Replaces each "%@" of the format, in order, by the next value, and "%%" by one percent sign.
// Values are inserted as they are: a "%" inside a value is never expanded again.
QString formatWithObjects(const QString& format, const QStringList& values);

} // namespace nimbra
