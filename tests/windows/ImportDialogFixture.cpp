// ImportDialogFixture: the library's place, the dialog for one test and its
// stand-in folder dialog; drops delivered through the window handle.
#include "windows/ImportDialogFixture.h"

#include "common/AppSettings.h"
#include "common/NV_LibraryLayout.h"
#include "index/NV_DB_FieldValue_Tag.h"
#include "index/NV_DB_Mgr.h"
#include "library/NV_PPTFile_Mgr.h"
#include "support/ClassifiedPackage.h"
#include "windows/frmImportPPT.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QDropEvent>
#include <QMimeData>
#include <QTest>
#include <QWindow>

ImportDialogFixture::ImportDialogFixture() : DialogLibraryFixture(true, false) {}
ImportDialogFixture::~ImportDialogFixture() = default;

// The base is set up first, and the rest is skipped after a fatal failure there. The observer may
// run on the worker thread, so it records under the mutex. It keeps a state only when it differs
// from the last one; for example, Normal, Normal, NoProgress is stored as Normal, NoProgress.
void ImportDialogFixture::SetUp()
{
    DialogLibraryFixture::SetUp();
    if (HasFatalFailure())
        return;
    LibraryIn(tmp.file("home"));
    progress->AddObserver([this](const ProgressSnapshot& snapshot) {
        QMutexLocker lock(&FStatesMutex);
        if (FStates.empty() || FStates.back() != snapshot.state)
            FStates.push_back(snapshot.state);
    });
    TfrmImportPPT::SetFolderChooser([this](QWidget*, const QString& Prompt) {
        prompts << Prompt;
        return chosenFolder;
    });
}

void ImportDialogFixture::TearDown()
{
    // The dialog goes first, while the manager it was built on still exists. The chooser is then
    // reset, so no later code calls a lambda that captures this fixture.
    dialog.reset();
    TfrmImportPPT::SetFolderChooser({});
    DialogLibraryFixture::TearDown();
}

// Creates the folder, names it in the settings as the library root, and rebuilds the library
// layout there. This must happen before MakeDialog.
void ImportDialogFixture::LibraryIn(const QString& Folder)
{
    QDir().mkpath(Folder);
    AppSettings::SetValue(C_Reg_SoftKey_MyPPTClipDir, Folder);
    TNV_LibraryLayout::InitCreateMainPPTFilePath();
}

void ImportDialogFixture::MakeCentre()
{
    makeCentre();
    mgr = centre->PPTFileMgr();
}

void ImportDialogFixture::MakeDialog()
{
    MakeCentre();
    // The dialog works on the centre's file manager and reports to view, from which tests read
    // what it asked the main window to show.
    dialog = std::make_unique<TfrmImportPPT>(nullptr, *mgr, &view);
    dialog->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
}

QString ImportDialogFixture::MakePackage(const QString& RelativePath, const QString& Category,
                                         const QColor& Colour) const
{
    // Absolute paths are used as given; relative ones are placed under the temporary folder.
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
    // The enter event carries all three actions, so the dialog itself chooses the action it
    // accepts.
    QDragEnterEvent enter(at.toPoint(), offered, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(window, &enter);
    result.entered = enter.isAccepted();
    // This follows the order the platform uses for drags.
    if (!result.entered) {
        // A refused target gets a leave and never the drop.
        QDragLeaveEvent leave;
        QCoreApplication::sendEvent(window, &leave);
        return result;
    }
    // The move and the drop land 3, 2 away from the entry point, as a hand would.
    QDragMoveEvent move(at.toPoint() + QPoint(3, 2), offered, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(window, &move);
    // No button is down at the moment of the drop, since the drop is the button's release.
    QDropEvent drop(at + QPointF(3, 2), offered, &mime, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(window, &drop);
    result.dropped = drop.isAccepted();
    // The action the dialog chose from those offered is recorded.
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
    click(*dialog, Control);
}

bool ImportDialogFixture::WaitForEnd() const
{
    return waitForWorkEnd(*dialog, 30000);
}

QStringList ImportDialogFixture::PackagesUnder(const QString& Folder)
{
    QStringList names;
    // The search descends into subfolders but only lists files with the three package extensions.
    QDirIterator it(Folder, {"*.pptx", "*.potx", "*.ppsx"}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        names << QDir(Folder).relativeFilePath(it.next());
    names.sort();
    return names;
}

// Lists each level-1 folder, index 0 through C_Level1Index_Other, into one index reader. It
// collects the rows' file names relative to the library root, sorted so they compare with
// PackagesUnder(Root()).
QStringList ImportDialogFixture::IndexedFiles() const
{
    TNV_DB_Mgr db(data.get());
    QStringList files;
    for (int index = 0; index <= C_Level1Index_Other; ++index) {
        listFolderInto(db, index, false);
        for (int row = 0; row < db.Count(); ++row)
            files << QDir(root()).relativeFilePath(db.Items(row)->FileName);
    }
    files.sort();
    return files;
}

std::vector<std::uint8_t> ImportDialogFixture::States()
{
    QMutexLocker lock(&FStatesMutex);
    // Returns a copy taken under the lock, because the worker thread may still be appending.
    return FStates;
}
