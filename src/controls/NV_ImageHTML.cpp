// Loading the link image's section and picture, and opening its address.
#include "controls/NV_ImageHTML.h"

#include "common/DebugMode.h"

#include "common/PathJoin.h"
#include "common/ProgramFolder.h"
#include "controls/NV_LookXml.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QMouseEvent>
#include <QMovie>
#include <QPixmap>
#include <QRegularExpression>
#include <QUrl>

namespace {
// "scheme://" at the start (https, ftp, file, ...) or "mailto:": the address says how to reach
// it already. A host with a port ("example.org:8080") is no scheme, as "//" does not follow.
bool HasScheme(const QString& Url)
{
    static const QRegularExpression scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]*://"));
    return scheme.match(Url).hasMatch() || Url.startsWith(QLatin1String("mailto:"), Qt::CaseInsensitive);
}
} // namespace

QString LinkAddress(const QString& Url)
{
    return Url.contains(csPrefix) || HasScheme(Url) ? Url : csPrefix + Url;
}

bool OpenUrl(const QString& Url)
{
    // Handed to the desktop's URL handler as one address, never to a shell.
    return QDesktopServices::openUrl(QUrl(LinkAddress(Url), QUrl::TolerantMode));
}

TNV_ImageHTML::TNV_ImageHTML(QWidget* parent) : QLabel(parent)
{
    setCursor(Qt::PointingHandCursor);
    setAlignment(Qt::AlignCenter);
}

TNV_ImageHTML::~TNV_ImageHTML() = default;

bool TNV_ImageHTML::IsImageGif() const
{
    return FImageFileName.endsWith(QLatin1String(".gif"), Qt::CaseSensitive);
}

bool TNV_ImageHTML::LoadFromXML(const QString& FileName)
{
    return GuardedCall(false, [&]() -> bool {
        TNV_LookXml look;
        const TNV_LookXmlNode* node = look.LoadSection(FileName, C_XML_Node_ImageHTML);
        if (node == nullptr)
            return false;
        FUrl = node->AttributeText(C_XML_Url);
        const QString picture =
            JoinPath(JoinPath(ProgramFolder::Path(), QStringLiteral("Res")), node->AttributeText(C_XML_Image));
        if (!node->AttributeText(C_XML_Image).isEmpty() && QFileInfo(picture).isFile()) {
            FImageFileName = picture;
            if (IsImageGif()) {
                auto movie = std::make_unique<QMovie>(picture, QByteArray("gif"));
                setMovie(movie.get());
                movie->start();
                FMovie = std::move(movie);
            } else {
                setMovie(nullptr);
                FMovie.reset();
                setPixmap(QPixmap(picture));
            }
        }
        return true;
    });
}

void TNV_ImageHTML::mousePressEvent(QMouseEvent* event)
{
    QLabel::mousePressEvent(event);
    if (event->button() == Qt::LeftButton)
        FPressed = true;
}

void TNV_ImageHTML::mouseReleaseEvent(QMouseEvent* event)
{
    QLabel::mouseReleaseEvent(event);
    if (event->button() != Qt::LeftButton)
        return;
    if (FPressed && rect().contains(event->position().toPoint()))
        emit Click();
    FPressed = false;
    if (!FUrl.isEmpty())
        OpenUrl(FUrl);
}
