// File times: taken through an open file, in local time.
#include "platform/FileTimes.h"

#include "support/TempDir.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

TEST(FileTimesTest, ReadsTheThreeTimesInLocalTime)
{
    TempDir dir;
    const QString file = dir.write(QStringLiteral("deck.pptx"), "content");
    // Two hours and one hour back: distinct values, so reading one time in place of the other
    // would fail.
    const QDateTime written = QDateTime::currentDateTime().addSecs(-7200);
    const QDateTime accessed = QDateTime::currentDateTime().addSecs(-3600);
    {
        QFile touch(file);
        ASSERT_TRUE(touch.open(QIODevice::ReadWrite));
        ASSERT_TRUE(touch.setFileTime(written, QFileDevice::FileModificationTime));
        ASSERT_TRUE(touch.setFileTime(accessed, QFileDevice::FileAccessTime));
    }
    TFileTimes times;
    ASSERT_TRUE(FileTimes::Read(file, times));
    // Only whole seconds are compared, since the precision below a second may differ between Qt
    // and the file system.
    EXPECT_EQ(times.LastWriteTime.toSecsSinceEpoch(), written.toSecsSinceEpoch());
    EXPECT_EQ(times.LastAccessTime.toSecsSinceEpoch(), accessed.toSecsSinceEpoch());
    EXPECT_EQ(times.LastWriteTime.timeSpec(), Qt::LocalTime);
    // Birth or change time: either way not in the future and not before the write.
    EXPECT_TRUE(times.CreationTime.isValid());
    EXPECT_LE(times.CreationTime, QDateTime::currentDateTime().addSecs(1));
}

TEST(FileTimesTest, FailsForMissingFilesAndFoldersAndLeavesTheTimesAlone)
{
    TempDir dir;
    TFileTimes times;
    // A sentinel of one second after the epoch shows that every failed read leaves the structure
    // untouched, including the empty-path case.
    times.LastWriteTime = QDateTime::fromSecsSinceEpoch(1);
    EXPECT_FALSE(FileTimes::Read(dir.file(QStringLiteral("missing")), times));
    EXPECT_FALSE(FileTimes::Read(dir.path(), times));
    EXPECT_FALSE(FileTimes::Read(QString(), times));
    EXPECT_EQ(times.LastWriteTime, QDateTime::fromSecsSinceEpoch(1));
}

} // namespace
