// The star dialog: five large stars to pick a count from 0 to 5, then write it
// to the selected clips, filter the view by it, or drop the star filter. Keys
// 0 to 5 on the grid open it already writing their level.
#pragma once

#include "common/IntegerList.h"
#include "windows/frmClassifyWriteBase.h"

#include <QPointer>
#include <array>

class DialogLinkLabel;
class TfrmLevelXing;
class TNV_MainFormRefreshNeedInfo;
class TNV_PPTFile_Mgr;

// Set while the star dialog exists.
extern QPointer<TfrmLevelXing> frmLevelXing;

class TfrmLevelXing : public TfrmClassifyWriteBase
{
    Q_OBJECT

public:
    static constexpr int C_NoWriteLevel = -1;

    // WriteLevel 0..5 starts writing that level as soon as the dialog shows.
    TfrmLevelXing(QWidget* owner, TNV_PPTFile_Mgr& Mgr, TNV_MainFormRefreshNeedInfo& View,
                  const TIntegerList& GridSelectList, int WriteLevel = C_NoWriteLevel);
    ~TfrmLevelXing() override;

    // Opened over the main window's view; 1 OK (the view must be listed again), 2 cancel.
    static int OpenWindow(QWidget* owner, const TIntegerList& GridSelectList, int WriteLevel = C_NoWriteLevel);

    // Shows n lit stars (none outside 1..5); the count shown is the highest lit star.
    void SetXingLevel(int n);
    int GetXingLevel() const;
    int XingLevelValue() const { return FXingLevelValue; }

    std::array<TNV_ImageButton*, 5> imgbtnLevelXing{};
    TNV_ImageButton* imgbtnSetXing = nullptr;
    TNV_ImageButton* imgbtnFilterXing = nullptr;
    DialogLinkLabel* lblBtnAllXing = nullptr;

protected:
    void GoClick() override;
    void WorkDone(const TDialogWorkResult& Result) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void CreateStars();
    void StarClick(int Star);
    void SetXingClick();
    void FilterXingClick();
    void AllXingClick();
    void StartWrite();
    // The choosing controls show only in the ready step.
    void SyncControls();

    TNV_MainFormRefreshNeedInfo& FView;
    const int FWriteLevel;
    int FXingLevelValue = 0;
    bool FWriteStarted = false;
};
