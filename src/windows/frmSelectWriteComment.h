// The tag dialog: the tags of the selected clips (or of the whole view) as a
// label grid; add a typed tag to the selection, delete the chosen tags from
// it, or filter the view by the chosen tags.
#pragma once

#include "common/IntegerList.h"
#include "windows/frmClassifyWriteBase.h"

#include <QPointer>
#include <QStringList>

class QLineEdit;
class TfrmSelectWriteComment;
class TNV_LabelGrid;
class TNV_MainFormRefreshNeedInfo;
class TNV_PPTFile_Mgr;

inline constexpr char16_t C_Comment_All[] = u"全部标签";
inline constexpr char16_t C_Comment_InputHint[] = u"请在此键入标签（最多20字）";

// Set while the tag dialog exists.
extern QPointer<TfrmSelectWriteComment> frmSelectWriteComment;

class TfrmSelectWriteComment : public TfrmClassifyWriteBase
{
    Q_OBJECT

public:
    TfrmSelectWriteComment(QWidget* owner, TNV_PPTFile_Mgr& Mgr, TNV_MainFormRefreshNeedInfo& View,
                           const TIntegerList& GridSelectList);
    ~TfrmSelectWriteComment() override;

    // Opened over the main window's view; the main window lists its view again afterwards.
    static int OpenWindow(QWidget* owner, const TIntegerList& GridSelectList);

    // Fills the grid with "全部标签" and the distinct tags of the selection (or the view).
    bool RefreshLabelGrid();
    const QStringList& CommentList() const { return FCommentList; }

    TNV_LabelGrid* lblgdLabelGrid = nullptr;
    TNV_ImageButton* imgbtnHintInputComment = nullptr;
    QLineEdit* edtCommentInput = nullptr;
    TNV_ImageButton* imgbtnAdd = nullptr;
    TNV_ImageButton* imgbtnDelete = nullptr;
    TNV_ImageButton* imgbtnSelect = nullptr;

protected:
    void GoClick() override;
    void WorkDone(const TDialogWorkResult& Result) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void CreateControls();
    void CellMouseDown(int Index);
    void HintInputClick();
    void InputChanged();
    void InputLeft();
    void RefuseInput();
    void AddClick();
    void DeleteClick();
    void SelectClick();
    // The selection is empty: the hint says so and nothing is written.
    bool HintIfNoSelection();
    void StartTagWrite(bool IsAdd, const QStringList& Tags);
    void SyncControls();

    TNV_MainFormRefreshNeedInfo& FView;
    QStringList FCommentList;
};
