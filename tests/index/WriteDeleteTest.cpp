// Writing rows through ADDDATA_PPTINFO (insert, update in place, follow a move)
// and the two-phase delete marks of WRITEDATA_DELETEFLAG.
#include "IndexDbFixture.h"

#include "common/NV_LibraryLayout.h"
#include "index/FbSession.h"
#include "index/FbTransaction.h"
#include "index/NV_DB_ThumbReader.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include <functional>
#include <vector>

// Quotes, semicolons, CJK characters and an emoji in the name and lists, plus every date field,
// all go through Store and ListNames. Each field must come back unchanged, except that the comment
// list is expected without the spaces around its separators.
TEST_P(IndexDbBackendTest, EveryFieldSurvivesTheRoundTrip)
{
    TNV_DB_FieldValue_Tag row = MakeRow(1, QStringLiteral("全部 it's; fields 😀.pptx"), 4);
    // Only slots 0 to 4 are set here; slot 5 stays as MakeRow built it and is still compared
    // below.
    for (int slot = 0; slot < 5; ++slot)
        row.SetLevel2(slot, QStringLiteral("C%1'").arg(slot), QStringLiteral("文本%1;").arg(slot), false, false);
    row.SetCommentText(QStringLiteral("红色; it's ;x"));
    row.SetCreatorText(QStringLiteral("张三;O'Brien"));
    // A 15 KiB binary picture whose first byte differs from the rest, so a truncated or shifted
    // read-back would not compare equal.
    row.ThumbImage = QByteArray(15 * 1024, '\xD8');
    row.ThumbImage[0] = '\xFF';
    // The import time carries 120 ms, so the exact comparison below also checks that milliseconds
    // are stored.
    row.ImportDateTime = QDateTime(QDate(2023, 5, 6), QTime(7, 8, 9, 120));
    row.CreationTime = QDateTime(QDate(2020, 1, 2), QTime(3, 4, 5));
    row.LastWriteTime = QDateTime(QDate(2021, 2, 3), QTime(4, 5, 6));
    row.LastAccessTime = QDateTime(QDate(2022, 3, 4), QTime(5, 6, 7));
    row.UpDate_DateTime_Tag = QDateTime(QDate(2024, 4, 5), QTime(6, 7, 8));
    ASSERT_TRUE(Store(row));

    // ListNames fills the manager's list, so with one row in category 1, Items(0) is that row.
    TNV_DB_FieldValue_Tag filter = CategoryFilter(1);
    ASSERT_EQ(ListNames(filter).size(), 1);
    const TNV_DB_FieldValue_Tag* read = Mgr->Items(0);
    // The row number is assigned by the store, so only that it is positive is checked.
    EXPECT_GT(read->Number, 0);
    EXPECT_EQ(read->FileName, row.FileName);
    EXPECT_TRUE(read->NewFileName.isEmpty());
    EXPECT_EQ(read->FilePath, row.FilePath);
    // The file type is expected as the extension of the name, without the dot.
    EXPECT_EQ(read->FileType, QStringLiteral("pptx"));
    EXPECT_EQ(read->Level1.Code, row.Level1.Code);
    EXPECT_EQ(read->Level1.Text, row.Level1.Text);
    for (size_t slot = 0; slot < 6; ++slot) {
        EXPECT_EQ(read->Level2[slot].Code, row.Level2[slot].Code) << slot;
        EXPECT_EQ(read->Level2[slot].Text, row.Level2[slot].Text) << slot;
    }
    EXPECT_EQ(read->XingLevel, 4);
    EXPECT_EQ(read->CommentText(), QStringLiteral("红色;it's;x"));
    EXPECT_EQ(read->CreatorText(), QStringLiteral("张三;O'Brien"));
    // The picture is stored, but a listed row does not carry it: it is read by row number.
    EXPECT_TRUE(read->ThumbImage.isEmpty());
    // Read takes row numbers and returns one blob per number, in the same order.
    EXPECT_EQ(TNV_DB_ThumbReader(*Module).Read({read->Number}, {}), std::vector<QByteArray>{row.ThumbImage});
    EXPECT_EQ(read->ImportDateTime, row.ImportDateTime);
    EXPECT_EQ(read->CreationTime, row.CreationTime);
    EXPECT_EQ(read->LastWriteTime, row.LastWriteTime);
    EXPECT_EQ(read->LastAccessTime, row.LastAccessTime);
    EXPECT_EQ(read->UpDate_DateTime_Tag, row.UpDate_DateTime_Tag);
    EXPECT_TRUE(read->IsEnabled);
    EXPECT_FALSE(read->IsDelected);
    EXPECT_TRUE(read->IsFileExists);
    EXPECT_FALSE(read->IsError);
}

TEST_P(IndexDbBackendTest, AnEmptyThumbnailAndEmptyListsStayEmpty)
{
    ASSERT_TRUE(Store(MakeRow(0, QStringLiteral("bare.pptx"))));
    ASSERT_EQ(ListNames(CategoryFilter(0)).size(), 1);
    // A row stored without a picture reads back as one empty blob, not as a missing entry.
    EXPECT_EQ(TNV_DB_ThumbReader(*Module).Read({Mgr->Items(0)->Number}, {}), std::vector<QByteArray>{QByteArray()});
    EXPECT_TRUE(Mgr->Items(0)->COMMENT.isEmpty());
    EXPECT_TRUE(Mgr->Items(0)->CREATOR.isEmpty());
}

TEST_P(IndexDbBackendTest, StoringTheSameNameAgainUpdatesTheRowAndAddsNone)
{
    TNV_DB_FieldValue_Tag row = MakeRow(0, QStringLiteral("same.pptx"), 1);
    ASSERT_TRUE(Store(row));
    row.SetXingLevel(5);
    // A NewFileName equal to FileName makes the second Store update the existing row in place: the
    // star level changes and the listing still holds one name.
    row.NewFileName = row.FileName;
    ASSERT_TRUE(Store(row));
    ASSERT_EQ(ListNames(CategoryFilter(0)), QStringList{QStringLiteral("same.pptx")});
    EXPECT_EQ(Mgr->Items(0)->XingLevel, 5);
}

TEST_P(IndexDbBackendTest, AMovedPackageTakesItsRowAlong)
{
    TNV_DB_FieldValue_Tag row = MakeRow(5, QStringLiteral("moving.pptx"));
    ASSERT_TRUE(Store(row));
    // The lambda lists category 5 once and keeps the number the first Store assigned, to compare
    // after the move.
    const int number = [&] {
        ListNames(CategoryFilter(5));
        return Mgr->Items(0)->Number;
    }();
    // Classified: the file now lies in category 2's folder.
    const QString moved = MakePackage(2, QStringLiteral("moving.pptx"));
    // The old file is removed, so the only copy on disk is the one in category 2's folder.
    QFile::remove(row.FileName);
    row.NewFileName = moved;
    row.SetPathOfFileName();
    row.SetLevel1(CategoryCode(2), CategoryText(2), false, true);
    // Storing with NewFileName set must rewrite the same row: it leaves category 5, appears in
    // category 2 with the new file name, and keeps its row number.
    ASSERT_TRUE(Store(row));
    EXPECT_TRUE(ListNames(CategoryFilter(5)).isEmpty());
    ASSERT_EQ(ListNames(CategoryFilter(2)), QStringList{QStringLiteral("moving.pptx")});
    EXPECT_EQ(Mgr->Items(0)->FileName, moved);
    EXPECT_EQ(Mgr->Items(0)->Number, number);
}

TEST_P(IndexDbBackendTest, AMoveOntoAStaleRowReplacesIt)
{
    TNV_DB_FieldValue_Tag stale = MakeRow(2, QStringLiteral("target.pptx"), 1);
    TNV_DB_FieldValue_Tag row = MakeRow(5, QStringLiteral("source.pptx"), 3);
    ASSERT_TRUE(Store(stale));
    ASSERT_TRUE(Store(row));
    row.NewFileName = stale.FileName;
    row.SetPathOfFileName();
    row.SetLevel1(CategoryCode(2), CategoryText(2), false, true);
    // A row already exists under the target name, and the move replaces it. Category 2 lists
    // target.pptx once, with star level 3 from the source, not 1 from the stale row.
    ASSERT_TRUE(Store(row));
    ASSERT_EQ(ListNames(CategoryFilter(2)), QStringList{QStringLiteral("target.pptx")});
    EXPECT_EQ(Mgr->Items(0)->XingLevel, 3);
}

TEST_P(IndexDbBackendTest, ARowWhoseFileIsGoneIsNotWritten)
{
    TNV_DB_FieldValue_Tag row = MakeRow(0, QStringLiteral("vanished.pptx"));
    // The file is deleted before Store, so the row describes a file that no longer exists.
    QFile::remove(row.FileName);
    EXPECT_TRUE(Store(row)); // refused binding still reports success
    EXPECT_TRUE(ListNames(CategoryFilter(0)).isEmpty());
}

TEST_P(IndexDbBackendTest, BatchWriteStoresEveryRowWithAFileAndSkipsTheOthers)
{
    Mgr->ClearDBValue();
    // ClearDBValue empties the in-memory list first, so this call has nothing queued.
    EXPECT_TRUE(Mgr->AddDB_PPTInfo()); // nothing to write
    for (int index = 0; index < 300; ++index) {
        // The index is padded to three digits, e.g. 7 becomes "batch007", which keeps all 300
        // names distinct.
        const TNV_DB_FieldValue_Tag row = MakeRow(0, QStringLiteral("batch%1.pptx").arg(index, 3, 10, QChar(u'0')));
        Mgr->AddItem()->Assign(&row);
    }
    // Only FileName is set on this item and that file is never created, so the batch must skip it
    // and still succeed.
    Mgr->AddItem()->FileName = Temp->file(QStringLiteral("nowhere.pptx"));
    EXPECT_TRUE(Mgr->AddDB_PPTInfo());
    EXPECT_EQ(ListNames(CategoryFilter(0)).size(), 300);
}

TEST_P(IndexDbBackendTest, ABatchRowThatFailsIsReportedAndEarlierRowsStay)
{
    // The engine itself refuses one row, as it would on a full disk.
    {
        auto session = TFbSession::Attach(Module->ConnectParams());
        auto transaction = session->Begin(TFbTransaction::fbtReadWrite);
        // The trigger divides by n - n, which is always zero, so the engine fails the insert of
        // any name ending in refused.pptx.
        session->ExecuteImmediate(*transaction,
                                  QStringLiteral("CREATE TRIGGER TEST_REFUSE_ROW FOR PPTINFO_TABLE BEFORE INSERT AS "
                                                 "BEGIN IF (NEW.s_filename LIKE '%refused.pptx') THEN "
                                                 "NEW.n_xinglevel = 1 / (NEW.n_xinglevel - NEW.n_xinglevel); END"));
        // The trigger is committed in a separate session before the manager writes, so it is
        // already in force during the batch.
        transaction->Commit();
    }
    Mgr->ClearDBValue();
    const TNV_DB_FieldValue_Tag first = MakeRow(0, QStringLiteral("first.pptx"));
    Mgr->AddItem()->Assign(&first);
    const TNV_DB_FieldValue_Tag refused = MakeRow(0, QStringLiteral("refused.pptx"));
    Mgr->AddItem()->Assign(&refused);
    // The batch raises ENV_DB_Error at the refused row, but first.pptx, queued before it, stays
    // stored; the single-row call returns false instead of throwing.
    EXPECT_THROW(Mgr->AddDB_PPTInfo(), ENV_DB_Error);
    EXPECT_EQ(ListNames(CategoryFilter(0)), QStringList{QStringLiteral("first.pptx")});
    EXPECT_FALSE(Mgr->AddDB_PPTInfo(&refused));
}

namespace {
// Each case has a name, an edit applied to a fresh row, and whether the edited row is expected to
// be stored.
struct LengthCase
{
    const char* Name;
    std::function<void(TNV_DB_FieldValue_Tag&)> Change;
    bool Fits;
};

// Text columns hold a number of characters, whatever bytes each one takes.
const std::vector<LengthCase>& LengthCases()
{
    // Every limit is tested one past its edge: text 121, code 61, file type 33. The star slot and
    // the category text share the 120 text limit, and 120 emoji, 240 UTF-16 units, still fit.
    static const std::vector<LengthCase> cases = {
        {"TextAtItsLimit", [](auto& row) { row.Level2[0].Text = QString(120, u'x'); }, true},
        {"TextOneOver", [](auto& row) { row.Level2[0].Text = QString(121, u'x'); }, false},
        {"ChineseTextAtItsLimit", [](auto& row) { row.Level2[1].Text = QString(120, u'汉'); }, true},
        {"EmojiTextAtItsLimit", [](auto& row) { row.Level2[2].Text = QStringLiteral("😀").repeated(120); }, true},
        {"EmojiTextOneOver", [](auto& row) { row.Level2[2].Text = QStringLiteral("😀").repeated(121); }, false},
        {"CodeOneOver", [](auto& row) { row.Level2[3].Code = QString(61, u'c'); }, false},
        {"StarTextOneOver", [](auto& row) { row.Level2[5].Text = QString(121, u's'); }, false},
        {"CategoryTextOneOver", [](auto& row) { row.Level1.Text = QString(121, u't'); }, false},
        {"FileTypeOneOver", [](auto& row) { row.FileType = QString(33, u'p'); }, false},
    };
    return cases;
}
} // namespace

// Every edited row is queued next to a plain twin, so a row that does not fit must be skipped on
// its own. The report counts written rows and lists the too-long names in queue order.
TEST_F(IndexDbTest, AValueTooLongForItsColumnSkipsOnlyItsRow)
{
    Mgr->ClearDBValue();
    QStringList fitting, tooLong;
    // Queues the row and records its FileName in the expected group.
    const auto add = [&](const TNV_DB_FieldValue_Tag& row, bool fits) {
        Mgr->AddItem()->Assign(&row);
        (fits ? fitting : tooLong) << row.FileName;
    };
    for (const LengthCase& c : LengthCases()) {
        TNV_DB_FieldValue_Tag row = MakeRow(0, QString::fromLatin1(c.Name) + QStringLiteral(".pptx"));
        c.Change(row);
        add(row, c.Fits);
        add(MakeRow(0, QString::fromLatin1(c.Name) + QStringLiteral("-plain.pptx")), true);
    }
    // A path of more than 500 characters, in folders deep enough to hold it.
    QString deep = Temp->path();
    // Each pass adds 61 characters until the path exceeds 500, whatever the temp path's length. A
    // 40-character temp path, for example, reaches 467 after seven segments and 528 after eight.
    while (deep.size() <= 500)
        deep += QStringLiteral("/") + QString(60, u'd');
    QDir().mkpath(deep);
    TNV_DB_FieldValue_Tag longPath = MakeRow(0, QStringLiteral("LongPath.pptx"));
    longPath.FileName = deep + QStringLiteral("/LongPath.pptx");
    // The file must exist, since a row whose file is gone is not written at all.
    ASSERT_TRUE(QFile(longPath.FileName).open(QIODevice::WriteOnly));
    longPath.SetPathOfFileName();
    add(longPath, false);

    TNV_DB_WriteReport report;
    // Too-long rows do not make the batch fail; Gone is 0 because every queued file exists.
    EXPECT_TRUE(Mgr->AddDB_PPTInfo(report));
    EXPECT_EQ(report.Written, fitting.size());
    EXPECT_EQ(report.Gone, 0);
    EXPECT_EQ(report.TooLong, tooLong);
    QStringList listed;
    // ListNames yields bare names, so each is prefixed with category 0's clip-bin folder to match
    // the full FileName values in fitting.
    for (const QString& name : ListNames(CategoryFilter(0)))
        listed << TNV_LibraryLayout::GetClipBinDirOfLevel1Index(0) + u'/' + name;
    // Both lists are sorted, so the comparison does not depend on listing order.
    listed.sort();
    fitting.sort();
    EXPECT_EQ(listed, fitting);

    // One row at a time, a row that does not fit reports that it was not stored.
    for (const LengthCase& c : LengthCases()) {
        TNV_DB_FieldValue_Tag row = MakeRow(0, QString::fromLatin1(c.Name) + QStringLiteral(".pptx"));
        c.Change(row);
        EXPECT_EQ(Store(row), c.Fits) << c.Name;
    }
    EXPECT_FALSE(Store(longPath));
}

// Modes holds the Delete_PPTInfo modes applied after b.pptx is marked, and Listed says whether
// b.pptx is expected to show again.
struct DeleteCase
{
    const char* Name;
    std::vector<int> Modes; // after the mode 0 mark of "b.pptx"
    bool Listed;
};

class DeleteMarks : public IndexDbTest, public ::testing::WithParamInterface<DeleteCase>
{
};

TEST_P(DeleteMarks, TwoPhaseDelete)
{
    const TNV_DB_FieldValue_Tag a = MakeRow(0, QStringLiteral("a.pptx"));
    const TNV_DB_FieldValue_Tag b = MakeRow(0, QStringLiteral("b.pptx"));
    ASSERT_TRUE(Store(a));
    ASSERT_TRUE(Store(b));
    ASSERT_TRUE(Mgr->Delete_PPTInfo(2, QString())); // settles nothing: no marks yet
    // Mode 0 with a file name marks that one row, and the mark alone hides it from the listing.
    ASSERT_TRUE(Mgr->Delete_PPTInfo(0, b.FileName));
    EXPECT_EQ(ListNames(CategoryFilter(0)), QStringList{QStringLiteral("a.pptx")});
    for (int mode : GetParam().Modes)
        ASSERT_TRUE(Mgr->Delete_PPTInfo(static_cast<std::int16_t>(mode), QString()));
    const QStringList expected = GetParam().Listed ? QStringList{QStringLiteral("a.pptx"), QStringLiteral("b.pptx")}
                                                   : QStringList{QStringLiteral("a.pptx")};
    EXPECT_EQ(ListNames(CategoryFilter(0)), expected);
}

// Restoring after settling cannot bring the row back, and settling after a restore finds no mark.
// Each case's Name also becomes its test name.
INSTANTIATE_TEST_SUITE_P(Modes, DeleteMarks,
                         ::testing::Values(DeleteCase{"MarkOnly", {}, false}, DeleteCase{"Restore", {1}, true},
                                           DeleteCase{"Settle", {2}, false},
                                           DeleteCase{"SettleThenRestore", {2, 1}, false},
                                           DeleteCase{"RestoreThenSettle", {1, 2}, true}),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST_P(IndexDbBackendTest, ASettledRowCanBeImportedAgain)
{
    const TNV_DB_FieldValue_Tag row = MakeRow(0, QStringLiteral("again.pptx"));
    ASSERT_TRUE(Store(row));
    // After a mark and a settle, storing the same row again must list it once more, so a settled
    // name does not block a new import.
    ASSERT_TRUE(Mgr->Delete_PPTInfo(0, row.FileName));
    ASSERT_TRUE(Mgr->Delete_PPTInfo(2, QString()));
    ASSERT_TRUE(Store(row));
    EXPECT_EQ(ListNames(CategoryFilter(0)), QStringList{QStringLiteral("again.pptx")});
}

TEST_P(IndexDbBackendTest, MarkingANameWithQuotesAffectsOnlyThatRow)
{
    // The quotes in the name must be read as part of the name: marking it hides only that row, and
    // other.pptx stays listed.
    const TNV_DB_FieldValue_Tag quoted = MakeRow(0, QStringLiteral("x' OR '1'='1.pptx"));
    const TNV_DB_FieldValue_Tag other = MakeRow(0, QStringLiteral("other.pptx"));
    ASSERT_TRUE(Store(quoted));
    ASSERT_TRUE(Store(other));
    ASSERT_TRUE(Mgr->Delete_PPTInfo(0, quoted.FileName));
    EXPECT_EQ(ListNames(CategoryFilter(0)), QStringList{QStringLiteral("other.pptx")});
}
