// The per-user settings the program reads: on Windows the registry key
// HKCU\Software\Norvel\Slidora, elsewhere an INI file in the user's config folder.
#pragma once

#include <QString>
#include <QVariant>

class AppSettings
{
public:
    static constexpr const char* Organization = "Norvel";
    static constexpr const char* Application = "Slidora";

    // The value of `key` ("My_PPTClipDir", "Database/User", ...), or defaultValue
    // when the key is missing. Read afresh on every call.
    static QVariant Value(const QString& key, const QVariant& defaultValue = {});
    static QString String(const QString& key, const QString& defaultValue = {});

    // Tests and the command-line tool may point the settings at another file.
    static void SetFileOverride(const QString& iniFile);
    static void SetValue(const QString& key, const QVariant& value);
};
