/*
 * Tests the static file helpers of TNV_FileList_Obj: splitting paths, copying to the first free
 * numbered name, deleting with a backup and the recycle bin, recovering from the backup, and
 * moving, plus undoing a move through an object. Each test works inside its own TempDir. The
 * boolean arguments are positional, and each case pins down their effect by the files it leaves
 * behind. trashedContents looks into the user's trash to confirm what went to the recycle bin. The
 * copy, move and recover helpers take the destination by reference and write back the name they
 * actually used.
 */
#include "LibraryFixture.h"

#include "library/NV_FileList_Obj.h"
#include "support/TempDir.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <gtest/gtest.h>

namespace {

using Obj = TNV_FileList_Obj;

// Matches trashed files by content, since the trash may rename them. The trash is shared with
// earlier tests, so callers use contains rather than equality.
QStringList trashedContents()
{
    const QString files = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + "/Trash/files";
    QStringList contents;
    for (const QString& name : QDir(files).entryList(QDir::Files))
        contents << QString::fromUtf8(ReadAll(files + "/" + name));
    return contents;
}

} // namespace

TEST(FileOperations, FolderAndNameSplitAtTheLastSlash)
{
    // The split happens at the last slash. A file at the root keeps "/" as its folder, and a bare
    // name has an empty folder.
    EXPECT_EQ(Obj::FolderOf("/lib/PPT/a.pptx"), "/lib/PPT");
    EXPECT_EQ(Obj::NameOf("/lib/PPT/a.pptx"), "a.pptx");
    EXPECT_EQ(Obj::FolderOf("/a.pptx"), "/");
    EXPECT_EQ(Obj::FolderOf("a.pptx"), "");
#ifndef Q_OS_WIN
    EXPECT_EQ(Obj::FolderOf("/lib/PPT/a\\b.pptx"), "/lib/PPT") << "a backslash is part of a Linux name";
    EXPECT_EQ(Obj::NameOf("/lib/PPT/a\\b.pptx"), "a\\b.pptx");
#endif
}

// dest is both input and output. Here dst/a.pptx is taken, so the first copy becomes "a (1).pptx",
// the next one "a (2).pptx", and a name with no extension gets " (1)" at its end.
TEST(FileOperations, CopyTakesTheFirstFreeNumberedName)
{
    TempDir tmp;
    const QString source = tmp.write("src/a.pptx", "new");
    tmp.write("dst/a.pptx", "old");
    QString dest = tmp.file("dst/a.pptx");
    ASSERT_TRUE(Obj::NV_CopyFile(source, dest));
    EXPECT_EQ(dest, tmp.file("dst/a (1).pptx"));
    EXPECT_EQ(ReadAll(tmp.file("dst/a.pptx")), "old");

    dest = tmp.file("dst/a.pptx");
    ASSERT_TRUE(Obj::NV_CopyFile(source, dest));
    EXPECT_EQ(dest, tmp.file("dst/a (2).pptx"));
    EXPECT_EQ(ReadAll(dest), "new");

    const QString readme = tmp.write("src/README", "r");
    tmp.write("dst/README", "x");
    dest = tmp.file("dst/README");
    ASSERT_TRUE(Obj::NV_CopyFile(readme, dest));
    EXPECT_EQ(dest, tmp.file("dst/README (1)"));

    // The number goes before the last dot only, so "v1.2.pptx" becomes "v1.2 (1).pptx". Quotes,
    // the semicolon and non-ASCII characters pass through as they are. The first copy takes the
    // free plain name and the second takes (1).
    const QString quoted = tmp.write(QString::fromUtf8("src/it's \"主题\"; v1.2.pptx"), "q");
    dest = tmp.file(QString::fromUtf8("dst/it's \"主题\"; v1.2.pptx"));
    ASSERT_TRUE(Obj::NV_CopyFile(quoted, dest));
    ASSERT_TRUE(Obj::NV_CopyFile(quoted, dest));
    EXPECT_EQ(dest, tmp.file(QString::fromUtf8("dst/it's \"主题\"; v1.2 (1).pptx")));

    // Copying fails when the destination folder does not exist or when the source is missing.
    dest = tmp.file("nowhere/a.pptx");
    EXPECT_FALSE(Obj::NV_CopyFile(source, dest));
    dest = tmp.file("dst/b.pptx");
    EXPECT_FALSE(Obj::NV_CopyFile(tmp.file("missing.pptx"), dest));
}

// With these flags, deleting the same name twice leaves one Backup/x.pptx.bak that holds the later
// version, and both versions end up in the trash.
TEST(FileOperations, DeletingWithBackupKeepsOneCopyOfTheLatestVersion)
{
    TempDir tmp;
    const QString file = tmp.file("lib/x.pptx");
    for (const char* version : {"first", "second"}) {
        tmp.write("lib/x.pptx", version);
        ASSERT_TRUE(Obj::NV_DelectFile(file, true, true, false, true));
        EXPECT_FALSE(QFileInfo::exists(file));
    }
    EXPECT_EQ(ReadAll(tmp.file("lib/Backup/x.pptx.bak")), "second");
    EXPECT_EQ(QDir(tmp.file("lib/Backup")).entryList(QDir::Files).size(), 1);
    EXPECT_TRUE(trashedContents().contains("first"));
    EXPECT_TRUE(trashedContents().contains("second"));

    tmp.write("lib/x.pptx", "third");
    // With these flags the existing .bak is kept, and the new backup gets its number before
    // ".bak".
    ASSERT_TRUE(Obj::NV_DelectFile(file, true, true, true, false));
    EXPECT_EQ(ReadAll(tmp.file("lib/Backup/x.pptx (1).bak")), "third") << "numbered backup before .bak";
    // The file is already gone, so the delete reports failure.
    EXPECT_FALSE(Obj::NV_DelectFile(file, true, true, false, true)) << "missing source";
}

TEST(FileOperations, RecoverCopiesTheBackupBackAndCleansUpWhenAsked)
{
    TempDir tmp;
    QString file = tmp.file("lib/y.pptx");
    // Nothing was backed up yet, so there is nothing to recover.
    EXPECT_FALSE(Obj::NV_BackupRecover(file, false, true, false, false)) << "no backup copy";

    tmp.write("lib/y.pptx", "original");
    ASSERT_TRUE(Obj::NV_DelectFile(file, true, true, false, true));
    // With these flags the .bak stays after the restore.
    ASSERT_TRUE(Obj::NV_BackupRecover(file, false, true, false, false));
    EXPECT_EQ(ReadAll(file), "original");
    EXPECT_TRUE(QFileInfo::exists(tmp.file("lib/Backup/y.pptx.bak"))) << "kept when asked to";

    tmp.write("lib/y.pptx", "changed");
    // The file exists again and these flags allow neither overwriting nor renaming, so the recover
    // refuses and leaves "changed" in place.
    EXPECT_FALSE(Obj::NV_BackupRecover(file, false, false, false, false)) << "no overwrite";
    EXPECT_EQ(ReadAll(file), "changed");
    // These flags restore beside the changed file under the first free number, "y (1).pptx",
    // written back into file, then delete the backup and its emptied Backup folder.
    ASSERT_TRUE(Obj::NV_BackupRecover(file, true, false, true, true));
    EXPECT_EQ(file, tmp.file("lib/y (1).pptx"));
    EXPECT_EQ(ReadAll(file), "original");
    EXPECT_FALSE(QFileInfo::exists(tmp.file("lib/Backup"))) << "backup deleted and its empty folder removed";

    // No backup exists for this name. The call must simply return, and its result is not checked.
    Obj::NV_DeleteBackupFile(tmp.file("lib/none.pptx"), true);
}

TEST(FileOperations, MoveCopiesThenRecyclesTheSource)
{
    TempDir tmp;
    const QString source = tmp.write("a/m.pptx", "moving");
    tmp.write("b/m.pptx", "occupant");
    QString dest = tmp.file("b/m.pptx");
    // The destination is occupied, so the move lands on "m (1).pptx". The source is gone
    // afterward, a backup is kept in the source folder's Backup, and a copy sits in the trash.
    ASSERT_TRUE(Obj::NV_MoveFile(source, dest, true, false, true, true, false, true));
    EXPECT_EQ(dest, tmp.file("b/m (1).pptx"));
    EXPECT_EQ(ReadAll(dest), "moving");
    EXPECT_FALSE(QFileInfo::exists(source));
    EXPECT_EQ(ReadAll(tmp.file("a/Backup/m.pptx.bak")), "moving");
    EXPECT_TRUE(trashedContents().contains("moving"));

    const QString other = tmp.write("a/n.pptx", "n");
    dest = tmp.file("b/m.pptx");
    // With neither renaming nor overwriting allowed, the move fails and both files are left
    // untouched.
    EXPECT_FALSE(Obj::NV_MoveFile(other, dest, false, false, true, false, false, false)) << "no rename, no overwrite";
    EXPECT_TRUE(QFileInfo::exists(other));
    EXPECT_EQ(ReadAll(dest), "occupant");
    dest = other;
    // Moving a file onto itself fails and leaves its content intact.
    EXPECT_FALSE(Obj::NV_MoveFile(other, dest, false, true, true, false, false, false)) << "onto itself";
    EXPECT_EQ(ReadAll(other), "n");
}

TEST_F(LibraryFixture, UndoingAMoveCopiesBackFirstAndKeepsTheCopyWhenThatFails)
{
    // Runs twice: once with the old place left free, and once with another file created there
    // after the move.
    for (const bool racingWriter : {false, true}) {
        SCOPED_TRACE(racingWriter ? "the old place taken meanwhile" : "undisturbed");
        const QString found = makePackage(level1Dir(2) + "/m.pptx", Cat::Theme);
        const QByteArray bytes = ReadAll(found);
        Obj obj(found);
        // Level-1 index 0 plus SetNeedCopyPathOfLevel1 makes CopyToPath a move from folder 2 into
        // folder 0, recycling the original.
        obj.SetLevel1Index(0);
        obj.SetNeedCopyPathOfLevel1();
        ASSERT_TRUE(obj.CopyToPath());
        ASSERT_TRUE(obj.IsCopyed());
        ASSERT_EQ(obj.CopyFileName(), level1Dir(0) + "/m.pptx");
        ASSERT_FALSE(QFileInfo::exists(found)) << "moved: the found file went to the recycle bin";
        if (racingWriter)
            tmp.write(found.mid(tmp.path().size() + 1), "someone else's file");

        // UndoCopy copies back first. When the old place is taken it fails, IsCopyed stays true
        // and the library copy is kept, so the package is never left only in the bin.
        EXPECT_EQ(obj.UndoCopy(), !racingWriter);
        EXPECT_EQ(obj.IsCopyed(), racingWriter);
        if (racingWriter) {
            EXPECT_EQ(ReadAll(found), "someone else's file") << "never replaced";
            EXPECT_EQ(ReadAll(obj.CopyFileName()), bytes) << "the copy stays: the package's one place outside the bin";
        } else {
            EXPECT_EQ(ReadAll(found), bytes);
            EXPECT_FALSE(QFileInfo::exists(obj.CopyFileName())) << "the copy went to the recycle bin";
        }
        // Both names are cleared so the next pass starts from an empty state.
        QFile::remove(found);
        QFile::remove(obj.CopyFileName());
    }
}
