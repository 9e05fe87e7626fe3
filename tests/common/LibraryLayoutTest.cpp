/*
 * Checks where TNV_LibraryLayout puts the picture library and how it classifies paths inside it.
 * The root comes from a setting when that folder exists and otherwise falls back to a folder
 * beside the program folder. Init creates six first-level folders in a fixed order. Path tests
 * recognise first-level and Backup folders, lock files and backup names, and IsDir handles missing
 * and malformed paths. SetUp points the program folder and the settings file into a temporary
 * folder, so each test starts with no setting and a known default root.
 */
#include "common/AppSettings.h"
#include "common/NV_LibraryLayout.h"
#include "common/ProgramFolder.h"
#include "support/TempDir.h"

#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

// Every expected library root ends in this folder name. Building it from UTF-8 keeps its non-ASCII
// characters intact.
const QString libraryName = QString::fromUtf8("我的Slidora");

// A program folder <tmp>/app/bin and a settings value per test.
class LibraryLayout : public testing::Test
{
protected:
    void SetUp() override
    {
        // The program folder is created and overridden, and settings go to a temporary file, so
        // the real ones are never read or written.
        QDir().mkpath(tmp.file("app/bin"));
        ProgramFolder::SetOverride(tmp.file("app/bin"));
        AppSettings::SetFileOverride(tmp.file("settings.ini"));
    }
    void configure(const QString& value) { AppSettings::SetValue(C_Reg_SoftKey_MyPPTClipDir, value); }
    // The fallback root sits in the parent of bin. For a temporary folder /t it is
    // /t/app/我的Slidora.
    QString defaultRoot() const { return tmp.file("app/") + libraryName; }

    TempDir tmp;
};

} // namespace

TEST_F(LibraryLayout, RootComesFromTheSettingWhenItsFolderExists)
{
    EXPECT_EQ(TNV_LibraryLayout::GetDefaultMyClipDir(), defaultRoot());
    EXPECT_EQ(TNV_LibraryLayout::GetRegMyClipDir(true), defaultRoot()) << "no setting";
    // The flag decides the no-setting case: true falls back to the default root, false gives an
    // empty string.
    EXPECT_EQ(TNV_LibraryLayout::GetRegMyClipDir(false), QString());

    QDir().mkpath(tmp.file("clips"));
    configure(tmp.file("clips"));
    // The setting names the parent folder and the library name is appended to it, so clips becomes
    // clips/我的Slidora.
    EXPECT_EQ(TNV_LibraryLayout::GetRegMyClipDir(true), tmp.file("clips/") + libraryName);
    configure(tmp.file("clips") + "/");
    // One trailing separator in the setting does not produce a doubled separator in the result.
    EXPECT_EQ(TNV_LibraryLayout::GetRegMyClipDir(true), tmp.file("clips/") + libraryName) << "trailing separator";
    // A setting whose folder does not exist falls back to the default root, and so does a
    // whitespace-only one.
    configure(tmp.file("missing"));
    EXPECT_EQ(TNV_LibraryLayout::GetRegMyClipDir(true), defaultRoot()) << "missing folder falls back";
    configure("   ");
    EXPECT_EQ(TNV_LibraryLayout::GetRegMyClipDir(true), defaultRoot()) << "blank value falls back";
}

TEST_F(LibraryLayout, InitCreatesTheRootAndSixLevel1FoldersInOrder)
{
    QDir().mkpath(tmp.file("clips"));
    configure(tmp.file("clips"));
    // Init creates the root from the setting and its first-level folders on disk.
    TNV_LibraryLayout::InitCreateMainPPTFilePath();
    const QString root = tmp.file("clips/") + libraryName;
    const QStringList expected = {"PPT主题模板", "PPT逻辑图示", "PPT数据图表",
                                  "PPT表格甘特", "PPT演示作品", "暂待整理PPT"};
    for (int i = 0; i < 6; ++i) {
        // Index i maps to the i-th name of the list; any index outside 0..5 gives an empty string.
        EXPECT_EQ(TNV_LibraryLayout::GetClipBinDirOfLevel1Index(i), root + "/" + expected[i]);
        EXPECT_TRUE(QFileInfo(root + "/" + expected[i]).isDir()) << i;
    }
    EXPECT_EQ(TNV_LibraryLayout::GetClipBinDirOfLevel1Index(-1), QString());
    EXPECT_EQ(TNV_LibraryLayout::GetClipBinDirOfLevel1Index(6), QString());
}

TEST_F(LibraryLayout, Level1AndBackupFolderTestsAreExact)
{
    const QString root = defaultRoot();
    struct Case
    {
        QString dir;
        bool clipBin, backup;
    };
    // IsClipBinDir accepts only a first-level folder itself. Surrounding whitespace, one trailing
    // separator and a backslash are tolerated. A doubled separator, other letter case, the root
    // and a subfolder are refused. IsBackupDir accepts a case-sensitive "Backup" directly under a
    // first-level folder, and nothing elsewhere.
    const Case cases[] = {
        {root + "/PPT主题模板", true, false},
        {root + "/PPT主题模板/", true, false},
        {root + "/PPT主题模板//", false, false},
        {"  " + root + "/PPT主题模板\t", true, false},
        {root + "\\PPT主题模板", true, false},
        {root + "/ppt主题模板", false, false},
        {root, false, false},
        {root + "/PPT主题模板/sub", false, false},
        {root + "/暂待整理PPT/Backup", false, true},
        {root + "/暂待整理PPT/Backup/", false, true},
        {root + "/Backup", false, false},
        {tmp.file("elsewhere/Backup"), false, false},
        {root + "/PPT演示作品/backup", false, false},
        {"", false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TNV_LibraryLayout::IsClipBinDir(c.dir), c.clipBin) << c.dir.toStdString();
        EXPECT_EQ(TNV_LibraryLayout::IsBackupDir(c.dir), c.backup) << c.dir.toStdString();
    }
}

TEST_F(LibraryLayout, LockFilesAndBackupNames)
{
    // A lock file is a name, after the last separator of either kind, that starts with ~$ and has
    // more after it. "~$" alone or "~$" inside the name does not count.
    EXPECT_TRUE(TNV_LibraryLayout::IsTempFile("/x/~$a.pptx"));
    EXPECT_TRUE(TNV_LibraryLayout::IsTempFile("D:\\x\\~$a.pptx"));
    EXPECT_FALSE(TNV_LibraryLayout::IsTempFile("/x/~$"));
    EXPECT_FALSE(TNV_LibraryLayout::IsTempFile("/x/a~$b.pptx"));
    EXPECT_FALSE(TNV_LibraryLayout::IsTempFile(""));

    const QString package = defaultRoot() + "/PPT演示作品/x.potx";
    // The backup goes into a Backup folder beside the file, with .bak appended to the full file
    // name.
    EXPECT_EQ(TNV_LibraryLayout::GetBackupFileName(package), defaultRoot() + "/PPT演示作品/Backup/x.potx.bak");
    EXPECT_EQ(TNV_LibraryLayout::GetBackupDirOfFile(package), defaultRoot() + "/PPT演示作品/Backup");
#ifndef Q_OS_WIN
    // A backslash is part of a Linux file name, not a folder.
    const QString odd = defaultRoot() + "/PPT演示作品/a\\b.pptx";
    // Here the backslash stays inside the name, so the Backup folder still goes under PPT演示作品.
    EXPECT_EQ(TNV_LibraryLayout::GetBackupFileName(odd), defaultRoot() + "/PPT演示作品/Backup/a\\b.pptx.bak");
#endif
}

TEST_F(LibraryLayout, IsDirTreatsMissingPathsAsFoldersAndRefusesBadOnes)
{
    const QString file = tmp.write("a.pptx", "x");
    // A missing path counts as a folder and an existing file does not. An empty, blank,
    // NUL-containing or 5001-character path throws EInvalidPath.
    EXPECT_TRUE(TNV_LibraryLayout::IsDir(tmp.path()));
    EXPECT_FALSE(TNV_LibraryLayout::IsDir(file));
    EXPECT_TRUE(TNV_LibraryLayout::IsDir(tmp.file("does-not-exist")));
    EXPECT_THROW(TNV_LibraryLayout::IsDir(""), EInvalidPath);
    EXPECT_THROW(TNV_LibraryLayout::IsDir("   "), EInvalidPath);
    EXPECT_THROW(TNV_LibraryLayout::IsDir(QString("/a") + QChar(0) + "b"), EInvalidPath);
    EXPECT_THROW(TNV_LibraryLayout::IsDir("/" + QString(5000, 'a')), EInvalidPath);
}
