/*
 * Installs the texts for the system's language at start-up and fills the "%@" places of message
 * formats.
 */
#include "app/localization.h"

#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace nimbra {

void installTranslators(QCoreApplication& app)
{
    const QLocale locale = QLocale::system();
    auto* qtTexts = new QTranslator(&app);
    // A translator whose file fails to load is not installed, so lookups fall through to the
    // English text.
    if (qtTexts->load(locale, QStringLiteral("qtbase"), QStringLiteral("_"),
                      QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(qtTexts);
    auto* ownTexts = new QTranslator(&app);
    if (ownTexts->load(locale, QStringLiteral("tandrel_nimbra"), QStringLiteral("_"),
                       QStringLiteral(":/translations")))
        QCoreApplication::installTranslator(ownTexts);
}

QString formatWithObjects(const QString& format, const QStringList& values)
{
    QString out;
    out.reserve(format.size() + 16 * values.size());
    qsizetype next = 0;
    for (qsizetype i = 0; i < format.size(); ++i) {
        const QChar c = format[i];
        if (c == u'%' && i + 1 < format.size()) {
            const QChar d = format[i + 1];
            if (d == u'@') {
                // With too few values the place is left empty: "%@ of %@" with the single value
                // "3" gives "3 of ". Surplus values are ignored.
                if (next < values.size())
                    out += values[next];
                ++next;
                ++i;
                continue;
            }
            if (d == u'%') {
                out += u'%';
                ++i;
                continue;
            }
        }
        // A percent sign at the end or before another character is kept, so "50%" and "%d" pass
        // unchanged.
        out += c;
    }
    return out;
}

} // namespace nimbra
