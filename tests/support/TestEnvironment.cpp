// SlidoraTestEnvironment: a private settings file and program folder per run.
#include "support/TestEnvironment.h"

#include "common/AppSettings.h"
#include "common/ProgramFolder.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <memory>

namespace {
std::unique_ptr<QTemporaryDir> sandbox;
}

void SlidoraTestEnvironment::SetUp()
{
    sandbox = std::make_unique<QTemporaryDir>();
    ASSERT_TRUE(sandbox->isValid());
    QDir(sandbox->path()).mkpath(QStringLiteral("bin"));
    AppSettings::SetFileOverride(sandbox->filePath(QStringLiteral("settings.ini")));
    ProgramFolder::SetOverride(sandbox->filePath(QStringLiteral("bin")));
    // The trash of the tests lives in the sandbox, never in the user's own.
    qputenv("XDG_DATA_HOME", QFile::encodeName(sandbox->filePath(QStringLiteral("data"))));
}

void SlidoraTestEnvironment::TearDown()
{
    AppSettings::SetFileOverride({});
    ProgramFolder::SetOverride({});
    sandbox.reset();
}

QString SourceDir()
{
    return QStringLiteral(SLIDORA_SOURCE_DIR);
}

QString CorpusDir()
{
    const QString dir = QString::fromUtf8(SLIDORA_CORPUS_DIR);
    return QDir(dir).exists() ? dir : QString();
}

QString BuildBinDir()
{
    return QStringLiteral(SLIDORA_BIN_DIR);
}
