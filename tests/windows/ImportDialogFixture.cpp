// ImportDialogFixture: program folder, settings, index, control centre and the
// dialog for one test; drops delivered through the window handle.
#include "windows/ImportDialogFixture.h"

#include "common/AppSettings.h"
#include "common/NV_LibraryLayout.h"
#include "common/ProgramFolder.h"
#include "index/NV_DB_FieldValue_Tag.h"
#include "index/NV_DB_Mgr.h"
#include "index/dbfrmDataModule.h"
#include "library/NV_PPTControlCenter.h"
#include "library/NV_PPTFile_Mgr.h"
#include "platform/NV_Win7TaskBar_ProgressMgr.h"
#include "support/ClassifiedPackage.h"
#include "support/TestEnvironment.h"
#include "windows/frmImportPPT.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QDropEvent>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QMimeData>
#include <QTest>
#include <QWindow>

namespace {
void CopyTree(const QString& From, const QString& To)
{
    QDirIterator it(From, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        const QString target = To + file.mid(From.size());
        QDir().mkpath(QFileInfo(target).absolutePath());
        QFile::copy(file, target);
    }
}
} // namespace

ImportDialogFixture::ImportDialogFixture() = default;
ImportDialogFixture::~ImportDialogFixture() = default;

void ImportDialogFixture::SetUp()
{
    const QString program = tmp.file("app/bin");
    QDir().mkpath(program + "/config");
    QFile::copy(SourceDir() + "/resources/config/config.xml", program + "/config/config.xml");
    CopyTree(BuildBinDir() + "/Res", program + "/Res");
    ProgramFolder::SetOverride(program);
    AppSettings::SetFileOverride(tmp.file("settings.ini"));
    LibraryIn(tmp.file("home"));

    progress = std::make_unique<TNV_Win7TaskBar_ProgressMgr>(nullptr);
    progress->AddObserver([this](const ProgressSnapshot& snapshot) {
        QMutexLocker lock(&FStatesMutex);
        if (FStates.empty() || FStates.back() != snapshot.state)
            FStates.push_back(snapshot.state);
    });
    NVWin7TaskBarProgressMgr = progress.get();
    TNV_DB_ConnectParams params;
    params.Database = tmp.file("index.fdb");
    params.UserName = "SYSDBA";
    params.Password = "masterkey";
    data = std::make_unique<TdbfrmDataModule>(params);
    ASSERT_TRUE(data->Connected()) << data->LastErrorDetail().toStdString();
    dbfrmDataModule = data.get();

    TfrmImportPPT::SetFolderChooser([this](QWidget*, const QString& Prompt) {
        prompts << Prompt;
        return chosenFolder;
    });
}

void ImportDialogFixture::TearDown()
{
    dialog.reset();
    TfrmImportPPT::SetFolderChooser({});
    PPTControlCenter = nullptr;
    centre.reset();
    dbfrmDataModule = nullptr;
    data.reset();
    NVWin7TaskBarProgressMgr = nullptr;
    progress.reset();
}

QString ImportDialogFixture::Root() const
{
    return TNV_LibraryLayout::GetRegMyClipDir(true);
}

QString ImportDialogFixture::Level1Dir(int Index) const
{
    return TNV_LibraryLayout::GetClipBinDirOfLevel1Index(Index);
}

void ImportDialogFixture::LibraryIn(const QString& Folder)
{
    QDir().mkpath(Folder);
    AppSettings::SetValue(C_Reg_SoftKey_MyPPTClipDir, Folder);
    TNV_LibraryLayout::InitCreateMainPPTFilePath();
}

void ImportDialogFixture::MakeCentre()
{
    centre = std::make_unique<TNV_PPTControlCenter>(data.get());
    PPTControlCenter = centre.get();
    mgr = centre->PPTFileMgr();
}

void ImportDialogFixture::MakeDialog()
{
    MakeCentre();
    dialog = std::make_unique<TfrmImportPPT>(nullptr, *mgr, &view);
    dialog->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
}

QString ImportDialogFixture::MakePackage(const QString& RelativePath, const QString& Category,
                                         const QColor& Colour) const
{
    const QString file = QDir::isAbsolutePath(RelativePath) ? RelativePath : tmp.file(RelativePath);
    EXPECT_TRUE(SaveClassifiedPackage(file, {{}, {}, Category, {}}, Colour)) << file.toStdString();
    return file;
}

QStringList ImportDialogFixture::MakePackages(const QString& Folder, int Count, const QString& Category) const
{
    QStringList files;
    for (int i = 0; i < Count; ++i)
        files << MakePackage(QStringLiteral("%1/p%2.pptx").arg(Folder).arg(i, 3, 10, QLatin1Char('0')), Category);
    return files;
}

DropResult ImportDialogFixture::Drop(const QList<QUrl>& Urls)
{
    DropResult result;
    QWindow* window = dialog->windowHandle();
    const QPointF at(209, 124); // the hint box that invites the drop
    const Qt::DropActions offered = Qt::CopyAction | Qt::MoveAction | Qt::LinkAction;
    QMimeData mime;
    mime.setUrls(Urls);
    QDragEnterEvent enter(at.toPoint(), offered, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(window, &enter);
    result.entered = enter.isAccepted();
    if (!result.entered) {
        // A refused target gets a leave and never the drop.
        QDragLeaveEvent leave;
        QCoreApplication::sendEvent(window, &leave);
        return result;
    }
    QDragMoveEvent move(at.toPoint() + QPoint(3, 2), offered, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(window, &move);
    QDropEvent drop(at + QPointF(3, 2), offered, &mime, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(window, &drop);
    result.dropped = drop.isAccepted();
    result.action = drop.dropAction();
    QCoreApplication::processEvents(); // the dialog looks at the paths once the drop has ended
    return result;
}

DropResult ImportDialogFixture::DropPaths(const QStringList& Paths)
{
    QList<QUrl> urls;
    for (const QString& path : Paths)
        urls << QUrl::fromLocalFile(path);
    return Drop(urls);
}

void ImportDialogFixture::Click(const QWidget* Control) const
{
    QTest::mouseClick(dialog->windowHandle(), Qt::LeftButton, {}, Control->geometry().center());
}

bool ImportDialogFixture::WaitFor(const std::function<bool()>& Condition, int TimeoutMs)
{
    QElapsedTimer timer;
    timer.start();
    while (!Condition()) {
        if (timer.elapsed() > TimeoutMs)
            return false;
        QTest::qWait(5);
    }
    return true;
}

bool ImportDialogFixture::WaitForEnd() const
{
    return WaitFor([this] { return !dialog->IsWorking(); });
}

QStringList ImportDialogFixture::PackagesUnder(const QString& Folder)
{
    QStringList names;
    QDirIterator it(Folder, {"*.pptx", "*.potx", "*.ppsx"}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        names << QDir(Folder).relativeFilePath(it.next());
    names.sort();
    return names;
}

QStringList ImportDialogFixture::IndexedFiles() const
{
    TNV_DB_Mgr db(data.get());
    QStringList files;
    for (int index = 0; index <= C_Level1Index_Other; ++index) {
        db.ClearDBValue();
        TNV_DB_FieldValue_Tag filter;
        filter.EmptyFilter();
        filter.FilterFilePath = Level1Dir(index);
        bool over = false;
        EXPECT_TRUE(db.QueryDB_PPTInfo_Level(&filter, 0, 0, over));
        for (int row = 0; row < db.Count(); ++row)
            files << QDir(Root()).relativeFilePath(db.Items(row)->FileName);
    }
    files.sort();
    return files;
}

std::vector<std::uint8_t> ImportDialogFixture::States()
{
    QMutexLocker lock(&FStatesMutex);
    return FStates;
}
