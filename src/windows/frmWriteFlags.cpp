// TfrmWriteFlags: the five axis pages over the label grid, the step table, and
// the worker that saves the rows, changes them and writes the packages.
#include "windows/frmWriteFlags.h"

#include "common/ProgramFolder.h"
#include "controls/NV_FontResolver.h"
#include "controls/NV_LabelGrid.h"
#include "index/NV_DB_FieldValue_Tag.h"
#include "library/NV_CategoryInfo_XML.h"
#include "library/NV_ClassificationUndo.h"
#include "library/NV_PPTControlCenter.h"
#include "library/NV_PPTFile_Mgr.h"
#include "library/ScopedProgressTask.h"
#include "windows/frmMainForm.h"

#include <algorithm>
#include <memory>

// OpenWindow points this at the dialog it creates. Because it is a QPointer, it reads null again
// once that dialog is destroyed at the end of OpenWindow.
QPointer<TfrmWriteFlags> frmWriteFlags;

namespace {

using Steps = TfrmWriteFlags;

constexpr TDialogStepRow PageRow(int Axis)
{
    return {Axis,       TDialogStepKind::Input, false, u"", u"", u"跳过，或暂不修改此分类", true, u"确定标记", true,
            u"终止标记"};
}

// Two rows share C_StepFinished and differ in the boolean third field and their texts.
// C_StepNothingChosen has an Error row of its own, reached only through SetStepIndex in
// NextFromPage.
constexpr TDialogStepRow kSteps[] = {
    PageRow(0),
    PageRow(1),
    PageRow(2),
    PageRow(3),
    PageRow(4),
    {Steps::C_StepWorking, TDialogStepKind::Working, false, u"", u"", u"标记中，请稍候...", true, u"确定标记", false,
     u"终止标记"},
    {Steps::C_StepFinished, TDialogStepKind::Finished, false, u"已经完成素材标记", nullptr, u"", false, u"完成标记",
     true, u"终止标记"},
    {Steps::C_StepFinished, TDialogStepKind::Finished, true, u"已经终止标记", u"", u"", false, u"完成标记", true,
     u"终止标记"},
    {Steps::C_StepError, TDialogStepKind::Error, false, u"标记素材出错！", u"您可以尝试重新标记", u"重新标记", false,
     u"重新标记", true, u"终止标记"},
    {Steps::C_StepNothingChosen, TDialogStepKind::Error, false, u"您没有选择任何标记类别，无法标记！",
     u"您可以尝试重新标记", u"重新标记", false, u"重新标记", true, u"终止标记"},
};

// The table starts at step 0, the first axis page, alongside the header's working, finished and
// error constants.
constexpr TDialogSteps kStepTable{
    kSteps, 0, Steps::C_StepWorking, Steps::C_StepFinished, Steps::C_StepFinished, Steps::C_StepError};

// A function-local static builds the title once and hands out the same reference to the base
// constructor and to LeavePages when the caption is restored.
const QString& DialogTitle()
{
    static const QString title = QStringLiteral("标记素材");
    return title;
}

// The grid sits 16 px from the left and 56 px from the top, 385 px wide and 137 px tall.
constexpr QRect kGridPlace(16, 56, 385, 137);
constexpr int C_GridTextPx = 19;
// The dialog's own colours until the look file replaces them.
constexpr std::uint32_t C_GridText = 0x00000000;
constexpr std::uint32_t C_GridBackground = 0x00FFFFFF;

// The level-2 axis k of a category, or none.
const TNV_CategoryInfo_XML_Level2Info* AxisOf(const TNV_CategoryInfo_XML* Tree, int Level1Index, int Axis)
{
    // A missing tree, a category index without a node, or an absent axis all yield null. Callers
    // treat null as an empty page or an unchosen axis.
    const TNV_CategoryInfo_XML_Level2* node = Tree != nullptr ? Tree->GetItems(Level1Index) : nullptr;
    return node != nullptr ? node->GetItems(Axis) : nullptr;
}

} // namespace

TfrmWriteFlags::TfrmWriteFlags(QWidget* owner, TNV_PPTControlCenter& ControlCenter, int Level1SelectIndex,
                               const TIntegerList& GridSelectList)
    : TfrmDialogBase(owner, DialogTitle(), TDialogPaintVariant::Custom),
      FControlCenter(ControlCenter),
      FLevel1SelectIndex(Level1SelectIndex),
      FGridSelectList(GridSelectList)
{
    // -1 in every slot means no option is chosen yet. Work skips such axes, and NextFromPage's
    // all_of test looks for exactly this value.
    FLevel2SelectIndexList.fill(-1);
    // The grid must exist before ShowPage(0) refreshes and shows it.
    CreateLabelGrid();
    SetSteps(kStepTable);
    ShowPage(0);
}

TfrmWriteFlags::~TfrmWriteFlags()
{
    StopAndJoinWork();
}

void TfrmWriteFlags::CreateLabelGrid()
{
    lblgdLabelGrid = new TNV_LabelGrid(this);
    lblgdLabelGrid->setGeometry(kGridPlace);
    // Single selection makes SelectIndex give at most one option per axis.
    lblgdLabelGrid->SetIsSingleSelection(true);
    lblgdLabelGrid->setFont(NV_FontResolver::PixelFont(QString::fromUtf16(C_FontFamily_Default), C_GridTextPx));
    lblgdLabelGrid->SetColor(C_GridBackground);
    lblgdLabelGrid->SetFontColor(C_GridText);
    lblgdLabelGrid->SetFontSelectColor(C_GridText);
    lblgdLabelGrid->LoadFromXML(ProgramFolder::Path() + QStringLiteral("/Res/config.xml"));
}

void TfrmWriteFlags::ShowPage(int Axis)
{
    FLevel2Index = Axis;
    // Clearing the slot means a revisited page forgets its earlier pick. For example, after an
    // error step sends the user back to page 0, each later page starts empty again as it is shown.
    FLevel2SelectIndexList[static_cast<size_t>(Axis)] = -1;
    SetStepIndex(Axis);
    RefreshLabelGrid();
    lblgdLabelGrid->show();
    lblgdLabelGrid->setFocus();
}

void TfrmWriteFlags::RefreshLabelGrid()
{
    // The previous axis's cells and scroll position are dropped so the new options start at the
    // top.
    lblgdLabelGrid->ClearCells();
    lblgdLabelGrid->SetScrollY(0);
    // A category without this axis shows an empty page under the previous title.
    if (const TNV_CategoryInfo_XML_Level2Info* axis =
            AxisOf(FControlCenter.CategoryInfo_XML(), FLevel1SelectIndex, FLevel2Index)) {
        // An axis with an empty name leaves the caption as it was.
        if (!axis->LevelProperty()->Text().isEmpty())
            SetCaption(axis->LevelProperty()->Text());
        for (int option = 0; option < axis->Count(); ++option) {
            const TNV_Level_Property* value = axis->GetItems(option);
            // One missing option empties the whole page. This keeps grid positions equal to option
            // indices, which Work relies on when it passes the stored SelectIndex back to
            // GetItems.
            if (value == nullptr) {
                lblgdLabelGrid->ClearCells();
                break;
            }
            lblgdLabelGrid->AddCell()->SetText(value->Text());
        }
    }
    // Cell rectangles are recomputed after the cell set changed, and only then painted.
    lblgdLabelGrid->Calc_CellRect();
    lblgdLabelGrid->Paint();
}

void TfrmWriteFlags::LeavePages()
{
    FLevel2Index = 0;
    SetCaption(DialogTitle());
    lblgdLabelGrid->ClearCells();
    lblgdLabelGrid->Calc_CellRect();
    // Hiding the grid is what turns HintBoxVisible on for the working, finished and error steps.
    lblgdLabelGrid->hide();
}

void TfrmWriteFlags::NextFromPage(bool Choose)
{
    const int page = StepIndex();
    // Without a selected label the axis stays unchanged, chosen or skipped.
    FLevel2SelectIndexList[static_cast<size_t>(page)] = Choose ? lblgdLabelGrid->SelectIndex() : -1;
    // Confirming page 2, for example, stores the grid selection in slot 2 and shows page 3, whose
    // slot is cleared.
    if (page < C_StepLastPage) {
        ShowPage(page + 1);
        return;
    }
    // Picks of {-1,-1,-1,-1,-1} count as nothing chosen, while {-1,3,-1,-1,-1} goes on to the
    // write.
    const bool nothingChosen =
        std::all_of(FLevel2SelectIndexList.begin(), FLevel2SelectIndexList.end(), [](std::int32_t v) { return v < 0; });
    // Confirming with nothing chosen anywhere is refused; skipping the last page writes what was chosen.
    if (Choose && nothingChosen) {
        LeavePages();
        SetStepIndex(C_StepNothingChosen);
        return;
    }
    // Skipping the last page with nothing chosen still starts the write. The run then finds no
    // enabled entry and reports Completed with zero clips.
    StartWrite();
}

void TfrmWriteFlags::StartWrite()
{
    // The operation is built at this moment from the current picks. The stop flag given here is
    // the manager's write flag, the same one the run passes to ClassificationUndo in its options.
    SetOperation(Work(), {&FControlCenter.PPTFileMgr()->WritePPTFileStop()});
    LeavePages();
    StartWork();
}

void TfrmWriteFlags::GoClick()
{
    if (IsWorking())
        return;
    const int step = StepIndex();
    // On a page, go confirms the grid selection.
    if (step >= 0 && step <= C_StepLastPage) {
        NextFromPage(true);
        return;
    }
    // The error and nothing-chosen steps restart at the first page instead of taking the base
    // behaviour.
    if (step == C_StepError || step == C_StepNothingChosen) {
        ShowPage(0);
        return;
    }
    TfrmDialogBase::GoClick();
}

void TfrmWriteFlags::LinkClick()
{
    if (IsWorking())
        return;
    const int step = StepIndex();
    // On a page the link skips the axis; on the error steps it restarts the pages, like go does.
    if (step >= 0 && step <= C_StepLastPage)
        NextFromPage(false);
    else if (step == C_StepError || step == C_StepNothingChosen)
        ShowPage(0);
}

void TfrmWriteFlags::WorkDone(const TDialogWorkResult& Result)
{
    // The count is stored before the base handles the outcome.
    FWriteCount = Result.Done;
    LeavePages();
    TfrmDialogBase::WorkDone(Result);
}

bool TfrmWriteFlags::HintBoxVisible() const
{
    // The hint box shows exactly when the grid is hidden, that is, outside the pages.
    return lblgdLabelGrid->isHidden();
}

bool TfrmWriteFlags::HintLinesVisible() const
{
    return !Line1().isEmpty() || !Line2().isEmpty();
}

TDialogWork TfrmWriteFlags::Work() const
{
    // The options to write are looked up here, on the UI thread, from the pages' choices.
    std::array<TCodeTextArrayType, C_Level2AxisCount> entries;
    // A slot of -1 is passed to GetItems as it is. Only a non-null option enables its axis; the
    // other entries keep IsEnabled false.
    const TNV_CategoryInfo_XML* tree = FControlCenter.CategoryInfo_XML();
    for (int axis = 0; axis < C_Level2AxisCount; ++axis) {
        const TNV_CategoryInfo_XML_Level2Info* group = AxisOf(tree, FLevel1SelectIndex, axis);
        const TNV_Level_Property* option =
            group != nullptr ? group->GetItems(FLevel2SelectIndexList[static_cast<size_t>(axis)]) : nullptr;
        if (option != nullptr)
            entries[static_cast<size_t>(axis)] = {option->Code(), option->Text(), true};
    }
    TNV_PPTFile_Mgr* mgr = FControlCenter.PPTFileMgr();
    // The manager pointer and copies of the entries, the selection and the hook are captured, so
    // the worker reads none of the dialog's members.
    return [mgr, entries, selection = FGridSelectList,
            hook = FBeforeWriteHook](const TDialogWorkContext&) -> TDialogWorkResult {
        const int asked = selection.Count();
        const bool anyEnabled =
            std::any_of(entries.begin(), entries.end(), [](const TCodeTextArrayType& e) { return e.IsEnabled; });
        // Nothing asked for: nothing written, and nothing reported as failed either.
        if (asked == 0 || !anyEnabled)
            return {TDialogOutcome::Completed, 0, 0};
        // Every selected clip is written, as this dialog always did; the undo
        // store keeps the packages and rows so that Ctrl+Z takes the write back.
        const TNV_ClassificationUndo::TRowChange change = [entries](TNV_DB_FieldValue_Tag& row) {
            // Only enabled axes are set on each row, so skipped axes keep their values. The change
            // returns true for every row.
            for (int axis = 0; axis < C_Level2AxisCount; ++axis) {
                const TCodeTextArrayType& entry = entries[static_cast<size_t>(axis)];
                if (entry.IsEnabled)
                    row.SetLevel2(axis, entry.Code, entry.Text, false, false);
            }
            return true;
        };
        // The flag was lowered before this run started and nothing lowers it now:
        // a stop pressed at any moment undoes the write.
        ScopedProgressTask task(asked + 1);
        const TNV_ClassificationUndo::TWriteOptions options{&mgr->WritePPTFileStop(), true, hook,
                                                            [&task] { task.Step(); }};
        int changed = 0;
        ClassificationWriteRun run;
        // A failure reports how many clips were written before it. A stop reports 0 as
        // StoppedUndone, because the writes are taken back.
        if (!mgr->ClassificationUndo()->Write(selection, change, options, changed, run))
            return {TDialogOutcome::Failed, run.WriteCount, asked};
        if (run.Stopped)
            return {TDialogOutcome::StoppedUndone, 0, asked};
        task.Step();
        return {TDialogOutcome::Completed, run.WriteCount, asked};
    };
}

int TfrmWriteFlags::OpenWindow(QWidget* owner, int Level2Index, const TIntegerList& GridSelectList)
{
    Q_UNUSED(Level2Index); // every run walks all five axes from the first
    if (PPTControlCenter == nullptr)
        return C_ModalCancel;
    // Without a main window the first category, index 0, is used.
    const int level1 = frmMainForm != nullptr ? frmMainForm->RefreshInfo().Level1SelectIndex() : 0;
    // The dialog lives only until RunModal returns; its destructor stops and joins the worker
    // before it goes.
    const auto dialog = std::make_unique<TfrmWriteFlags>(owner, *PPTControlCenter, level1, GridSelectList);
    frmWriteFlags = dialog.get();
    return dialog->RunModal();
}
