// The range copy the rewrite relies on (AtomicFileReplace::CopyFrom): small
// ranges through the write buffer, large ones file to file, the user-space
// path when the kernel cannot copy between the two file systems, and a range
// the source does not hold.
#include "platform/AtomicFileReplace.h"

#include "support/TempDir.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Pseudo-random bytes from a fixed-seed linear congruential step, keeping bits 24 to 31 of each
// state. Every call with the same size gives the same bytes, so a shifted or misplaced range shows
// as a mismatch, which a constant fill would hide.
QByteArray Pattern(qsizetype size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    quint32 state = 12345;
    for (char& byte : bytes) {
        state = state * 1103515245u + 12345u;
        byte = static_cast<char>(state >> 24);
    }
    return bytes;
}

// One parameter set: the case name shown in test names, the byte range to copy from the source,
// and whether the source sits on another file system.
struct Copy
{
    const char* name;
    qint64 offset;
    qint64 length;
    bool fromOtherFileSystem;
};

// gtest calls this to print a failing parameter, so only the case name appears instead of raw
// bytes.
void PrintTo(const Copy& copy, std::ostream* out)
{
    *out << copy.name;
}

class ReplacementCopyTest : public testing::TestWithParam<Copy>
{
protected:
    TempDir dir;
    // /dev/shm is normally a tmpfs, a different file system from the temporary folder, so the
    // kernel cannot copy between the two and the user-space path runs.
    QTemporaryDir shm{QStringLiteral("/dev/shm/slidora-copy-XXXXXX")};
};

TEST_P(ReplacementCopyTest, WritesTheRangeBetweenTheOtherWrites)
{
    const Copy& copy = GetParam();
    // 5 << 20 is 5 MiB, the range of the WholeSource case.
    const QByteArray source = Pattern(5 << 20);
    QString sourceFile = dir.write(QStringLiteral("source.bin"), source);
    if (copy.fromOtherFileSystem) {
        if (!shm.isValid()) {
            GTEST_SKIP() << "no /dev/shm";
        }
        sourceFile = shm.filePath(QStringLiteral("source.bin"));
        QFile out(sourceFile);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        ASSERT_EQ(out.write(source), source.size());
    }
    const QString target = dir.write(QStringLiteral("deck.pptx"), "old content");
    const int fd = ::open(QFile::encodeName(sourceFile).constData(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);

    AtomicFileReplace replace(target);
    ASSERT_TRUE(replace.Begin());
    ASSERT_TRUE(replace.Write("head", 4));
    // The range lands after "head", and Position must then be 4 + length, which shows CopyFrom
    // advances the write position.
    ASSERT_TRUE(replace.CopyFrom(fd, copy.offset, copy.length));
    EXPECT_EQ(replace.Position(), 4 + copy.length);
    ASSERT_TRUE(replace.Write("tail", 4));
    // A second copy from offset 0 after the first shows that the offset argument, not wherever the
    // descriptor was left, decides what is read.
    ASSERT_TRUE(replace.CopyFrom(fd, 0, 10));
    ASSERT_TRUE(replace.Commit());
    ::close(fd);
    EXPECT_EQ(ReadAll(target), "head" + source.mid(copy.offset, copy.length) + "tail" + source.left(10));
}

// Offsets 3 and 7 are deliberately unaligned. Large is 3 MiB, and the cross-file-system case is 3
// MiB plus 5 bytes, so its length is not a round block count.
INSTANTIATE_TEST_SUITE_P(Ranges, ReplacementCopyTest,
                         testing::Values(Copy{"Empty", 100, 0, false}, Copy{"Small", 100, 1000, false},
                                         Copy{"Large", 3, 3 << 20, false}, Copy{"WholeSource", 0, 5 << 20, false},
                                         Copy{"LargeFromAnotherFileSystem", 7, (3 << 20) + 5, true}),
                         [](const testing::TestParamInfo<Copy>& info) { return std::string(info.param.name); });

TEST(ReplacementCopyFailureTest, ARangeBeyondTheSourceLeavesTheFileAlone)
{
    TempDir dir;
    const QString sourceFile = dir.write(QStringLiteral("source.bin"), Pattern(200000));
    const QString target = dir.write(QStringLiteral("deck.pptx"), "old content");
    const int fd = ::open(QFile::encodeName(sourceFile).constData(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    // The source holds 200000 bytes, so offset 199500 leaves only 500. Both lengths run past the
    // end: 1000 by a little, 150000 by far.
    for (const qint64 length : {qint64(1000), qint64(150000)}) {
        AtomicFileReplace replace(target);
        ASSERT_TRUE(replace.Begin());
        EXPECT_FALSE(replace.CopyFrom(fd, 199500, length)) << length;
        EXPECT_FALSE(replace.CopyFrom(-1, 0, 10));
    }
    ::close(fd);
    EXPECT_EQ(ReadAll(target), QByteArray("old content"));
    // Only the two original files may remain; with Hidden included, a dot-named temporary left by
    // a failed copy would show.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList({"deck.pptx", "source.bin"}));
}

} // namespace
