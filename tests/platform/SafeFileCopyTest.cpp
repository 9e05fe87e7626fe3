/*
 * Checks SafeFileCopy::Copy and SafeFileCopy::Snapshot from the outside, using only the files they
 * leave behind. Each test builds its files in a fresh TempDir, calls Copy or Snapshot, and reads
 * back bytes, times and permissions. Every test then calls leftovers() on the destination folder,
 * so the failing paths must clean up after themselves as well as report failure.
 */
#include "platform/SafeFileCopy.h"
#include "support/SmallDisk.h"
#include "support/TempDir.h"

#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <cstdio>
#include <sys/stat.h>
#include <thread>
#include <vector>

namespace {

// Lists the files in folder whose names start with the copy's temporary prefix. Hidden and System
// are added to the filter so that a temporary file is listed whatever its attributes. Each test
// expects an empty list once Copy or Snapshot has returned, whether the call succeeded or not.
QStringList leftovers(const QString& folder)
{
    return QDir(folder).entryList({QString::fromLatin1(SafeFileCopy::TempPrefix) + "*"},
                                  QDir::Files | QDir::Hidden | QDir::System);
}

} // namespace

TEST(SafeFileCopy, CopiesBytesPermissionsAndModificationTime)
{
    TempDir tmp;
    // The size is 300000 bytes plus a distinct tail, which is not a round size, so a copy that
    // drops or repeats its last stretch fails the byte comparison.
    const QByteArray bytes = QByteArray(300000, 'x') + "tail";
    const QString source = tmp.write("src/a.pptx", bytes);
    ::chmod(QFile::encodeName(source).constData(), 0640);
    // The time is a whole number of seconds, so the later comparison with lastModified() cannot be
    // thrown off by sub-second precision.
    const QDateTime mtime = QDateTime::fromSecsSinceEpoch(1600000000);
    QFile touch(source);
    // setFileTime works only on an open file, which is why the file is opened ReadWrite just to
    // stamp the time.
    ASSERT_TRUE(touch.open(QIODevice::ReadWrite));
    ASSERT_TRUE(touch.setFileTime(mtime, QFileDevice::FileModificationTime));
    touch.close();
    // Copy does not create folders, as the missing-folder case below requires, so the destination
    // folder is made first.
    QDir().mkpath(tmp.file("dst"));

    ASSERT_TRUE(SafeFileCopy::Copy(source, tmp.file("dst/a.pptx"), SafeFileCopy::Mode::FailIfExists));
    EXPECT_EQ(ReadAll(tmp.file("dst/a.pptx")), bytes);
    const QFileInfo copied(tmp.file("dst/a.pptx"));
    EXPECT_EQ(copied.lastModified(), mtime);
    // The source was set to 0640. The mask leaves out execute bits and Qt's current-user bits,
    // which depend on who runs the test. What remains must be exactly owner read/write plus group
    // read, so group write and other read must be absent.
    EXPECT_EQ(copied.permissions() &
                  (QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther),
              QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup);
    EXPECT_TRUE(leftovers(tmp.file("dst")).isEmpty());
}

TEST(SafeFileCopy, FailIfExistsNeverReplacesAndOverwriteDoes)
{
    TempDir tmp;
    const QString source = tmp.write("new.pptx", "new bytes");
    const QString target = tmp.write("old.pptx", "old bytes");
    // FailIfExists refuses an existing target and leaves its bytes alone. Overwrite then replaces
    // those bytes.
    EXPECT_FALSE(SafeFileCopy::Copy(source, target, SafeFileCopy::Mode::FailIfExists));
    EXPECT_EQ(ReadAll(target), "old bytes");
    EXPECT_TRUE(SafeFileCopy::Copy(source, target, SafeFileCopy::Mode::Overwrite));
    EXPECT_EQ(ReadAll(target), "new bytes");
    EXPECT_TRUE(leftovers(tmp.path()).isEmpty());
}

TEST(SafeFileCopy, FailsCleanlyForMissingSourcesAndFolders)
{
    TempDir tmp;
    const QString source = tmp.write("a.pptx", "a");
    // Four refusals in a row: a missing source, a missing destination folder, a folder as the
    // source, and an empty destination name. None of them may create b.pptx or leave a temporary
    // file.
    EXPECT_FALSE(SafeFileCopy::Copy(tmp.file("missing.pptx"), tmp.file("b.pptx"), SafeFileCopy::Mode::FailIfExists));
    EXPECT_FALSE(SafeFileCopy::Copy(source, tmp.file("no/such/folder/a.pptx"), SafeFileCopy::Mode::Overwrite));
    EXPECT_FALSE(SafeFileCopy::Copy(tmp.path(), tmp.file("dir-copy"), SafeFileCopy::Mode::FailIfExists))
        << "a folder is not a file";
    EXPECT_FALSE(SafeFileCopy::Copy(source, "", SafeFileCopy::Mode::FailIfExists));
    EXPECT_FALSE(QFileInfo::exists(tmp.file("b.pptx")));
    EXPECT_TRUE(leftovers(tmp.path()).isEmpty());
}

TEST(SafeFileCopy, RacingCopiesToOneNameLeaveExactlyOneWholeFile)
{
    TempDir tmp;
    // Eight threads each copy a 200000-byte file made of one letter ('a' to 'h') to the same
    // target with FailIfExists.
    constexpr int writers = 8;
    std::vector<QString> sources;
    for (int i = 0; i < writers; ++i)
        sources.push_back(tmp.write(QString("src%1.bin").arg(i), QByteArray(200000, char('a' + i))));
    const QString target = tmp.file("target.bin");
    std::atomic<int> winners{0};
    std::vector<std::thread> threads;
    for (int i = 0; i < writers; ++i)
        threads.emplace_back([&, i] {
            if (SafeFileCopy::Copy(sources[static_cast<size_t>(i)], target, SafeFileCopy::Mode::FailIfExists))
                ++winners;
        });
    for (std::thread& thread : threads)
        thread.join();
    // Exactly one thread may win, and the seven others must find the name taken and fail.
    EXPECT_EQ(winners.load(), 1);
    const QByteArray result = ReadAll(target);
    ASSERT_EQ(result.size(), 200000);
    // Each source is one repeated letter, so the file is whole only if every byte equals the
    // first.
    EXPECT_EQ(result.count(result[0]), result.size()) << "the file is one source whole, not a mix";
    EXPECT_TRUE(leftovers(tmp.path()).isEmpty());
}

TEST(SafeFileCopy, AFullDiskLeavesNoPartialFile)
{
    // The 600 KiB file written below is expected not to fit on this small mounted disk.
    SmallDisk disk(256);
    if (!disk.isMounted())
        GTEST_SKIP() << "cannot mount a small tmpfs here (needs root)";
    TempDir tmp;
    const QString big = tmp.write("big.bin", QByteArray(600 * 1024, 'b'));
    const QString target = disk.path() + "/big.bin";
    // A FailIfExists copy onto the full disk must fail, and the target name must not exist
    // afterwards, not even as a truncated file.
    EXPECT_FALSE(SafeFileCopy::Copy(big, target, SafeFileCopy::Mode::FailIfExists));
    EXPECT_FALSE(QFileInfo::exists(target));
    EXPECT_TRUE(leftovers(disk.path()).isEmpty());

    const QString existing = disk.path() + "/keep.bin";
    QFile keep(existing);
    ASSERT_TRUE(keep.open(QIODevice::WriteOnly));
    keep.write("precious");
    keep.close();
    // An Overwrite copy onto a small existing file, with a source too big for the disk, must fail
    // and leave the old bytes in place.
    EXPECT_FALSE(SafeFileCopy::Copy(big, existing, SafeFileCopy::Mode::Overwrite));
    EXPECT_EQ(ReadAll(existing), "precious") << "a failed overwrite keeps the old file";
    EXPECT_TRUE(leftovers(disk.path()).isEmpty());
}

TEST(SafeFileCopy, SnapshotKeepsTheOldBytesWhenTheSourceIsReplaced)
{
    TempDir tmp;
    const QString package = tmp.write("x.pptx", "before");
    const QString backup = tmp.write("Backup/x.pptx.bak", "older backup");
    // Snapshot replaces an existing backup: the older backup text gives way to the package's
    // current bytes.
    ASSERT_TRUE(SafeFileCopy::Snapshot(package, backup));
    EXPECT_EQ(ReadAll(backup), "before");
    // The package is replaced the way every rewrite does it: a new file renamed over it.
    const QString replacement = tmp.write("x.pptx.new", "after");
    // rename() gives the package name a different file. The backup must still read the old bytes,
    // so the snapshot cannot be something that follows the package name.
    ASSERT_EQ(::rename(QFile::encodeName(replacement).constData(), QFile::encodeName(package).constData()), 0);
    EXPECT_EQ(ReadAll(package), "after");
    EXPECT_EQ(ReadAll(backup), "before");
    EXPECT_TRUE(leftovers(tmp.file("Backup")).isEmpty());
    // A failed snapshot leaves the previous backup untouched.
    EXPECT_FALSE(SafeFileCopy::Snapshot(tmp.file("missing"), backup));
    EXPECT_EQ(ReadAll(backup), "before");
}

// A package that is a symbolic link: the snapshot holds the bytes of the file
// the link names, not a second link that would follow the file's replacement.
TEST(SafeFileCopy, SnapshotOfALinkKeepsTheOldBytesOfTheFileItNames)
{
    TempDir tmp;
    const QString target = tmp.write("elsewhere/x.pptx", "before");
    const QString package = tmp.file("x.pptx");
    // The package name is a symbolic link, and the bytes live in elsewhere/x.pptx.
    ASSERT_TRUE(QFile::link(target, package));
    const QString backup = tmp.write("Backup/x.pptx.bak", "older backup");
    ASSERT_TRUE(SafeFileCopy::Snapshot(package, backup));
    const QString replacement = tmp.write("elsewhere/x.pptx.new", "after");
    // The file the link names is replaced by rename, so reading through the link now gives
    // "after". The backup must be a regular file that still holds "before".
    ASSERT_EQ(::rename(QFile::encodeName(replacement).constData(), QFile::encodeName(target).constData()), 0);
    EXPECT_EQ(ReadAll(package), "after");
    EXPECT_FALSE(QFileInfo(backup).isSymLink());
    EXPECT_EQ(ReadAll(backup), "before");
    EXPECT_TRUE(leftovers(tmp.file("Backup")).isEmpty());
}

// A second snapshot of an unchanged file finds the backup already a link to
// it, where rename() does nothing: the temporary name must go all the same.
TEST(SafeFileCopy, RepeatedSnapshotsOfAnUnchangedFileLeaveOnlyTheBackup)
{
    TempDir tmp;
    const QString package = tmp.write("x.pptx", "same");
    const QString backup = tmp.file("Backup/x.pptx.bak");
    QDir().mkpath(tmp.file("Backup"));
    // Three snapshots are taken of one unchanged package, and each one must succeed.
    for (int round = 0; round < 3; ++round)
        ASSERT_TRUE(SafeFileCopy::Snapshot(package, backup)) << round;
    EXPECT_EQ(ReadAll(backup), "same");
    // AllEntries with Hidden lists every entry, temporary ones included, so the backup must be the
    // only entry in the folder.
    EXPECT_EQ(QDir(tmp.file("Backup")).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList({"x.pptx.bak"}));
}
