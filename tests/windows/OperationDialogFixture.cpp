// OperationDialogFixture: program folder, settings, index, packages and the gate.
#include "windows/OperationDialogFixture.h"

#include "common/AppSettings.h"
#include "common/NV_LibraryLayout.h"
#include "common/ProgramFolder.h"
#include "index/NV_DB_FieldValue_Tag.h"
#include "index/NV_DB_Mgr.h"
#include "index/dbfrmDataModule.h"
#include "library/NV_PPTControlCenter.h"
#include "library/NV_PPTFile_Mgr.h"
#include "support/ClassifiedPackage.h"
#include "support/TestEnvironment.h"
#include "windows/frmDialogBase.h"

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QTest>
#include <QThread>
#include <QWindow>

void OperationDialogFixture::SetUp()
{
    const QString program = tmp.file("app/bin");
    QDir().mkpath(program + "/config");
    QFile::copy(SourceDir() + "/resources/config/config.xml", program + "/config/config.xml");
    ProgramFolder::SetOverride(program);
    AppSettings::SetFileOverride(tmp.file("settings.ini"));

    progress = std::make_unique<TNV_Win7TaskBar_ProgressMgr>(nullptr);
    NVWin7TaskBarProgressMgr = progress.get();
    progress->AddObserver([this](const ProgressSnapshot& snapshot) {
        {
            QMutexLocker lock(&FStatesMutex);
            if (FStates.empty() || FStates.back() != snapshot.state)
                FStates.push_back(snapshot.state);
        }
        if (FHoldStop == nullptr || FHeld.load() || !snapshot.hasTasks || snapshot.innerDone < FHoldItems)
            return;
        FHeld = true;
        QElapsedTimer waited;
        waited.start();
        while (!release.load() && !FHoldStop->load() && waited.elapsed() < 20000)
            QThread::msleep(2);
    });

    TNV_DB_ConnectParams params;
    params.Database = tmp.file("index.fdb");
    params.UserName = "SYSDBA";
    params.Password = "masterkey";
    data = std::make_unique<TdbfrmDataModule>(params);
    ASSERT_TRUE(data->Connected()) << data->LastErrorDetail().toStdString();
    dbfrmDataModule = data.get();
    centre = std::make_unique<TNV_PPTControlCenter>(data.get());
    PPTControlCenter = centre.get();
}

void OperationDialogFixture::TearDown()
{
    release = true;
    PPTControlCenter = nullptr;
    centre.reset();
    dbfrmDataModule = nullptr;
    data.reset();
    NVWin7TaskBarProgressMgr = nullptr;
    progress.reset();
}

TNV_PPTFile_Mgr& OperationDialogFixture::mgr() const
{
    return *centre->PPTFileMgr();
}

QString OperationDialogFixture::root() const
{
    return TNV_LibraryLayout::GetRegMyClipDir(true);
}

QString OperationDialogFixture::level1Dir(int index) const
{
    return TNV_LibraryLayout::GetClipBinDirOfLevel1Index(index);
}

QString OperationDialogFixture::makePackage(const QString& relativePath, const QString& category, int padding) const
{
    const QString file = QDir::isAbsolutePath(relativePath) ? relativePath : tmp.file(relativePath);
    QDir().mkpath(QFileInfo(file).absolutePath());
    PackageBuilder package = ClassifiedPackage({QString(), QString(), category, QString()});
    package.AddThumbnail(32, 24, Qt::blue);
    if (padding > 0) {
        QByteArray bytes(padding, Qt::Uninitialized);
        QRandomGenerator generator(static_cast<quint32>(padding));
        for (char& byte : bytes)
            byte = static_cast<char>(generator.generate() & 0xff);
        package.AddEntry(QStringLiteral("ppt/media/padding.bin"), bytes, PackageBuilder::Compression::Stored);
    }
    EXPECT_TRUE(package.Save(file)) << file.toStdString();
    return file;
}

bool OperationDialogFixture::import(const QStringList& paths)
{
    TNV_PPTFile_Mgr& m = mgr();
    m.Empty();
    for (const QString& path : paths)
        m.AddFileOrDir(path);
    const bool done = m.DirToFileList() && m.FileDecode() && m.FileCopyToPath() && m.FileListCopyToDB();
    m.Empty();
    return done;
}

int OperationDialogFixture::listFolder(int level1Index)
{
    TNV_DB_Mgr& db = *centre->DBMgr();
    db.ClearDBValue();
    TNV_DB_FieldValue_Tag filter;
    filter.EmptyFilter();
    filter.FilterFilePath = level1Dir(level1Index);
    filter.IsFilterFileExists = true;
    bool over = false;
    EXPECT_TRUE(db.QueryDB_PPTInfo_Level(&filter, 0, 0, over));
    return db.Count();
}

TIntegerList OperationDialogFixture::allRows() const
{
    TIntegerList rows;
    for (int i = 0; i < centre->DBMgr()->Count(); ++i)
        rows.Add(i);
    return rows;
}

QStringList OperationDialogFixture::packagesIn(const QString& folder) const
{
    QStringList names = QDir(folder).entryList({"*.pptx"}, QDir::Files);
    names.sort();
    return names;
}

QMap<QString, QByteArray> OperationDialogFixture::snapshot(const QString& folder) const
{
    QMap<QString, QByteArray> files;
    QDirIterator walk(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (walk.hasNext()) {
        const QString file = walk.next();
        files.insert(file.mid(folder.size()), ReadAll(file));
    }
    return files;
}

void OperationDialogFixture::show(TfrmDialogBase& dialog)
{
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
}

void OperationDialogFixture::click(const QWidget* control)
{
    QTest::mouseClick(control->window()->windowHandle(), Qt::LeftButton, {},
                      control->mapTo(control->window(), control->rect().center()));
}

bool OperationDialogFixture::waitFor(const std::function<bool()>& condition, int timeoutMs)
{
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        if (timer.elapsed() > timeoutMs)
            return false;
        QTest::qWait(5);
    }
    return true;
}

void OperationDialogFixture::waitForEnd(const TfrmDialogBase& dialog)
{
    ASSERT_TRUE(waitFor([&dialog] { return !dialog.IsWorking(); }));
}

void OperationDialogFixture::pastDoubleClickTime()
{
    QTest::qWait(QApplication::doubleClickInterval() + 20);
}

void OperationDialogFixture::holdAt(int items, const std::atomic<bool>& stopFlag)
{
    FHoldItems = items;
    FHeld = false;
    release = false;
    FHoldStop = &stopFlag;
}

bool OperationDialogFixture::waitUntilHeld() const
{
    return waitFor([this] { return FHeld.load(); });
}

std::vector<TNV_Win7TaskBar_ProgressBarStateSet> OperationDialogFixture::states() const
{
    QMutexLocker lock(&FStatesMutex);
    return FStates;
}
