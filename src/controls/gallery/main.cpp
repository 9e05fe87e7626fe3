// slidora-gallery: shows every owner-drawn control with sample data;
// `--screenshot DIR` writes a PNG of each control in chosen states and exits.
#include "GalleryWindow.h"

#include <QApplication>
#include <QCommandLineParser>
#include <cstdio>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Shows the Slidora controls with sample data."));
    parser.addHelpOption();
    const QCommandLineOption screenshot(QStringLiteral("screenshot"),
                                        QStringLiteral("Write a PNG of each control into <dir> and exit."),
                                        QStringLiteral("dir"));
    parser.addOption(screenshot);
    parser.process(app);

    GalleryWindow window;
    window.show();
    if (parser.isSet(screenshot)) {
        const bool ok = window.WriteScreenshots(parser.value(screenshot));
        std::fprintf(ok ? stdout : stderr, "%s %s\n", ok ? "screenshots written to" : "could not write screenshots to",
                     qPrintable(parser.value(screenshot)));
        return ok ? 0 : 1;
    }
    return app.exec();
}
