// CliFixture: the temporary world of one command-line test.
#include "CliFixture.h"

#include "common/NV_LibraryLayout.h"
#include "support/ClassifiedPackage.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>

// SetUp runs before every test, so each test starts with empty library and data folders and a
// settings file of its own that nothing else shares. The tool finds that file only through the
// environment() below.
void CliFixture::SetUp()
{
    QDir().mkpath(tmp.file("library"));
    QDir().mkpath(tmp.file("data"));
    // The tool reads the per-user settings from $XDG_CONFIG_HOME/Norvel/Slidora.conf.
    QSettings settings(tmp.file("config/Norvel/Slidora.conf"), QSettings::IniFormat);
    // Points the tool's library root at tmp/library and its index at tmp/index.fdb. sync() then
    // puts the file on disk before any test starts the tool.
    settings.setValue(QString::fromLatin1(C_Reg_SoftKey_MyPPTClipDir), tmp.file("library"));
    settings.setValue(QStringLiteral("Database/Database"), tmp.file("index.fdb"));
    settings.sync();
}

QProcessEnvironment CliFixture::environment() const
{
    // The tool inherits the test's own environment, and only the two XDG folders are overridden.
    // It therefore reads the settings written by SetUp and keeps its trash under tmp/data, where
    // trashFiles() looks.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), tmp.file("config"));
    env.insert(QStringLiteral("XDG_DATA_HOME"), tmp.file("data"));
    return env;
}

void CliFixture::start(QProcess& process, const QStringList& arguments) const
{
    start(process, arguments, environment());
}

void CliFixture::start(QProcess& process, const QStringList& arguments, const QProcessEnvironment& env) const
{
    process.setProcessEnvironment(env);
    // The working directory is the temporary folder. waitForStarted lets callers such as the
    // Ctrl+C tests act while the tool is still working.
    process.setWorkingDirectory(tmp.path());
    process.start(BuildBinDir() + QStringLiteral("/slidora-cli"), arguments);
    process.waitForStarted();
}

CliResult CliFixture::run(const QStringList& arguments) const
{
    return run(arguments, environment());
}

CliResult CliFixture::run(const QStringList& arguments, const QProcessEnvironment& env) const
{
    QProcess process;
    start(process, arguments, env);
    return finish(process);
}

CliResult CliFixture::finish(QProcess& process)
{
    // Waits at most 120000 ms. A crash, or a kill by a signal, gives status -1, which no test
    // expects, so it can never pass as exit code 0, 1 or 2.
    process.waitForFinished(120000);
    CliResult result;
    result.status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    result.out = QString::fromUtf8(process.readAllStandardOutput());
    result.err = QString::fromUtf8(process.readAllStandardError());
    return result;
}

QString CliFixture::libraryDir(int level1Index) const
{
    // For example, libraryDir(2) is tmp/library/<C_MyClipDir_Name>/<Level1DirName(2)>, the folder
    // where the tests expect packages of category 2.
    return tmp.file(QStringLiteral("library/") + QString::fromUtf16(C_MyClipDir_Name) + QLatin1Char('/') +
                    TNV_LibraryLayout::Level1DirName(level1Index));
}

QString CliFixture::trashFiles() const
{
    return tmp.file("data/Trash/files");
}

QString CliFixture::makePackage(const QString& name, const QString& category, const QString& keywords,
                                const QString& tags, const QString& subject) const
{
    const QString file = tmp.file(QStringLiteral("in/") + name);
    // The name may hold subfolders, such as folder/sub/c.pptx. The initializer's order (subject,
    // keywords, category, tags) differs from the parameter order. A failed save counts as a test
    // failure, but the path is still returned.
    EXPECT_TRUE(SaveClassifiedPackage(file, {subject, keywords, category, tags}, Qt::green)) << file.toStdString();
    return file;
}

QStringList CliFixture::packagesIn(const QString& folder)
{
    // Only files with the three package suffixes count, and subfolders are skipped. The sorted
    // list compares directly with a literal QStringList.
    QStringList names = QDir(folder).entryList({"*.pptx", "*.potx", "*.ppsx"}, QDir::Files);
    names.sort();
    return names;
}

QStringList CliFixture::listNames(const QStringList& viewArguments) const
{
    // With --paths, each output line is a path. A nonzero status is recorded as a failure, but
    // whatever names were printed are still returned.
    const CliResult result = run(QStringList{QStringLiteral("list")} + viewArguments + QStringList{"--paths"});
    EXPECT_EQ(result.status, 0) << result.err.toStdString();
    QStringList names;
    for (const QString& line : result.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        names << QFileInfo(line).fileName();
    names.sort();
    return names;
}
