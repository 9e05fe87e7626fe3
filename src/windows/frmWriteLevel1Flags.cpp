// TfrmWriteLevel1Flags: five category buttons, the step table, and the worker
// that gives the selected rows their category and moves their packages.
#include "windows/frmWriteLevel1Flags.h"

#include "common/NV_LibraryLayout.h"
#include "controls/NV_FontResolver.h"
#include "controls/NV_ImageButton.h"
#include "library/NV_CategoryInfo_XML.h"
#include "library/NV_ClassificationUndo.h"
#include "library/NV_PPTControlCenter.h"
#include "library/NV_PPTFile_Mgr.h"
#include "library/ScopedProgressTask.h"
#include "windows/ClipOpener.h"

#include <memory>

// OpenWindow sets this to its dialog, and the QPointer turns null once that dialog is destroyed.
QPointer<TfrmWriteLevel1Flags> frmWriteLevel1Flags;

namespace {

// The stopped form's second line is written when the outcome arrives (it names the count).
constexpr TDialogStepRow kSteps[] = {
    {TfrmWriteLevel1Flags::C_StepReady, TDialogStepKind::Ready, false, u"", u"", u"打开暂待整理文件夹", false,
     u"开始分类", true, u"终止分类"},
    {TfrmWriteLevel1Flags::C_StepWorking, TDialogStepKind::Working, false, u"", u"", u"分类标记中，请稍候......", true,
     u"正在分类", false, u"终止分类"},
    {TfrmWriteLevel1Flags::C_StepFinished, TDialogStepKind::Finished, false, u"已经完成素材分类标记", nullptr,
     u"打开暂待整理文件夹", true, u"完成分类", true, u"终止分类"},
    {TfrmWriteLevel1Flags::C_StepFinished, TDialogStepKind::Finished, true, u"已经终止分类", u"", u"打开暂待整理文件夹",
     true, u"完成分类", true, u"终止分类"},
    {TfrmWriteLevel1Flags::C_StepError, TDialogStepKind::Error, false, u"分类标记出错！", u"您可以尝试重新分类标记",
     u"重新分类", false, u"重新分类", true, u"终止分类"},
};

// Ready is 0 and working is 1. The finished number appears twice, for the normal and the stopped
// form, followed by error 100.
constexpr TDialogSteps kStepTable{kSteps,
                                  TfrmWriteLevel1Flags::C_StepReady,
                                  TfrmWriteLevel1Flags::C_StepWorking,
                                  TfrmWriteLevel1Flags::C_StepFinished,
                                  TfrmWriteLevel1Flags::C_StepFinished,
                                  TfrmWriteLevel1Flags::C_StepError};

// The texts the buttons keep when the configuration lacks a category.
constexpr const char16_t* kDesignTexts[TfrmWriteLevel1Flags::C_Level1ButtonCount] = {
    u"主题模版", u"逻辑图示", u"数据图表", u"表格甘特", u"演示作品"};
// Left edges are 73 px apart, a 57 px button plus a 16 px gap. For example, 34 + 57 + 16 = 107.
constexpr int kButtonLeft[TfrmWriteLevel1Flags::C_Level1ButtonCount] = {34, 107, 180, 253, 326};
constexpr int kButtonTop = 80;
constexpr int kButtonSize = 57;
// Platform colours 0x00BBGGRR: grey #AFAFAF, orange #E94E17 on hover, press and choice, white text.
constexpr std::uint32_t C_CategoryFill = 0x00AFAFAF;
constexpr std::uint32_t C_CategoryActive = 0x00174EE9;
constexpr std::uint32_t C_CategoryText = 0x00FFFFFF;
constexpr int C_CategoryTextPx = 12;

} // namespace

TfrmWriteLevel1Flags::TfrmWriteLevel1Flags(QWidget* owner, TNV_PPTControlCenter& ControlCenter,
                                           const TIntegerList& GridSelectList)
    : TfrmDialogBase(owner, QStringLiteral("分类标记"), TDialogPaintVariant::Custom),
      FControlCenter(ControlCenter),
      FGridSelectList(GridSelectList)
{
    // SetSteps must come first, because SyncToStep reads StepIndex to decide visibility and
    // whether go is enabled.
    SetSteps(kStepTable);
    CreateLevel1Buttons();
    // No button is selected yet, so go starts disabled until a category is picked.
    SyncToStep();
}

TfrmWriteLevel1Flags::~TfrmWriteLevel1Flags()
{
    StopAndJoinWork();
}

void TfrmWriteLevel1Flags::CreateLevel1Buttons()
{
    const TNV_CategoryInfo_XML* tree = FControlCenter.CategoryInfo_XML();
    const QFont font = NV_FontResolver::PixelFont(QString::fromUtf16(C_FontFamily_Default), C_CategoryTextPx);
    for (int index = 0; index < C_Level1ButtonCount; ++index) {
        auto* button = new TNV_ImageButton(this);
        button->setGeometry(kButtonLeft[index], kButtonTop, kButtonSize, kButtonSize);
        button->SetColorNormal(C_CategoryFill);
        button->SetColorEnter(C_CategoryActive);
        button->SetColorDown(C_CategoryActive);
        button->SetColorDisabled(C_CategoryFill);
        button->SetPercentageRounded(5);
        button->SetFontAll({font, C_CategoryText});
        button->setCursor(Qt::PointingHandCursor);
        const TNV_Level_Property* node = tree != nullptr ? tree->GetLevel1Node(index) : nullptr;
        // The configured level-1 text is used when its node exists and the text is not empty;
        // otherwise the fixed text at the same index is shown.
        button->SetText(node != nullptr && !node->Text().isEmpty() ? node->Text()
                                                                   : QString::fromUtf16(kDesignTexts[index]));
        // The index is captured by value, so each button reports its own position.
        connect(button, &TNV_ImageButton::Click, this, [this, index] { Level1Click(index); });
        imgbtnLevel1[static_cast<size_t>(index)] = button;
    }
}

int TfrmWriteLevel1Flags::Level1Index() const
{
    // The first selected button wins. With none selected the result is -1, which GoClick and
    // SyncToStep both check.
    for (int index = 0; index < C_Level1ButtonCount; ++index)
        if (imgbtnLevel1[static_cast<size_t>(index)]->IsSelected())
            return index;
    return -1;
}

void TfrmWriteLevel1Flags::Level1Click(int Index)
{
    // Categories can be picked only on the ready step.
    if (StepIndex() != C_StepReady)
        return;
    // Selection is exclusive: clicking button 2 selects it and deselects 0, 1, 3 and 4.
    for (int index = 0; index < C_Level1ButtonCount; ++index)
        imgbtnLevel1[static_cast<size_t>(index)]->SetIsSelected(index == Index);
    SyncToStep();
}

void TfrmWriteLevel1Flags::SyncToStep()
{
    const bool ready = StepIndex() == C_StepReady;
    // The buttons show only on the ready step. Hiding them elsewhere is what HintBoxVisible
    // reports.
    for (TNV_ImageButton* button : imgbtnLevel1)
        button->setVisible(ready);
    // Go without a category would only lead to the error step: it waits for a choice.
    imgbtnGo->setEnabled(!ready || Level1Index() >= 0);
    // A repaint is needed because the hint box depends on the buttons' visibility.
    update();
}

void TfrmWriteLevel1Flags::GoClick()
{
    if (IsWorking())
        return;
    if (StepIndex() == C_StepReady) {
        const int chosen = Level1Index();
        if (chosen < 0)
            return;
        // The run is built with the category chosen at the moment go is pressed.
        SetOperation(Work(chosen), {&FControlCenter.PPTFileMgr()->WritePPTFileStop()});
    }
    TfrmDialogBase::GoClick();
    // This runs after the base has changed the step, so the buttons and go match the new step.
    SyncToStep();
}

void TfrmWriteLevel1Flags::LinkClick()
{
    // The link always opens the awaiting-sorting folder, whatever the step.
    ClipOpener::OpenLocalPath(TNV_LibraryLayout::GetClipBinDirOfLevel1Index(C_Level1Index_Other));
}

void TfrmWriteLevel1Flags::WorkDone(const TDialogWorkResult& Result)
{
    FWriteCount = Result.Done;
    TfrmDialogBase::WorkDone(Result);
    if (StoppedForm())
        SetLine2(QString::fromUtf16(u"已完成的共计 %1 个").arg(Result.Done));
    SyncToStep();
}

bool TfrmWriteLevel1Flags::HintBoxVisible() const
{
    // Button 0 stands for all five, since SyncToStep shows and hides them together.
    return imgbtnLevel1[0]->isHidden();
}

bool TfrmWriteLevel1Flags::HintLinesVisible() const
{
    // The hint lines show exactly when the hint box does.
    return HintBoxVisible();
}

TDialogWork TfrmWriteLevel1Flags::Work(int Level1Index) const
{
    TNV_PPTFile_Mgr* mgr = FControlCenter.PPTFileMgr();
    const TNV_CategoryInfo_XML* tree = FControlCenter.CategoryInfo_XML();
    // The category's code and text are read here. A missing node sets hasNode false, and the run
    // then fails without writing.
    const TNV_Level_Property* node = tree != nullptr ? tree->GetLevel1Node(Level1Index) : nullptr;
    const bool hasNode = node != nullptr;
    const QString code = hasNode ? node->Code() : QString();
    const QString text = hasNode ? node->Text() : QString();
    // Everything the run needs is copied here, on the UI thread.
    return [mgr, selection = FGridSelectList, Level1Index, hasNode, code, text,
            hook = FBeforeWriteHook](const TDialogWorkContext& ctx) -> TDialogWorkResult {
        const int asked = selection.Count();
        // The lists of an import or rescan have no part in this run, and none is left after it.
        mgr->Empty();
        if (asked == 0 || !hasNode)
            return {TDialogOutcome::Failed, 0, asked};
        if (ctx.WorkStop())
            return {TDialogOutcome::StoppedKept, 0, asked};
        // The flag was lowered before this run started and nothing lowers it now:
        // a stop pressed at any moment counts. The undo store keeps the packages
        // and rows, so that Ctrl+Z moves the clips back.
        ScopedProgressTask task(asked + 1);
        // The second option is false here and true in the flags dialog.
        const TNV_ClassificationUndo::TWriteOptions options{&mgr->WritePPTFileStop(), false, hook,
                                                            [&task] { task.Step(); }};
        ClassificationWriteRun run;
        const bool ended = mgr->ClassificationUndo()->WriteLevel1(selection, Level1Index, code, text, options, run);
        mgr->Empty();
        if (!ended)
            return {TDialogOutcome::Failed, run.WriteCount, asked};
        if (run.Stopped)
            return {TDialogOutcome::StoppedKept, run.WriteCount, asked};
        task.Step();
        return {TDialogOutcome::Completed, run.WriteCount, asked};
    };
}

int TfrmWriteLevel1Flags::OpenWindow(QWidget* owner, const TIntegerList& GridSelectList)
{
    if (PPTControlCenter == nullptr)
        return C_ModalCancel;
    const auto dialog = std::make_unique<TfrmWriteLevel1Flags>(owner, *PPTControlCenter, GridSelectList);
    frmWriteLevel1Flags = dialog.get();
    return dialog->RunModal();
}
