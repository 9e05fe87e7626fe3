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
    ~UrlRecorder() override;

    QStringList Opened;

public slots:
    void Open(const QUrl& url);
};
