// The count reads a narrow table that the engine keeps beside the clip rows:
// it must follow every kind of write, and an index made before that table
// existed gains it, filled, when it is opened.
#include "IndexDbFixture.h"

#include "common/NV_LibraryLayout.h"
#include "index/FbSession.h"
#include "index/FbTransaction.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include <initializer_list>
#include <utility>

namespace {
TNV_Level_Code_Text Pair(int Level1Index)
{
    return TNV_Level_Code_Text{IndexDbTest::CategoryCode(Level1Index), IndexDbTest::CategoryText(Level1Index), false,
                               true};
}
} // namespace

TEST_F(IndexDbTest, CountFollowsMovesFlagsAndFinalDeletes)
{
    const QList<TNV_Level_Code_Text> first = {Pair(0)};
    const QList<TNV_Level_Code_Text> second = {Pair(1)};
    const auto counts = [&] {
        return std::pair{Mgr->QueryDB_PPTClipCount(&first), Mgr->QueryDB_PPTClipCount(&second)};
    };
    // Moves a package of the first category to `name` in the second, as a
    // classification does: the row takes the new name and category.
    const auto moveToSecond = [&](const TNV_DB_FieldValue_Tag& from, const QString& name) {
        TNV_DB_FieldValue_Tag target = MakeRow(1, name);
        QFile::remove(from.FileName);
        target.NewFileName = target.FileName;
        target.FileName = from.FileName;
        return Store(target);
    };
    const TNV_DB_FieldValue_Tag kept = MakeRow(0, QStringLiteral("kept.pptx"));
    ASSERT_TRUE(Store(kept));
    const TNV_DB_FieldValue_Tag moved = MakeRow(0, QStringLiteral("moved.pptx"));
    ASSERT_TRUE(Store(moved));
    const TNV_DB_FieldValue_Tag flagged = MakeRow(1, QStringLiteral("flagged.pptx"));
    ASSERT_TRUE(Store(flagged));
    EXPECT_EQ(counts(), std::pair(2, 1));

    ASSERT_TRUE(moveToSecond(moved, QStringLiteral("moved.pptx")));
    EXPECT_EQ(counts(), std::pair(1, 2));

    // A package moved onto a name that another row still holds replaces that row.
    ASSERT_TRUE(Store(MakeRow(1, QStringLiteral("stale.pptx"))));
    const TNV_DB_FieldValue_Tag extra = MakeRow(0, QStringLiteral("extra.pptx"));
    ASSERT_TRUE(Store(extra));
    EXPECT_EQ(counts(), std::pair(2, 3));
    ASSERT_TRUE(moveToSecond(extra, QStringLiteral("stale.pptx")));
    EXPECT_EQ(counts(), std::pair(1, 3));

    // Flags written later take a row out of the count and back in.
    TNV_DB_FieldValue_Tag broken = flagged;
    broken.IsError = true;
    ASSERT_TRUE(Store(broken));
    EXPECT_EQ(Mgr->QueryDB_PPTClipCount(&second), 2);
    ASSERT_TRUE(Store(flagged));
    EXPECT_EQ(Mgr->QueryDB_PPTClipCount(&second), 3);

    // A mark made final stays final: mode 1 afterwards brings nothing back.
    ASSERT_TRUE(Mgr->Delete_PPTInfo(0, kept.FileName));
    ASSERT_TRUE(Mgr->Delete_PPTInfo(2, QString()));
    ASSERT_TRUE(Mgr->Delete_PPTInfo(1, QString()));
    EXPECT_EQ(Mgr->QueryDB_PPTClipCount(&first), 0);
    // Storing the package again records it anew.
    ASSERT_TRUE(Store(kept));
    EXPECT_EQ(Mgr->QueryDB_PPTClipCount(&first), 1);
}

TEST_F(IndexDbTest, AnIndexWithoutTheCountTableGainsItFilledWhenOpened)
{
    ASSERT_TRUE(Store(MakeRow(0, QStringLiteral("a.pptx"))));
    ASSERT_TRUE(Store(MakeRow(0, QStringLiteral("b.pptx"))));
    const TNV_DB_FieldValue_Tag marked = MakeRow(1, QStringLiteral("marked.pptx"));
    ASSERT_TRUE(Store(marked));
    ASSERT_TRUE(Mgr->Delete_PPTInfo(0, marked.FileName));
    ASSERT_TRUE(Store(MakeRow(1, QStringLiteral("c.pptx"))));

    const TNV_DB_ConnectParams params = Module->ConnectParams();
    const auto reopenAfter = [&](std::initializer_list<const char*> statements) {
        Mgr.reset();
        Module.reset();
        {
            auto session = TFbSession::Attach(params);
            for (const char* sql : statements) {
                auto transaction = session->Begin(TFbTransaction::fbtReadWrite);
                session->ExecuteImmediate(*transaction, QString::fromLatin1(sql));
                transaction->Commit();
            }
        }
        Module = std::make_unique<TdbfrmDataModule>(params);
        ASSERT_TRUE(Module->Connected()) << Module->LastError().toStdString();
        Mgr = std::make_unique<TNV_DB_Mgr>(Module.get());
    };
    const QList<TNV_Level_Code_Text> both = {Pair(0), Pair(1)};

    // The file as the first schema left it: no count table, no trigger, version 1.
    reopenAfter(
        {"DROP TRIGGER PPTINFO_TABLE_FILES", "DROP TABLE PPTINFO_FILES", "UPDATE SLIDORA_SCHEMA SET n_version = 1"});
    EXPECT_EQ(Mgr->QueryDB_PPTClipCount(&both), 3);
    // An upgrade cut short after making the table and trigger runs again cleanly.
    reopenAfter({"UPDATE SLIDORA_SCHEMA SET n_version = 1"});
    EXPECT_EQ(Mgr->QueryDB_PPTClipCount(&both), 3);

    // Rows written and marks taken back after the upgrade are followed as well.
    ASSERT_TRUE(Store(MakeRow(1, QStringLiteral("d.pptx"))));
    ASSERT_TRUE(Mgr->Delete_PPTInfo(1, QString()));
    EXPECT_EQ(Mgr->QueryDB_PPTClipCount(&both), 5);
    // Opening it again finds it up to date.
    reopenAfter({});
    EXPECT_EQ(Mgr->QueryDB_PPTClipCount(&both), 5);
}

TEST_F(IndexDbTest, CountReadsEveryRowOfAnIndexLargerThanOneRoundTrip)
{
    // The rows are read in pieces of 20,000; one more row than two
    // pieces' worth, in one category, written straight into the table.
    constexpr int rows = 40001;
    const QString folder = TNV_LibraryLayout::GetClipBinDirOfLevel1Index(0);
    const auto fileName = [&](int index) { return folder + QStringLiteral("/big%1.pptx").arg(index); };
    for (int index = 0; index < rows; ++index) {
        QFile file(fileName(index));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    {
        auto session = TFbSession::Attach(Module->ConnectParams());
        auto transaction = session->Begin(TFbTransaction::fbtReadWrite);
        auto statement = session->Statement(
            *transaction,
            QStringLiteral("EXECUTE BLOCK (FOLDER VARCHAR(500) = ?, CODE VARCHAR(60) = ?, TEXT VARCHAR(120) = ?, "
                           "N INTEGER = ?) AS DECLARE I INTEGER = 0; BEGIN WHILE (I < N) DO BEGIN "
                           "INSERT INTO PPTINFO_TABLE (s_filename, s_filepath, s_level1_code, s_level1_text) "
                           "VALUES (:FOLDER || '/big' || :I || '.pptx', :FOLDER, :CODE, :TEXT); I = I + 1; END END"));
        statement->Execute(*transaction, {folder, CategoryCode(0), CategoryText(0), rows});
        transaction->Commit();
    }
    QFile::remove(fileName(rows / 2));
    const QList<TNV_Level_Code_Text> first = {Pair(0)};
    EXPECT_EQ(Mgr->QueryDB_PPTClipCount(&first), rows - 1);
    for (int index = 0; index < rows; ++index)
        QFile::remove(fileName(index));
}
