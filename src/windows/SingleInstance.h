// One running program per user and display: the first start listens on a
// local socket; a later start hands it "show" and ends. The check is
// serialised by a lock file, so two starts at the same moment cannot both win,
// and a socket left behind by a crashed instance is replaced.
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

signals:
    // Another start asked this instance to show itself.
    void ShowRequested();

private:
    bool HandOver() const;
    void OnConnection();

    QString FName;
    QLocalServer* FServer = nullptr;
};
