// ClassifyFixture: the library of one test, its listings and the pointer helpers.
#include "ClassifyFixture.h"

#include "common/AppSettings.h"
#include "common/IntegerList.h"
#include "common/NV_LibraryLayout.h"
#include "common/ProgramFolder.h"
#include "index/NV_DB_FieldValue_Tag.h"
#include "index/NV_DB_Mgr.h"
#include "index/dbfrmDataModule.h"
#include "library/NV_PPTControlCenter.h"
#include "library/NV_PPTFile_Mgr.h"
#include "platform/NV_Win7TaskBar_ProgressMgr.h"
#include "support/ClassifiedPackage.h"
#include "support/NamespacedCoreReader.h"
#include "support/TestEnvironment.h"
#include "windows/frmDialogBase.h"
#include "windows/frmUndoWrite.h"

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTest>
#include <QThread>
#include <QWindow>

namespace {
void copyTree(const QString& from, const QString& to)
{
    QDirIterator it(from, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        const QString target = to + file.mid(from.size());
        QDir().mkpath(QFileInfo(target).absolutePath());
        QFile::copy(file, target);
    }
}
} // namespace

ClassifyFixture::ClassifyFixture() = default;
ClassifyFixture::~ClassifyFixture() = default;

void ClassifyFixture::SetUp()
{
    const QString program = tmp.file("app/bin");
    QDir().mkpath(program + "/config");
    QFile::copy(SourceDir() + "/resources/config/config.xml", program + "/config/config.xml");
    copyTree(BuildBinDir() + "/Res", program + "/Res");
    ProgramFolder::SetOverride(program);
    AppSettings::SetFileOverride(tmp.file("settings.ini"));

    progress = std::make_unique<TNV_Win7TaskBar_ProgressMgr>(nullptr);
    NVWin7TaskBarProgressMgr = progress.get();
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

void ClassifyFixture::TearDown()
{
    FRelease = true;
    if (FObserver >= 0)
        progress->RemoveObserver(FObserver);
    PPTControlCenter = nullptr;
    centre.reset();
    dbfrmDataModule = nullptr;
    data.reset();
    NVWin7TaskBarProgressMgr = nullptr;
    progress.reset();
}

TNV_PPTFile_Mgr& ClassifyFixture::mgr() const
{
    return *centre->PPTFileMgr();
}

QStringList ClassifyFixture::importClips(const QString& prefix, int count, int level1Index, const QString& category,
                                         const QString& keywords, const QString& subject)
{
    const QString drop = tmp.file("drop/" + prefix);
    QStringList files;
    for (int index = 0; index < count; ++index) {
        const QString name = QStringLiteral("%1%2.pptx").arg(prefix).arg(index, 2, 10, QLatin1Char('0'));
        EXPECT_TRUE(SaveClassifiedPackage(drop + "/" + name, {subject, keywords, category, QString()},
                                          index % 2 ? Qt::blue : Qt::green));
        files << level1Dir(level1Index) + "/" + name;
    }
    TNV_PPTFile_Mgr& m = mgr();
    m.Empty();
    m.AddFileOrDir(drop);
    EXPECT_TRUE(m.DirToFileList() && m.FileDecode() && m.FileCopyToPath() && m.FileListCopyToDB());
    m.Empty();
    for (const QString& file : files)
        EXPECT_TRUE(QFileInfo::exists(file)) << file.toStdString();
    return files;
}

QString ClassifyFixture::level1Dir(int index) const
{
    return TNV_LibraryLayout::GetClipBinDirOfLevel1Index(index);
}

int ClassifyFixture::listFolder(int level1Index) const
{
    TNV_DB_Mgr& db = *centre->DBMgr();
    db.ClearDBValue();
    TNV_DB_FieldValue_Tag filter;
    filter.EmptyFilter();
    filter.FilterFilePath = level1Dir(level1Index);
    bool over = false;
    EXPECT_TRUE(db.QueryDB_PPTInfo_Level(&filter, 0, 0, over));
    return db.Count();
}

TNV_DB_FieldValue_Tag* ClassifyFixture::rowOf(const QString& file) const
{
    const TNV_DB_Mgr& db = *centre->DBMgr();
    for (int index = 0; index < db.Count(); ++index)
        if (db.Items(index)->FileName == file)
            return db.Items(index);
    return nullptr;
}

TIntegerList ClassifyFixture::rowsOf(const QStringList& files) const
{
    TIntegerList rows;
    const TNV_DB_Mgr& db = *centre->DBMgr();
    for (const QString& file : files)
        for (int index = 0; index < db.Count(); ++index)
            if (db.Items(index)->FileName == file)
                rows.Add(index);
    EXPECT_EQ(rows.Count(), files.size());
    return rows;
}

std::array<QString, 5> ClassifyFixture::coreTexts(const QString& file)
{
    const NamespacedCore core = ReadNamespacedCore(CorePartOf(file));
    EXPECT_TRUE(core.wellFormed) << file.toStdString() << ": " << core.error.toStdString();
    return core.texts;
}

QStringList ClassifyFixture::packagesIn(const QString& folder)
{
    QStringList names = QDir(folder).entryList({"*.pptx"}, QDir::Files);
    names.sort();
    return names;
}

void ClassifyFixture::click(TfrmDialogBase& dialog, const QWidget* control, QPoint at)
{
    const QPoint local = at.x() < 0 ? control->rect().center() : at;
    QTest::mouseClick(dialog.windowHandle(), Qt::LeftButton, {}, control->mapTo(&dialog, local));
}

bool ClassifyFixture::waitFor(const std::function<bool()>& condition, int timeoutMs)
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

void ClassifyFixture::pastDoubleClickTime()
{
    QTest::qWait(QApplication::doubleClickInterval() + 20);
}

void ClassifyFixture::holdWriteAfter(int asked, int packages)
{
    TNV_Win7TaskBar_ProgressMgr* manager = progress.get();
    FObserver = manager->AddObserver([this, manager, asked, packages](const ProgressSnapshot& snapshot) {
        // Only the worker is held, never the UI thread.
        if (QThread::currentThread() == QCoreApplication::instance()->thread() || FReached)
            return;
        const TNV_ProgressMgr_Item* outer = manager->Count() == 2 ? manager->Items(0) : nullptr;
        if (outer == nullptr || outer->Pos() < asked || snapshot.innerDone < packages)
            return;
        FReached = true;
        QElapsedTimer timer;
        timer.start();
        while (!FRelease && timer.elapsed() < 20000)
            QThread::msleep(2);
    });
}

bool ClassifyFixture::undoLastWrite()
{
    TfrmUndoWrite undo(nullptr, mgr());
    undo.show();
    // It starts by itself once shown, and closes by itself when everything came back.
    const bool ended = waitFor([&undo] { return !undo.isVisible() || (undo.StepIndex() != 0 && !undo.IsWorking()); });
    return ended && !undo.isVisible() && undo.result() == TfrmDialogBase::C_ModalOK;
}
