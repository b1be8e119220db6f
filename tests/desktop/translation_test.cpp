/*
 * Checks the translations at both ends. The first test reads the .ts sources as XML and compares
 * the placeholders and menu mnemonics of each translated text with those of its source; the second
 * loads the compiled German file from the program's resources and looks texts up through
 * localized. A translator is installed for the whole process, so it has to be removed again at the
 * end.
 */
#include "app/localization.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTranslator>
#include <QXmlStreamReader>
#include <algorithm>
#include <gtest/gtest.h>
#include <vector>

namespace {

struct Message
{
    QString source;
    QString translation;
    // Only used to point a failure at its place in the .ts file.
    qint64 line = 0;
};

// The finished and unfinished messages of a .ts file; vanished and obsolete ones are not compiled.
std::vector<Message> messagesOf(const QString& path)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    QXmlStreamReader xml(&file);
    std::vector<Message> messages;
    Message current;
    bool compiled = true;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == u"message") {
            current = Message{};
            current.line = xml.lineNumber();
        } else if (xml.isStartElement() && xml.name() == u"source") {
            current.source = xml.readElementText();
        } else if (xml.isStartElement() && xml.name() == u"translation") {
            const auto type = xml.attributes().value(QStringLiteral("type"));
            // Unfinished messages count as compiled. The flag is used when the message element
            // closes, so it relies on the translation element coming before that.
            compiled = type != u"vanished" && type != u"obsolete";
            current.translation = xml.readElementText();
        } else if (xml.isEndElement() && xml.name() == u"message" && compiled) {
            messages.push_back(current);
        }
    }
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    return messages;
}

// Qt's numbered markers may change order; the "%@" and printf markers are filled in order.
struct Markers
{
    QStringList numbered;
    QStringList ordered;
    int mnemonics = 0;
};

Markers markersOf(const QString& text)
{
    // A doubled percent sign is matched as one marker, so the d in "%%d" is not taken for a
    // number's place. "%1 of %2" gives two numbered markers, "%d x %d pixels" two ordered ones.
    static const QRegularExpression marker(
        QStringLiteral("%(\\d+|@|%|[-+ #0]*\\d*(?:\\.\\d+)?(?:ll|l|h)?[dixXufFeEgGsc])"));
    Markers m;
    for (const QRegularExpressionMatch& match : marker.globalMatch(text)) {
        const QString token = match.captured(0);
        (token.at(1).isDigit() ? m.numbered : m.ordered) << token;
    }
    std::sort(m.numbered.begin(), m.numbered.end());
    QString withoutDoubled = text;
    // A doubled ampersand stands for a visible one and marks no shortcut: "Save && &Close" counts
    // 1.
    withoutDoubled.remove(QStringLiteral("&&"));
    m.mnemonics = static_cast<int>(withoutDoubled.count(QLatin1Char('&')));
    return m;
}

TEST(Translations, EveryTranslationKeepsTheMarkersOfItsSource)
{
    const QDir folder(QStringLiteral(NIMBRA_TRANSLATIONS_DIR));
    const QStringList files = folder.entryList({QStringLiteral("*.ts")}, QDir::Files);
    // With no files the loop would check nothing and the test would pass.
    ASSERT_FALSE(files.isEmpty());
    for (const QString& name : files) {
        for (const Message& message : messagesOf(folder.filePath(name))) {
            // Nothing has been translated yet, so there are no markers to compare.
            if (message.translation.isEmpty())
                continue;
            SCOPED_TRACE(
                (name + QStringLiteral(":%1: ").arg(message.line) + message.source).toStdString());
            const Markers source = markersOf(message.source);
            const Markers translation = markersOf(message.translation);
            EXPECT_EQ(translation.numbered, source.numbered);
            EXPECT_EQ(translation.ordered, source.ordered);
            EXPECT_EQ(translation.mnemonics, source.mnemonics);
        }
    }
}

// Guards the path from the .ts file through lrelease into the resources and the lookup context.
TEST(Translations, TheGermanTranslationIsCompiledInAndFoundByLocalized)
{
    QTranslator german;
    ASSERT_TRUE(german.load(QStringLiteral(":/translations/tandrel_nimbra_de.qm")));
    ASSERT_TRUE(QCoreApplication::installTranslator(&german));
    const struct
    {
        const char* english;
        const char* german;
    } rows[] = {
        {"&File", "&Datei"},           // a call in the window's code
        {"Green / Red", "Grün / Rot"}, // a text the code passes through a table
        {"%d x %d pixels", "%d x %d Pixel"},
        {"Coefficients Calculations - Scatter Gram ROI\nM1\t%@\nM2\t%@\n\n",
         "Coefficients Calculations - Scatter Gram ROI\nM1\t%@\nM2\t%@\n\n"}, // stays English
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.english);
        EXPECT_EQ(nimbra::localized(row.english), QString::fromUtf8(row.german));
    }
    QCoreApplication::removeTranslator(&german);
    // With the translator gone the lookup returns the English text, which also shows that the
    // German above came from this file.
    EXPECT_EQ(nimbra::localized("&File"), QStringLiteral("&File"));
}

} // namespace
