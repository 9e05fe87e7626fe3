// DialogLibraryFixture: program folder, settings, index and control centre of one
// test, the library's listings and the pointer helpers.
#include "windows/DialogLibraryFixture.h"

#include "common/AppSettings.h"
#include "common/NV_LibraryLayout.h"
#include "common/ProgramFolder.h"
#include "index/NV_DB_FieldValue_Tag.h"
#include "index/NV_DB_Mgr.h"
#include "library/NV_PPTFile_Mgr.h"
#include "support/TestEnvironment.h"
#include "windows/frmDialogBase.h"

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTest>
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

DialogLibraryFixture::DialogLibraryFixture(bool withLook, bool withCentre)
    : FWithLook(withLook), FWithCentre(withCentre)
{
}

DialogLibraryFixture::~DialogLibraryFixture() = default;

void DialogLibraryFixture::SetUp()
{
    // The program folder lives in the test's temporary folder, so config and look files are the
    // test's own copies.
    const QString program = tmp.file("app/bin");
    QDir().mkpath(program + "/config");
    QFile::copy(SourceDir() + "/resources/config/config.xml", program + "/config/config.xml");
    if (FWithLook)
        copyTree(BuildBinDir() + "/Res", program + "/Res");
    // With these overrides, the program folder and settings resolve to the temporary folder for
    // the rest of the test.
    ProgramFolder::SetOverride(program);
    AppSettings::SetFileOverride(tmp.file("settings.ini"));

    progress = std::make_unique<TNV_Win7TaskBar_ProgressMgr>(nullptr);
    // The progress manager is installed before the index and centre, which may report through it.
    NVWin7TaskBarProgressMgr = progress.get();
    TNV_DB_ConnectParams params;
    params.Database = tmp.file("index.fdb");
    params.UserName = "SYSDBA";
    params.Password = "masterkey";
    data = std::make_unique<TdbfrmDataModule>(params);
    // The connection error detail is printed, because every later step needs the index.
    ASSERT_TRUE(data->Connected()) << data->LastErrorDetail().toStdString();
    dbfrmDataModule = data.get();
    // Without the centre, mgr(), import and listFolder cannot be used until makeCentre is called.
    if (FWithCentre)
        makeCentre();
}

void DialogLibraryFixture::TearDown()
{
    // Each global is cleared before the object it points to is freed. The centre goes before the
    // data module it was built on.
    PPTControlCenter = nullptr;
    centre.reset();
    dbfrmDataModule = nullptr;
    data.reset();
    NVWin7TaskBarProgressMgr = nullptr;
    progress.reset();
}

void DialogLibraryFixture::makeCentre()
{
    centre = std::make_unique<TNV_PPTControlCenter>(data.get());
    PPTControlCenter = centre.get();
}

TNV_PPTFile_Mgr& DialogLibraryFixture::mgr() const
{
    // The centre must exist at this point.
    return *centre->PPTFileMgr();
}

QString DialogLibraryFixture::root()
{
    return TNV_LibraryLayout::GetRegMyClipDir(true);
}

QString DialogLibraryFixture::level1Dir(int index)
{
    return TNV_LibraryLayout::GetClipBinDirOfLevel1Index(index);
}

bool DialogLibraryFixture::import(const QStringList& paths)
{
    // The manager is emptied before and after, so no paths from an earlier import carry over. The
    // four stages run in order, and && skips the rest once one fails.
    TNV_PPTFile_Mgr& m = mgr();
    m.Empty();
    for (const QString& path : paths)
        m.AddFileOrDir(path);
    const bool done = m.DirToFileList() && m.FileDecode() && m.FileCopyToPath() && m.FileListCopyToDB();
    m.Empty();
    return done;
}

int DialogLibraryFixture::listFolder(int level1Index, bool existingOnly) const
{
    return listFolderInto(*centre->DBMgr(), level1Index, existingOnly);
}

int DialogLibraryFixture::listFolderInto(TNV_DB_Mgr& db, int level1Index, bool existingOnly)
{
    // ClearDBValue drops the previous listing, so Count reports only this query's rows. A failing
    // query is marked as a test failure, but the count is still returned.
    db.ClearDBValue();
    TNV_DB_FieldValue_Tag filter;
    filter.EmptyFilter();
    filter.FilterFilePath = level1Dir(level1Index);
    // When existingOnly is set, rows whose file is missing on disk are left out.
    if (existingOnly)
        filter.IsFilterFileExists = true;
    bool over = false;
    EXPECT_TRUE(db.QueryDB_PPTInfo_Level(&filter, 0, 0, over));
    return db.Count();
}

QStringList DialogLibraryFixture::packagesIn(const QString& folder)
{
    QStringList names = QDir(folder).entryList({"*.pptx"}, QDir::Files);
    names.sort();
    return names;
}

void DialogLibraryFixture::click(QWidget& window, const QWidget* control, QPoint at)
{
    // A negative x, as in the default, means the centre of the control. The point is mapped into
    // window coordinates because the click is sent to the window handle.
    const QPoint local = at.x() < 0 ? control->rect().center() : at;
    QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {}, control->mapTo(&window, local));
}

bool DialogLibraryFixture::waitFor(const std::function<bool()>& condition, int timeoutMs)
{
    // QTest::qWaitFor processes events while it polls, so queued hand-offs still arrive.
    return QTest::qWaitFor(condition, timeoutMs);
}

bool DialogLibraryFixture::waitForWorkEnd(const TfrmDialogBase& dialog, int timeoutMs)
{
    return waitFor([&dialog] { return !dialog.IsWorking(); }, timeoutMs);
}

void DialogLibraryFixture::pastDoubleClickTime()
{
    // The 20 ms margin makes sure the interval has fully passed.
    QTest::qWait(QApplication::doubleClickInterval() + 20);
}
