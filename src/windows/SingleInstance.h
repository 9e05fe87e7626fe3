// One running program per user and display: the first start listens on a
// local socket; a later start hands it "show" and ends. The check is
// serialised by a lock file, so two starts at the same moment cannot both win,
// and a socket left behind by a crashed instance is replaced. The later
// start's activation token travels with the request: a Wayland compositor
// lets the first instance raise itself only with it.
#pragma once

#include <QObject>
#include <QString>

class QLocalServer;

class SingleInstance : public QObject
{
    Q_OBJECT

public:
    // Name: the socket's name; empty takes the one of this user and display.
    explicit SingleInstance(const QString& Name = QString(), QObject* Parent = nullptr);
    ~SingleInstance() override;

    static QString DefaultName();
    // True when this process is now the one instance; false when another one
    // took the "show" request (this process should then end).
    bool Claim();
    const QString& Name() const { return FName; }

    // The activation token of the start that asked last; empty when it had none.
    const QString& LastActivationToken() const { return FLastActivationToken; }

signals:
    // Another start asked this instance to show itself. While the handlers
    // run, its activation token (if any) is in XDG_ACTIVATION_TOKEN, where
    // Qt's Wayland support takes it when a window asks to be activated.
    void ShowRequested();

private:
    bool HandOver() const;
    void OnConnection();

    QString FName;
    QLocalServer* FServer = nullptr;
    QString FLastActivationToken;
};
