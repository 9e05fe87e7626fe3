// TfrmImportPPT: the step table, what a drop or the picked folder puts in the
// library manager's lists, and how the import's outcome becomes the final step.
#include "windows/frmImportPPT.h"

#include "controls/NV_ImageButton.h"
#include "library/NV_PPTControlCenter.h"
#include "library/NV_PPTFile_Mgr.h"
#include "windows/MainFormRefreshNeedInfo.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QMimeData>
#include <QUrl>
#include <memory>

QPointer<TfrmImportPPT> frmImportPPT;

namespace {

constexpr char16_t C_StopText[] = u"终止导入";
// Any view index past the last category is the bin; the main window's refresh settles it.
constexpr std::int32_t C_ViewOfTheBin = 100;

// Step 1's lines and go button follow the lists' counts (ShowListed).
constexpr TDialogStepRow C_ImportSteps[] = {
    {isReady, TDialogStepKind::Input, false, u"请将文件或文件夹拖入此方框",
     u"只支持PowerPoint 2007及之后版本格式：.PPTX .POTX .PPSX", u"从文件夹添加", true, u"开始导入", false, C_StopText,
     true},
    {isListed, TDialogStepKind::Ready, false, u"", u"", u"重新添加", true, u"开始导入", true, C_StopText, false},
    {isWorking, TDialogStepKind::Working, false, u"", u"", u"导入中，请稍候......", true, u"正在导入", false,
     C_StopText, false},
    {isFinished, TDialogStepKind::Finished, false, u"已经完成素材添加", nullptr, u"查看待整理", true, u"继续添加", true,
     C_StopText, false},
    {isError, TDialogStepKind::Error, false, u"导入素材出错！", u"您可以尝试重新添加", u"重新添加", false, u"重新添加",
     true, C_StopText, false},
    {isTooMany, TDialogStepKind::Error, false, u"抱歉，每次最多可导入100个素材文件！", u"请重新选择素材文件",
     u"重新添加", false, u"重新添加", true, C_StopText, false},
};

// A stopped import has taken its copies back: the dialog starts again from the beginning.
constexpr TDialogSteps C_ImportStepTable{C_ImportSteps, isReady, isWorking, isFinished, isReady, isError};

QString ChooseWithDialog(QWidget* Parent, const QString& Prompt)
{
    // Read-only: the dialog offers no button that creates a folder.
    return QFileDialog::getExistingDirectory(Parent, Prompt, QString(),
                                             QFileDialog::ShowDirsOnly | QFileDialog::ReadOnly);
}

TfrmImportPPT::FolderChooser& Chooser()
{
    static TfrmImportPPT::FolderChooser chooser = ChooseWithDialog;
    return chooser;
}

// The local files and folders of a drop. Other addresses (sftp:, http:) name nothing
// a copy can read; the names are taken whole, however long and whatever they contain.
QStringList LocalPaths(const QMimeData* Data)
{
    QStringList paths;
    if (Data == nullptr || !Data->hasUrls())
        return paths;
    for (const QUrl& url : Data->urls())
        if (url.isLocalFile() && !url.toLocalFile().isEmpty())
            paths << url.toLocalFile();
    return paths;
}

TDialogWorkResult ImportResult(TNV_PPTFile_Mgr::ImportOutcome Outcome, int Asked, int Done)
{
    switch (Outcome) {
    case TNV_PPTFile_Mgr::ImportOutcome::Done:
        // Packages went in but none arrived (a full or read-only library): that is no success.
        if (Asked > 0 && Done == 0)
            return {TDialogOutcome::Failed, Done, Asked};
        return {TDialogOutcome::Completed, Done, Asked};
    case TNV_PPTFile_Mgr::ImportOutcome::Stopped:
        return {TDialogOutcome::StoppedUndone, 0, Asked};
    case TNV_PPTFile_Mgr::ImportOutcome::Failed:
        break;
    }
    return {TDialogOutcome::Failed, Done, Asked};
}

} // namespace

TfrmImportPPT::TfrmImportPPT(QWidget* owner, TNV_PPTFile_Mgr& Mgr, TNV_MainFormRefreshNeedInfo* View)
    : TfrmDialogBase(owner, QString::fromUtf16(C_Import_Caption), TDialogPaintVariant::Full), FMgr(Mgr), FView(View)
{
    SetSteps(C_ImportStepTable);
    // The worker reaches the manager and the dialog's own stop flag only; the counts
    // travel back in the result.
    SetOperation(
        [&mgr = FMgr, &stop = FImportStop](const TDialogWorkContext&) {
            const TNV_PPTFile_Mgr::ImportOutcome outcome = mgr.RunImportPhases(stop);
            return ImportResult(outcome, static_cast<int>(mgr.FileList().size()), mgr.ImportRowCount());
        },
        {&FImportStop, &FMgr.CopyToPathStop()});
    GoReady();
}

TfrmImportPPT::~TfrmImportPPT()
{
    // The operation reads FImportStop: the worker ends before the member does.
    StopAndJoinWork();
}

int TfrmImportPPT::OpenWindow(QWidget* owner, TNV_MainFormRefreshNeedInfo* View)
{
    if (PPTControlCenter == nullptr || PPTControlCenter->PPTFileMgr() == nullptr)
        return C_ModalCancel;
    const auto dialog = std::make_unique<TfrmImportPPT>(owner, *PPTControlCenter->PPTFileMgr(), View);
    frmImportPPT = dialog.get();
    return dialog->RunModal();
}

void TfrmImportPPT::SetFolderChooser(FolderChooser Chooser)
{
    ::Chooser() = Chooser ? std::move(Chooser) : FolderChooser(ChooseWithDialog);
}

void TfrmImportPPT::GoReady()
{
    FMgr.Empty();
    SetStepIndex(isReady);
}

void TfrmImportPPT::ShowListed()
{
    const int files = static_cast<int>(FMgr.FileList().size());
    const int folders = static_cast<int>(FMgr.DirList().size());
    SetStepIndex(isListed);
    SetLine1(QString::fromUtf16(C_Import_Line1_Listed).arg(files));
    SetLine2(QString::fromUtf16(C_Import_Line2_Listed).arg(folders));
    imgbtnGo->setVisible(files + folders > 0);
}

void TfrmImportPPT::GoClick()
{
    if (IsWorking())
        return;
    switch (StepIndex()) {
    case isListed:
        if (FMgr.FileList().size() + FMgr.DirList().size() > 0)
            StartWork();
        break;
    case isFinished:
    case isError:
    case isTooMany:
        GoReady();
        break;
    default:
        break;
    }
}

void TfrmImportPPT::LinkClick()
{
    if (IsWorking())
        return;
    switch (StepIndex()) {
    case isReady:
        ChooseFolder();
        break;
    case isListed:
    case isError:
        GoReady();
        break;
    case isFinished:
        // The imported packages without a category wait in the bin: show it.
        if (FView != nullptr) {
            FView->EmptyFilter();
            FView->SetIsFilterMode(false);
            FView->SetLevel1SelectIndex(C_ViewOfTheBin);
        }
        done(C_ModalOK);
        break;
    default:
        break;
    }
}

void TfrmImportPPT::ChooseFolder()
{
    const QString folder = ::Chooser()(this, QString::fromUtf16(C_Import_FolderPrompt));
    if (folder.isEmpty() || StepIndex() != isReady)
        return;
    FMgr.Empty();
    FMgr.AddFileOrDir(folder);
    ShowListed();
}

void TfrmImportPPT::WorkDone(const TDialogWorkResult& Result)
{
    // After an error or a stop the next try starts from empty lists.
    if (Result.Outcome != TDialogOutcome::Completed)
        FMgr.Empty();
    TfrmDialogBase::WorkDone(Result);
}

void TfrmImportPPT::dragEnterEvent(QDragEnterEvent* event)
{
    if (acceptDrops() && !LocalPaths(event->mimeData()).isEmpty()) {
        event->setDropAction(Qt::CopyAction);
        event->accept();
    } else {
        event->ignore();
    }
}

void TfrmImportPPT::dragMoveEvent(QDragMoveEvent* event)
{
    if (acceptDrops() && !LocalPaths(event->mimeData()).isEmpty()) {
        event->setDropAction(Qt::CopyAction);
        event->accept();
    } else {
        event->ignore();
    }
}

void TfrmImportPPT::dropEvent(QDropEvent* event)
{
    const QStringList paths = LocalPaths(event->mimeData());
    if (!acceptDrops() || paths.isEmpty()) {
        event->ignore();
        return;
    }
    event->setDropAction(Qt::CopyAction);
    event->accept();
    // One drop per listing; the file manager that dragged waits until this returns,
    // so the paths are looked at right after.
    setAcceptDrops(false);
    QMetaObject::invokeMethod(
        this, [this, paths] { TakeDroppedPaths(paths); }, Qt::QueuedConnection);
}

void TfrmImportPPT::TakeDroppedPaths(const QStringList& Paths)
{
    if (IsWorking() || StepIndex() != isReady)
        return;
    FMgr.Empty();
    for (const QString& path : Paths) {
        // A path that is gone (or a link to nothing) is left out now rather than taken
        // for a folder that fails the whole import later.
        if (!QFileInfo::exists(path))
            continue;
        FMgr.AddFileOrDir(path);
        if (FMgr.FileList().size() > static_cast<size_t>(C_MaxDroppedFiles)) {
            FMgr.Empty();
            SetStepIndex(isTooMany);
            return;
        }
    }
    ShowListed();
}
