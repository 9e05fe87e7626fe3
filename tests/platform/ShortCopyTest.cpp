// Both copies that use copy_file_range(2) when it stops short: the whole-file
// copy (SafeFileCopy) and the range copy of a package rewrite
// (AtomicFileReplace::CopyFrom). A call that answers 0 before the end is
// finished through user space; a source that really ends early is refused,
// and nothing truncated ever takes a file's name.
#include "ShortCopyFault.h"

#include "platform/AtomicFileReplace.h"
#include "platform/SafeFileCopy.h"
#include "support/TempDir.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr qint64 MiB = 1 << 20;

// Produces fixed-seed, non-repeating bytes by taking the top byte of each linear congruential
// step, so a misplaced or duplicated range shows up in the comparison.
QByteArray Pattern(qsizetype size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    quint32 state = 99;
    for (char& byte : bytes) {
        state = state * 1103515245u + 12345u;
        byte = static_cast<char>(state >> 24);
    }
    return bytes;
}

// Sorts the entries by name so the result can be compared against fixed lists. Hidden and system
// files are included so a temporary file cannot slip past.
QStringList FolderEntries(const QString& folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}

// A racing writer cutting the source down at the moment the kernel stops.
std::function<void()> TruncateTo(const QString& file, qint64 size)
{
    return [file, size] { ASSERT_TRUE(QFile::resize(file, size)); };
}

// Pairs a SafeFileCopy mode with a name for readable parameter output.
struct Mode
{
    const char* name;
    SafeFileCopy::Mode mode;
};

// Lets gtest print the parameter by its name rather than as raw bytes.
void PrintTo(const Mode& mode, std::ostream* out)
{
    *out << mode.name;
}

class ShortFileCopyTest : public testing::TestWithParam<Mode>
{
protected:
    TempDir dir;
};

TEST_P(ShortFileCopyTest, AKernelCopyEndingEarlyIsFinishedInUserSpace)
{
    // With a 1 MiB budget the kernel copies 1 MiB and then answers 0, so the remaining 2 MiB plus
    // 17 bytes must come through user space.
    const QByteArray bytes = Pattern(3 * MiB + 17);
    const QString source = dir.write(QStringLiteral("src/a.pptx"), bytes);
    const QString target = dir.write(QStringLiteral("dst/a.pptx"), "older");
    // The target was written first so that dst exists, and FailIfExists needs the name itself
    // gone.
    if (GetParam().mode == SafeFileCopy::Mode::FailIfExists)
        QFile::remove(target);
    const ShortCopyFault fault(MiB);
    ASSERT_TRUE(SafeFileCopy::Copy(source, target, GetParam().mode));
    EXPECT_GE(ShortCopyFault::ShortAnswers(), 1) << "the fault was met";
    EXPECT_EQ(ReadAll(target), bytes);
    // Only the finished file may remain in dst, with no temporary name beside it.
    EXPECT_EQ(FolderEntries(dir.file(QStringLiteral("dst"))), QStringList{"a.pptx"});
}

TEST_P(ShortFileCopyTest, ASourceThatShrinksMidCopyIsRefused)
{
    const QString source = dir.write(QStringLiteral("src/a.pptx"), Pattern(3 * MiB));
    const QString target = dir.write(QStringLiteral("dst/a.pptx"), "older");
    const bool overwrite = GetParam().mode == SafeFileCopy::Mode::Overwrite;
    if (!overwrite)
        QFile::remove(target);
    // When the kernel stops at 1 MiB, the source is cut to 1.5 MiB, short of the 3 MiB the copy
    // began with. The copy must then fail rather than finish with fewer bytes.
    const ShortCopyFault fault(MiB, TruncateTo(source, MiB + MiB / 2));
    EXPECT_FALSE(SafeFileCopy::Copy(source, target, GetParam().mode));
    EXPECT_GE(ShortCopyFault::ShortAnswers(), 1);
    if (overwrite)
        EXPECT_EQ(ReadAll(target), "older") << "the file it was to replace stays";
    else
        EXPECT_FALSE(QFile::exists(target)) << "no truncated copy under the name";
    EXPECT_EQ(FolderEntries(dir.file(QStringLiteral("dst"))), overwrite ? QStringList{"a.pptx"} : QStringList{})
        << "no temporary file left";
}

// Runs both tests once for each mode, using the mode's name as the test suffix.
INSTANTIATE_TEST_SUITE_P(Modes, ShortFileCopyTest,
                         testing::Values(Mode{"FailIfExists", SafeFileCopy::Mode::FailIfExists},
                                         Mode{"Overwrite", SafeFileCopy::Mode::Overwrite}),
                         [](const testing::TestParamInfo<Mode>& info) { return std::string(info.param.name); });

// Members are initialised in declaration order, so dir must come before source and target, which
// write into it.
class ShortRangeCopyTest : public testing::Test
{
protected:
    TempDir dir;
    const QByteArray bytes = Pattern(4 * MiB);
    const QString source = dir.write(QStringLiteral("source.bin"), bytes);
    const QString target = dir.write(QStringLiteral("deck.pptx"), "old content");
};

TEST_F(ShortRangeCopyTest, AKernelCopyEndingEarlyIsFinishedInUserSpace)
{
    // CopyFrom reads from a descriptor, so the source is opened directly. It is closed only after
    // the replace object has gone out of scope.
    const int fd = ::open(QFile::encodeName(source).constData(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    {
        const ShortCopyFault fault(MiB);
        AtomicFileReplace replace(target);
        ASSERT_TRUE(replace.Begin());
        ASSERT_TRUE(replace.Write("head", 4));
        // Copies source bytes 5 up to 5 + 3 MiB after the 4-byte head. The 1 MiB budget forces the
        // rest through user space, and Position must end at 4 + 3 MiB.
        ASSERT_TRUE(replace.CopyFrom(fd, 5, 3 * MiB));
        EXPECT_GE(ShortCopyFault::ShortAnswers(), 1);
        EXPECT_EQ(replace.Position(), 4 + 3 * MiB);
        ASSERT_TRUE(replace.Write("tail", 4));
        ASSERT_TRUE(replace.Commit());
    }
    ::close(fd);
    EXPECT_EQ(ReadAll(target), "head" + bytes.mid(5, 3 * MiB) + "tail");
}

TEST_F(ShortRangeCopyTest, ASourceThatShrinksMidCopyIsRefused)
{
    const int fd = ::open(QFile::encodeName(source).constData(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    {
        // Truncating to 2 MiB when the kernel stops at 1 MiB leaves less than the 3 MiB asked for.
        const ShortCopyFault fault(MiB, TruncateTo(source, 2 * MiB));
        AtomicFileReplace replace(target);
        ASSERT_TRUE(replace.Begin());
        // No Commit follows, so leaving the scope discards the replacement.
        EXPECT_FALSE(replace.CopyFrom(fd, 0, 3 * MiB));
        EXPECT_GE(ShortCopyFault::ShortAnswers(), 1);
    }
    ::close(fd);
    // The old content remains and the folder holds only its two original files, so no temporary
    // file was left behind.
    EXPECT_EQ(ReadAll(target), "old content");
    EXPECT_EQ(FolderEntries(dir.path()), (QStringList{"deck.pptx", "source.bin"}));
}

} // namespace
