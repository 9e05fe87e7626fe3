// The level-2 filter dialog of one tab: the options of that axis of the
// current category; filter the view to one option, to clips without a value
// on the axis ("待分类"), or drop the axis's filter ("全部分类").
#pragma once

#include "windows/frmDialogBase.h"

#include <QPointer>

class DialogLinkLabel;
class TfrmLevel2Filter;
class TNV_CategoryInfo_XML;
class TNV_LabelGrid;
class TNV_MainFormRefreshNeedInfo;

// Set while the filter dialog exists.
extern QPointer<TfrmLevel2Filter> frmLevel2Filter;

class TfrmLevel2Filter : public TfrmDialogBase
{
    Q_OBJECT

public:
    TfrmLevel2Filter(QWidget* owner, const TNV_CategoryInfo_XML* Tree, TNV_MainFormRefreshNeedInfo& View,
                     int Level2Index);

    // Opened over the main window's view for tab Level2Index (0..4); 1 OK when the
    // view changed and must be listed again, 2 cancel.
    static int OpenWindow(QWidget* owner, int Level2Index);

    bool RefreshLabelGrid();
    // The name of the axis, which is the dialog's title; empty when the configuration lacks it.
    static QString AxisName(const TNV_CategoryInfo_XML* Tree, int Level1Index, int Level2Index);

    TNV_LabelGrid* lblgdLabelGrid = nullptr;
    DialogLinkLabel* lblBtnAllClass = nullptr;
    DialogLinkLabel* lblbtnNoClass = nullptr;
    TNV_ImageButton* imgbtnOK = nullptr;

private:
    // Sets the axis's filter to Value and closes with OK; false (dialog kept)
    // when the axis is none the view can filter by.
    bool ApplyValue(int Value);

    const TNV_CategoryInfo_XML* FTree;
    TNV_MainFormRefreshNeedInfo& FView;
    const int FLevel2Index;
};
