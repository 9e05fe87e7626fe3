// Takes the web addresses the program hands to the desktop, instead of a browser.
#pragma once

#include <QObject>
#include <QStringList>
#include <QUrl>

class UrlRecorder : public QObject
{
    Q_OBJECT

public:
    UrlRecorder();
    // Takes the addresses of these schemes instead ("file", "trash", ...).
    explicit UrlRecorder(const QStringList& Schemes);
    ~UrlRecorder() override;

    QStringList Opened;

private:
    QStringList FSchemes;

public slots:
    void Open(const QUrl& url);
};
