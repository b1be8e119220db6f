/*
 * Moves the preferences between a UserPreferences struct and QSettings by way of UserDefaults,
 * which answers from the settings first and from its registered defaults second. registerDefaults
 * must run before restoreUserPreferences; otherwise a key never stored reads as 0, false or empty
 * text, and a colour as absent. Registering, restoring and saving find their keys through the same
 * KeyIndex values, so a preference has to appear in all three. Colours travel as text and are
 * parsed strictly on the way back.
 */
#include "app/user_preferences.h"

#include "app/localization.h"

#include <QDir>
#include <QSettings>

namespace nimbra {

namespace {

// Each value is a position in preferenceKeys, so the two lists must change together. For example,
// roiOpacityKey is 4 and entry 4 there is "Opacity Value"; a name inserted before it would send
// the opacity to another key.
enum KeyIndex {
    defaultImageScaleKey = 0,
    imageDrawerOpenOnLaunchKey = 1,
    useIPhotoImageLibrariesKey = 2,
    enableFillROIKey = 3,
    roiOpacityKey = 4,
    roiTypeKey = 5,
    exportSettingsKey = 6,
    roiBorderColorKey = 7,
    roiFillColorKey = 8,
    organizeExportDataKey = 9,
    pdfPaperSizeKey = 10,
    exportDataTypeKey = 11,
    exportImageTypeKey = 12,
    exportDirectoryKey = 13,
    useImageDirectoryKey = 14,
    imageDirectoryKey = 15,
};

QString key(KeyIndex index)
{
    return preferenceKey(index);
}

// A key with neither a stored nor a registered value reads as an empty string, which fails the
// length check in colorFromString and gives no colour.
std::optional<QColor> readColor(const UserDefaults& store, KeyIndex index)
{
    return colorFromString(store.stringForKey(key(index)));
}

void writeColor(UserDefaults& store, const std::optional<QColor>& color, KeyIndex index)
{
    if (color)
        store.setString(colorToString(*color), key(index));
    else
        store.removeObjectForKey(key(index));
}

// Returns 0 to 15, or -1 for any other character. Both letter cases count: 'c' and 'C' each give
// 12.
int hexDigit(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= '0' && u <= '9')
        return u - '0';
    if (u >= 'a' && u <= 'f')
        return u - 'a' + 10;
    if (u >= 'A' && u <= 'F')
        return u - 'A' + 10;
    return -1;
}

} // namespace

// at() checks the range: 16 throws std::out_of_range, and so does a negative index, which the cast
// turns into a huge one.
QString preferenceKey(int index)
{
    return QString::fromLatin1(preferenceKeys.at(std::size_t(index)));
}

QString defaultExportDirectory()
{
    return QDir::homePath();
}

QString defaultImageDirectory()
{
    return QDir::homePath() + QLatin1Char('/') + localized("Pictures");
}

// toRgb() lets a colour held in another model, such as HSV, be written by its red, green and blue.
// Qt::red becomes "#ffff0000", alpha first.
QString colorToString(const QColor& color)
{
    return color.toRgb().name(QColor::HexArgb);
}

std::optional<QColor> colorFromString(const QString& text)
{
    if (text.size() != 9 || text[0] != QLatin1Char('#'))
        return std::nullopt;
    // The length check leaves exactly eight digits of four bits each, so they fill the 32-bit
    // value without overflow. "#80ff0000" ends as 0x80ff0000: alpha 128, red 255, green and blue
    // 0.
    QRgb argb = 0;
    for (qsizetype i = 1; i < text.size(); ++i) {
        const int digit = hexDigit(text[i]);
        if (digit < 0)
            return std::nullopt;
        argb = (argb << 4) | QRgb(digit);
    }
    // fromRgba keeps the alpha byte, which QColor's QRgb constructor would ignore.
    return QColor::fromRgba(argb);
}

// Adds to the layer already there: a key given again takes the new value, and keys not in this
// call keep theirs.
void UserDefaults::registerDefaults(const QHash<QString, QVariant>& defaults)
{
    for (auto it = defaults.begin(); it != defaults.end(); ++it)
        registered_.insert(it.key(), it.value());
}

QVariant UserDefaults::objectForKey(const QString& key) const
{
    // Presence decides, not the value, so a stored 0 or false still beats the default. An opacity
    // saved as 0 reads back as 0, not as the registered 0.2.
    if (settings_.contains(key))
        return settings_.value(key);
    return registered_.value(key);
}

int UserDefaults::integerForKey(const QString& key) const
{
    return objectForKey(key).toInt();
}

bool UserDefaults::boolForKey(const QString& key) const
{
    return objectForKey(key).toBool();
}

float UserDefaults::floatForKey(const QString& key) const
{
    return objectForKey(key).toFloat();
}

QString UserDefaults::stringForKey(const QString& key) const
{
    return objectForKey(key).toString();
}

QByteArray UserDefaults::dataForKey(const QString& key) const
{
    return objectForKey(key).toByteArray();
}

void UserDefaults::setInteger(int value, const QString& key)
{
    settings_.setValue(key, value);
}

void UserDefaults::setBool(bool value, const QString& key)
{
    settings_.setValue(key, value);
}

void UserDefaults::setFloat(float value, const QString& key)
{
    settings_.setValue(key, value);
}

void UserDefaults::setString(const QString& value, const QString& key)
{
    settings_.setValue(key, value);
}

void UserDefaults::setData(const QByteArray& value, const QString& key)
{
    settings_.setValue(key, value);
}

void UserDefaults::removeObjectForKey(const QString& key)
{
    settings_.remove(key);
}

void registerDefaults(UserDefaults& store)
{
    // The initialisers in UserPreferences are the single source of these defaults. Both colours
    // are set there, so they can be dereferenced below without a check.
    const UserPreferences d;
    QHash<QString, QVariant> defaults;
    defaults.insert(key(defaultImageScaleKey), d.defaultImageScale);
    defaults.insert(key(imageDrawerOpenOnLaunchKey), d.imageDrawerOpenOnLaunch);
    defaults.insert(key(useIPhotoImageLibrariesKey), d.useIPhotoImageLibraries);
    defaults.insert(key(enableFillROIKey), d.enableFillROI);
    defaults.insert(key(roiOpacityKey), d.roiOpacity);
    defaults.insert(key(roiTypeKey), d.roiType);
    defaults.insert(key(exportSettingsKey), d.exportSettings);
    defaults.insert(key(roiBorderColorKey), colorToString(*d.roiBorderColor));
    defaults.insert(key(roiFillColorKey), colorToString(*d.roiFillColor));
    defaults.insert(key(organizeExportDataKey), d.organizeExportData);
    defaults.insert(key(pdfPaperSizeKey), d.pdfPaperSize);
    defaults.insert(key(exportDataTypeKey), d.exportDataType);
    defaults.insert(key(exportImageTypeKey), d.exportImageType);
    defaults.insert(key(exportDirectoryKey), d.exportDirectory);
    defaults.insert(key(useImageDirectoryKey), d.useImageDirectory);
    defaults.insert(key(imageDirectoryKey), d.imageDirectory);
    store.registerDefaults(defaults);
}

void restoreUserPreferences(UserPreferences& p, const UserDefaults& store)
{
    p.defaultImageScale = store.integerForKey(key(defaultImageScaleKey));
    p.imageDrawerOpenOnLaunch = store.boolForKey(key(imageDrawerOpenOnLaunchKey));
    p.useIPhotoImageLibraries = store.boolForKey(key(useIPhotoImageLibrariesKey));
    p.enableFillROI = store.boolForKey(key(enableFillROIKey));
    p.roiOpacity = store.floatForKey(key(roiOpacityKey));
    p.roiType = store.integerForKey(key(roiTypeKey));
    p.exportSettings = store.integerForKey(key(exportSettingsKey));
    p.roiBorderColor = readColor(store, roiBorderColorKey);
    p.roiFillColor = readColor(store, roiFillColorKey);
    p.organizeExportData = store.boolForKey(key(organizeExportDataKey));
    p.pdfPaperSize = store.integerForKey(key(pdfPaperSizeKey));
    p.exportDataType = store.integerForKey(key(exportDataTypeKey));
    p.exportImageType = store.integerForKey(key(exportImageTypeKey));
    p.exportDirectory = store.stringForKey(key(exportDirectoryKey));
    p.useImageDirectory = store.boolForKey(key(useImageDirectoryKey));
    p.imageDirectory = store.stringForKey(key(imageDirectoryKey));
}

// An absent colour does not survive a round trip: its key is removed, and restoring from the same
// store yields the registered colour.
void saveUserPreferences(const UserPreferences& p, UserDefaults& store)
{
    writeColor(store, p.roiFillColor, roiFillColorKey);
    writeColor(store, p.roiBorderColor, roiBorderColorKey);
    store.setFloat(p.roiOpacity, key(roiOpacityKey));
    store.setBool(p.enableFillROI, key(enableFillROIKey));
    store.setInteger(p.roiType, key(roiTypeKey));
    store.setInteger(p.exportSettings, key(exportSettingsKey));
    store.setInteger(p.defaultImageScale, key(defaultImageScaleKey));
    store.setBool(p.imageDrawerOpenOnLaunch, key(imageDrawerOpenOnLaunchKey));
    store.setBool(p.useIPhotoImageLibraries, key(useIPhotoImageLibrariesKey));
    store.setBool(p.organizeExportData, key(organizeExportDataKey));
    store.setInteger(p.pdfPaperSize, key(pdfPaperSizeKey));
    store.setInteger(p.exportDataType, key(exportDataTypeKey));
    store.setInteger(p.exportImageType, key(exportImageTypeKey));
    store.setString(p.exportDirectory, key(exportDirectoryKey));
    store.setBool(p.useImageDirectory, key(useImageDirectoryKey));
    store.setString(p.imageDirectory, key(imageDirectoryKey));
}

} // namespace nimbra
