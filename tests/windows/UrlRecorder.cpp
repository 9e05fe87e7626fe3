// UrlRecorder: the handler of the web schemes for the length of a test.
#include "windows/UrlRecorder.h"

#include <QDesktopServices>

namespace {
constexpr const char* kSchemes[] = {"http", "https"};
}

UrlRecorder::UrlRecorder()
{
    for (const char* scheme : kSchemes)
        QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), this, "Open");
}

UrlRecorder::~UrlRecorder()
{
    for (const char* scheme : kSchemes)
        QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
}

void UrlRecorder::Open(const QUrl& url)
{
    Opened << url.toString();
}
