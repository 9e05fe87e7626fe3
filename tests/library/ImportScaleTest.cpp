// What an import costs as it grows: the rows and thumbnails it holds at once
// and the listings of its target folders, seen from outside (the progress
// observers and the kernel's notifications), never by timing.
#include "LibraryFixture.h"

#include "index/NV_DB_Mgr.h"
#include "index/NV_DB_ThumbReader.h"
#include "package/NV_FileInfo_PPTX.h"

#include <QDir>
#include <QFile>
#include <sys/inotify.h>
#include <unistd.h>

#include <algorithm>

namespace {

// Counts how often a folder itself is opened for reading (each listing opens
// it once); opening the files inside does not count.
class FolderOpenCounter
{
public:
    explicit FolderOpenCounter(const QString& folder)
        : FFd(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC)),
          FWatch(::inotify_add_watch(FFd, QFile::encodeName(folder).constData(), IN_OPEN))
    {
    }
    ~FolderOpenCounter() { ::close(FFd); }
    FolderOpenCounter(const FolderOpenCounter&) = delete;
    FolderOpenCounter& operator=(const FolderOpenCounter&) = delete;

    bool IsWatching() const { return FFd >= 0 && FWatch >= 0; }

    int Count()
    {
        alignas(inotify_event) char buffer[64 * 1024];
        for (;;) {
            const ssize_t got = ::read(FFd, buffer, sizeof buffer);
            if (got <= 0)
                return FOpens;
            for (ssize_t at = 0; at < got;) {
                const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
                if ((event->mask & IN_OPEN) && (event->mask & IN_ISDIR) && event->len == 0)
                    ++FOpens;
                at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            }
        }
    }

private:
    int FFd;
    int FWatch;
    int FOpens = 0;
};

} // namespace

TEST_F(LibraryFixture, AnImportHoldsAtMostOneBatchOfRowsAndThumbnails)
{
    constexpr int batch = 4;
    constexpr int packages = 3 * batch + 1;
    for (int i = 0; i < packages; ++i)
        makePackage(QStringLiteral("drop/p%1.pptx").arg(i), Cat::Theme);
    mgr->SetStoreBatchRows(batch);

    // Every step of every phase: how many rows and thumbnails are in memory.
    int mostRows = 0;
    int mostThumbnails = 0;
    progress->AddObserver([&](const ProgressSnapshot&) {
        const TNV_DB_Mgr& db = *mgr->DBMgr();
        int thumbnails = 0;
        for (const auto& obj : mgr->FileList())
            thumbnails += obj->FieldValueTag()->ThumbImage.isEmpty() ? 0 : 1;
        for (int i = 0; i < db.Count(); ++i)
            thumbnails += db.Items(i)->ThumbImage.isEmpty() ? 0 : 1;
        mostRows = std::max(mostRows, db.Count());
        mostThumbnails = std::max(mostThumbnails, thumbnails);
    });
    ASSERT_TRUE(import({tmp.file("drop")}));
    EXPECT_LE(mostRows, batch);
    EXPECT_LE(mostThumbnails, batch);
    EXPECT_GT(mostThumbnails, 0) << "the observer saw the rows being stored";
    EXPECT_EQ(mgr->ImportRowCount(), packages);

    // Nothing was lost on the way: every row is stored with its own picture.
    ASSERT_EQ(listFolder(0), packages);
    for (int i = 0; i < mgr->DBMgr()->Count(); ++i) {
        const TNV_DB_FieldValue_Tag& row = *mgr->DBMgr()->Items(i);
        TNV_FileInfo_PPTX reader;
        ASSERT_TRUE(reader.Open(row.FileName));
        const std::vector<QByteArray> stored = TNV_DB_ThumbReader(*data).Read({row.Number}, {});
        ASSERT_EQ(stored.size(), 1u);
        EXPECT_FALSE(stored[0].isEmpty()) << row.FileName.toStdString();
        EXPECT_EQ(stored[0], reader.ThumbImage()) << row.FileName.toStdString();
    }
}

TEST_F(LibraryFixture, NumberedNamesCostOneListingOfTheTargetFolderPerRun)
{
    constexpr int copies = 12;
    makePackage(level1Dir(1) + "/x.pptx", Cat::Logic); // the name is taken before the run
    for (int i = 0; i < copies; ++i)
        makePackage(QStringLiteral("drop/d%1/x.pptx").arg(i, 2, 10, QLatin1Char('0')), Cat::Logic);
    mgr->Empty();
    ASSERT_TRUE(mgr->AddFileOrDir(tmp.file("drop")));
    ASSERT_TRUE(mgr->DirToFileList());
    ASSERT_TRUE(mgr->FileDecode());

    FolderOpenCounter opens(level1Dir(1));
    ASSERT_TRUE(opens.IsWatching());
    ASSERT_TRUE(mgr->FileCopyToPath());
    EXPECT_EQ(opens.Count(), 1) << "one listing for the whole run, not one per collision";

    QStringList expected{"x.pptx"};
    for (int i = 1; i <= copies; ++i)
        expected << QStringLiteral("x (%1).pptx").arg(i);
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(packagesIn(level1Dir(1)), expected);
    // Each package got its number in the order found, as a fresh look would give.
    for (int i = 0; i < copies; ++i)
        EXPECT_EQ(TNV_FileList_Obj::NameOf(mgr->FileList()[static_cast<size_t>(i)]->CopyFileName()),
                  QStringLiteral("x (%1).pptx").arg(i + 1));
}
