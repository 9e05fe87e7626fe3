// A rescan clears away the temporary files that an interrupted copy or
// rewrite of this program left in the folder, and nothing else.
#include "LibraryFixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>

namespace {

// Sets both access and modification times to secondsAgo before now. A failed ASSERT here ends only
// this helper, not the calling test.
void Backdate(const QString& file, std::time_t secondsAgo)
{
    const std::time_t when = std::time(nullptr) - secondsAgo;
    const struct timespec times[2] = {{when, 0}, {when, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(file).constData(), times, 0), 0);
}

} // namespace

TEST_F(LibraryFixture, RescanRemovesOnlyOurOwnStaleTemporaryFiles)
{
    const QString folder = level1Dir(2);
    makePackage(folder + "/chart.pptx", Cat::Charts);
    // Stale files match .~slidora-*.tmp in the rescanned folder and its subfolders, and are three
    // hours old.
    const QStringList stale = {folder + "/.~slidora-4kq9z1.tmp", folder + "/Backup/.~slidora-k2j3h4.tmp",
                               folder + "/sub/.~slidora-Ab3dE6.tmp"};
    // Kept files are a recent match, names of other forms, and a match in level-1 folder 1, which
    // this rescan does not visit.
    const QStringList kept = {folder + "/.~slidora-young1.tmp", folder + "/.~lock.chart.pptx#",
                              folder + "/Backup/gone.pptx.bak", folder + "/sub/notes.tmp",
                              level1Dir(1) + "/.~slidora-other1.tmp"};
    for (const QString& file : stale + kept) {
        QDir().mkpath(QFileInfo(file).absolutePath());
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write("left behind");
        out.close();
        // All files except young1 are backdated three hours, so age alone separates it from the
        // stale files of the same pattern.
        if (!file.endsWith("young1.tmp"))
            Backdate(file, 3 * 3600);
    }

    // Rescans only level-1 folder 2.
    ASSERT_TRUE(mgr->UpdateClipBinAndDB(2));
    for (const QString& file : stale)
        EXPECT_FALSE(QFileInfo::exists(file)) << file.toStdString();
    for (const QString& file : kept)
        EXPECT_TRUE(QFileInfo::exists(file)) << file.toStdString();
    // The package among the temporary files survives and remains the folder's only row.
    EXPECT_EQ(packagesIn(folder), QStringList{"chart.pptx"});
    EXPECT_EQ(listFolder(2), 1);
}
