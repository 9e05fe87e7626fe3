// Helper of bench/window.sh (not named bench_* because the script, not run.sh,
// drives it): `fill <rows> <package>` makes the index, `drive <suffix>` runs
// the main window over it. The program folder is build/bin, beside bench/.
#include "WindowBench.h"

#include "common/ProgramFolder.h"

#include <QApplication>
#include <QDir>
#include <cstdio>

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    const QString binFolder = QDir::cleanPath(QCoreApplication::applicationDirPath() + QStringLiteral("/../bin"));
    ProgramFolder::SetOverride(binFolder);
    if (arguments.size() == 4 && arguments[1] == QStringLiteral("fill"))
        return FillWindowBenchIndex(arguments[2].toInt(), arguments[3], binFolder);
    if (arguments.size() == 3 && arguments[1] == QStringLiteral("drive"))
        return DriveWindowBench(binFolder, arguments[2]);
    std::fprintf(stderr, "usage: window_bench_tool fill <rows> <package> | drive <suffix>\n");
    return 2;
}
