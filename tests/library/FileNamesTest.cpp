// Names the library must take as they are on disk: a backslash inside a Linux
// file name, and files that vanish while a folder is being walked.
#include "LibraryFixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <thread>
#include <unistd.h>

#ifndef Q_OS_WIN
TEST_F(LibraryFixture, ABackslashInAFileNameIsPartOfTheName)
{
    // Folder 0 is where Theme packages belong, so a\b.pptx is already in place, while c\d.pptx
    // sits misfiled in folder 2.
    makePackage(level1Dir(0) + "/a\\b.pptx", Cat::Theme);
    makePackage(level1Dir(2) + "/c\\d.pptx", Cat::Theme);
    // Two rescans in a row must give the same result: the package keeps its own name, no numbered
    // copy appears, and the index holds exactly one row.
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run == 0 ? "first rescan" : "second rescan");
        ASSERT_TRUE(mgr->UpdateClipBinAndDB(0));
        EXPECT_EQ(packagesIn(level1Dir(0)), QStringList{"a\\b.pptx"}) << "left where it is, not copied again";
        EXPECT_EQ(listFolder(0), 1);
    }
    // The rescan of folder 2 moves the Theme package into folder 0 and removes its Backup folder
    // once the run ends.
    ASSERT_TRUE(mgr->UpdateClipBinAndDB(2));
    EXPECT_TRUE(packagesIn(level1Dir(2)).isEmpty()) << "moved, as a package of the folder itself";
    EXPECT_FALSE(QFileInfo::exists(level1Dir(2) + "/Backup")) << "its backup copy went at the end";
    EXPECT_EQ(packagesIn(level1Dir(0)), (QStringList{"a\\b.pptx", "c\\d.pptx"}));
    EXPECT_EQ(listFolder(0), 2);
}
#endif

TEST_F(LibraryFixture, FilesVanishingDuringTheWalkAreNeitherTakenNorTurnedIntoFolders)
{
    const QString folder = tmp.file("drop");
    QList<QByteArray> names;
    for (int i = 0; i < 40; ++i)
        names << QFile::encodeName(tmp.write(QString("drop/f%1.pptx").arg(i), "x"));
    // A racing writer removing and recreating the files the whole time.
    std::atomic<bool> done{false};
    // Until done is set, the writer keeps unlinking all 40 files and recreating them empty, so the
    // walk keeps meeting entries that are gone by the time it looks at them.
    std::thread writer([&] {
        while (!done) {
            for (const QByteArray& name : names)
                ::unlink(name.constData());
            for (const QByteArray& name : names)
                ::close(::open(name.constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644));
        }
    });
    // Over 150 walks, DirList must stay just the dropped folder; any extra entry means a vanished
    // file was taken for a folder.
    for (int run = 0; run < 150; ++run) {
        mgr->Empty();
        ASSERT_TRUE(mgr->AddFileOrDir(folder));
        ASSERT_TRUE(mgr->DirToFileList());
        if (mgr->DirList() != QStringList{folder}) {
            ADD_FAILURE() << "the walked list grew by " << mgr->DirList().last().toStdString();
            break;
        }
    }
    // The flag must be raised before join, or the writer's loop never ends and join blocks
    // forever.
    done = true;
    writer.join();
}
