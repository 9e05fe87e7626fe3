// TfrmUpdatePPTClipBin: the step table and the rescan as the worker's operation.
#include "windows/frmUpdatePPTClipBin.h"

#include "library/NV_CategoryInfo_XML.h"
#include "library/NV_PPTControlCenter.h"
#include "library/NV_PPTFile_Mgr.h"
#include "windows/ClipOpener.h"
#include "windows/frmMainForm.h"

#include <memory>

QPointer<TfrmUpdatePPTClipBin> frmUpdatePPTClipBin;

namespace {

constexpr int C_StepFinished = 2;

constexpr TDialogStepRow C_Steps[] = {
    {0, TDialogStepKind::Ready, false, u"系统将重新分析素材夹", u"请点击“开始更新”", u"", false, u"开始更新"},
    {1, TDialogStepKind::Working, false, u"", u"", u"更新中，请稍候......", true, u"正在更新", false, u"终止更新"},
    {2, TDialogStepKind::Finished, false, u"已经完成素材更新", nullptr, u"打开素材文件夹", true, u"完成更新"},
    {2, TDialogStepKind::Finished, true, u"已经终止素材更新", u"", u"打开素材文件夹", true, u"完成更新"},
    {100, TDialogStepKind::Error, false, u"更新素材夹出错！", u"您可以尝试重新更新", u"重新更新", false, u"重新更新"},
};

TDialogWork RescanWork(TNV_PPTFile_Mgr& Mgr, int Level1Index)
{
    return [&Mgr, Level1Index](const TDialogWorkContext& Context) -> TDialogWorkResult {
        if (Context.WorkStop())
            return {TDialogOutcome::StoppedUndone, 0, -1};
        if (Mgr.UpdateClipBinAndDB(Level1Index)) {
            // Rows the index took against the packages found: a package that could
            // not be put in place, or whose row the index refused, is a failure.
            return {TDialogOutcome::Completed, Mgr.ImportRowCount(), static_cast<int>(Mgr.FileList().size())};
        }
        // A stop during the move phase has put every package back; one during the
        // reading phases changed nothing.
        const bool stopped = Mgr.UpdateClipBinStop() || Mgr.CopyToPathStop();
        Mgr.Empty();
        return {stopped ? TDialogOutcome::StoppedUndone : TDialogOutcome::Failed, 0, -1};
    };
}

} // namespace

TfrmUpdatePPTClipBin::TfrmUpdatePPTClipBin(QWidget* owner, TNV_PPTFile_Mgr& Mgr, int Level1Index)
    : TfrmDialogBase(owner, QStringLiteral("更新素材"), TDialogPaintVariant::Full), FLevel1Index(Level1Index)
{
    SetSteps({C_Steps});
    SetOperation(RescanWork(Mgr, Level1Index), {&Mgr.CopyToPathStop(), &Mgr.UpdateClipBinStop()});
}

void TfrmUpdatePPTClipBin::LinkClick()
{
    // The folder is worth opening only once it has been read again.
    if (StepIndex() == C_StepFinished && !IsWorking())
        ClipOpener::OpenLocalPath(TNV_LibraryLayout::GetClipBinDirOfLevel1Index(FLevel1Index));
}

int TfrmUpdatePPTClipBin::OpenWindow(QWidget* owner)
{
    if (PPTControlCenter == nullptr || frmMainForm == nullptr)
        return C_ModalCancel;
    const TNV_CategoryInfo_XML* tree = PPTControlCenter->CategoryInfo_XML();
    const TNV_MainFormRefreshNeedInfo& view = frmMainForm->RefreshInfo();
    // The bin is the view past the last category, whatever their number; its folder is always index 5.
    const int level1 = tree == nullptr || view.IsBin(*tree) ? C_Level1Index_Other : view.Level1SelectIndex();
    const auto dialog = std::make_unique<TfrmUpdatePPTClipBin>(owner, *PPTControlCenter->PPTFileMgr(), level1);
    frmUpdatePPTClipBin = dialog.get();
    return dialog->RunModal();
}
