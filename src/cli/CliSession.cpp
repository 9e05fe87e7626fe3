// CliSession: the tool's process-wide objects, without a taskbar to drive (the
// progress line observes the manager instead).
#include "cli/CliSession.h"

#include "library/NV_PPTControlCenter.h"
#include "platform/TaskbarProgress.h"

CliSession::CliSession(bool NeedIndex) : FObjects(nullptr)
{
    if (NeedIndex && !FObjects.ConnectIndex())
        FError = FObjects.Error();
}

TNV_PPTFile_Mgr& CliSession::FileMgr() const
{
    return *ControlCenter().PPTFileMgr();
}
