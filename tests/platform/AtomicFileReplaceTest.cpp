// Whole-file replacement: new content with the old permissions, and on any
// failure the old content with nothing left beside it.
#include "platform/AtomicFileReplace.h"

#include "support/TempDir.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <sys/resource.h>
#include <sys/xattr.h>

namespace {

// Hands out `data` in pieces, or fails after `failAfter` bytes.
AtomicFileReplace::ChunkReader Reader(const QByteArray& data, qint64 failAfter = -1)
{
    // The position lives behind a shared pointer, so every copy of the lambda that ChunkReader may
    // make advances the same offset.
    auto offset = std::make_shared<qint64>(0);
    return [data, failAfter, offset](char* buffer, qint64 size) -> qint64 {
        // Once failAfter bytes or more have been handed out, every later call returns -1; for
        // example, with 2 << 20 the source fails at 2 MiB of its 5 MiB.
        if (failAfter >= 0 && *offset >= failAfter) {
            return -1;
        }
        // At the end of the data this gives 0, which signals the end of the source.
        const qint64 count = std::min<qint64>(size, data.size() - *offset);
        std::copy_n(data.constData() + *offset, count, buffer);
        *offset += count;
        return count;
    };
}

// The member order matters: dir is declared before file, so the folder exists before file's
// initializer writes "old content" into it.
class AtomicFileReplaceTest : public testing::Test
{
protected:
    QStringList Entries() const
    {
        // Hidden entries are listed so that a dot-named temporary left beside the target would
        // make the list differ.
        return QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    }
    TempDir dir;
    QString file = dir.write(QStringLiteral("deck.pptx"), "old content");
};

TEST_F(AtomicFileReplaceTest, ReplacesTheContentAndKeepsThePermissions)
{
    const auto mode = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadOther;
    ASSERT_TRUE(QFile::setPermissions(file, mode));
    // 3 MiB plus 17 bytes needs several reads from the source and ends on a partial one.
    const QByteArray content(3 * 1024 * 1024 + 17, 'n');
    ASSERT_TRUE(AtomicFileReplace::Replace(file, Reader(content)));
    EXPECT_EQ(ReadAll(file), content);
    // 0x7077 keeps the owner, group and other bits of QFileDevice::Permissions and drops the
    // 0x0700 user bits, which Qt fills in for the current user.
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
    // With a 1000-byte file size limit, a write past that size fails; SIGXFSZ is ignored so that
    // the kernel returns an error instead of ending the process.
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

// The way an archive writer works: headers patched after the data behind them.
TEST_F(AtomicFileReplaceTest, TakesWritesOutOfOrder)
{
    AtomicFileReplace replace(file);
    ASSERT_TRUE(replace.Begin());
    ASSERT_TRUE(replace.Write("aaaa", 4));
    // Seeking back and overwriting turns "aaaa" into "abaa", with the position left at 2.
    ASSERT_TRUE(replace.Seek(1));
    ASSERT_TRUE(replace.Write("b", 1));
    EXPECT_EQ(replace.Position(), 2);
    // Seeking past the end and writing leaves a gap: bytes 4 and 5 read back as zeros, and the
    // size becomes 7.
    ASSERT_TRUE(replace.Seek(6));
    ASSERT_TRUE(replace.Write("c", 1));
    EXPECT_EQ(replace.Size(), 7);
    // Nothing is visible before the commit.
    EXPECT_EQ(ReadAll(file), QByteArray("old content"));
    EXPECT_EQ(Entries(), QStringList({"deck.pptx"}));
    ASSERT_TRUE(replace.Commit());
    EXPECT_EQ(ReadAll(file), QByteArray("abaa\0\0c", 7));
}

TEST_F(AtomicFileReplaceTest, DropsTheNewContentUnlessCommitted)
{
    {
        // Leaving scope without a commit must drop the new content, just as an explicit Discard
        // does; after Discard, Commit returns false.
        AtomicFileReplace replace(file);
        ASSERT_TRUE(replace.Begin());
        ASSERT_TRUE(replace.Write("new", 3));
    }
    AtomicFileReplace replace(file);
    ASSERT_TRUE(replace.Begin());
    ASSERT_TRUE(replace.Write("new", 3));
    replace.Discard();
    EXPECT_FALSE(replace.Commit());
    EXPECT_EQ(ReadAll(file), QByteArray("old content"));
    EXPECT_EQ(Entries(), QStringList({"deck.pptx"}));
}

TEST_F(AtomicFileReplaceTest, ReplacesTheFileALinkNamesAndKeepsTheLink)
{
    const QString link = dir.file(QStringLiteral("link.pptx"));
    ASSERT_TRUE(QFile::link(file, link));
    // The replacement goes to the file the link names; the link itself stays a symbolic link.
    ASSERT_TRUE(AtomicFileReplace::Replace(link, Reader("new content")));
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(ReadAll(file), QByteArray("new content"));
}

// Desktop tags live in user extended attributes; the new file carries them on.
TEST_F(AtomicFileReplaceTest, KeepsTheUserExtendedAttributes)
{
    const QByteArray path = QFile::encodeName(file);
    const QByteArray tags("presentation,client");
    if (::setxattr(path.constData(), "user.xdg.tags", tags.constData(), tags.size(), 0) != 0) {
        GTEST_SKIP() << "no user extended attributes on this file system";
    }
    // A zero-length value must also be carried over. getxattr returns 0 for a present empty value
    // and -1 for a missing one.
    ASSERT_EQ(::setxattr(path.constData(), "user.empty", "", 0, 0), 0);
    ASSERT_TRUE(AtomicFileReplace::Replace(file, Reader("new content")));
    EXPECT_EQ(ReadAll(file), QByteArray("new content"));
    char value[64] = {};
    const ssize_t size = ::getxattr(path.constData(), "user.xdg.tags", value, sizeof(value));
    EXPECT_EQ(QByteArray(value, static_cast<qsizetype>(std::max<ssize_t>(size, 0))), tags);
    EXPECT_EQ(::getxattr(path.constData(), "user.empty", value, sizeof(value)), 0);
}

TEST_F(AtomicFileReplaceTest, RefusesAMissingTargetOrAFolder)
{
    // Neither a missing target nor a folder may lead to anything being created in the folder.
    EXPECT_FALSE(AtomicFileReplace::Replace(dir.file(QStringLiteral("missing.pptx")), Reader("x")));
    EXPECT_FALSE(AtomicFileReplace::Replace(dir.path(), Reader("x")));
    EXPECT_EQ(Entries(), QStringList({"deck.pptx"}));
}

} // namespace
