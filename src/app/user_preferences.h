#pragma once

#include <QByteArray>
#include <QColor>
#include <QHash>
#include <QString>
#include <QVariant>
#include <array>
#include <optional>

class QSettings;

namespace nimbra {

// The keys of the stored preferences, by index.
inline constexpr std::array<const char*, 16> preferenceKeys = {
    "Default Image Scale", // 0
    "Image Drawer Open On Launch",
    "Use iPhoto 2 Image Libraries",
    "Enable Fill ROI",
    "Opacity Value", // 4
    "ROI Type",
    "Export Settings",
    "ROI Border Color",
    "ROI Fill Color", // 8
    "Organize Export Data",
    "PDF Paper Size",
    "Export Data Type",
    "Export Image Type", // 12
    "Export Directory",
    "Use Image Directory",
    "Image Directory",
};

QString preferenceKey(int index);

// The user's home folder, and its pictures folder under the localized name of "Pictures".
QString defaultExportDirectory();
QString defaultImageDirectory();

// The sixteen preferences, each initialised to its default. Four of them shape the region
// marker (enableFillROI, roiOpacity, roiBorderColor, roiFillColor); the others are only kept. A
// colour is absent when its stored value could not be read.
struct UserPreferences
{
    int defaultImageScale = 1;
    bool imageDrawerOpenOnLaunch = false;
    bool useIPhotoImageLibraries = false;
    bool enableFillROI = true;
    float roiOpacity = 0.2f;
    int roiType = 0;
    int exportSettings = 1;
    std::optional<QColor> roiBorderColor = QColor(Qt::red);
    std::optional<QColor> roiFillColor = QColor(Qt::white);
    bool organizeExportData = true;
    int pdfPaperSize = 0;
    int exportDataType = 0;
    int exportImageType = 0;
    QString exportDirectory = defaultExportDirectory();
    bool useImageDirectory = false;
    QString imageDirectory = defaultImageDirectory();

    friend bool operator==(const UserPreferences&, const UserPreferences&) = default;
};

// A colour as stored: "#AARRGGBB", eight bits per channel.
QString colorToString(const QColor& color);
// Only the exact "#AARRGGBB" form is read; anything else gives no colour.
std::optional<QColor> colorFromString(const QString& text);

// Typed reads and writes over a settings store, with a layer of registered defaults that answers
// for every key never set. The defaults live only as long as this object; nothing registers them
// in the settings file. The settings object must outlive the store.
class UserDefaults
{
public:
    explicit UserDefaults(QSettings& settings) : settings_(settings) {}

    void registerDefaults(const QHash<QString, QVariant>& defaults);

    // The stored value, else the registered default, else an invalid QVariant.
    QVariant objectForKey(const QString& key) const;
    // Each read converts what it finds as QVariant does, 0 / false / empty when it cannot.
    int integerForKey(const QString& key) const;
    bool boolForKey(const QString& key) const;
    float floatForKey(const QString& key) const;
    QString stringForKey(const QString& key) const;
    QByteArray dataForKey(const QString& key) const;

    void setInteger(int value, const QString& key);
    void setBool(bool value, const QString& key);
    void setFloat(float value, const QString& key);
    void setString(const QString& value, const QString& key);
    void setData(const QByteArray& value, const QString& key);
    // Forgets the stored value, so the registered default answers again.
    void removeObjectForKey(const QString& key);

    QSettings& settings() { return settings_; }

private:
    QSettings& settings_;
    QHash<QString, QVariant> registered_;
};

// Registers every key's default (UserPreferences{}), each in its stored type, colours as strings.
void registerDefaults(UserDefaults& store);
// Fills all sixteen fields from the store; an unreadable colour becomes no colour.
void restoreUserPreferences(UserPreferences& preferences, const UserDefaults& store);
// Writes all sixteen fields, changed or not. An absent colour removes its key, so the default
// colour answers at the next launch.
void saveUserPreferences(const UserPreferences& preferences, UserDefaults& store);

} // namespace nimbra
