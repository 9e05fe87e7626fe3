// The flags dialog: the category's five level-2 axes one page at a time in a
// label grid; an option is picked or the axis skipped on each page, and the
// picks are then written to every selected clip, undone when stopped.
#pragma once

#include "common/IntegerList.h"
#include "windows/frmDialogBase.h"

#include <QPointer>
#include <QString>
#include <array>
#include <cstdint>
#include <functional>

class TNV_LabelGrid;
class TNV_PPTControlCenter;
class TfrmWriteFlags;

// Set while the dialog exists.
extern QPointer<TfrmWriteFlags> frmWriteFlags;

// What one axis writes: the chosen option's code and text, when enabled.
struct TCodeTextArrayType
{
    QString Code;
    QString Text;
    bool IsEnabled = false;
};

class TfrmWriteFlags : public TfrmDialogBase
{
    Q_OBJECT

public:
    static constexpr int C_Level2AxisCount = 5;
    static constexpr int C_StepLastPage = C_Level2AxisCount - 1;
    static constexpr int C_StepWorking = 5;
    static constexpr int C_StepFinished = 6;
    static constexpr int C_StepError = 100;
    static constexpr int C_StepNothingChosen = 101;

    TfrmWriteFlags(QWidget* owner, TNV_PPTControlCenter& ControlCenter, int Level1SelectIndex,
                   const TIntegerList& GridSelectList);
    ~TfrmWriteFlags() override;

    // Flags the selected rows of the current view (its category is the main
    // window's); the pages always start at the first axis. 1 OK, 2 cancel.
    static int OpenWindow(QWidget* owner, int Level2Index, const TIntegerList& GridSelectList);

    // The axis of the current page (0 outside the pages).
    int Level2Index() const { return FLevel2Index; }
    // Per axis the chosen option, -1 for none.
    const std::array<std::int32_t, C_Level2AxisCount>& Level2SelectIndexList() const { return FLevel2SelectIndexList; }
    // Clips written by the last run.
    int WriteCount() const { return FWriteCount; }
    // Runs on the worker just before the packages are written (tests hold the run there).
    void SetBeforeWriteHook(std::function<void()> Hook) { FBeforeWriteHook = std::move(Hook); }

    TNV_LabelGrid* lblgdLabelGrid = nullptr;

protected:
    void GoClick() override;
    void LinkClick() override;
    void WorkDone(const TDialogWorkResult& Result) override;
    bool HintBoxVisible() const override;
    bool HintLinesVisible() const override;

private:
    void CreateLabelGrid();
    // Shows axis page k: the choice of that axis starts empty.
    void ShowPage(int Axis);
    // Fills the grid with the options of the current axis; the title becomes the axis name.
    void RefreshLabelGrid();
    // Leaves the pages for the work, its end or an error: the grid goes, the title is the dialog's.
    void LeavePages();
    // The page's go (Choose) or skip, then the next page or the work.
    void NextFromPage(bool Choose);
    void StartWrite();
    TDialogWork Work() const;

    TNV_PPTControlCenter& FControlCenter;
    const int FLevel1SelectIndex;
    TIntegerList FGridSelectList;
    std::array<std::int32_t, C_Level2AxisCount> FLevel2SelectIndexList;
    int FWriteCount = 0;
    int FLevel2Index = 0;
    std::function<void()> FBeforeWriteHook;
};
