// TfrmLevel2Filter: the axis's options and the three ways to set its filter.
#include "windows/frmLevel2Filter.h"

#include "common/ProgramFolder.h"
#include "controls/NV_FontResolver.h"
#include "controls/NV_ImageButton.h"
#include "controls/NV_LabelGrid.h"
#include "library/NV_CategoryInfo_XML.h"
#include "library/NV_Level_Property.h"
#include "windows/DialogLinkLabel.h"
#include "windows/MainFormRefreshNeedInfo.h"
#include "windows/frmMainForm.h"

#include <memory>

QPointer<TfrmLevel2Filter> frmLevel2Filter;

namespace {
// The five tabs; the sixth slot of a row is the star level, which has its own dialog.
constexpr int C_Level2TabAxes = 5;
} // namespace

// Null-safe: a missing tree or a missing axis node gives an empty title.
QString TfrmLevel2Filter::AxisName(const TNV_CategoryInfo_XML* Tree, int Level1Index, int Level2Index)
{
    const TNV_Level_Property* axis = Tree ? Tree->GetLevel2Node(Level1Index, Level2Index) : nullptr;
    return axis ? axis->Text() : QString();
}

// The title and the options use the category selected in the view when the dialog is built.
TfrmLevel2Filter::TfrmLevel2Filter(QWidget* owner, const TNV_CategoryInfo_XML* Tree, TNV_MainFormRefreshNeedInfo& View,
                                   int Level2Index)
    : TfrmDialogBase(owner, AxisName(Tree, View.Level1SelectIndex(), Level2Index), TDialogPaintVariant::Plain),
      FTree(Tree),
      FView(View),
      FLevel2Index(Level2Index)
{
    lblgdLabelGrid = new TNV_LabelGrid(this);
    lblgdLabelGrid->setGeometry(16, 56, 385, 137);
    lblgdLabelGrid->SetIsSingleSelection(true);
    lblgdLabelGrid->setFont(NV_FontResolver::PixelFont(QString::fromUtf16(C_FontFamily_Default), 19));
    lblgdLabelGrid->LoadFromXML(ProgramFolder::Path() + QStringLiteral("/Res/config.xml"));

    lblBtnAllClass = new DialogLinkLabel(this, QPoint(19, 215), QStringLiteral("全部分类"));
    // -1 removes this axis's filter. C_FilterNoValue keeps only clips with no value on the axis.
    connect(lblBtnAllClass, &DialogLinkLabel::Clicked, this, [this] { ApplyValue(-1); });
    lblbtnNoClass = new DialogLinkLabel(this, QPoint(84, 215), QStringLiteral("待分类"));
    connect(lblbtnNoClass, &DialogLinkLabel::Clicked, this, [this] { ApplyValue(C_FilterNoValue); });
    imgbtnOK = AddActionButton(QRect(360, 217, 43, 22));
    imgbtnOK->SetText(QStringLiteral("确定"));
    // With no cell selected, OK also passes -1 and drops the axis's filter. When ApplyValue
    // refuses the axis, the dialog still closes with OK and the view is unchanged.
    connect(imgbtnOK, &TNV_ImageButton::Click, this, [this] {
        const int chosen = lblgdLabelGrid->SelectIndex();
        if (!ApplyValue(chosen >= 0 ? chosen : -1))
            done(C_ModalOK);
    });
    // The frame's go button and link label give way to this dialog's own controls.
    imgbtnGo->hide();
    lblBtnCMD->hide();
    RefreshLabelGrid();
}

bool TfrmLevel2Filter::RefreshLabelGrid()
{
    lblgdLabelGrid->ClearCells();
    lblgdLabelGrid->SetScrollY(0);
    const int level1 = FView.Level1SelectIndex();
    if (FTree != nullptr && FTree->GetLevel1Node(level1) != nullptr &&
        FTree->GetLevel2Node(level1, FLevel2Index) != nullptr) {
        // Options are read from 0 upward until the first null, so a cell's grid index is the
        // option number that OK passes as the filter value.
        for (int option = 0;; ++option) {
            const TNV_Level_Property* value = FTree->GetLevel2Value(level1, FLevel2Index, option);
            if (value == nullptr)
                break;
            if (TNV_LabelGrid_Item* cell = lblgdLabelGrid->AddCell())
                cell->SetText(value->Text());
        }
    }
    // No option is chosen beforehand.
    lblgdLabelGrid->Calc_CellRect();
    lblgdLabelGrid->Paint();
    // Focus is set only when the dialog is shown; the call in the constructor runs before it is.
    if (isVisible())
        lblgdLabelGrid->setFocus();
    return true;
}

bool TfrmLevel2Filter::ApplyValue(int Value)
{
    // Only tabs 0 to 4 are accepted. Any other index returns false and leaves the view untouched.
    if (FLevel2Index < 0 || FLevel2Index >= C_Level2TabAxes)
        return false;
    // Filters add up: the others stay while filter mode is on.
    if (!FView.IsFilterMode())
        FView.EmptyFilter();
    // Example: with filter mode off and an earlier filter set, that filter is emptied first, so
    // only this axis filters the view.
    FView.SetIsFilterMode(true);
    FView.SetFilterLevel2Index(FLevel2Index, Value);
    done(C_ModalOK);
    return true;
}

int TfrmLevel2Filter::OpenWindow(QWidget* owner, int Level2Index)
{
    // Without the main window there is no view to filter, so this returns cancel.
    if (frmMainForm == nullptr)
        return C_ModalCancel;
    const auto dialog =
        std::make_unique<TfrmLevel2Filter>(owner, Configuration(), frmMainForm->RefreshInfo(), Level2Index);
    frmLevel2Filter = dialog.get();
    return dialog->RunModal();
}
