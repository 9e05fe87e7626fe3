// The process-wide objects both front ends make, in the start-up order (debug
// flag, progress manager, control centre; the data module when the index is
// connected), with the global pointers the library expects set while they
// live, and released in reverse.
#pragma once

#include <QString>
#include <memory>

class TaskbarProgress;
class TNV_Win7TaskBar_ProgressMgr;
class TNV_PPTControlCenter;
class TdbfrmDataModule;

class ProcessObjects
{
public:
    // Taskbar: where the progress shows besides its observers (none for the tool).
    explicit ProcessObjects(std::unique_ptr<TaskbarProgress> Taskbar);
    ~ProcessObjects();
    ProcessObjects(const ProcessObjects&) = delete;
    ProcessObjects& operator=(const ProcessObjects&) = delete;

    // Creates the data module and opens the index; false with Error() set.
    bool ConnectIndex();
    const QString& Error() const { return FError; }

    TNV_Win7TaskBar_ProgressMgr& Progress() const { return *FProgress; }
    TNV_PPTControlCenter& ControlCenter() const { return *FControlCenter; }
    TdbfrmDataModule* DataModule() const { return FDataModule.get(); }

private:
    std::unique_ptr<TNV_Win7TaskBar_ProgressMgr> FProgress;
    std::unique_ptr<TNV_PPTControlCenter> FControlCenter;
    std::unique_ptr<TdbfrmDataModule> FDataModule;
    QString FError;
};
