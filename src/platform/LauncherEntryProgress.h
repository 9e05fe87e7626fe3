// Taskbar progress on Linux desktops: the com.canonical.Unity.LauncherEntry
// D-Bus signal, read by KDE Plasma, Dash to Dock and similar docks.
#pragma once

#include "platform/TaskbarProgress.h"

#include <QDBusConnection>
#include <QString>
#include <atomic>

class LauncherEntryProgress : public TaskbarProgress
{
public:
    static constexpr const char* Interface = "com.canonical.Unity.LauncherEntry";
    static constexpr const char* DefaultAppUri = "application://slidora.desktop";

    // Uses the session bus; silent when there is none.
    LauncherEntryProgress();
    // Uses a given connection (tests use a private bus).
    LauncherEntryProgress(const QDBusConnection& connection, const QString& appUri);

    bool IsAvailable() const override;
    void SetProgressValue(std::uint64_t completed, std::uint64_t total) override;
    void SetProgressState(std::uint32_t flags) override;

    static QString ObjectPath(const QString& appUri);

private:
    void SendUpdate();

    QDBusConnection FConnection;
    QString FAppUri;
    std::atomic<double> FProgress{0.0};
    std::atomic<bool> FVisible{false};
    std::atomic<bool> FUrgent{false};
};
