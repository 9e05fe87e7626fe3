// The level-1 classify dialog: clips awaiting sorting get one of the five
// categories, and their packages move into that category's folder.
#pragma once

#include "common/IntegerList.h"
#include "windows/frmDialogBase.h"

#include <QPointer>
#include <array>
#include <functional>

class TNV_PPTControlCenter;
class TfrmWriteLevel1Flags;

// Set while the dialog exists.
extern QPointer<TfrmWriteLevel1Flags> frmWriteLevel1Flags;

class TfrmWriteLevel1Flags : public TfrmDialogBase
{
    Q_OBJECT

public:
    static constexpr int C_Level1ButtonCount = 5;
    static constexpr int C_StepReady = 0;
    static constexpr int C_StepWorking = 1;
    static constexpr int C_StepFinished = 2;
    static constexpr int C_StepError = 100;

    TfrmWriteLevel1Flags(QWidget* owner, TNV_PPTControlCenter& ControlCenter, const TIntegerList& GridSelectList);
    ~TfrmWriteLevel1Flags() override;

    // Classifies the selected rows of the current view; 1 OK, 2 cancel.
    static int OpenWindow(QWidget* owner, const TIntegerList& GridSelectList);

    // The chosen category, -1 while none is.
    int Level1Index() const;
    // Clips written by the last run.
    int WriteCount() const { return FWriteCount; }
    // Runs on the worker just before the packages are written (tests hold the run there).
    void SetBeforeWriteHook(std::function<void()> Hook) { FBeforeWriteHook = std::move(Hook); }

    std::array<TNV_ImageButton*, C_Level1ButtonCount> imgbtnLevel1{};

protected:
    void GoClick() override;
    void LinkClick() override;
    void WorkDone(const TDialogWorkResult& Result) override;
    bool HintBoxVisible() const override;
    bool HintLinesVisible() const override;

private:
    void CreateLevel1Buttons();
    void Level1Click(int Index);
    // The category buttons belong to the ready step; go waits there for a choice.
    void SyncToStep();
    TDialogWork Work(int Level1Index) const;

    TNV_PPTControlCenter& FControlCenter;
    TIntegerList FGridSelectList;
    int FWriteCount = 0;
    std::function<void()> FBeforeWriteHook;
};
