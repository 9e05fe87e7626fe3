// TfrmClassifyWriteBase: the write's operation and its outcome.
#include "windows/frmClassifyWriteBase.h"

#include "controls/NV_ImageHTML.h"
#include "library/NV_PPTFile_Mgr.h"

TfrmClassifyWriteBase::TfrmClassifyWriteBase(QWidget* owner, const QString& caption, TNV_PPTFile_Mgr& Mgr,
                                             const TIntegerList& GridSelectList)
    : TfrmDialogBase(owner, caption, TDialogPaintVariant::Custom), FMgr(Mgr), FGridSelectList(GridSelectList)
{
}

void TfrmClassifyWriteBase::StartClassificationWrite(const TNV_ClassificationUndo::TRowChange& Change)
{
    TNV_ClassificationUndo* undo = FMgr.ClassificationUndo();
    // What the worker needs travels by value: it never reads the dialog.
    SetOperation(
        [undo, Change, selection = FGridSelectList](const TDialogWorkContext& context) {
            int changed = 0;
            int written = 0;
            const bool ok = undo->Write(selection, Change, changed, written);
            // The counts decide, not the stop alone: a stop that came too late to
            // keep anything from being written is no stop.
            TDialogWorkResult result{TDialogOutcome::Completed, written, changed};
            if (!ok)
                result.Outcome = TDialogOutcome::Failed;
            else if (context.WorkStop() && written < changed)
                result.Outcome = TDialogOutcome::StoppedKept;
            return result;
        },
        {&FMgr.WritePPTFileStop()});
    StartWork();
}

bool TfrmClassifyWriteBase::ShowsOutcome() const
{
    return !IsWorking() && (StepIndex() == 2 || StepIndex() == 100);
}

bool TfrmClassifyWriteBase::HintBoxVisible() const
{
    return imgHtml->isVisible() || ShowsOutcome();
}

bool TfrmClassifyWriteBase::HintLinesVisible() const
{
    return ShowsOutcome();
}
