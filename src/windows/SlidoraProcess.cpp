// SlidoraProcess: the globals the library expects are set while their objects live.
#include "windows/SlidoraProcess.h"

#include "common/DebugMode.h"
#include "common/ProgramFolder.h"
#include "index/dbfrmDataModule.h"
#include "library/NV_CategoryInfo_XML.h"
#include "library/NV_PPTControlCenter.h"
#include "platform/LauncherEntryProgress.h"
#include "platform/NV_Win7TaskBar_ProgressMgr.h"

SlidoraProcess::SlidoraProcess()
{
    // The string utility instance is a constant that outlives everything else.
    InitDebugMode(ProgramFolder::Path());
    FProgress = std::make_unique<TNV_Win7TaskBar_ProgressMgr>(std::make_unique<LauncherEntryProgress>());
    NVWin7TaskBarProgressMgr = FProgress.get();
    FControlCenter = std::make_unique<TNV_PPTControlCenter>();
    PPTControlCenter = FControlCenter.get();
}

SlidoraProcess::~SlidoraProcess()
{
    // The index manager may still hold a listing's attachment of the data
    // module, so the control centre is released before the data module.
    PPTControlCenter = nullptr;
    FControlCenter.reset();
    dbfrmDataModule = nullptr;
    FDataModule.reset();
    NVWin7TaskBarProgressMgr = nullptr;
    FProgress.reset();
}

bool SlidoraProcess::ConnectIndex()
{
    FDataModule = std::make_unique<TdbfrmDataModule>();
    dbfrmDataModule = FDataModule.get();
    if (FDataModule->Connected())
        return true;
    FError = FDataModule->LastError();
    return false;
}

bool SlidoraProcess::HasCategories() const
{
    const TNV_CategoryInfo_XML* tree = FControlCenter->CategoryInfo_XML();
    return tree != nullptr && tree->Count() > 0;
}
