// UrlRecorder: the handler of the web schemes (or the ones given) for the length of a test.
#include "windows/UrlRecorder.h"

#include <QDesktopServices>

UrlRecorder::UrlRecorder() : UrlRecorder({QStringLiteral("http"), QStringLiteral("https")}) {}

UrlRecorder::UrlRecorder(const QStringList& Schemes) : FSchemes(Schemes)
{
    for (const QString& scheme : FSchemes)
        QDesktopServices::setUrlHandler(scheme, this, "Open");
}

UrlRecorder::~UrlRecorder()
{
    for (const QString& scheme : FSchemes)
        QDesktopServices::unsetUrlHandler(scheme);
}

void UrlRecorder::Open(const QUrl& url)
{
    Opened << url.toString();
}
