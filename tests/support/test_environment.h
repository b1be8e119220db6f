/*
 * Keeps settings and user folders of a test program inside one temporary directory, which
 * QTemporaryDir removes at destruction. The constructor sets the environment variables, so it has
 * to run before code that reads them; applyApplicationSettings() then redirects QSettings and must
 * come before the first QSettings object is created.
 */
#pragma once

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

namespace nimbra::test {

// Points HOME, the XDG folders and QSettings into a temporary folder for the life of the program.
class IsolatedEnvironment
{
public:
    IsolatedEnvironment()
    {
        const QByteArray root = dir_.path().toLocal8Bit();
        qputenv("HOME", root);
        qputenv("XDG_CONFIG_HOME", root + "/config");
        qputenv("XDG_DATA_HOME", root + "/data");
        qputenv("XDG_CACHE_HOME", root + "/cache");
        qputenv("XDG_RUNTIME_DIR", root + "/runtime");
        QDir().mkpath(dir_.path() + QStringLiteral("/runtime"));
        // The XDG rules require a runtime folder that only its owner can access.
        QFile::setPermissions(dir_.path() + QStringLiteral("/runtime"),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    void applyApplicationSettings()
    {
        QCoreApplication::setOrganizationName(QStringLiteral("TandrelTests"));
        QCoreApplication::setApplicationName(QStringLiteral("Tandrel Nimbra Tests"));
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                           dir_.path() + QStringLiteral("/config"));
    }

    QString path() const { return dir_.path(); }

private:
    QTemporaryDir dir_;
};

} // namespace nimbra::test
