#pragma once

#include <QJsonObject>
#include <QString>
#include <QStringList>

namespace nimbra {

struct DocumentType
{
    QString name;
    QStringList extensions; // "CFBundleTypeExtensions"
    QStringList osTypes;    // "CFBundleTypeOSTypes": four-character file type codes
    QStringList mimeTypes;
};

// The application's information dictionary (resources/Info.json): document types, help book,
// version strings and the maker's addresses.
class BundleInfo
{
public:
    BundleInfo() = default;
    explicit BundleInfo(QJsonObject dictionary) : dictionary_(std::move(dictionary)) {}

    // The dictionary compiled into the application. Tests may assign another one.
    static BundleInfo& mainBundle();

    // The string under the key; a null string when the key is missing or not a string.
    QString stringForKey(const QString& key) const;
    QList<DocumentType> documentTypes() const;
    const QJsonObject& dictionary() const { return dictionary_; }

private:
    QJsonObject dictionary_;
};

} // namespace nimbra
