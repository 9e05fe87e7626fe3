// The process-wide objects of the tool, made in the program's start-up order
// (debug flag, progress manager, control centre, data module); the global
// pointers the library expects are set while it lives.
#pragma once

#include "library/ProcessObjects.h"

#include <QString>

class TNV_PPTFile_Mgr;

class CliSession
{
public:
    // Connects to the index database when NeedIndex is set.
    explicit CliSession(bool NeedIndex);

    // False (with the user's message in Error()) when the index is needed but
    // could not be opened.
    bool Ready() const { return FError.isEmpty(); }
    const QString& Error() const { return FError; }

    TNV_Win7TaskBar_ProgressMgr& Progress() const { return FObjects.Progress(); }
    TNV_PPTControlCenter& ControlCenter() const { return FObjects.ControlCenter(); }
    TNV_PPTFile_Mgr& FileMgr() const;

private:
    ProcessObjects FObjects;
    QString FError;
};
