// Numbered names chosen from one listing per folder for a whole run of copies
// must be exactly those a fresh look at the folder would give, and the copy
// must still never overwrite what another process created meanwhile.
#include "library/FolderNameBook.h"
#include "library/NV_FileList_Obj.h"
#include "support/TempDir.h"

#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

using Obj = TNV_FileList_Obj;

// One case gives the files and folders present in dst beforehand, the name every copy asks for,
// how many copies are made, and the names they must get.
struct NamingCase
{
    const char* name;
    QStringList existingFiles;
    QStringList existingFolders;
    QString copied; // the name each copy asks for
    int copies;
    QStringList expected; // the names the copies get, in order
};

class NumberedNames : public testing::TestWithParam<NamingCase>
{
};

} // namespace

// All copies share one FolderNameBook. The names must match what a fresh listing each time would
// give, Listings() must stay at 1, and every pre-existing file must still read "old".
TEST_P(NumberedNames, OneRunGivesTheNamesOfAFreshLookEachTime)
{
    const NamingCase& c = GetParam();
    TempDir tmp;
    const QString source = tmp.write("src/source", "new");
    for (const QString& name : c.existingFiles)
        tmp.write("dst/" + name, "old");
    for (const QString& name : c.existingFolders)
        QDir().mkpath(tmp.file("dst/" + name));
    // dst is created even when a case lists nothing in it, so EmptyFolder still has a destination
    // folder.
    QDir().mkpath(tmp.file("dst"));

    FolderNameBook names;
    QStringList got;
    for (int i = 0; i < c.copies; ++i) {
        QString dest = tmp.file("dst/" + c.copied);
        ASSERT_TRUE(Obj::NV_CopyFile(source, dest, &names)) << i;
        got << Obj::NameOf(dest);
    }
    EXPECT_EQ(got, c.expected);
    EXPECT_EQ(names.Listings(), 1);
    for (const QString& name : c.existingFiles)
        EXPECT_EQ(ReadAll(tmp.file("dst/" + name)), "old") << name.toStdString();
}

// FillsAGap shows that the lowest free number wins, so 1 comes before 3. AFolderTakesAName shows
// that a folder blocks a name. OtherNamesDoNotCount shows that b's numbers do not affect a. The
// last argument names each instance after its case.
INSTANTIATE_TEST_SUITE_P(
    Cases, NumberedNames,
    testing::Values(
        NamingCase{"EmptyFolder", {}, {}, "a.pptx", 3, {"a.pptx", "a (1).pptx", "a (2).pptx"}},
        NamingCase{"SkipsTakenNumbers", {"a.pptx", "a (1).pptx"}, {}, "a.pptx", 2, {"a (2).pptx", "a (3).pptx"}},
        NamingCase{"FillsAGap", {"a.pptx", "a (2).pptx"}, {}, "a.pptx", 2, {"a (1).pptx", "a (3).pptx"}},
        NamingCase{"AFolderTakesAName", {"a.pptx"}, {"a (1).pptx"}, "a.pptx", 1, {"a (2).pptx"}},
        NamingCase{"NoExtension", {"README"}, {}, "README", 2, {"README (1)", "README (2)"}},
        NamingCase{"OtherNamesDoNotCount", {"b.pptx", "b (1).pptx"}, {}, "a.pptx", 2, {"a.pptx", "a (1).pptx"}}),
    [](const testing::TestParamInfo<NamingCase>& info) { return std::string(info.param.name); });

TEST(FolderNameBook, ANameTakenAfterTheListingIsNeverOverwritten)
{
    // The first copy makes the book list dst. The files written next are not in that listing, yet
    // the copies skip them: a gets (3) and b gets (1), and the racer's contents survive.
    TempDir tmp;
    const QString source = tmp.write("src/a.pptx", "new");
    tmp.write("dst/a.pptx", "old");
    FolderNameBook names;
    QString dest = tmp.file("dst/a.pptx");
    ASSERT_TRUE(Obj::NV_CopyFile(source, dest, &names));
    ASSERT_EQ(dest, tmp.file("dst/a (1).pptx"));

    // Another program creates the next names after the folder was listed.
    tmp.write("dst/a (2).pptx", "racer");
    tmp.write("dst/b.pptx", "racer");
    dest = tmp.file("dst/a.pptx");
    ASSERT_TRUE(Obj::NV_CopyFile(source, dest, &names));
    EXPECT_EQ(dest, tmp.file("dst/a (3).pptx"));
    dest = tmp.file("dst/b.pptx");
    ASSERT_TRUE(Obj::NV_CopyFile(source, dest, &names));
    EXPECT_EQ(dest, tmp.file("dst/b (1).pptx"));
    EXPECT_EQ(ReadAll(tmp.file("dst/a (2).pptx")), "racer");
    EXPECT_EQ(ReadAll(tmp.file("dst/b.pptx")), "racer");
    EXPECT_EQ(ReadAll(tmp.file("dst/a (3).pptx")), "new");
}

TEST(FolderNameBook, AMovedAwaySourceFreesItsName)
{
    TempDir tmp;
    tmp.write("one/b.pptx", "moved");
    const QString source = tmp.write("src/b.pptx", "copied");
    QDir().mkpath(tmp.file("two"));
    FolderNameBook names;
    // The book reports one/b.pptx as present before the move.
    ASSERT_TRUE(names.Exists(tmp.file("one/b.pptx")));

    QString moved = tmp.file("two/b.pptx");
    // Moving through the same book frees the name it leaves behind, so the later copy into folder
    // one keeps the plain "b.pptx".
    ASSERT_TRUE(Obj::NV_MoveFile(tmp.file("one/b.pptx"), moved, true, false, true, false, false, false, &names));
    QString copy = tmp.file("one/b.pptx");
    ASSERT_TRUE(Obj::NV_CopyFile(source, copy, &names));
    EXPECT_EQ(copy, tmp.file("one/b.pptx")) << "the name left with the moved package";
    EXPECT_EQ(ReadAll(copy), "copied");
}
