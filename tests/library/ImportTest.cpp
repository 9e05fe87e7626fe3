/*
 * Drives the package manager's import and rescan through LibraryFixture and checks which library
 * folder each package lands in, which rows the index gets, and what stays untouched. import() and
 * UpdateClipBinAndDB run whole passes. Other tests call AddFileOrDir, DirToFileList, FileDecode
 * and FileCopyToPath one by one, so stopAfter can raise the stop flag partway through copying.
 * packagesIn lists the package names on disk and listFolder gives the index's count for a level-1
 * folder. trashNames lets a stop test count what went to the recycle bin.
 */
#include "LibraryFixture.h"

#include "common/AppSettings.h"
#include "index/NV_DB_Mgr.h"
#include "index/NV_DB_ThumbReader.h"
#include "support/PackageBuilder.h"
#include "support/SmallDisk.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

// Only names are needed here: the bin may already hold entries from earlier tests, so the stop
// test compares counts taken before and after.
QStringList trashNames()
{
    const QString files = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + "/Trash/files";
    return QDir(files).entryList(QDir::Files);
}

} // namespace

TEST_F(LibraryFixture, ImportFilesPackagesByCategoryAndSkipsWhatIsNoPackage)
{
    // The category strings show how fields are read. "16:9" goes to Level2[1] as BL01 and SC06
    // goes to Level2[2]. "XJ-四级" sets XingLevel to 4, and "ZT02-科技" gives Level2[0] the text 科技.
    // The comment "sales; 2024 ;;" is split on semicolons, trimmed and stripped of empty items.
    makePackage("drop/a.pptx", Cat::Theme, "BL01-16:9宽屏;SC06-蓝色系;XJ-四级", "ZT02-科技", "sales; 2024 ;;");
    tmp.write("drop/~$a.pptx", "lock");
    tmp.write("drop/b.ppt", "old format");
    tmp.write("drop/notes.txt", "text");
    makePackage("drop/sub/c.PPSX", Cat::Charts);
    makePackage("drop/sub/d.potx", "");
    makePackage("drop/e.pptx", "NOPE-不存在");
    tmp.write("drop/broken.pptx", "not a zip at all");
    makePackage(level1Dir(0) + "/a.pptx", Cat::Theme); // already in the library

    ASSERT_TRUE(import({tmp.file("drop")}));
    // The lock file, the .ppt and the .txt are skipped, leaving five packages: a, c, d, e and
    // broken. The last three, with an empty category, an unknown code or an unreadable zip, all go
    // to folder 5. The uppercase .PPSX is accepted.
    EXPECT_EQ(mgr->FileList().size(), 5u);
    EXPECT_EQ(packagesIn(level1Dir(0)), (QStringList{"a (1).pptx", "a.pptx"}));
    EXPECT_EQ(packagesIn(level1Dir(2)), QStringList{"c.PPSX"});
    EXPECT_EQ(packagesIn(level1Dir(5)), (QStringList{"broken.pptx", "d.potx", "e.pptx"}));
    EXPECT_TRUE(QFileInfo::exists(tmp.file("drop/a.pptx"))) << "an import copies, it never moves the source";
    EXPECT_EQ(mgr->ImportRowCount(), 5) << "rows of this import";

    // Only the imported copy has a row. The a.pptx placed by hand is not indexed.
    ASSERT_EQ(listFolder(0), 1) << "the hand-placed a.pptx was not imported";
    const TNV_DB_FieldValue_Tag* row = rowOf(level1Dir(0) + "/a (1).pptx");
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->Level1.Code, "ZTMB");
    EXPECT_EQ(row->Level2[0].Text, QString::fromUtf8("科技"));
    EXPECT_EQ(row->Level2[1].Code, "BL01");
    EXPECT_EQ(row->Level2[2].Code, "SC06");
    EXPECT_EQ(row->XingLevel, 4);
    EXPECT_EQ(row->COMMENT, (QStringList{"sales", "2024"}));
    EXPECT_FALSE(TNV_DB_ThumbReader(*data).Read({row->Number}, {}).at(0).isEmpty());
    EXPECT_EQ(listFolder(5), 3);
    EXPECT_EQ(listFolder(2), 1);
}

TEST_F(LibraryFixture, TheSamePackageDroppedTwiceIsImportedTwice)
{
    const QString a = makePackage("drop/x.pptx", Cat::Logic);
    // Dropping the same path twice gives two copies, x and x (1). A later import adds a third row.
    ASSERT_TRUE(import({a, a}));
    EXPECT_EQ(packagesIn(level1Dir(1)), (QStringList{"x (1).pptx", "x.pptx"}));
    EXPECT_EQ(listFolder(1), 2);
    ASSERT_TRUE(import({a}));
    EXPECT_EQ(listFolder(1), 3);
}

TEST_F(LibraryFixture, DroppingTheLibraryRootRefreshesPackagesInPlaceAndSkipsBackups)
{
    makePackage(level1Dir(0) + "/in-place.pptx", Cat::Theme);
    makePackage(level1Dir(0) + "/Backup/in-place.pptx.bak.pptx", Cat::Theme);
    makePackage(level1Dir(4) + "/misfiled.pptx", Cat::Theme);
    // Dropping the root refreshes packages where they are and skips the Backup contents. The
    // misfiled Theme package moves to folder 0, and its move backup is removed at the end.
    ASSERT_TRUE(import({root()}));
    EXPECT_EQ(packagesIn(level1Dir(0)), (QStringList{"in-place.pptx", "misfiled.pptx"}));
    EXPECT_TRUE(packagesIn(level1Dir(4)).isEmpty());
    EXPECT_FALSE(QFileInfo::exists(level1Dir(4) + "/Backup")) << "the move's backup copy is cleared at the end";
    EXPECT_EQ(listFolder(0), 2);
    // A Backup folder is refused as a drop target.
    EXPECT_FALSE(mgr->AddFileOrDir(level1Dir(3) + "/Backup"));
}

TEST_F(LibraryFixture, AMissingDroppedPathFailsTheFolderWalk)
{
    mgr->Empty();
    // A missing path is accepted when added and only fails when the folder is walked. An empty
    // path is refused at once.
    EXPECT_TRUE(mgr->AddFileOrDir(tmp.file("gone")));
    EXPECT_FALSE(mgr->DirToFileList());
    EXPECT_FALSE(mgr->AddFileOrDir(""));
}

TEST_F(LibraryFixture, StoppingTheCopyPhaseLeavesTheLibraryAsItWas)
{
    for (int i = 0; i < 5; ++i)
        makePackage(QString("drop/p%1.pptx").arg(i), Cat::Works);
    makePackage(level1Dir(4) + "/p0.pptx", Cat::Works);
    mgr->Empty();
    mgr->AddFileOrDir(tmp.file("drop"));
    ASSERT_TRUE(mgr->DirToFileList() && mgr->FileDecode());
    const int trashedBefore = static_cast<int>(trashNames().size());
    // The flag rises after two copies. FileCopyToPath still returns true but takes back both
    // copies into the trash, keeps the pre-existing p0 and the sources, and adds no rows.
    stopAfter(mgr->CopyToPathStop(), 2);
    ASSERT_TRUE(mgr->FileCopyToPath());
    EXPECT_TRUE(mgr->CopyToPathStop());
    EXPECT_EQ(packagesIn(level1Dir(4)), QStringList{"p0.pptx"});
    EXPECT_EQ(trashNames().size(), trashedBefore + 2) << "the two copies made went to the recycle bin";
    EXPECT_EQ(packagesIn(tmp.file("drop")).size(), 5);
    EXPECT_EQ(listFolder(4), 0);
}

TEST_F(LibraryFixture, StoppingARescanMovePutsThePackagesBack)
{
    const QString misfiled = makePackage(level1Dir(2) + "/m1.pptx", Cat::Theme);
    makePackage(level1Dir(2) + "/m2.pptx", Cat::Logic);
    makePackage(level1Dir(2) + "/m3.pptx", Cat::Works);
    mgr->Empty();
    mgr->AddFileOrDir(level1Dir(2));
    ASSERT_TRUE(mgr->DirToFileList() && mgr->FileDecode());
    // A stopped rescan puts all three packages back in folder 2, leaves folders 0 and 1 empty and
    // removes the Backup folder. m1 still carries its Theme category.
    stopAfter(mgr->CopyToPathStop(), 2);
    ASSERT_TRUE(mgr->FileCopyToPath());
    EXPECT_EQ(packagesIn(level1Dir(2)), (QStringList{"m1.pptx", "m2.pptx", "m3.pptx"}));
    EXPECT_TRUE(packagesIn(level1Dir(0)).isEmpty());
    EXPECT_TRUE(packagesIn(level1Dir(1)).isEmpty());
    EXPECT_FALSE(QFileInfo::exists(level1Dir(2) + "/Backup"));
    EXPECT_EQ(textsOf(misfiled)[2], Cat::Theme);
}

TEST_F(LibraryFixture, RescanMovesMisfiledPackagesAndRecordsHandCopiedOnes)
{
    makePackage(level1Dir(2) + "/theme.pptx", Cat::Theme);
    makePackage(level1Dir(2) + "/chart.pptx", Cat::Charts);
    makePackage(level1Dir(2) + "/sub/deep.pptx", Cat::Charts);
    makePackage(level1Dir(2) + "/Backup/ignored.pptx", Cat::Charts);
    makePackage(level1Dir(4) + "/nocat.pptx", "");

    // deep.pptx from a subfolder is copied up to the top of folder 2 while staying in sub, and the
    // Backup folder is ignored.
    ASSERT_TRUE(mgr->UpdateClipBinAndDB(2));
    EXPECT_EQ(packagesIn(level1Dir(0)), QStringList{"theme.pptx"});
    EXPECT_EQ(packagesIn(level1Dir(2)), (QStringList{"chart.pptx", "deep.pptx"}));
    EXPECT_TRUE(QFileInfo::exists(level1Dir(2) + "/sub/deep.pptx")) << "subfolders are copied from, not moved";
    EXPECT_TRUE(QFileInfo::exists(level1Dir(2) + "/Backup/ignored.pptx"));
    EXPECT_EQ(listFolder(0), 1);
    EXPECT_EQ(listFolder(2), 2);

    ASSERT_TRUE(mgr->UpdateClipBinAndDB(4));
    EXPECT_EQ(packagesIn(level1Dir(5)), QStringList{"nocat.pptx"});
    ASSERT_TRUE(mgr->UpdateClipBinAndDB(5)) << "rescanning the bin leaves what has no category";
    EXPECT_EQ(packagesIn(level1Dir(5)), QStringList{"nocat.pptx"});
    EXPECT_EQ(listFolder(5), 1);
    ASSERT_TRUE(mgr->UpdateClipBinAndDB(3)) << "an empty folder";
    // Indexes 0 to 5 are accepted and the ones just outside, 6 and -1, are refused.
    EXPECT_FALSE(mgr->UpdateClipBinAndDB(6));
    EXPECT_FALSE(mgr->UpdateClipBinAndDB(-1));
}

TEST_F(LibraryFixture, AFullDiskSkipsThePackagesThatDoNotFitAndLosesNothing)
{
    SmallDisk disk(160);
    if (!disk.isMounted())
        GTEST_SKIP() << "cannot mount a small tmpfs here (needs root)";
    // Points the library root at the small disk and recreates the folder layout there.
    AppSettings::SetValue(C_Reg_SoftKey_MyPPTClipDir, disk.path());
    TNV_LibraryLayout::InitCreateMainPPTFilePath();
    QStringList sources;
    for (int i = 0; i < 4; ++i) {
        const QString file = tmp.file(QString("drop/big%1.pptx").arg(i));
        QDir().mkpath(tmp.file("drop"));
        // Each package carries 60 KiB of random bytes stored without compression, so its size
        // cannot shrink and the disk fills after some of them.
        ASSERT_TRUE(PackageBuilder::Minimal()
                        .AddCoreProperties({"", "", Cat::Works, "", ""})
                        .AddEntry("ppt/media/noise.bin", randomBytes(60 * 1024), PackageBuilder::Compression::Stored)
                        .Save(file));
        sources << file;
    }
    // The import still succeeds. Some packages, but not all, arrive byte-identical, only those get
    // rows, and every source stays where it was.
    ASSERT_TRUE(import({tmp.file("drop")}));
    const QStringList placed = packagesIn(level1Dir(4));
    EXPECT_GE(placed.size(), 1);
    EXPECT_LT(placed.size(), 4);
    for (const QString& name : placed)
        EXPECT_EQ(ReadAll(level1Dir(4) + "/" + name), ReadAll(tmp.file("drop/" + name))) << "no partial copy";
    EXPECT_EQ(listFolder(4), placed.size()) << "only the packages that arrived are indexed";
    for (const QString& source : sources)
        EXPECT_TRUE(QFileInfo::exists(source));
}
