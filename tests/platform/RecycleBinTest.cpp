/*
 * Moves files into the desktop trash and checks the results on disk: the file leaves its place,
 * its bytes appear under the data location's Trash/files, and a file already gone or an empty path
 * is refused. Two files with the same name get separate trash entries, each with an info record
 * holding its percent-encoded original path. A file on a separately mounted file system goes to
 * that file system's own .Trash-uid folder, with a path relative to that file system.
 */
#include "platform/RecycleBin.h"
#include "support/SmallDisk.h"
#include "support/TempDir.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QUrl>
#include <gtest/gtest.h>
#include <unistd.h>

TEST(RecycleBin, MovesAFileIntoTheTrashWithItsBytes)
{
    TempDir tmp;
    // A non-ASCII name with a quote in it tests how names and paths are encoded.
    const QString file = tmp.write(QString::fromUtf8("主题 'a'.pptx"), "clip bytes");
    ASSERT_TRUE(RecycleBin::MoveToTrash(file));
    EXPECT_FALSE(QFileInfo::exists(file));
    const QString trash = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + "/Trash/files";
    const QStringList inTrash = QDir(trash).entryList(QDir::Files);
    ASSERT_FALSE(inTrash.isEmpty()) << trash.toStdString();
    bool found = false;
    // The trash can hold files from earlier runs, so any file with these bytes counts.
    for (const QString& name : inTrash)
        found = found || ReadAll(trash + "/" + name) == "clip bytes";
    EXPECT_TRUE(found);
    EXPECT_FALSE(RecycleBin::MoveToTrash(file)) << "already gone";
    EXPECT_FALSE(RecycleBin::MoveToTrash(""));
}

TEST(RecycleBin, SameNamesGetDistinctEntriesWithTheirOriginalPaths)
{
    TempDir tmp;
    const QString first = tmp.write("one/a.pptx", "first");
    const QString second = tmp.write("two/a.pptx", "second");
    ASSERT_TRUE(RecycleBin::MoveToTrash(first));
    ASSERT_TRUE(RecycleBin::MoveToTrash(second));
    const QString trash = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + "/Trash";
    QStringList infos;
    for (const QString& name : QDir(trash + "/info").entryList({"a*.trashinfo"}, QDir::Files))
        infos << QString::fromUtf8(ReadAll(trash + "/info/" + name));
    ASSERT_GE(infos.size(), 2);
    // Each original path is percent-encoded with its slashes kept as they are.
    EXPECT_TRUE(infos.join("").contains("Path=" + QUrl::toPercentEncoding(first, "/")));
    EXPECT_TRUE(infos.join("").contains("Path=" + QUrl::toPercentEncoding(second, "/")));
    // The second a.pptx must not overwrite the first; it is stored as "a 2.pptx".
    EXPECT_EQ(ReadAll(trash + "/files/a 2.pptx").isEmpty(), false);
}

TEST(RecycleBin, FilesOnAnotherFileSystemUseThatFileSystemsTrash)
{
    // Needs a mounted tmpfs; without root the test is skipped rather than failed.
    SmallDisk disk(512);
    if (!disk.isMounted())
        GTEST_SKIP() << "cannot mount a small tmpfs here (needs root)";
    QFile file(disk.path() + "/x.pptx");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("on the stick");
    file.close();
    ASSERT_TRUE(RecycleBin::MoveToTrash(file.fileName()));
    const QString topTrash = disk.path() + "/.Trash-" + QString::number(::getuid());
    EXPECT_EQ(ReadAll(topTrash + "/files/x.pptx"), "on the stick");
    // In a trash on the file system's top directory, Path holds the name relative to that top
    // directory.
    EXPECT_TRUE(ReadAll(topTrash + "/info/x.pptx.trashinfo").contains("Path=x.pptx"));
}
