// Opening the index database: the default file beside the program is created
// with its schema, settings are honoured, and files that cannot be opened fail
// cleanly with the user's message.
#include "IndexDbFixture.h"

#include "common/AppSettings.h"
#include "common/ProgramFolder.h"
#include "index/FbClient.h"
#include "index/FbSession.h"
#include "index/NV_DB_FileCreator.h"
#include "index/dbfrmDataModule.h"
#include "support/TempDir.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>

namespace {
// Set in a child copy of this program, which then builds the index file named
// by it and is killed at the moment the schema is made but not yet recorded.
constexpr const char* C_KillCreationVariable = "SLIDORA_TEST_KILL_CREATING_INDEX";

TNV_DB_ConnectParams LocalParams(const QString& file)
{
    TNV_DB_ConnectParams params;
    params.Database = file;
    params.UserName = QString::fromLatin1(C_DB_UserName);
    params.Password = QString::fromLatin1(C_DB_Password);
    return params;
}

class KilledCreation : public testing::Environment
{
public:
    void SetUp() override
    {
        const QString file = qEnvironmentVariable(C_KillCreationVariable);
        if (file.isEmpty())
            return;
        TNV_DB_FileCreator::Create(LocalParams(file), [] { std::raise(SIGKILL); });
        std::_Exit(EXIT_FAILURE); // the kill did not come
    }
};

[[maybe_unused]] testing::Environment* const C_KilledCreation = testing::AddGlobalTestEnvironment(new KilledCreation);

// The index can still take a row and list it.
void ExpectWorkingIndex(TdbfrmDataModule& module, const TempDir& temp)
{
    TNV_DB_Mgr mgr(&module);
    TNV_DB_FieldValue_Tag row;
    row.FileName = temp.write(QStringLiteral("a.pptx"), "PK");
    row.SetPathOfFileName();
    EXPECT_TRUE(mgr.AddDB_PPTInfo(&row));
    TNV_DB_FieldValue_Tag filter;
    filter.IsFilterFileExists = false;
    bool isOver = false;
    EXPECT_TRUE(mgr.QueryDB_PPTInfo_Level(&filter, 0, 0, isOver));
    ASSERT_EQ(mgr.Count(), 1);
    EXPECT_EQ(mgr.Items(0)->FileName, row.FileName);
}
} // namespace

TEST(DataModule, FreshStartCreatesTheDefaultFileWithItsSchema)
{
    const QString file = ProgramFolder::Path() + QStringLiteral("/db/PPTFileInfo.fdb");
    QFile::remove(file);
    {
        TdbfrmDataModule module;
        ASSERT_TRUE(module.Connected()) << module.LastError().toStdString();
        EXPECT_TRUE(QFileInfo::exists(file));
        EXPECT_EQ(module.ConnectParams().UserName, QStringLiteral("NVDB"));
        EXPECT_EQ(module.ConnectParams().Password.size(), 27);
    }
    // The second start opens the same file and finds its schema.
    TdbfrmDataModule again;
    ASSERT_TRUE(again.Connected()) << again.LastError().toStdString();
    TNV_DB_Mgr mgr(&again);
    TNV_DB_FieldValue_Tag filter;
    bool isOver = false;
    EXPECT_TRUE(mgr.QueryDB_PPTInfo_Level(&filter, 1, 20, isOver));
    EXPECT_TRUE(isOver);
    EXPECT_TRUE(again.UnConnDB());
    QFile::remove(file);
}

TEST(DataModule, TheDatabaseSettingChoosesTheFile)
{
    TempDir temp;
    const QString file = temp.file(QStringLiteral("elsewhere/index.fdb"));
    AppSettings::SetValue(QString::fromLatin1(C_DB_SettingDatabase), file);
    TdbfrmDataModule module;
    AppSettings::SetValue(QString::fromLatin1(C_DB_SettingDatabase), QString());
    ASSERT_TRUE(module.Connected()) << module.LastError().toStdString();
    EXPECT_TRUE(QFileInfo::exists(file));
    EXPECT_EQ(module.ConnectParams().Database, file);
}

struct BadFileCase
{
    const char* Name;
    QByteArray Content; // written at the database path; empty: see Path
    const char* Path;   // relative path of the database inside the temporary folder
};

class UnopenableDatabase : public ::testing::TestWithParam<BadFileCase>
{
};

TEST_P(UnopenableDatabase, ConnDBFailsWithTheMessageAndLaterCallsFailCleanly)
{
    TempDir temp;
    const BadFileCase& c = GetParam();
    // A plain file where a folder of the path should be makes the folder impossible to create.
    temp.write(QStringLiteral("blocker"), "not a folder");
    if (!c.Content.isEmpty())
        temp.write(QString::fromLatin1(c.Path), c.Content);
    TNV_DB_ConnectParams params;
    params.Database = temp.file(QString::fromLatin1(c.Path));
    params.UserName = QStringLiteral("NVDB");
    TdbfrmDataModule module(params);
    EXPECT_FALSE(module.Connected());
    EXPECT_TRUE(module.LastError().startsWith(QString::fromUtf16(C_DB_LoadFailedText)));
    EXPECT_FALSE(module.LastErrorDetail().isEmpty());
    if (!c.Content.isEmpty()) {
        EXPECT_EQ(ReadAll(params.Database), c.Content); // a file that is not ours is left as it was
    }

    TNV_DB_Mgr mgr(&module);
    TNV_DB_FieldValue_Tag filter;
    bool isOver = false;
    EXPECT_TRUE(mgr.QueryDB_PPTInfo_Level(&filter, 1, 20, isOver));
    EXPECT_TRUE(isOver);
    EXPECT_EQ(mgr.Count(), 0);
    const QList<TNV_Level_Code_Text> pairs = {TNV_Level_Code_Text{}};
    EXPECT_EQ(mgr.QueryDB_PPTClipCount(&pairs), 0);
    TNV_DB_FieldValue_Tag row;
    row.FileName = temp.write(QStringLiteral("a.pptx"), "PK");
    EXPECT_FALSE(mgr.AddDB_PPTInfo(&row));
    EXPECT_FALSE(mgr.Delete_PPTInfo(2, QString()));
    mgr.AddItem()->FileName = row.FileName;
    EXPECT_THROW(mgr.AddDB_PPTInfo(), ENV_DB_Error);
}

INSTANTIATE_TEST_SUITE_P(Files, UnopenableDatabase,
                         ::testing::Values(BadFileCase{"Corrupt", QByteArray(64 * 1024, '\x5A'), "db/index.fdb"},
                                           BadFileCase{"Truncated", QByteArray("junk"), "db/index.fdb"},
                                           BadFileCase{"FolderCannotBeMade", QByteArray(), "blocker/db/index.fdb"}),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST_P(IndexDbBackendTest, ReconnectingKeepsTheRows)
{
    ASSERT_TRUE(Store(MakeRow(0, QStringLiteral("keep.pptx"))));
    EXPECT_TRUE(Module->ConnDB());
    EXPECT_EQ(ListNames(CategoryFilter(0)), QStringList{QStringLiteral("keep.pptx")});
}

TEST(DataModule, ALocalPathHoldingAColonIsNeverSentToAServer)
{
    // "/tmp/.../clips 10" is not a host: the path is a local file, which the
    // embedded engine cannot open, and the reason says so.
    TempDir temp;
    const QString file = temp.file(QStringLiteral("clips 10:30/db/index.fdb"));
    TdbfrmDataModule module(LocalParams(file));
    EXPECT_FALSE(module.Connected());
    EXPECT_TRUE(module.LastErrorDetail().contains(QStringLiteral("holds a \":\"")))
        << module.LastErrorDetail().toStdString();
    EXPECT_FALSE(QFileInfo::exists(file));
}

TEST(DataModule, ACreationKilledHalfWayLeavesNothingThatFailsToOpen)
{
    TempDir temp;
    const QString file = temp.file(QStringLiteral("db/index.fdb"));
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(C_KillCreationVariable), file);
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::ForwardedChannels);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_filter=DataModule.ACreationKilledHalfWayLeavesNothingThatFailsToOpen")});
    ASSERT_TRUE(child.waitForFinished(180 * 1000));
    ASSERT_EQ(child.exitStatus(), QProcess::CrashExit) << "the child was not killed";
    EXPECT_FALSE(QFileInfo::exists(file)); // only the unfinished file was left

    TdbfrmDataModule module(LocalParams(file));
    ASSERT_TRUE(module.Connected()) << module.LastError().toStdString();
    ExpectWorkingIndex(module, temp);
    EXPECT_FALSE(QFileInfo::exists(TNV_DB_FileCreator::TemporaryName(file)));
    EXPECT_EQ(QDir(QFileInfo(file).absolutePath()).entryList(QDir::Files), QStringList{QStringLiteral("index.fdb")});
}

TEST(DataModule, ACreationThatFailsLeavesNoFileBehind)
{
    TempDir temp;
    const QString file = temp.file(QStringLiteral("db/index.fdb"));
    EXPECT_THROW(TNV_DB_FileCreator::Create(LocalParams(file), [] { throw std::runtime_error("stopped"); }),
                 std::runtime_error);
    EXPECT_EQ(QDir(QFileInfo(file).absolutePath()).entryList(QDir::Files), QStringList());
    TdbfrmDataModule module(LocalParams(file));
    ASSERT_TRUE(module.Connected()) << module.LastError().toStdString();
}
