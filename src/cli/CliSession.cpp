// CliSession: start-up and shutdown of the tool's process-wide objects.
#include "cli/CliSession.h"

#include "common/DebugMode.h"
#include "common/ProgramFolder.h"
#include "index/dbfrmDataModule.h"
#include "library/NV_PPTControlCenter.h"
#include "library/NV_PPTFile_Mgr.h"
#include "platform/NV_Win7TaskBar_ProgressMgr.h"

CliSession::CliSession(bool NeedIndex)
{
    InitDebugMode(ProgramFolder::Path());
    // No taskbar button to drive: the progress line observes the manager instead.
    FProgress = std::make_unique<TNV_Win7TaskBar_ProgressMgr>(nullptr);
    NVWin7TaskBarProgressMgr = FProgress.get();
    FControlCenter = std::make_unique<TNV_PPTControlCenter>();
    PPTControlCenter = FControlCenter.get();
    if (!NeedIndex)
        return;
    FDataModule = std::make_unique<TdbfrmDataModule>();
    dbfrmDataModule = FDataModule.get();
    if (!FDataModule->Connected())
        FError = FDataModule->LastError();
}

CliSession::~CliSession()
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

TNV_PPTFile_Mgr& CliSession::FileMgr() const
{
    return *FControlCenter->PPTFileMgr();
}
