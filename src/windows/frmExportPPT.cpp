// TfrmExportPPT: the folder choice, the refusal of a folder inside the library,
// the step table and the export as the worker's operation.
#include "windows/frmExportPPT.h"

#include "common/NV_LibraryLayout.h"
#include "library/NV_PPTControlCenter.h"
#include "library/NV_PPTFile_Mgr.h"
#include "windows/ClipOpener.h"

#include <QFileDialog>
#include <QFileInfo>
#include <memory>

// Holds the dialog only while OpenWindow runs; the dialog is destroyed when OpenWindow returns,
// and the QPointer then reads null.
QPointer<TfrmExportPPT> frmExportPPT;

namespace {

// Both Finished rows, the normal one and the stopped one, use step 2, so "查看已导出" opens the folder
// after a stop too.
constexpr int C_StepFinished = 2;
// A folder inside the library was chosen: the ready step again, with the reason.
constexpr int C_StepRefusedFolder = 101;

// The third field tells the two step 2 rows apart: true picks the stopped form. The refused-folder
// row is a Ready row, so GoClick and LinkClick treat it like step 0 and ask for a folder again.
constexpr TDialogStepRow C_Steps[] = {
    {0, TDialogStepKind::Ready, false, u"系统将导出素材文件到指定文件夹", u"请点击“选择文件夹”", u"选择文件夹", true,
     u"开始导出"},
    {1, TDialogStepKind::Working, false, u"", u"", u"导出中，请稍候......", true, u"继续导出", false, u"终止导出"},
    {2, TDialogStepKind::Finished, false, u"已经完成素材导出", nullptr, u"查看已导出", true, u"完成导出"},
    // The copies made before the stop stay, and the second line counts them.
    {2, TDialogStepKind::Finished, true, u"已经终止素材导出", nullptr, u"查看已导出", true, u"完成导出"},
    {100, TDialogStepKind::Error, false, u"导出素材出错！", u"您可以尝试重新导出", u"重新导出", false, u"重新导出"},
    {C_StepRefusedFolder, TDialogStepKind::Ready, false, u"抱歉，不能导出到素材库的文件夹中！", u"请重新选择文件夹",
     u"选择文件夹", true, u"开始导出"},
};

// A function-local static gives one chooser, shared by every dialog and built on first use; until
// SetFolderChooser is called it is an empty std::function.
TfrmExportPPT::TFolderChooser& FolderChooser()
{
    static TfrmExportPPT::TFolderChooser chooser;
    return chooser;
}

QString AskForFolder(QWidget* Parent, const QString& Prompt)
{
    // An empty std::function tests false, so the desktop folder dialog is used until a chooser is
    // set; setting an empty chooser brings the dialog back.
    if (const TfrmExportPPT::TFolderChooser& chooser = FolderChooser())
        return chooser(Parent, Prompt);
    return QFileDialog::getExistingDirectory(Parent, Prompt, QString(), QFileDialog::ShowDirsOnly);
}

TDialogWork ExportWork(TNV_PPTFile_Mgr& Mgr, const TIntegerList& Selection, const QString& Dir)
{
    // Mgr is captured by reference, so the manager must outlive the worker. Selection and Dir are
    // copies, so the worker reads no dialog member.
    return [&Mgr, Selection, Dir](const TDialogWorkContext& Context) -> TDialogWorkResult {
        const int asked = Selection.Count();
        // A stop raised before the export began ends the run with nothing copied.
        if (Context.WorkStop())
            return {TDialogOutcome::StoppedKept, 0, -1};
        int exported = 0;
        // ExportPPTToDir counts its copies in exported; on failure that partial count goes back
        // with the number asked.
        if (!Mgr.ExportPPTToDir(&Selection, Dir, exported))
            return {TDialogOutcome::Failed, exported, asked};
        // The flag stays raised after a stop the export saw; a stop that came after the
        // last copy changed nothing, and every clip counts as done or failed.
        if (Mgr.CopyToPathStop() && exported < asked)
            return {TDialogOutcome::StoppedKept, exported, -1};
        // Example: 5 clips, stop raised after 3 copies gives StoppedKept with 3. A stop raised
        // after all 5 copies gives Completed 5 of 5.
        return {TDialogOutcome::Completed, exported, asked};
    };
}

} // namespace

TfrmExportPPT::TfrmExportPPT(QWidget* owner, TNV_PPTFile_Mgr& Mgr, const TIntegerList& Selection)
    : TfrmDialogBase(owner, QStringLiteral("导出素材"), TDialogPaintVariant::Full), FMgr(Mgr), FSelection(Selection)
{
    SetSteps({C_Steps});
}

void TfrmExportPPT::SetFolderChooser(TFolderChooser Chooser)
{
    FolderChooser() = std::move(Chooser);
}

bool TfrmExportPPT::IsInsideLibrary(const QString& Dir)
{
    // canonicalFilePath resolves links and is empty for a path that does not exist, so if either
    // folder is missing nothing is refused.
    const QString root = QFileInfo(TNV_LibraryLayout::GetRegMyClipDir(true)).canonicalFilePath();
    const QString dir = QFileInfo(Dir).canonicalFilePath();
    if (root.isEmpty() || dir.isEmpty())
        return false;
    // Adding the slash keeps a sibling out. With root "/data/lib": "/data/lib" and "/data/lib/a"
    // are inside, but "/data/library" is not.
    return dir == root || dir.startsWith(root.endsWith(u'/') ? root : root + u'/');
}

void TfrmExportPPT::ChooseFolderAndStart()
{
    // An empty answer is a cancel, and the dialog stays on its current step.
    const QString dir = AskForFolder(this, QStringLiteral("请选择文件夹"));
    if (dir.isEmpty())
        return;
    if (IsInsideLibrary(dir)) {
        SetStepIndex(C_StepRefusedFolder);
        return;
    }
    // The absolute path is kept, not the canonical one, so "查看已导出" opens the folder as it was
    // chosen.
    FExportDir = QFileInfo(dir).absoluteFilePath();
    // The operation is built again on each start, with the chosen folder. The manager's copy stop
    // flag goes with it, and ExportWork later reads that same flag to tell a stop from a finish.
    SetOperation(ExportWork(FMgr, FSelection, FExportDir), {&FMgr.CopyToPathStop()});
    StartWork();
}

void TfrmExportPPT::GoClick()
{
    const TDialogStepRow* row = CurrentRow();
    // On a Ready row (step 0 or the refused-folder row) the go button asks for a folder and
    // starts. Every other step goes to the frame.
    if (row != nullptr && row->Kind == TDialogStepKind::Ready && !IsWorking()) {
        ChooseFolderAndStart();
        return;
    }
    TfrmDialogBase::GoClick();
}

void TfrmExportPPT::LinkClick()
{
    const TDialogStepRow* row = CurrentRow();
    if (row == nullptr || IsWorking())
        return;
    // At the Error step the link does nothing here.
    if (row->Kind == TDialogStepKind::Ready)
        ChooseFolderAndStart();
    else if (StepIndex() == C_StepFinished)
        ClipOpener::OpenLocalPath(FExportDir);
}

int TfrmExportPPT::OpenWindow(QWidget* owner, const TIntegerList& Selection)
{
    // With no control centre the dialog is never shown.
    if (PPTControlCenter == nullptr)
        return C_ModalCancel;
    const auto dialog = std::make_unique<TfrmExportPPT>(owner, *PPTControlCenter->PPTFileMgr(), Selection);
    frmExportPPT = dialog.get();
    return dialog->RunModal();
}
