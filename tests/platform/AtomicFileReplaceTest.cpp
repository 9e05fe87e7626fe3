// Whole-file replacement: new content with the old permissions, and on any
// failure the old content with nothing left beside it.
#include "platform/AtomicFileReplace.h"

#include "support/TempDir.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <sys/resource.h>

namespace {

// Hands out `data` in pieces, or fails after `failAfter` bytes.
AtomicFileReplace::ChunkReader Reader(const QByteArray& data, qint64 failAfter = -1)
{
    auto offset = std::make_shared<qint64>(0);
    return [data, failAfter, offset](char* buffer, qint64 size) -> qint64 {
        if (failAfter >= 0 && *offset >= failAfter) {
            return -1;
        }
        const qint64 count = std::min<qint64>(size, data.size() - *offset);
        std::copy_n(data.constData() + *offset, count, buffer);
        *offset += count;
        return count;
    };
}

class AtomicFileReplaceTest : public testing::Test
{
protected:
    QStringList Entries() const
    {
        return QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    }
    TempDir dir;
    QString file = dir.write(QStringLiteral("deck.pptx"), "old content");
};

TEST_F(AtomicFileReplaceTest, ReplacesTheContentAndKeepsThePermissions)
{
    const auto mode = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadOther;
    ASSERT_TRUE(QFile::setPermissions(file, mode));
    const QByteArray content(3 * 1024 * 1024 + 17, 'n');
    ASSERT_TRUE(AtomicFileReplace::Replace(file, Reader(content)));
    EXPECT_EQ(ReadAll(file), content);
    constexpr int OwnerGroupOther = 0x7077;
    EXPECT_EQ(QFile::permissions(file) & OwnerGroupOther, mode & OwnerGroupOther);
    EXPECT_EQ(Entries(), QStringList({"deck.pptx"}));
}

TEST_F(AtomicFileReplaceTest, AFailingSourceLeavesTheFileAlone)
{
    ASSERT_FALSE(AtomicFileReplace::Replace(file, Reader(QByteArray(5 << 20, 'n'), 2 << 20)));
    EXPECT_EQ(ReadAll(file), QByteArray("old content"));
    EXPECT_EQ(Entries(), QStringList({"deck.pptx"}));
}

TEST_F(AtomicFileReplaceTest, AFailingWriteLeavesTheFileAlone)
{
    struct rlimit saved = {};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    const auto previous = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit limited = saved;
    limited.rlim_cur = 1000;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limited), 0);
    const bool replaced = AtomicFileReplace::Replace(file, Reader(QByteArray(5000, 'n')));
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previous);
    EXPECT_FALSE(replaced);
    EXPECT_EQ(ReadAll(file), QByteArray("old content"));
    EXPECT_EQ(Entries(), QStringList({"deck.pptx"}));
}

TEST_F(AtomicFileReplaceTest, RefusesAMissingTargetOrAFolder)
{
    EXPECT_FALSE(AtomicFileReplace::Replace(dir.file(QStringLiteral("missing.pptx")), Reader("x")));
    EXPECT_FALSE(AtomicFileReplace::Replace(dir.path(), Reader("x")));
    EXPECT_EQ(Entries(), QStringList({"deck.pptx"}));
}

} // namespace
