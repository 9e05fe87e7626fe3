// ProcessObjects: start-up and shutdown of the process-wide objects.
#include "library/ProcessObjects.h"

#include "common/DebugMode.h"
#include "common/ProgramFolder.h"
#include "index/dbfrmDataModule.h"
#include "library/NV_PPTControlCenter.h"
#include "platform/NV_Win7TaskBar_ProgressMgr.h"
#include "platform/TaskbarProgress.h"

ProcessObjects::ProcessObjects(std::unique_ptr<TaskbarProgress> Taskbar)
{
    InitDebugMode(ProgramFolder::Path());
    FProgress = std::make_unique<TNV_Win7TaskBar_ProgressMgr>(std::move(Taskbar));
    NVWin7TaskBarProgressMgr = FProgress.get();
    FControlCenter = std::make_unique<TNV_PPTControlCenter>();
    PPTControlCenter = FControlCenter.get();
}

ProcessObjects::~ProcessObjects()
{
    // The index manager may still hold a listing's attachment of the data
    // module, so the control centre goes first.
    PPTControlCenter = nullptr;
    FControlCenter.reset();
    dbfrmDataModule = nullptr;
    FDataModule.reset();
    NVWin7TaskBarProgressMgr = nullptr;
    FProgress.reset();
}

bool ProcessObjects::ConnectIndex()
{
    FDataModule = std::make_unique<TdbfrmDataModule>();
    dbfrmDataModule = FDataModule.get();
    if (FDataModule->Connected())
        return true;
    FError = FDataModule->LastError();
    return false;
}
