/*
 * Loads a JSON dictionary from the application's resources once and answers lookups on it by key.
 * Missing keys and values of the wrong type come back as empty strings or lists, so callers need
 * no error handling.
 */
#include "app/bundle_info.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>

namespace nimbra {

namespace {

QJsonObject readCompiledDictionary()
{
    QFile file(QStringLiteral(":/Info.json"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // Invalid JSON, or a top level that is not an object, gives an empty object, the same result
    // as a resource that cannot be opened.
    return QJsonDocument::fromJson(file.readAll()).object();
}

QStringList strings(const QJsonValue& value)
{
    QStringList out;
    for (const QJsonValue& v : value.toArray())
        if (v.isString())
            out << v.toString();
    return out;
}

} // namespace

BundleInfo& BundleInfo::mainBundle()
{
    // Built on the first call; the reference lets an assignment replace what later callers see.
    static BundleInfo bundle(readCompiledDictionary());
    return bundle;
}

QString BundleInfo::stringForKey(const QString& key) const
{
    const QJsonValue v = dictionary_.value(key);
    return v.isString() ? v.toString() : QString();
}

QList<DocumentType> BundleInfo::documentTypes() const
{
    QList<DocumentType> types;
    // An entry that is not an object still yields a DocumentType, with empty fields.
    for (const QJsonValue& v : dictionary_.value(QStringLiteral("CFBundleDocumentTypes")).toArray()) {
        const QJsonObject o = v.toObject();
        types.push_back(DocumentType{o.value(QStringLiteral("CFBundleTypeName")).toString(),
                                     strings(o.value(QStringLiteral("CFBundleTypeExtensions"))),
                                     strings(o.value(QStringLiteral("CFBundleTypeOSTypes"))),
                                     strings(o.value(QStringLiteral("MimeTypes")))});
    }
    return types;
}

} // namespace nimbra
