/*
 * Checks the library manager's classification writes on five imported packages in the first
 * level-1 folder. WritePPTAndDB rewrites the core texts of the selected packages and their index
 * rows, optionally after BackupDB has taken byte copies, and WritePPTLevel1AndDB moves packages
 * into another level-1 folder. Each test edits rows in the manager's in-memory list, runs one
 * write, then checks the package bytes or texts, the written count and the rows found again. A
 * stop flag, raised through stopAfter or held by the caller, cuts a run short, and whether byte
 * copies were taken decides what survives it.
 */
#include "LibraryFixture.h"

#include "index/NV_DB_Mgr.h"
#include "library/NV_Backup_FileInfoAndDB.h"
#include "platform/FileLockProbe.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <sys/stat.h>

namespace {

// Five imported packages of the logic-diagram category.
class ClassificationWrite : public LibraryFixture
{
protected:
    // Every package gets the same texts, so any one package's keywords serve as the expected value
    // for all, and the last text is expected back unchanged at index 3 of textsOf after a write.
    void SetUp() override
    {
        LibraryFixture::SetUp();
        for (int i = 0; i < 5; ++i)
            files << makePackage(QString("drop/w%1.pptx").arg(i), Cat::Logic, "BL02-4:3标准;custom entry", "ZT03-循环",
                                 "keep");
        ASSERT_TRUE(import({tmp.file("drop")}));
        ASSERT_EQ(listFolder(1), 5);
        // Paths are built by name in level1Dir(1), not taken from the index rows, so library[i]
        // need not be the package of row i; row and keywords look packages up by path.
        for (int i = 0; i < 5; ++i)
            library << level1Dir(1) + QString("/w%1.pptx").arg(i);
        selection = allRows();
    }
    // Dereferences the row found for the path, so it is only used on packages the index holds.
    TNV_DB_FieldValue_Tag& row(int i) { return *rowOf(library[i]); }
    QString keywords(int i) { return textsOf(library[i])[1]; }

    QStringList files, library;
    TIntegerList selection;
};

} // namespace

TEST_F(ClassificationWrite, FlagsWriteKeepsThePackagesOwnEntriesAndLeavesNoByteCopy)
{
    // Byte copies are taken first; once both the package and the index writes succeed they are
    // dropped again, as the checks of the backup list and the Backup folder confirm.
    ASSERT_TRUE(mgr->BackupDB(&selection));
    for (int i = 0; i < 5; ++i)
        mgr->DBMgr()->Items(i)->SetLevel2(2, "SC06", QString::fromUtf8("蓝色系"), false, false);
    int written = -1;
    ASSERT_TRUE(mgr->WritePPTAndDB(&selection, true, written));
    EXPECT_EQ(written, 5);
    // The new level-2 code joins the keywords between the existing code and the custom entry, and
    // the custom entry survives.
    EXPECT_EQ(keywords(0), QString::fromUtf8("BL02-4:3标准;SC06-蓝色系;custom entry"));
    EXPECT_EQ(textsOf(library[0])[2], Cat::Logic);
    EXPECT_EQ(textsOf(library[0])[3], "keep");
    EXPECT_EQ(mgr->Backup_PPTInfo_DBValue()->Count(), 0);
    EXPECT_FALSE(QFileInfo::exists(level1Dir(1) + "/Backup")) << "byte copies go once both writes succeeded";
    ASSERT_EQ(listFolder(1), 5);
    EXPECT_EQ(row(3).Level2[2].Code, "SC06");
}

TEST_F(ClassificationWrite, StoppedFlagsWriteWithBackupRestoresPackagesAndRows)
{
    const QString before = keywords(0);
    ASSERT_TRUE(mgr->BackupDB(&selection));
    for (int i = 0; i < 5; ++i)
        mgr->DBMgr()->Items(i)->SetLevel2(1, "BL01", QString::fromUtf8("16:9宽屏"), false, false);
    // With byte copies and a stop after two packages the run reports zero written: the rewritten
    // packages and their rows are put back, so every package keeps its first keywords and every
    // row its BL02 code.
    stopAfter(mgr->WritePPTFileStop(), 2);
    int written = -1;
    ASSERT_TRUE(mgr->WritePPTAndDB(&selection, true, written));
    EXPECT_EQ(written, 0);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(keywords(i), before) << i;
    ASSERT_EQ(listFolder(1), 5);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(row(i).Level2[1].Code, "BL02") << i;
}

TEST_F(ClassificationWrite, StoppedStarWriteWithoutBackupKeepsWhatWasWritten)
{
    for (int i = 0; i < 5; ++i)
        mgr->DBMgr()->Items(i)->SetXingLevel(3);
    // Which packages get written follows the row order of the list, not the library order, so the
    // file names are taken from the rows before the run.
    std::vector<QString> order;
    for (int i = 0; i < 5; ++i)
        order.push_back(mgr->DBMgr()->Items(i)->FileName);
    stopAfter(mgr->WritePPTFileStop(), 2);
    int written = -1;
    ASSERT_TRUE(mgr->WritePPTAndDB(&selection, false, written));
    EXPECT_EQ(written, 2);
    int starred = 0;
    for (const QString& file : order)
        starred += textsOf(file)[1].contains(QString::fromUtf8("XJ-三级")) ? 1 : 0;
    EXPECT_EQ(starred, 2);

    // The in-memory list is cleared and refilled from the index with a filter on star level 3, so
    // a count of 2 shows that the index, too, kept exactly the two written rows.
    TNV_DB_FieldValue_Tag filter;
    filter.EmptyFilter();
    filter.IsFilterLevelXing = true;
    filter.FilterLevelXing = 3;
    mgr->DBMgr()->ClearDBValue();
    bool over = false;
    ASSERT_TRUE(mgr->DBMgr()->QueryDB_PPTInfo_Level(&filter, 0, 0, over));
    EXPECT_EQ(mgr->DBMgr()->Count(), 2);
}

TEST_F(ClassificationWrite, LockedAndReadOnlyPackagesAreSkipped)
{
    // An office lock file beside library[1] and a read-only library[2] each get that package
    // skipped: 3 of 5 written, both files byte for byte as before, and row 1 still at level 0.
    QFile lock(FileLockProbe::OfficeLockFileName(library[1]));
    ASSERT_TRUE(lock.open(QIODevice::WriteOnly));
    lock.close();
    ::chmod(QFile::encodeName(library[2]).constData(), 0444);
    const QByteArray lockedBytes = ReadAll(library[1]);
    const QByteArray readOnlyBytes = ReadAll(library[2]);
    for (int i = 0; i < 5; ++i)
        mgr->DBMgr()->Items(i)->SetXingLevel(5);
    int written = -1;
    ASSERT_TRUE(mgr->WritePPTAndDB(&selection, false, written));
    EXPECT_EQ(written, 3);
    EXPECT_EQ(ReadAll(library[1]), lockedBytes);
    EXPECT_EQ(ReadAll(library[2]), readOnlyBytes);
    ASSERT_EQ(listFolder(1), 5);
    EXPECT_EQ(row(1).XingLevel, 0);
    EXPECT_EQ(row(0).XingLevel, 5);
    ::chmod(QFile::encodeName(library[2]).constData(), 0644);
}

TEST_F(ClassificationWrite, Level1ClassificationMovesThePackages)
{
    TIntegerList two;
    two.Add(0);
    two.Add(1);
    const QString first = mgr->DBMgr()->Items(0)->FileName;
    for (int i = 0; i < 2; ++i)
        mgr->DBMgr()->Items(i)->SetLevel1("SJTB", QString::fromUtf8("数据图表"), false, false);
    int written = -1;
    // Category 5 is refused before anything moves, so the second call still starts from all five
    // packages in folder 1.
    EXPECT_FALSE(mgr->WritePPTLevel1AndDB(&two, 5, written)) << "the bin is no configured category";
    ASSERT_TRUE(mgr->WritePPTLevel1AndDB(&two, 2, written));
    EXPECT_EQ(written, 2);
    EXPECT_EQ(packagesIn(level1Dir(2)).size(), 2);
    EXPECT_EQ(packagesIn(level1Dir(1)).size(), 3);
    // The moved package keeps its file name, gets the new category text and keeps its keywords.
    const QString moved = level1Dir(2) + "/" + QFileInfo(first).fileName();
    EXPECT_EQ(textsOf(moved)[2], Cat::Charts);
    EXPECT_EQ(textsOf(moved)[1], QString::fromUtf8("BL02-4:3标准;custom entry"));
    EXPECT_EQ(listFolder(2), 2);
    EXPECT_EQ(listFolder(1), 3);
}

TEST_F(ClassificationWrite, ClassifyingIntoTheOwnFolderGivesANumberedName)
{
    TIntegerList one;
    one.Add(0);
    const QString first = mgr->DBMgr()->Items(0)->FileName;
    int written = -1;
    // Classifying into the folder the package already lives in still moves it: the name clashes
    // with itself, so it gets " (1)" before the extension, the old path is gone, the folder still
    // lists five and the index holds a row for the new name.
    ASSERT_TRUE(mgr->WritePPTLevel1AndDB(&one, 1, written));
    EXPECT_EQ(written, 1);
    EXPECT_FALSE(QFileInfo::exists(first));
    const QString numbered = QFileInfo(first).path() + "/" + QFileInfo(first).completeBaseName() + " (1).pptx";
    EXPECT_TRUE(QFileInfo::exists(numbered));
    EXPECT_EQ(listFolder(1), 5);
    EXPECT_NE(rowOf(numbered), nullptr);
}

// A caller that lowered the stop flag before its run hands it in: a stop raised
// before the first package is honoured, not lowered away, and reported.
TEST_F(ClassificationWrite, AStopRaisedBeforeTheWriteStartsIsHonouredAndReported)
{
    // The caller's flag starts raised; run is primed with -1 and false so that the checks show the
    // call itself set both fields.
    std::atomic<bool> stop{true};
    const QString before = keywords(0);
    ASSERT_TRUE(mgr->BackupDB(&selection));
    for (int i = 0; i < 5; ++i)
        mgr->DBMgr()->Items(i)->SetLevel2(1, "BL01", QString::fromUtf8("16:9宽屏"), false, false);
    ClassificationWriteRun run{-1, false};
    ASSERT_TRUE(mgr->WritePPTAndDB(&selection, true, stop, run));
    EXPECT_TRUE(run.Stopped);
    EXPECT_EQ(run.WriteCount, 0);
    EXPECT_TRUE(stop.load());
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(keywords(i), before) << i;

    run = {-1, false};
    // The level-1 form honours the same raised flag, so nothing reaches folder 2.
    ASSERT_TRUE(mgr->WritePPTLevel1AndDB(&selection, 2, stop, run));
    EXPECT_TRUE(run.Stopped);
    EXPECT_EQ(run.WriteCount, 0);
    EXPECT_TRUE(packagesIn(level1Dir(2)).isEmpty());

    // The forms without a flag of the caller's lower the manager's own first.
    mgr->WritePPTFileStop() = true;
    int written = -1;
    ASSERT_TRUE(mgr->WritePPTAndDB(&selection, false, written));
    EXPECT_EQ(written, 5);
    stop = false;
    // Stopped is primed true so that false afterwards shows the run reset it; with the caller's
    // flag lowered, the one selected package moves.
    run = {-1, true};
    TIntegerList one{0};
    ASSERT_TRUE(mgr->WritePPTLevel1AndDB(&one, 2, stop, run));
    EXPECT_FALSE(run.Stopped);
    EXPECT_EQ(run.WriteCount, 1);
}
