// The control centre: the one object through which windows and the
// command-line tool reach the clip library.
#pragma once

#include <memory>

class TNV_PPTFile_Mgr;
class TNV_DB_Mgr;
class TNV_CategoryInfo_XML;
class TNV_SlidoraInfo_Decode;
class TdbfrmDataModule;

class TNV_PPTControlCenter
{
public:
    explicit TNV_PPTControlCenter(TdbfrmDataModule* DataModule = nullptr);
    ~TNV_PPTControlCenter();
    TNV_PPTControlCenter(const TNV_PPTControlCenter&) = delete;
    TNV_PPTControlCenter& operator=(const TNV_PPTControlCenter&) = delete;

    TNV_PPTFile_Mgr* PPTFileMgr() const { return FPPTFileMgr.get(); }
    TNV_DB_Mgr* DBMgr() const;
    TNV_CategoryInfo_XML* CategoryInfo_XML() const;
    TNV_SlidoraInfo_Decode* SlidoraInfoDecode() const;

private:
    std::unique_ptr<TNV_PPTFile_Mgr> FPPTFileMgr;
};

// The process-wide instance; its owner (the entry routine) sets it.
extern TNV_PPTControlCenter* PPTControlCenter;
