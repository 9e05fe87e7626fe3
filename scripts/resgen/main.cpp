// slidora_resgen: writes the shipped pictures (buttons, stars, shadow, busy indicator, default thumbnail)
// into the Res folder given on the command line. Runs at build time, headless.
#include "BusyAnimation.h"
#include "ButtonSet.h"
#include "Pictures.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QSaveFile>

#include <cstdio>

namespace {

bool WriteBytes(const QString& path, const QByteArray& bytes)
{
    if (bytes.isEmpty())
        return false;
    QSaveFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit();
}

// A build tool has no runtime folder and needs none; the platform's note about it would only clutter build logs.
void QuietMessages(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    if (type == QtDebugMsg || type == QtInfoMsg || message.startsWith(QLatin1String("QStandardPaths:")))
        return;
    std::fprintf(stderr, "%s\n", qPrintable(message));
}

bool Report(bool ok, const QString& what)
{
    if (!ok)
        std::fprintf(stderr, "slidora_resgen: could not write %s\n", qPrintable(QDir::toNativeSeparators(what)));
    return ok;
}

} // namespace

int main(int argc, char** argv)
{
    // Painting needs a GUI application object but never a display.
    qInstallMessageHandler(QuietMessages);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() != 2) {
        std::fprintf(stderr, "usage: slidora_resgen <Res folder>\n");
        return 2;
    }

    const QDir res(args[1]);
    if (!res.mkpath(QStringLiteral("Buttons")) || !res.mkpath(QStringLiteral("Grid"))) {
        Report(false, res.path());
        return 1;
    }
    bool ok = Report(ButtonSet::WriteAll(QDir(res.filePath(QStringLiteral("Buttons")))), res.filePath("Buttons"));
    // Each star also as "@2x", which the grid loads on screens of pixel ratio 2.
    for (const int ratio : {1, 2}) {
        const QString at = ratio == 1 ? QString() : QStringLiteral("@%1x").arg(ratio);
        const QString lit = res.filePath(QStringLiteral("Grid/XingSelected%1.png").arg(at));
        ok = Report(Pictures::GridStar(true, ratio).save(lit, "PNG"), lit) && ok;
        const QString unlit = res.filePath(QStringLiteral("Grid/Xing%1.png").arg(at));
        ok = Report(Pictures::GridStar(false, ratio).save(unlit, "PNG"), unlit) && ok;
    }
    const QString shadow = res.filePath(QStringLiteral("WinShadow.png"));
    ok = Report(Pictures::WindowShadow().save(shadow, "PNG"), shadow) && ok;
    const QString thumb = res.filePath(QStringLiteral("NoThumb.jpg"));
    ok = Report(Pictures::NoThumbnail().save(thumb, "JPEG", 90), thumb) && ok;
    // The application icon in the sizes of the desktop's icon theme folders.
    if (!res.mkpath(QStringLiteral("AppIcon"))) {
        Report(false, res.filePath(QStringLiteral("AppIcon")));
        return 1;
    }
    for (const int size : {16, 32, 48, 64, 128, 256}) {
        const QString icon = res.filePath(QStringLiteral("AppIcon/slidora-%1.png").arg(size));
        ok = Report(Pictures::AppIcon(size).save(icon, "PNG"), icon) && ok;
    }
    const QString busy = res.filePath(QStringLiteral("busy.gif"));
    ok = Report(WriteBytes(busy, BusyAnimation::RenderGif()), busy) && ok;
    return ok ? 0 : 1;
}
