// Opening the index database: the default file beside the program is created
// with its schema, settings are honoured, and files that cannot be opened fail
// cleanly with the user's message.
#include "IndexDbFixture.h"

#include "common/AppSettings.h"
#include "common/ProgramFolder.h"
#include "index/dbfrmDataModule.h"
#include "support/TempDir.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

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
