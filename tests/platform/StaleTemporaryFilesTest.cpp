// Clearing away what a crash left: only files with our temporary names, only
// once they are old, in the folder and below it, never through a link.
#include "platform/StaleTemporaryFiles.h"

#include "support/TempDir.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>

namespace {

// Files older than this count as stale, so the two-hour entries below are removed and the
// ten-minute one is not.
constexpr std::chrono::hours StaleAge{1};

// Sets both the access and the modification time to secondsAgo in the past. AT_SYMLINK_NOFOLLOW
// stamps a link itself rather than the file it names.
void Backdate(const QString& file, std::time_t secondsAgo)
{
    const std::time_t when = std::time(nullptr) - secondsAgo;
    const struct timespec times[2] = {{when, 0}, {when, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(file).constData(), times, AT_SYMLINK_NOFOLLOW), 0);
}

struct Case
{
    const char* path;
    std::time_t secondsAgo;
    bool removed;
};

// Each entry gives a path below the library folder, its age, and whether RemoveBelow must delete
// it. Only the exact temporary form goes, and only when old enough. A young file, an empty or
// underscored middle part, an added suffix, an upper-case extension and every other name all stay.
const Case Cases[] = {
    {".~slidora-1x2y3z.tmp", 2 * 3600, true},
    {"Backup/.~slidora-abc123.tmp", 2 * 3600, true},
    {"sub/folder/.~slidora-AbC9zQ.tmp", 30 * 24 * 3600, true},
    {".~slidora-5f3a9c21.tmp", 10 * 60, false}, // a copy may still be under way
    {".~slidora-.tmp", 2 * 3600, false},
    {".~slidora-a_b.tmp", 2 * 3600, false},
    {".~slidora-abc.tmp.pptx", 2 * 3600, false},
    {".~slidora-abc.TMP", 2 * 3600, false},
    {".~lock.deck.pptx#", 2 * 3600, false},
    {"~$deck.pptx", 2 * 3600, false},
    {".~deck.pptx.Ab12Cd", 2 * 3600, false},
    {"deck.pptx", 2 * 3600, false},
    {"Backup/deck.pptx.bak", 2 * 3600, false},
};

TEST(StaleTemporaryFiles, RemovesOnlyOldFilesWithOurTemporaryNames)
{
    TempDir dir;
    const QString root = dir.file("library");
    for (const Case& entry : Cases) {
        const QString file = dir.write("library/" + QString::fromUtf8(entry.path), "bytes");
        Backdate(file, entry.secondsAgo);
    }
    // The expected count is taken from the table: three entries are marked removed.
    int expected = 0;
    for (const Case& entry : Cases)
        expected += entry.removed ? 1 : 0;
    // RemoveBelow returns how many files it deleted.
    EXPECT_EQ(StaleTemporaryFiles::RemoveBelow(root, StaleAge), expected);
    for (const Case& entry : Cases)
        EXPECT_EQ(QFileInfo::exists(root + "/" + entry.path), !entry.removed) << entry.path;
}

// A link with our name, and a linked folder, lead outside: nothing there is touched.
TEST(StaleTemporaryFiles, NeverFollowsLinks)
{
    TempDir dir;
    const QString outside = dir.write("outside/.~slidora-abc.tmp", "not ours to remove");
    Backdate(outside, 2 * 3600);
    const QString root = dir.file("library");
    ASSERT_TRUE(QDir().mkpath(root));
    const QString link = root + "/.~slidora-def.tmp";
    // Creates a stale link with a temporary name that points outside the root. The link itself
    // must survive, and the file it names must keep its bytes.
    ASSERT_TRUE(QFile::link(outside, link));
    Backdate(link, 2 * 3600);
    // Creates a linked folder that would reach the outside file if it were followed.
    ASSERT_TRUE(QFile::link(dir.file("outside"), root + "/linked"));

    // Neither the named link nor anything reached through the linked folder may count.
    EXPECT_EQ(StaleTemporaryFiles::RemoveBelow(root, StaleAge), 0);
    EXPECT_EQ(ReadAll(outside), "not ours to remove");
    EXPECT_TRUE(QFileInfo(link).isSymLink());
}

TEST(StaleTemporaryFiles, AMissingFolderRemovesNothing)
{
    TempDir dir;
    // A missing root is not an error: it removes zero files.
    EXPECT_EQ(StaleTemporaryFiles::RemoveBelow(dir.file("missing"), StaleAge), 0);
}

} // namespace
