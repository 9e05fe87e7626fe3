// TfrmUndoWrite: starts at once, closes by itself when everything came back.
#include "windows/frmUndoWrite.h"

#include "controls/NV_ImageButton.h"
#include "library/NV_ClassificationUndo.h"
#include "library/NV_PPTControlCenter.h"
#include "library/NV_PPTFile_Mgr.h"

#include <QTimer>
#include <memory>

// Holds the undo dialog while OpenWindow's instance lives and reads null after it is destroyed.
QPointer<TfrmUndoWrite> frmUndoWrite;

namespace {

// The same step layout as the tag dialog; the finished forms' button reads "完成撤销".
constexpr TDialogStepRow kUndoSteps[] = {
    {.Step = 0, .Kind = TDialogStepKind::Ready, .GoVisible = false},
    {.Step = 1,
     .Kind = TDialogStepKind::Working,
     .LinkText = u"正在撤销，请稍候......",
     .LinkVisible = true,
     .StopText = u"终止撤销"},
    {.Step = 2,
     .Kind = TDialogStepKind::Finished,
     .Line1 = u"已经撤销上次标记",
     .Line2 = nullptr,
     .GoText = u"完成撤销"},
    {.Step = 2,
     .Kind = TDialogStepKind::Finished,
     .StoppedForm = true,
     .Line1 = u"已经终止撤销",
     .Line2 = nullptr,
     .GoText = u"完成撤销"},
    {.Step = 100,
     .Kind = TDialogStepKind::Error,
     .Line1 = u"撤销标记出错！",
     .Line2 = u"部分素材可能未能恢复",
     .GoText = u"确定"},
};

} // namespace

TfrmUndoWrite::TfrmUndoWrite(QWidget* owner, TNV_PPTFile_Mgr& Mgr)
    : TfrmDialogBase(owner, QStringLiteral("撤销标记"), TDialogPaintVariant::Full), FMgr(Mgr)
{
    SetSteps({kUndoSteps});
    TNV_ClassificationUndo* undo = FMgr.ClassificationUndo();
    // The count asked is read before Undo so restored can be compared with it: a failed Undo
    // reports Failed, a stop that left rows undone reports StoppedKept (e.g. 3 of 5), and a stop
    // after all came back still counts as Completed; FUndoStop is handed over along with the
    // operation.
    SetOperation(
        [undo, stop = &FUndoStop](const TDialogWorkContext&) {
            const int asked = undo->UndoCount();
            int restored = 0;
            if (!undo->Undo(*stop, restored))
                return TDialogWorkResult{TDialogOutcome::Failed, restored, asked};
            const TDialogOutcome outcome =
                stop->load() && restored < asked ? TDialogOutcome::StoppedKept : TDialogOutcome::Completed;
            return TDialogWorkResult{outcome, restored, asked};
        },
        {&FUndoStop});
}

TfrmUndoWrite::~TfrmUndoWrite()
{
    StopAndJoinWork();
}

// The zero-delay timer lets the first show finish before the work begins, and FStarted keeps any
// later show from starting it again.
void TfrmUndoWrite::showEvent(QShowEvent* event)
{
    TfrmDialogBase::showEvent(event);
    if (!FStarted) {
        FStarted = true;
        QTimer::singleShot(0, this, [this] { StartWork(); });
    }
}

// A full success closes the dialog with OK; every other result goes to the base class's outcome
// form.
void TfrmUndoWrite::WorkDone(const TDialogWorkResult& Result)
{
    // Everything came back: nothing to report.
    if (Result.Outcome == TDialogOutcome::Completed && Result.Done >= Result.Asked) {
        done(C_ModalOK);
        return;
    }
    TfrmDialogBase::WorkDone(Result);
}

// The click does nothing while work runs or on step 0.
void TfrmUndoWrite::GoClick()
{
    // Once is all there is: every final step closes.
    if (!IsWorking() && StepIndex() != 0)
        done(C_ModalOK);
}

// Returns C_ModalCancel with no dialog when there is no file manager or nothing to undo.
int TfrmUndoWrite::OpenWindow(QWidget* owner)
{
    TNV_PPTFile_Mgr* mgr = PPTControlCenter != nullptr ? PPTControlCenter->PPTFileMgr() : nullptr;
    if (mgr == nullptr || !mgr->ClassificationUndo()->CanUndo())
        return C_ModalCancel;
    const auto dialog = std::make_unique<TfrmUndoWrite>(owner, *mgr);
    frmUndoWrite = dialog.get();
    return dialog->RunModal();
}
