/*
 * Exercises export and removal over an imported library. Export copies the selected packages into
 * a folder and numbers a clashing name. Removal first makes a backup copy of each package in its
 * folder's Backup folder and sends it to the recycle bin. A stop puts each package back from the
 * copy this run made, never from an older file. The tests load rows from one folder and append
 * another folder's rows, so a single selection can span folders. They then strain removal with a
 * nearly full disk, a file blocking the Backup folder, stale backup files, a racing folder and a
 * lock file from another program.
 */
#include "LibraryFixture.h"

#include "common/AppSettings.h"
#include "index/NV_DB_Mgr.h"
#include "support/PackageBuilder.h"
#include "support/SmallDisk.h"

#include <QDir>
#include <QFileInfo>

namespace {

// The bytes of every package in a folder, by name.
QMap<QString, QByteArray> contentsOf(const QString& folder)
{
    // Keyed by name, so two snapshots compare equal regardless of listing order. Only *.pptx files
    // count, which leaves the Backup folder out.
    QMap<QString, QByteArray> contents;
    for (const QString& name : QDir(folder).entryList({"*.pptx"}, QDir::Files))
        contents.insert(name, ReadAll(folder + "/" + name));
    return contents;
}

// Appends the rows of another level-1 folder to the current ones.
bool appendRowsOf(TNV_DB_Mgr& db, const QString& folder)
{
    // EmptyFilter clears every condition, and FilterFilePath then limits the query to this one
    // folder.
    TNV_DB_FieldValue_Tag filter;
    filter.EmptyFilter();
    filter.FilterFilePath = folder;
    bool over = false;
    return db.QueryDB_PPTInfo_Level(&filter, 0, 0, over);
}

// Fills a file until the disk is full, then gives `spare` bytes back.
void fillUpTo(const QString& file, qint64 spare)
{
    {
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        // Writes 16 KiB blocks until a write comes up short or a flush fails, which is when the
        // disk refuses more.
        const QByteArray block(16 * 1024, 'f');
        while (out.write(block) == block.size() && out.flush()) {
        }
    }
    // Then shrinks the file by `spare` bytes to hand that room back. The max with 0 keeps the new
    // size from going negative when the file is smaller than `spare`.
    ASSERT_TRUE(QFile::resize(file, std::max<qint64>(0, QFileInfo(file).size() - spare)));
}

} // namespace

TEST_F(LibraryFixture, ExportCopiesWithNumberedNames)
{
    makePackage("drop/a.pptx", Cat::Theme);
    ASSERT_TRUE(import({tmp.file("drop")}));
    ASSERT_EQ(listFolder(0), 1);
    const TIntegerList rows = allRows();
    QDir().mkpath(tmp.file("out"));
    // The same export runs twice: the second finds a.pptx taken and writes "a (1).pptx".
    for (int run = 0; run < 2; ++run) {
        int exported = -1;
        ASSERT_TRUE(mgr->ExportPPTToDir(&rows, tmp.file("out"), exported));
        EXPECT_EQ(exported, 1);
    }
    EXPECT_EQ(packagesIn(tmp.file("out")), (QStringList{"a (1).pptx", "a.pptx"}));
    int exported = -1;
    // A missing target folder fails with a count of 0, and a null selection fails as well.
    EXPECT_FALSE(mgr->ExportPPTToDir(&rows, tmp.file("missing"), exported));
    EXPECT_EQ(exported, 0);
    EXPECT_FALSE(mgr->ExportPPTToDir(nullptr, tmp.file("out"), exported));
    TIntegerList outOfRange;
    outOfRange.Add(7);
    // With one row loaded, row 7 does not exist: it is passed over, and the call still succeeds
    // with nothing exported.
    ASSERT_TRUE(mgr->ExportPPTToDir(&outOfRange, tmp.file("out"), exported));
    EXPECT_EQ(exported, 0);
}

TEST_F(LibraryFixture, RemovalSendsPackagesToTheBinAndClearsOnlyItsBackups)
{
    makePackage("drop/r1.pptx", Cat::Theme);
    makePackage("drop/r2.pptx", Cat::Theme);
    makePackage("drop/r3.pptx", Cat::Logic);
    ASSERT_TRUE(import({tmp.file("drop")}));
    // A file in folder 1's Backup folder that this removal did not make; it must survive.
    tmp.write(level1Dir(1).mid(tmp.path().size() + 1) + "/Backup/unrelated.bak", "someone else's");
    // Cleared first, so listFolder(0) loads only the two theme rows, and folder 1's row is
    // appended as row 2.
    mgr->DBMgr()->ClearDBValue();
    listFolder(0);
    const int firstFolderRows = mgr->DBMgr()->Count();
    ASSERT_EQ(firstFolderRows, 2);
    // Append the logic-diagram row behind the two theme rows.
    ASSERT_TRUE(appendRowsOf(*mgr->DBMgr(), level1Dir(1)));
    ASSERT_EQ(mgr->DBMgr()->Count(), 3);

    const TIntegerList rows = allRows();
    int deleted = -1;
    ASSERT_TRUE(mgr->DeletePPTToRecycleBin(&rows, deleted));
    EXPECT_EQ(deleted, 3);
    EXPECT_TRUE(packagesIn(level1Dir(0)).isEmpty());
    EXPECT_TRUE(packagesIn(level1Dir(1)).isEmpty());
    // Folder 0's Backup folder held only this run's copies, so it goes entirely. Folder 1's stays
    // because of the unrelated file.
    EXPECT_FALSE(QFileInfo::exists(level1Dir(0) + "/Backup"));
    EXPECT_FALSE(QFileInfo::exists(level1Dir(1) + "/Backup/r3.pptx.bak")) << "backups in every folder go";
    EXPECT_EQ(ReadAll(level1Dir(1) + "/Backup/unrelated.bak"), "someone else's") << "nothing else is touched";
    EXPECT_EQ(listFolder(0), 0);
    EXPECT_EQ(listFolder(1), 0);
}

TEST_F(LibraryFixture, StoppedRemovalBringsEverythingBack)
{
    for (int i = 0; i < 5; ++i)
        makePackage(QString("drop/s%1.pptx").arg(i), Cat::Works);
    ASSERT_TRUE(import({tmp.file("drop")}));
    ASSERT_EQ(listFolder(4), 5);
    QStringList bytesBefore;
    for (const QString& name : packagesIn(level1Dir(4)))
        bytesBefore << QString::fromLatin1(ReadAll(level1Dir(4) + "/" + name).toHex());
    const TIntegerList rows = allRows();
    // The stop comes partway through the five packages. A stopped removal counts nothing and must
    // put back every package it already sent.
    stopAfter(mgr->DeletePPTFileStop(), 2);
    int deleted = -1;
    ASSERT_TRUE(mgr->DeletePPTToRecycleBin(&rows, deleted));
    EXPECT_EQ(deleted, 0);
    QStringList bytesAfter;
    for (const QString& name : packagesIn(level1Dir(4)))
        bytesAfter << QString::fromLatin1(ReadAll(level1Dir(4) + "/" + name).toHex());
    // Hex strings taken in name order show that each package came back with its own bytes.
    EXPECT_EQ(bytesAfter, bytesBefore);
    EXPECT_FALSE(QFileInfo::exists(level1Dir(4) + "/Backup"));
    EXPECT_EQ(listFolder(4), 5);
}

TEST_F(LibraryFixture, RemovalOnANearlyFullDiskIsUndoneByAStopAndFinishedWithoutOne)
{
    SmallDisk disk(1024);
    // The test needs a small tmpfs, and mounting one needs root, so otherwise it is skipped.
    if (!disk.isMounted())
        GTEST_SKIP() << "cannot mount a small tmpfs here (needs root)";
    // Points the library root at the small disk and sets the layout up again, so the import lands
    // there.
    AppSettings::SetValue(C_Reg_SoftKey_MyPPTClipDir, disk.path());
    TNV_LibraryLayout::InitCreateMainPPTFilePath();
    QDir().mkpath(tmp.file("drop"));
    for (int i = 0; i < 4; ++i)
        ASSERT_TRUE(
            PackageBuilder::Minimal()
                .AddCoreProperties({"", "", Cat::Works, "", ""})
                .AddEntry("ppt/media/noise.bin", randomBytes(100 * 1024 + i), PackageBuilder::Compression::Stored)
                .Save(tmp.file(QString("drop/full%1.pptx").arg(i))));
    ASSERT_TRUE(import({tmp.file("drop")}));
    ASSERT_EQ(listFolder(4), 4);
    // An older backup copy of the first package, left by an earlier run: a stop
    // must never put it back in place of the package.
    const QString first = mgr->DBMgr()->Items(0)->FileName;
    QDir().mkpath(level1Dir(4) + "/Backup");
    {
        // Written at the backup name the removal would use for the first package.
        QFile older(TNV_LibraryLayout::GetBackupFileName(first));
        ASSERT_TRUE(older.open(QIODevice::WriteOnly));
        older.write("an older version");
    }
    const QMap<QString, QByteArray> before = contentsOf(level1Dir(4));
    fillUpTo(disk.path() + "/ballast", 48 * 1024); // room for the recycle bin's notes, not for a copy

    const TIntegerList rows = allRows();
    stopAfter(mgr->DeletePPTFileStop(), 3);
    int deleted = -1;
    ASSERT_TRUE(mgr->DeletePPTToRecycleBin(&rows, deleted));
    EXPECT_EQ(deleted, 0);
    // Each package is compared with its bytes before the removal, so the older backup did not
    // replace the first one.
    EXPECT_EQ(contentsOf(level1Dir(4)), before) << "every package back in its place, with its own bytes";
    // Once a package is back in place, the copy this run made for it is deleted.
    EXPECT_FALSE(QFileInfo::exists(TNV_LibraryLayout::GetBackupFileName(mgr->DBMgr()->Items(1)->FileName)));
    EXPECT_EQ(listFolder(4), 4);

    // A fresh progress manager drops the hook that stopAfter set, so the next removal runs to the
    // end.
    progress = std::make_unique<TNV_Win7TaskBar_ProgressMgr>(nullptr); // no more stop button
    NVWin7TaskBarProgressMgr = progress.get();
    const TIntegerList again = allRows();
    // Without a stop, all four go, even on the nearly full disk.
    ASSERT_TRUE(mgr->DeletePPTToRecycleBin(&again, deleted));
    EXPECT_EQ(deleted, 4);
    EXPECT_TRUE(packagesIn(level1Dir(4)).isEmpty());
    EXPECT_FALSE(QFileInfo::exists(level1Dir(4) + "/Backup")) << "the copies this run made are gone";
    EXPECT_EQ(listFolder(4), 0);
}

TEST_F(LibraryFixture, RemovalLeavesAPackageWhoseBackupCannotBeMade)
{
    makePackage("drop/kept.pptx", Cat::Theme);
    makePackage("drop/gone.pptx", Cat::Logic);
    ASSERT_TRUE(import({tmp.file("drop")}));
    // Where the backup copies of the theme folder would go, a file stands.
    QFile blocker(level1Dir(0) + "/Backup");
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.write("not a folder");
    blocker.close();
    // Folder 0 is listed first and folder 1 appended, so row 0 is kept.pptx and row 1 is
    // gone.pptx.
    listFolder(0);
    ASSERT_TRUE(appendRowsOf(*mgr->DBMgr(), level1Dir(1)));
    ASSERT_EQ(mgr->DBMgr()->Count(), 2);

    const TIntegerList rows = allRows();
    int deleted = -1;
    ASSERT_TRUE(mgr->DeletePPTToRecycleBin(&rows, deleted));
    EXPECT_EQ(deleted, 1) << "only the package with a backup copy counts";
    EXPECT_EQ(packagesIn(level1Dir(0)), QStringList{"kept.pptx"}) << "no backup, no removal";
    EXPECT_TRUE(packagesIn(level1Dir(1)).isEmpty());
    // The blocking file is left exactly as it was.
    EXPECT_EQ(ReadAll(level1Dir(0) + "/Backup"), "not a folder");
    EXPECT_EQ(listFolder(0), 1) << "its row stays listed";
    EXPECT_EQ(listFolder(1), 0);
}

TEST_F(LibraryFixture, RemovalKeepsBackupCopiesItDidNotMake)
{
    makePackage("drop/vanished.pptx", Cat::Charts);
    makePackage("drop/present.pptx", Cat::Charts);
    ASSERT_TRUE(import({tmp.file("drop")}));
    ASSERT_EQ(listFolder(2), 2);
    const QString vanished = level1Dir(2) + "/vanished.pptx";
    // The package's file disappears while its row stays listed. A stale backup is then placed
    // under its backup name.
    ASSERT_TRUE(QFile::remove(vanished));
    const QString older = tmp.write(level1Dir(2).mid(tmp.path().size() + 1) + "/Backup/vanished.pptx.bak", "older");

    // Runs the same setup once with a stop and once to the end. The stopped pass changes nothing,
    // so the second pass starts from the same rows.
    for (const bool stop : {true, false}) {
        SCOPED_TRACE(stop ? "stopped" : "to the end");
        if (stop)
            stopAfter(mgr->DeletePPTFileStop(), 2);
        const TIntegerList rows = allRows();
        int deleted = -1;
        ASSERT_TRUE(mgr->DeletePPTToRecycleBin(&rows, deleted));
        // A stopped pass counts nothing. A full pass counts only present.pptx, because the
        // vanished package has no file.
        EXPECT_EQ(deleted, stop ? 0 : 1);
        EXPECT_EQ(ReadAll(older), "older") << "a copy this run did not make stays";
        EXPECT_FALSE(QFileInfo::exists(vanished)) << "and is never put in the package's place";
        EXPECT_EQ(packagesIn(level1Dir(2)), stop ? QStringList{"present.pptx"} : QStringList{});
        if (stop) {
            // A fresh progress manager keeps the stop hook from carrying into the second pass.
            progress = std::make_unique<TNV_Win7TaskBar_ProgressMgr>(nullptr);
            NVWin7TaskBarProgressMgr = progress.get();
        }
    }
}

TEST_F(LibraryFixture, AStoppedRemovalThatCannotRestoreKeepsTheBackupBesideTheBin)
{
    for (int i = 0; i < 3; ++i)
        makePackage(QString("drop/b%1.pptx").arg(i), Cat::Works);
    ASSERT_TRUE(import({tmp.file("drop")}));
    ASSERT_EQ(listFolder(4), 3);
    const QString blocked = mgr->DBMgr()->Items(0)->FileName;
    const QString restored = mgr->DBMgr()->Items(1)->FileName;
    const QByteArray blockedBytes = ReadAll(blocked);
    const QByteArray restoredBytes = ReadAll(restored);
    // A racing writer puts a folder where the first package was, just as the
    // stop comes: it cannot be put back there.
    std::atomic<bool>& stopFlag = mgr->DeletePPTFileStop();
    // Once the last progress item reaches position 2, the observer makes a folder at the first
    // package's path and raises the stop. Putting that package back then finds its path taken.
    progress->AddObserver([&](const ProgressSnapshot&) {
        const int last = progress->Count() - 1;
        // Checking !stopFlag makes the observer act only once.
        if (!stopFlag && last >= 0 && progress->Items(last)->Pos() >= 2) {
            QDir().mkpath(blocked);
            stopFlag = true;
        }
    });
    const TIntegerList rows = allRows();
    int deleted = -1;
    ASSERT_TRUE(mgr->DeletePPTToRecycleBin(&rows, deleted));
    EXPECT_EQ(deleted, 0);
    EXPECT_EQ(ReadAll(restored), restoredBytes);
    EXPECT_TRUE(QFileInfo(blocked).isDir()) << "the writer's folder is left alone";
    EXPECT_EQ(ReadAll(TNV_LibraryLayout::GetBackupFileName(blocked)), blockedBytes)
        << "the backup copy is kept: with the recycle bin, the package survives twice";
    // The package that could be put back loses its backup copy as usual.
    EXPECT_FALSE(QFileInfo::exists(TNV_LibraryLayout::GetBackupFileName(restored)));
}

TEST_F(LibraryFixture, RemovalLeavesAPackageAnotherProgramHasOpen)
{
    makePackage("drop/u1.pptx", Cat::Theme);
    makePackage("drop/u2.pptx", Cat::Theme);
    ASSERT_TRUE(import({tmp.file("drop")}));
    ASSERT_EQ(listFolder(0), 2);
    const QString open = level1Dir(0) + "/u2.pptx";
    // A lock file named ".~lock.<name>#" beside u2.pptx marks it as open in another program.
    tmp.write(level1Dir(0).mid(tmp.path().size() + 1) + "/.~lock.u2.pptx#", "editing");
    const QByteArray bytes = ReadAll(open);
    const TIntegerList rows = allRows();
    int deleted = -1;
    ASSERT_TRUE(mgr->DeletePPTToRecycleBin(&rows, deleted));
    // Only u1.pptx goes; u2.pptx keeps its bytes and its row.
    EXPECT_EQ(deleted, 1);
    EXPECT_EQ(ReadAll(open), bytes);
    EXPECT_EQ(packagesIn(level1Dir(0)), QStringList{"u2.pptx"});
    EXPECT_EQ(listFolder(0), 1);
}
