// The program's process-wide objects, made in the start-up order (debug flag,
// taskbar progress, control centre; the index connection after the
// single-instance check) and released in reverse when the run ends.
#pragma once

#include <QString>
#include <memory>

class TNV_Win7TaskBar_ProgressMgr;
class TNV_PPTControlCenter;
class TdbfrmDataModule;

class SlidoraProcess
{
public:
    SlidoraProcess();
    ~SlidoraProcess();
    SlidoraProcess(const SlidoraProcess&) = delete;
    SlidoraProcess& operator=(const SlidoraProcess&) = delete;

    // Creates the data module and opens the index; false with Error() set.
    bool ConnectIndex();
    const QString& Error() const { return FError; }
    // The configuration holds at least one category.
    bool HasCategories() const;

    TNV_PPTControlCenter& ControlCenter() const { return *FControlCenter; }
    TdbfrmDataModule* DataModule() const { return FDataModule.get(); }

private:
    std::unique_ptr<TNV_Win7TaskBar_ProgressMgr> FProgress;
    std::unique_ptr<TNV_PPTControlCenter> FControlCenter;
    std::unique_ptr<TdbfrmDataModule> FDataModule;
    QString FError;
};
