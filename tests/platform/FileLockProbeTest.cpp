// The in-use test: office lock files beside a file and locks held through
// other open file descriptions.
#include "platform/FileLockProbe.h"

#include "support/TempDir.h"

#include <QFile>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

class FileLockProbeTest : public testing::Test
{
protected:
    TempDir dir;
    // Each test gets a new folder holding one free file.
    QString file = dir.write(QStringLiteral("deck.pptx"), "content");
};

TEST_F(FileLockProbeTest, AFreeFileIsNotInUse)
{
    EXPECT_FALSE(FileLockProbe::IsInUse(file));
}

TEST_F(FileLockProbeTest, NamesTheOfficeLockFiles)
{
    // Both lock names sit in the same folder: "~$" before the name for Office, and ".~lock."
    // before the name with "#" after it for LibreOffice.
    EXPECT_EQ(FileLockProbe::OfficeLockFileName(file), dir.file(QStringLiteral("~$deck.pptx")));
    EXPECT_EQ(FileLockProbe::LibreOfficeLockFileName(file), dir.file(QStringLiteral(".~lock.deck.pptx#")));
}

TEST_F(FileLockProbeTest, ALockFileBesideMarksItInUse)
{
    for (const QString& name : {QStringLiteral("~$deck.pptx"), QStringLiteral(".~lock.deck.pptx#")}) {
        const QString lock = dir.write(name, "user");
        EXPECT_TRUE(FileLockProbe::IsInUse(file)) << name.toStdString();
        ASSERT_TRUE(QFile::remove(lock));
    }
    // Lock files of other documents do not count.
    dir.write(QStringLiteral("~$other.pptx"), "user");
    EXPECT_FALSE(FileLockProbe::IsInUse(file));
}

TEST_F(FileLockProbeTest, AFlockHeldThroughAnotherOpenMarksItInUse)
{
    QFile holder(file);
    ASSERT_TRUE(holder.open(QIODevice::ReadOnly));
    // The shared lock is taken on QFile's own descriptor, an open file description separate from
    // the one the probe opens, so the probe sees the conflict; once it is unlocked, the file is
    // free again.
    ASSERT_EQ(::flock(holder.handle(), LOCK_SH | LOCK_NB), 0);
    EXPECT_TRUE(FileLockProbe::IsInUse(file));
    ::flock(holder.handle(), LOCK_UN);
    EXPECT_FALSE(FileLockProbe::IsInUse(file));
}

TEST_F(FileLockProbeTest, ARecordLockOfAnotherProcessMarksItInUse)
{
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    // fcntl record locks belong to a process, so the lock must be held by a child for the probe in
    // this process to see it.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const int fd = ::open(QFile::encodeName(file).constData(), O_RDWR);
        struct flock lock = {};
        lock.l_type = F_WRLCK;
        lock.l_whence = SEEK_SET;
        // The child reports over the pipe whether it got the lock, so the probe runs only once the
        // lock is in place.
        const bool locked = fd >= 0 && ::fcntl(fd, F_SETLK, &lock) == 0;
        const char signal = locked ? '1' : '0';
        (void)!::write(ready[1], &signal, 1);
        ::pause();
        ::_exit(0);
    }
    char signal = 0;
    ASSERT_EQ(::read(ready[0], &signal, 1), 1);
    EXPECT_EQ(signal, '1');
    EXPECT_TRUE(FileLockProbe::IsInUse(file));
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    ::close(ready[0]);
    ::close(ready[1]);
    EXPECT_FALSE(FileLockProbe::IsInUse(file));
}

TEST_F(FileLockProbeTest, AFileThatCannotBeOpenedForWritingCountsAsInUse)
{
    // A file that cannot be opened for writing, whether missing or a folder, counts as in use.
    EXPECT_TRUE(FileLockProbe::IsInUse(dir.file(QStringLiteral("missing.pptx"))));
    EXPECT_TRUE(FileLockProbe::IsInUse(dir.path()));
}

} // namespace
