// TfrmClearClip: the step table and the removal as the worker's operation.
#include "windows/frmClearClip.h"

#include "library/NV_PPTControlCenter.h"
#include "library/NV_PPTFile_Mgr.h"
#include "platform/RecycleBin.h"

#include <memory>

QPointer<TfrmClearClip> frmClearClip;

namespace {

constexpr TDialogStepRow C_Steps[] = {
    // The packages go to the trash, where the user finds them again.
    {0, TDialogStepKind::Ready, false, u"系统将清理选中素材", u"清理后可在回收站中找回", u"", false, u"开始清理"},
    {1, TDialogStepKind::Working, false, u"", u"", u"清理中，请稍候......", true, u"正在清理", false, u"终止清理"},
    {2, TDialogStepKind::Finished, false, u"已经完成素材清理", nullptr, u"打开回收站", true, u"完成清理"},
    {2, TDialogStepKind::Finished, true, u"已经终止清理", u"", u"打开回收站", true, u"完成清理"},
    {100, TDialogStepKind::Error, false, u"清理素材出错！", u"您可以尝试重新清理", u"重新清理", false, u"重新清理"},
};

TDialogWork ClearWork(TNV_PPTFile_Mgr& Mgr, const TIntegerList& Selection)
{
    return [&Mgr, Selection](const TDialogWorkContext& Context) -> TDialogWorkResult {
        const int asked = Selection.Count();
        if (Context.WorkStop())
            return {TDialogOutcome::StoppedUndone, 0, asked};
        int removed = 0;
        if (!Mgr.DeletePPTToRecycleBin(&Selection, removed))
            return {TDialogOutcome::Failed, removed, asked};
        // A stop the removal saw put every package and row back and left the count
        // at 0. A stop that came too late to be seen removed everything it could:
        // that is the finished form with the true count, never "stopped".
        if (Mgr.DeletePPTFileStop() && removed == 0)
            return {TDialogOutcome::StoppedUndone, 0, asked};
        return {TDialogOutcome::Completed, removed, asked};
    };
}

} // namespace

TfrmClearClip::TfrmClearClip(QWidget* owner, TNV_PPTFile_Mgr& Mgr, const TIntegerList& Selection)
    : TfrmDialogBase(owner, QStringLiteral("清理素材"), TDialogPaintVariant::Full)
{
    SetSteps({C_Steps});
    SetOperation(ClearWork(Mgr, Selection), {&Mgr.DeletePPTFileStop()});
}

void TfrmClearClip::LinkClick()
{
    RecycleBin::Open();
}

int TfrmClearClip::OpenWindow(QWidget* owner, const TIntegerList& Selection)
{
    if (PPTControlCenter == nullptr)
        return C_ModalCancel;
    const auto dialog = std::make_unique<TfrmClearClip>(owner, *PPTControlCenter->PPTFileMgr(), Selection);
    frmClearClip = dialog.get();
    return dialog->RunModal();
}
