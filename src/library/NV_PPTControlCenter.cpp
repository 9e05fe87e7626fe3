// TNV_PPTControlCenter: creates and releases the library manager.
#include "library/NV_PPTControlCenter.h"

#include "library/NV_PPTFile_Mgr.h"
#include "library/NV_SlidoraInfo_Decode.h"

// The pointer starts null, and constructing a control centre does not set it.
TNV_PPTControlCenter* PPTControlCenter = nullptr;

// The library manager, and through it the codec, the category tree and the index manager, is built
// here, so every accessor below finds it in place.
TNV_PPTControlCenter::TNV_PPTControlCenter(TdbfrmDataModule* DataModule)
    : FPPTFileMgr(std::make_unique<TNV_PPTFile_Mgr>(DataModule))
{
}

TNV_PPTControlCenter::~TNV_PPTControlCenter() = default;

TNV_DB_Mgr* TNV_PPTControlCenter::DBMgr() const
{
    return FPPTFileMgr->DBMgr();
}

TNV_CategoryInfo_XML* TNV_PPTControlCenter::CategoryInfo_XML() const
{
    // The category tree belongs to the codec, which the library manager owns, so the tree is
    // reached through both.
    return FPPTFileMgr->SlidoraInfoDecode()->CategoryInfo_XML();
}

TNV_SlidoraInfo_Decode* TNV_PPTControlCenter::SlidoraInfoDecode() const
{
    return FPPTFileMgr->SlidoraInfoDecode();
}
