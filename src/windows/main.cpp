// Entry routine of the desktop program.
#include <QApplication>
#include <QTextStream>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Norvel"));
    QApplication::setApplicationName(QStringLiteral("Slidora"));
    QTextStream(stderr) << "The main window is not built yet; use slidora-cli.\n";
    return 0;
}
