// The program's process-wide objects: made in order, released in reverse,
// and a failed index connection reported instead of a window.
#include "common/AppSettings.h"
#include "common/ProgramFolder.h"
#include "index/dbfrmDataModule.h"
#include "library/NV_PPTControlCenter.h"
#include "platform/NV_Win7TaskBar_ProgressMgr.h"
#include "support/TempDir.h"
#include "support/TestEnvironment.h"
#include "windows/SlidoraProcess.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

class ProcessTest : public testing::Test
{
protected:
    void SetUp() override
    {
        const QString program = tmp.file("bin");
        QDir().mkpath(program + "/config");
        QFile::copy(SourceDir() + "/resources/config/config.xml", program + "/config/config.xml");
        ProgramFolder::SetOverride(program);
        AppSettings::SetFileOverride(tmp.file("settings.ini"));
    }

    TempDir tmp;
};

TEST_F(ProcessTest, ObjectsAreMadeInStartUpOrderAndAllGoneAfterwards)
{
    {
        SlidoraProcess process;
        EXPECT_NE(NVWin7TaskBarProgressMgr, nullptr);
        EXPECT_EQ(PPTControlCenter, &process.ControlCenter());
        EXPECT_TRUE(process.HasCategories());
        // The index is opened only after the single-instance check, by the entry routine.
        EXPECT_EQ(dbfrmDataModule, nullptr);
        ASSERT_TRUE(process.ConnectIndex()) << process.Error().toStdString();
        EXPECT_EQ(dbfrmDataModule, process.DataModule());
        EXPECT_TRUE(QFile::exists(tmp.file("bin/db/PPTFileInfo.fdb")));
    }
    EXPECT_EQ(PPTControlCenter, nullptr);
    EXPECT_EQ(dbfrmDataModule, nullptr);
    EXPECT_EQ(NVWin7TaskBarProgressMgr, nullptr);
}

TEST_F(ProcessTest, AnIndexThatCannotBeOpenedGivesTheUsersMessage)
{
    // A folder that cannot be made: the index file cannot be created.
    AppSettings::SetValue(QString::fromLatin1(C_DB_SettingDatabase), QStringLiteral("/proc/slidora-none/x.fdb"));
    SlidoraProcess process;
    EXPECT_FALSE(process.ConnectIndex());
    EXPECT_TRUE(process.Error().startsWith(QString::fromUtf16(C_DB_LoadFailedText).left(8)))
        << process.Error().toStdString();
}

TEST_F(ProcessTest, AConfigurationWithoutCategoriesIsNoticed)
{
    QFile(tmp.file("bin/config/config.xml")).remove();
    SlidoraProcess process;
    EXPECT_FALSE(process.HasCategories());
}
