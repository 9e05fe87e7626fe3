// AppSettings over QSettings; an override file replaces the per-user location.
#include "common/AppSettings.h"

#include <QMutex>
#include <QSettings>

#include <memory>

namespace {
QMutex overrideMutex;
QString overrideFile;

std::unique_ptr<QSettings> openSettings()
{
    QMutexLocker lock(&overrideMutex);
    if (!overrideFile.isEmpty())
        return std::make_unique<QSettings>(overrideFile, QSettings::IniFormat);
    return std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope, AppSettings::Organization,
                                       AppSettings::Application);
}
} // namespace

QVariant AppSettings::Value(const QString& key, const QVariant& defaultValue)
{
    return openSettings()->value(key, defaultValue);
}

QString AppSettings::String(const QString& key, const QString& defaultValue)
{
    const QVariant value = Value(key, defaultValue);
    // A value of another type (a number, a list) reads as its text form when it has one.
    return value.canConvert<QString>() ? value.toString() : defaultValue;
}

void AppSettings::SetFileOverride(const QString& iniFile)
{
    QMutexLocker lock(&overrideMutex);
    overrideFile = iniFile;
}

void AppSettings::SetValue(const QString& key, const QVariant& value)
{
    auto settings = openSettings();
    settings->setValue(key, value);
    settings->sync();
}
