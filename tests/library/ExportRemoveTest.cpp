#include "LibraryFixture.h"

#include "index/NV_DB_Mgr.h"

#include <QDir>
#include <QFileInfo>

TEST_F(LibraryFixture, ExportCopiesWithNumberedNames)
{
    makePackage("drop/a.pptx", Cat::Theme);
    ASSERT_TRUE(import({tmp.file("drop")}));
    ASSERT_EQ(listFolder(0), 1);
    const TIntegerList rows = allRows();
    QDir().mkpath(tmp.file("out"));
    for (int run = 0; run < 2; ++run) {
        int exported = -1;
        ASSERT_TRUE(mgr->ExportPPTToDir(&rows, tmp.file("out"), exported));
        EXPECT_EQ(exported, 1);
    }
    EXPECT_EQ(packagesIn(tmp.file("out")), (QStringList{"a (1).pptx", "a.pptx"}));
    int exported = -1;
    EXPECT_FALSE(mgr->ExportPPTToDir(&rows, tmp.file("missing"), exported));
    EXPECT_EQ(exported, 0);
    EXPECT_FALSE(mgr->ExportPPTToDir(nullptr, tmp.file("out"), exported));
    TIntegerList outOfRange;
    outOfRange.Add(7);
    ASSERT_TRUE(mgr->ExportPPTToDir(&outOfRange, tmp.file("out"), exported));
    EXPECT_EQ(exported, 0);
}

TEST_F(LibraryFixture, RemovalSendsPackagesToTheBinAndClearsOnlyItsBackups)
{
    makePackage("drop/r1.pptx", Cat::Theme);
    makePackage("drop/r2.pptx", Cat::Theme);
    makePackage("drop/r3.pptx", Cat::Logic);
    ASSERT_TRUE(import({tmp.file("drop")}));
    tmp.write(level1Dir(1).mid(tmp.path().size() + 1) + "/Backup/unrelated.bak", "someone else's");
    mgr->DBMgr()->ClearDBValue();
    listFolder(0);
    const int firstFolderRows = mgr->DBMgr()->Count();
    ASSERT_EQ(firstFolderRows, 2);
    // Append the logic-diagram row behind the two theme rows.
    TNV_DB_FieldValue_Tag filter;
    filter.EmptyFilter();
    filter.FilterFilePath = level1Dir(1);
    bool over = false;
    ASSERT_TRUE(mgr->DBMgr()->QueryDB_PPTInfo_Level(&filter, 0, 0, over));
    ASSERT_EQ(mgr->DBMgr()->Count(), 3);

    const TIntegerList rows = allRows();
    int deleted = -1;
    ASSERT_TRUE(mgr->DeletePPTToRecycleBin(&rows, deleted));
    EXPECT_EQ(deleted, 3);
    EXPECT_TRUE(packagesIn(level1Dir(0)).isEmpty());
    EXPECT_TRUE(packagesIn(level1Dir(1)).isEmpty());
    EXPECT_FALSE(QFileInfo::exists(level1Dir(0) + "/Backup"));
    EXPECT_FALSE(QFileInfo::exists(level1Dir(1) + "/Backup/r3.pptx.bak")) << "backups in every folder go";
    EXPECT_EQ(ReadAll(level1Dir(1) + "/Backup/unrelated.bak"), "someone else's") << "nothing else is touched";
    EXPECT_EQ(listFolder(0), 0);
    EXPECT_EQ(listFolder(1), 0);
}

TEST_F(LibraryFixture, StoppedRemovalBringsEverythingBack)
{
    for (int i = 0; i < 5; ++i)
        makePackage(QString("drop/s%1.pptx").arg(i), Cat::Works);
    ASSERT_TRUE(import({tmp.file("drop")}));
    ASSERT_EQ(listFolder(4), 5);
    QStringList bytesBefore;
    for (const QString& name : packagesIn(level1Dir(4)))
        bytesBefore << QString::fromLatin1(ReadAll(level1Dir(4) + "/" + name).toHex());
    const TIntegerList rows = allRows();
    stopAfter(mgr->DeletePPTFileStop(), 2);
    int deleted = -1;
    ASSERT_TRUE(mgr->DeletePPTToRecycleBin(&rows, deleted));
    EXPECT_EQ(deleted, 0);
    QStringList bytesAfter;
    for (const QString& name : packagesIn(level1Dir(4)))
        bytesAfter << QString::fromLatin1(ReadAll(level1Dir(4) + "/" + name).toHex());
    EXPECT_EQ(bytesAfter, bytesBefore);
    EXPECT_FALSE(QFileInfo::exists(level1Dir(4) + "/Backup"));
    EXPECT_EQ(listFolder(4), 5);
}
