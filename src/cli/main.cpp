// slidora-cli: the library operations from a terminal.
#include <QCoreApplication>
#include <QTextStream>

namespace {
const char* const usage = R"(Usage: slidora-cli <command> [options]

Commands:
  --help        show this text

The library commands arrive with the library core.
)";
}

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Norvel"));
    QCoreApplication::setApplicationName(QStringLiteral("Slidora"));
    const QStringList args = QCoreApplication::arguments().mid(1);
    if (args.isEmpty() || args.first() == QLatin1String("--help") || args.first() == QLatin1String("-h")) {
        QTextStream(stdout) << usage;
        return args.isEmpty() ? 2 : 0;
    }
    QTextStream(stderr) << "slidora-cli: unknown command '" << args.first() << "'\n" << usage;
    return 2;
}
