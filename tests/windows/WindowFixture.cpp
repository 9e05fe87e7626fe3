// WindowFixture: the shared library and the pointer helpers.
#include "WindowFixture.h"

#include "common/AppSettings.h"
#include "common/ProgramFolder.h"
#include "controls/NV_ImageGrids.h"
#include "index/NV_DB_FieldValue_Tag.h"
#include "index/NV_DB_Mgr.h"
#include "index/dbfrmDataModule.h"
#include "library/NV_PPTControlCenter.h"
#include "library/NV_PPTFile_Mgr.h"
#include "platform/NV_Win7TaskBar_ProgressMgr.h"
#include "support/PackageBuilder.h"
#include "support/TestEnvironment.h"
#include "windows/frmMainForm.h"

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTest>
#include <QWindow>

// Shared by every test of the suite: created in SetUpTestSuite and released in TearDownTestSuite.
std::unique_ptr<TempDir> WindowFixture::tmp;
std::unique_ptr<TNV_Win7TaskBar_ProgressMgr> WindowFixture::progress;
std::unique_ptr<TdbfrmDataModule> WindowFixture::data;
std::unique_ptr<TNV_PPTControlCenter> WindowFixture::centre;

namespace {
// Copies only files, through all subfolders: the target is `to` plus the part of the path after
// `from`, so /b/Res/img/a.png goes to `to`/img/a.png; parent folders are made first, and copies
// that fail are ignored.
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

void makePackages(const QString& folder, const QString& prefix, int count, const QString& category)
{
    QDir().mkpath(folder);
    for (int index = 0; index < count; ++index) {
        // The index is padded to two digits, so prefix "theme" with index 7 gives theme07.pptx.
        const QString file = QStringLiteral("%1/%2%3.pptx").arg(folder, prefix).arg(index, 2, 10, QLatin1Char('0'));
        const bool saved = PackageBuilder::Minimal()
                               .AddCoreProperties({QString(), QString(), category, QString(), QStringLiteral("tester")})
                               .AddThumbnail(32, 24, index % 2 ? Qt::blue : Qt::green)
                               .Save(file);
        // A package that fails to save is recorded as a failure, but the remaining packages are
        // still made.
        EXPECT_TRUE(saved) << file.toStdString();
    }
}
} // namespace

void WindowFixture::SetUpTestSuite()
{
    tmp = std::make_unique<TempDir>();
    const QString program = tmp->file("app/bin");
    QDir().mkpath(program + "/config");
    QFile::copy(SourceDir() + "/resources/config/config.xml", program + "/config/config.xml");
    copyTree(BuildBinDir() + "/Res", program + "/Res");
    // Both overrides are set before any of the objects below are built, so they read the copied
    // config and the temporary settings file.
    ProgramFolder::SetOverride(program);
    AppSettings::SetFileOverride(tmp->file("settings.ini"));

    progress = std::make_unique<TNV_Win7TaskBar_ProgressMgr>(nullptr);
    // Each process-wide pointer is set right after its object is made, so the window code finds
    // it.
    NVWin7TaskBarProgressMgr = progress.get();
    TNV_DB_ConnectParams params;
    params.Database = tmp->file("index.fdb");
    params.UserName = "SYSDBA";
    params.Password = "masterkey";
    data = std::make_unique<TdbfrmDataModule>(params);
    // If the connection fails, the rest of the setup is skipped.
    ASSERT_TRUE(data->Connected()) << data->LastErrorDetail().toStdString();
    dbfrmDataModule = data.get();
    centre = std::make_unique<TNV_PPTControlCenter>(data.get());
    PPTControlCenter = centre.get();

    const QString drop = tmp->file("drop");
    makePackages(drop + "/theme", "theme", kThemeClips, QString::fromUtf8("ZTMB-主题模板"));
    makePackages(drop + "/logic", "logic a#b%", kLogicClips, QString::fromUtf8("LJTS-逻辑图示"));
    // The bin clips get an empty category.
    makePackages(drop + "/bin", "loose", kBinClips, QString());
    TNV_PPTFile_Mgr& mgr = *centre->PPTFileMgr();
    mgr.Empty();
    mgr.AddFileOrDir(drop);
    // The import steps run in order and stop at the first that fails; the list and values are
    // cleared afterwards, so each test lists its view itself.
    ASSERT_TRUE(mgr.DirToFileList() && mgr.FileDecode() && mgr.FileCopyToPath() && mgr.FileListCopyToDB());
    mgr.Empty();
    centre->DBMgr()->ClearDBValue();
}

void WindowFixture::TearDownTestSuite()
{
    // Objects are freed in the reverse order of creation, and each process-wide pointer is cleared
    // before its object goes.
    PPTControlCenter = nullptr;
    centre.reset();
    dbfrmDataModule = nullptr;
    data.reset();
    NVWin7TaskBarProgressMgr = nullptr;
    progress.reset();
    tmp.reset();
}

void WindowFixture::TearDown()
{
    // The global pointer is cleared before the window is destroyed.
    frmMainForm = nullptr;
    form.reset();
}

TfrmMainForm& WindowFixture::makeForm(MainFormDialogs* dialogs)
{
    // With no dialogs given, the window gets the fixture's empty set of dialogs.
    form = std::make_unique<TfrmMainForm>(*centre, data.get(), dialogs ? *dialogs : noDialogs);
    frmMainForm = form.get();
    form->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    return *form;
}

bool WindowFixture::waitFor(const std::function<bool()>& condition, int timeoutMs)
{
    return QTest::qWaitFor(condition, timeoutMs);
}

void WindowFixture::click(QWidget* widget, const QPoint& at)
{
    // Any negative x means the widget's centre; the point is mapped into the top-level window,
    // whose handle receives the click.
    const QPoint local = at.x() < 0 ? widget->rect().center() : at;
    QWindow* window = widget->window()->windowHandle();
    const QPoint inWindow = widget->mapTo(widget->window(), local);
    QTest::mouseClick(window, Qt::LeftButton, {}, inWindow);
}

void WindowFixture::doubleClick(QWidget* widget, const QPoint& at)
{
    QWindow* window = widget->window()->windowHandle();
    const QPoint inWindow = widget->mapTo(widget->window(), at);
    // A single click comes first, so the widget gets a press and release at this point before the
    // double-click events.
    QTest::mouseClick(window, Qt::LeftButton, {}, inWindow);
    QTest::mouseDClick(window, Qt::LeftButton, {}, inWindow);
}

bool WindowFixture::cellsMatchRows(const TfrmMainForm& form)
{
    const TNV_ImageGrids* grid = form.Controls().imggridPPTGrid;
    const TNV_DB_Mgr& db = *centre->DBMgr();
    // More cells than rows fails at once, while fewer cells can still match.
    if (grid->CellCount() > db.Count())
        return false;
    for (int index = 0; index < grid->CellCount(); ++index) {
        const TNV_DB_FieldValue_Tag* row = db.Items(index);
        // The caption must start with the exact file name followed by a newline, so theme07.pptx
        // matches "theme07.pptx\n…" but theme0.pptx does not.
        if (row == nullptr || !grid->Item(index)->Caption().startsWith(QFileInfo(row->FileName).fileName() + "\n"))
            return false;
    }
    return true;
}
