/*
 * Tests the path helpers. JoinPath joins a folder and a name, resolving . and .. and turning
 * backslashes into slashes, and passes absolute, drive-letter and URL names through unchanged.
 * LastPathSeparator, FolderOfPath and NameOfPath split a path at its last separator, where a
 * backslash counts only on Windows.
 */
#include "common/PathJoin.h"

#include <gtest/gtest.h>

TEST(PathJoin, JoinsFoldersAndNamesLikeTheLibraryExpects)
{
    struct Case
    {
        QString folder, name, expected;
    };
    // An empty folder gives the name and an empty name gives the folder. For example,
    // "/apps/tool/bin" + "../我的Slidora" drops bin, giving /apps/tool/我的Slidora. "/a" + "../../b"
    // stops at the root and gives /b.
    const Case cases[] = {
        {"", "a.txt", "a.txt"},
        {"/lib", "", "/lib"},
        {"/lib", "a.txt", "/lib/a.txt"},
        {"/lib/", "a.txt", "/lib/a.txt"},
        {"  /lib  ", "a.txt", "/lib/a.txt"},
        {"/apps/tool/bin", QString::fromUtf8("../我的Slidora"), QString::fromUtf8("/apps/tool/我的Slidora")},
        {"/apps/tool/bin", "../../x", "/apps/x"},
        {"/lib", "./Res/a.png", "/lib/Res/a.png"},
        {"\\lib\\sub", "Main\\close.png", "/lib/sub/Main/close.png"},
        {"/lib", "/abs/x.jpg", "/abs/x.jpg"},
        {"/lib", "D:\\pics\\x.jpg", "D:/pics/x.jpg"},
        {"/lib", "http://example.org/a", "http://example.org/a"},
        {"/", "a", "/a"},
        {"/a", "../../b", "/b"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(JoinPath(c.folder, c.name), c.expected) << c.folder.toStdString() << " + " << c.name.toStdString();
}

TEST(PathJoin, OnlySlashesSeparateTheNamesReadFromDisk)
{
    struct Case
    {
        QString path;
        qsizetype expected;
    };
    // The result is the index of the last separator, or -1 when there is none. For example,
    // "/lib/a.pptx" gives 4 and "/" gives 0.
    const Case cases[] = {
        {"/lib/a.pptx", 4},
        {"a.pptx", -1},
        {"/", 0},
#ifdef Q_OS_WIN
        {"/lib/a\\b.pptx", 6},
#else
        {"/lib/a\\b.pptx", 4}, // "a\b.pptx" is one file name here
        {"a\\b.pptx", -1},
#endif
    };
    for (const Case& c : cases)
        EXPECT_EQ(LastPathSeparator(c.path), c.expected) << c.path.toStdString();
}

TEST(PathJoin, SplitsAPathIntoItsFolderAndName)
{
    struct Case
    {
        QString path, folder, name;
    };
    // A file at the root keeps "/" as its folder. A path ending in a slash gives an empty name and
    // the folder without that slash.
    const Case cases[] = {
        {"/lib/PPT/a.pptx", "/lib/PPT", "a.pptx"},
        {"/a.pptx", "/", "a.pptx"},
        {"a.pptx", "", "a.pptx"},
        {"/lib/PPT/", "/lib/PPT", ""},
#ifndef Q_OS_WIN
        {"/lib/PPT/a\\b.pptx", "/lib/PPT", "a\\b.pptx"}, // "a\b.pptx" is one file name here
#endif
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FolderOfPath(c.path), c.folder) << c.path.toStdString();
        EXPECT_EQ(NameOfPath(c.path), c.name) << c.path.toStdString();
    }
}
