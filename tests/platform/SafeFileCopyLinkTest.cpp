// SafeFileCopy::LinkOrCopy, the safety copy that must not need room: a hard
// link on the same file system (also on a full one), a copy across devices,
// with the two modes of Copy.
#include "platform/SafeFileCopy.h"
#include "support/SmallDisk.h"
#include "support/TempDir.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

ino_t InodeOf(const QString& file)
{
    struct stat st
    {
    };
    // Returns 0 when stat fails.
    return ::stat(QFile::encodeName(file).constData(), &st) == 0 ? st.st_ino : 0;
}

QStringList Entries(const QString& folder)
{
    // Hidden and system entries are listed too, so a dot-named temporary left behind would show.
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}

// Writes 64 KiB blocks until size is reached or a write comes up short. A failed open ends only
// this helper, not the calling test.
void Fill(const QString& file, qint64 size)
{
    QFile out(file);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    const QByteArray block(64 * 1024, 'f');
    for (qint64 written = 0; written < size; written += block.size())
        if (out.write(block) != block.size())
            break; // the disk is full: that is the point
}

TEST(SafeFileCopyLink, OnAFullDiskTheLinkStillComesWhereACopyCannot)
{
    SmallDisk disk(512);
    if (!disk.isMounted())
        GTEST_SKIP() << "cannot mount a small tmpfs here (needs root)";
    const QString package = disk.path() + "/x.pptx";
    Fill(package, 300 * 1024);
    QDir().mkpath(disk.path() + "/Backup");
    const QString backup = disk.path() + "/Backup/x.pptx.bak";
    // After the 300 KiB package, the 1 MiB ballast fills what remains of the disk, so a copy of
    // the package has no room.
    Fill(disk.path() + "/ballast", 1024 * 1024); // what is left of the disk
    ASSERT_FALSE(SafeFileCopy::Copy(package, backup, SafeFileCopy::Mode::Overwrite)) << "no room for a copy";

    ASSERT_TRUE(SafeFileCopy::LinkOrCopy(package, backup, SafeFileCopy::Mode::FailIfExists));
    // Equal inodes show a hard link was made, not a copy.
    EXPECT_EQ(InodeOf(backup), InodeOf(package));
    EXPECT_FALSE(SafeFileCopy::LinkOrCopy(package, backup, SafeFileCopy::Mode::FailIfExists)) << "never replaces";
    // Overwrite succeeds even when the backup already names the same inode as the package.
    EXPECT_TRUE(SafeFileCopy::LinkOrCopy(package, backup, SafeFileCopy::Mode::Overwrite))
        << "replacing a name by the file it already names";
    EXPECT_EQ(Entries(disk.path() + "/Backup"), QStringList{"x.pptx.bak"}) << "no temporary name left";

    // The package goes (to the recycle bin, say): the link keeps its bytes.
    const QByteArray bytes = ReadAll(package);
    // The hard link keeps the data alive after the package's name is removed, and linking back
    // restores the package.
    ASSERT_TRUE(QFile::remove(package));
    EXPECT_EQ(ReadAll(backup), bytes);
    ASSERT_TRUE(SafeFileCopy::LinkOrCopy(backup, package, SafeFileCopy::Mode::Overwrite)) << "and puts it back";
    EXPECT_EQ(ReadAll(package), bytes);
}

TEST(SafeFileCopyLink, OverwriteReplacesAnOlderFileAndAnotherDeviceGetsACopy)
{
    TempDir tmp;
    const QString package = tmp.write("x.pptx", "now");
    const QString backup = tmp.write("Backup/x.pptx.bak", "older");
    ASSERT_TRUE(SafeFileCopy::LinkOrCopy(package, backup, SafeFileCopy::Mode::Overwrite));
    EXPECT_EQ(ReadAll(backup), "now");
    // Overwrite replaces the older regular file with a link to the package, and no temporary name
    // is left in Backup.
    EXPECT_EQ(InodeOf(backup), InodeOf(package));
    EXPECT_EQ(Entries(tmp.file("Backup")), QStringList{"x.pptx.bak"});
    // A missing source fails and leaves the existing backup as it was.
    EXPECT_FALSE(SafeFileCopy::LinkOrCopy(tmp.file("missing"), backup, SafeFileCopy::Mode::Overwrite));
    EXPECT_EQ(ReadAll(backup), "now");

    QTemporaryDir shm(QStringLiteral("/dev/shm/slidora-link-XXXXXX"));
    if (!shm.isValid())
        GTEST_SKIP() << "no /dev/shm";
    const QString elsewhere = shm.filePath("x.pptx.bak");
    // A hard link cannot cross into /dev/shm, so this must fall back to a copy and leave only the
    // one file there.
    ASSERT_TRUE(SafeFileCopy::LinkOrCopy(package, elsewhere, SafeFileCopy::Mode::FailIfExists));
    EXPECT_EQ(ReadAll(elsewhere), "now");
    EXPECT_EQ(Entries(shm.path()), QStringList{"x.pptx.bak"});
}

} // namespace
