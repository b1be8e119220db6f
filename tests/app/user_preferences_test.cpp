/*
 * Checks that a preference record written to a settings file reads back the same, and that the
 * typed key-value store beneath it falls back on registered defaults. The fixture owns one
 * temporary ini file; quit() and storeRaw() write it, launch() reads it, and each opens its own
 * QSettings on the same path, so tests chain them like successive runs of the application. The
 * last two tests use the store and the colour strings directly, without the fixture.
 */
#include "app/user_preferences.h"

#include <QDir>
#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

namespace nimbra {
namespace {

// Has to match exactly what a quit writes: a key added to or dropped from the saved record needs
// the same change here. The order is free, since the test sorts both sides.
const QStringList allSixteenKeys = {"Default Image Scale",
                                    "Image Drawer Open On Launch",
                                    "Use iPhoto 2 Image Libraries",
                                    "Enable Fill ROI",
                                    "Opacity Value",
                                    "ROI Type",
                                    "Export Settings",
                                    "ROI Border Color",
                                    "ROI Fill Color",
                                    "Organize Export Data",
                                    "PDF Paper Size",
                                    "Export Data Type",
                                    "Export Image Type",
                                    "Export Directory",
                                    "Use Image Directory",
                                    "Image Directory"};

// One settings file that successive "launches" open afresh.
class PreferencesStore : public testing::Test
{
protected:
    QString path() const { return dir_.filePath(QStringLiteral("settings.ini")); }
    std::unique_ptr<QSettings> open() const
    {
        return std::make_unique<QSettings>(path(), QSettings::IniFormat);
    }

    // Registers the defaults and reads the record, as a launch does.
    UserPreferences launch() const
    {
        auto settings = open();
        UserDefaults store(*settings);
        // The defaults are not kept in the file, so they are registered again at each launch,
        // before anything is read.
        registerDefaults(store);
        UserPreferences preferences;
        preferences.roiOpacity = -7.0f; // so a value left unread shows
        preferences.defaultImageScale = -7;
        restoreUserPreferences(preferences, store);
        return preferences;
    }

    // Returns nothing because ASSERT_EQ needs a void function; a failure leaves only this helper
    // and the calling test goes on.
    void quit(const UserPreferences& preferences) const
    {
        auto settings = open();
        UserDefaults store(*settings);
        registerDefaults(store);
        saveUserPreferences(preferences, store);
        settings->sync();
        ASSERT_EQ(settings->status(), QSettings::NoError);
    }

    void storeRaw(const QString& key, const QVariant& value) const
    {
        auto settings = open();
        // Reaches the file when the QSettings is destroyed at the end of this function.
        settings->setValue(key, value);
    }

private:
    // Each test gets a fixture of its own and the directory goes with it, so no settings carry
    // over between tests.
    QTemporaryDir dir_;
};

TEST_F(PreferencesStore, FirstLaunchGivesTheDefaults)
{
    const UserPreferences preferences = launch();
    // Ties the registered defaults to the initial values of the record. The lines below pin
    // several values themselves, since a change made in both places would still compare equal.
    EXPECT_EQ(preferences, UserPreferences{});
    EXPECT_EQ(preferences.roiBorderColor, QColor(255, 0, 0));
    EXPECT_EQ(preferences.roiFillColor, QColor(255, 255, 255));
    EXPECT_EQ(preferences.roiOpacity, 0.2f);
    EXPECT_TRUE(preferences.enableFillROI);
    EXPECT_EQ(preferences.defaultImageScale, 1);
    EXPECT_EQ(preferences.exportSettings, 1);
    EXPECT_TRUE(preferences.organizeExportData);
    EXPECT_EQ(preferences.exportDirectory, QDir::homePath());
    EXPECT_EQ(preferences.imageDirectory, QDir::homePath() + "/Pictures");
    // Registering writes nothing.
    EXPECT_TRUE(open()->allKeys().isEmpty());
}

TEST_F(PreferencesStore, EveryValueWrittenAtQuitReadsBackEqual)
{
    UserPreferences changed;
    changed.defaultImageScale = 3;
    changed.imageDrawerOpenOnLaunch = true;
    changed.useIPhotoImageLibraries = true;
    changed.enableFillROI = false;
    changed.roiOpacity = 0.37f;
    changed.roiType = 2;
    changed.exportSettings = 0;
    // An alpha other than 255 shows that it is stored too: as a string this colour is #4e0c2238,
    // alpha first.
    changed.roiBorderColor = QColor(12, 34, 56, 78);
    changed.roiFillColor = QColor(0, 200, 100);
    changed.organizeExportData = false;
    changed.pdfPaperSize = 4;
    changed.exportDataType = 5;
    changed.exportImageType = 6;
    changed.exportDirectory = QStringLiteral("/data/résultats");
    changed.useImageDirectory = true;
    // An unquoted comma in an ini value makes QSettings read a list, so this path comes back whole
    // only if it was quoted.
    changed.imageDirectory = QStringLiteral("/data/images, the = ones");
    quit(changed);
    EXPECT_EQ(launch(), changed);

    // Compared exactly, so the stored form needs enough digits: 0.99999994 is the float just below
    // 1 and would become 1 if rounded to six decimals.
    for (const float opacity : {0.0f, 1.0f, 0.1f, 0.3333333f, 0.99999994f}) {
        changed.roiOpacity = opacity;
        quit(changed);
        EXPECT_EQ(launch().roiOpacity, opacity);
    }
}

TEST_F(PreferencesStore, QuitWritesAllSixteenKeysEveryTime)
{
    // Even values equal to the registered defaults have to reach the file.
    quit(UserPreferences{});
    auto settings = open();
    QStringList keys = settings->allKeys();
    keys.sort();
    QStringList expected = allSixteenKeys;
    expected.sort();
    EXPECT_EQ(keys, expected);
    EXPECT_EQ(settings->value("ROI Border Color").toString(), QStringLiteral("#ffff0000"));
    EXPECT_EQ(settings->value("ROI Fill Color").toString(), QStringLiteral("#ffffffff"));
}

TEST_F(PreferencesStore, UnknownAndUnusedKeysSurviveALaunchAndAQuit)
{
    storeRaw("Some Other Program Key", "kept");
    storeRaw("PDF Paper Size", 3);
    storeRaw("Export Directory", "/somewhere/else");
    storeRaw("Use iPhoto 2 Image Libraries", true);
    // launch() finishes before quit() opens the file, so the three preferences travel through the
    // record and are written back, while the foreign key is left alone.
    quit(launch());
    auto settings = open();
    EXPECT_EQ(settings->value("Some Other Program Key").toString(), QStringLiteral("kept"));
    EXPECT_EQ(settings->value("PDF Paper Size").toInt(), 3);
    EXPECT_EQ(settings->value("Export Directory").toString(), QStringLiteral("/somewhere/else"));
    EXPECT_TRUE(settings->value("Use iPhoto 2 Image Libraries").toBool());
}

TEST_F(PreferencesStore, UnreadableColourGivesNoColourAndTheDefaultAfterTheNextQuit)
{
    const QVariant corrupt[] = {
        "not a colour", "#12345678X", "#ff00ff", "#GG000000", "", 5, QByteArray("\xff\x00\x01", 3)};
    for (const QVariant& value : corrupt) {
        SCOPED_TRACE(value.toString().toStdString());
        storeRaw("ROI Fill Color", value);
        const UserPreferences preferences = launch();
        EXPECT_FALSE(preferences.roiFillColor.has_value());
        EXPECT_EQ(preferences.roiBorderColor, QColor(Qt::red));
        quit(preferences);
        // Quitting with no fill colour has to leave the key so that it reads as the registered
        // white.
        EXPECT_EQ(launch().roiFillColor, QColor(Qt::white));
    }
}

TEST(UserDefaults, TypedReadsAnswerTheRegisteredDefaultUntilSet)
{
    QTemporaryDir dir;
    QSettings settings(dir.filePath("s.ini"), QSettings::IniFormat);
    UserDefaults store(settings);
    store.registerDefaults(
        {{"i", 7}, {"b", true}, {"f", 0.5f}, {"s", "text"}, {"d", QByteArray("\x01\x02", 2)}});
    EXPECT_EQ(store.integerForKey("i"), 7);
    EXPECT_TRUE(store.boolForKey("b"));
    EXPECT_EQ(store.floatForKey("f"), 0.5f);
    EXPECT_EQ(store.stringForKey("s"), QStringLiteral("text"));
    EXPECT_EQ(store.dataForKey("d"), QByteArray("\x01\x02", 2));
    EXPECT_EQ(store.integerForKey("never registered"), 0);
    EXPECT_FALSE(store.objectForKey("never registered").isValid());

    store.setInteger(-3, "i");
    store.setBool(false, "b");
    store.setFloat(0.25f, "f");
    store.setString("other", "s");
    // The length is given because the first byte is zero, where a plain C string would end.
    store.setData(QByteArray("\x00\xff", 2), "d");
    settings.sync();
    QSettings reopened(dir.filePath("s.ini"), QSettings::IniFormat);
    // Nothing is registered in this store, so a number or text that had not reached the file could
    // not be masked by the earlier defaults.
    UserDefaults again(reopened);
    EXPECT_EQ(again.integerForKey("i"), -3);
    EXPECT_FALSE(again.boolForKey("b"));
    EXPECT_EQ(again.floatForKey("f"), 0.25f);
    EXPECT_EQ(again.stringForKey("s"), QStringLiteral("other"));
    EXPECT_EQ(again.dataForKey("d"), QByteArray("\x00\xff", 2));

    // No type check: a value of the wrong kind reads as the conversion gives it.
    again.setString("many", "i");
    EXPECT_EQ(again.integerForKey("i"), 0);
    again.removeObjectForKey("i");
    EXPECT_EQ(again.integerForKey("i"), 0); // nothing registered in this store
}

TEST(UserPreferences, ColourStrings)
{
    EXPECT_EQ(colorToString(QColor(1, 2, 3, 4)), QStringLiteral("#04010203"));
    EXPECT_EQ(colorFromString("#04010203"), QColor(1, 2, 3, 4));
    // Hex digits count in either case, and an alpha of ff equals the opaque colour that QColor
    // makes from three values.
    EXPECT_EQ(colorFromString("#FFaBcDeF"), QColor(0xab, 0xcd, 0xef));
    EXPECT_EQ(colorToString(QColor::fromHsv(120, 255, 255)), QStringLiteral("#ff00ff00"));
    EXPECT_FALSE(colorFromString("red"));
    // The length is right, but a sign is not a hex digit, although number parsers often accept
    // one.
    EXPECT_FALSE(colorFromString("#+1234567"));
    EXPECT_FALSE(colorFromString(" #ff000000"));
}

} // namespace
} // namespace nimbra
