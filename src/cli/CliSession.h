// The process-wide objects of the tool, made in the program's start-up order
// (debug flag, progress manager, control centre, data module); the global
// pointers the library expects are set while it lives.
#pragma once

#include <QString>
#include <memory>

class TNV_Win7TaskBar_ProgressMgr;
class TNV_PPTControlCenter;
class TNV_PPTFile_Mgr;
class TdbfrmDataModule;

class CliSession
{
public:
    // Connects to the index database when NeedIndex is set.
    explicit CliSession(bool NeedIndex);
    ~CliSession();
    CliSession(const CliSession&) = delete;
    CliSession& operator=(const CliSession&) = delete;

    // False (with the user's message in Error()) when the index is needed but
    // could not be opened.
    bool Ready() const { return FError.isEmpty(); }
    const QString& Error() const { return FError; }

    TNV_Win7TaskBar_ProgressMgr& Progress() const { return *FProgress; }
    TNV_PPTControlCenter& ControlCenter() const { return *FControlCenter; }
    TNV_PPTFile_Mgr& FileMgr() const;

private:
    std::unique_ptr<TNV_Win7TaskBar_ProgressMgr> FProgress;
    std::unique_ptr<TNV_PPTControlCenter> FControlCenter;
    std::unique_ptr<TdbfrmDataModule> FDataModule;
    QString FError;
};
