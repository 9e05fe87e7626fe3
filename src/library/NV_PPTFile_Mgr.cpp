// TNV_PPTFile_Mgr: construction in the order the library relies on, the
// working lists and the writability test.
#include "library/NV_PPTFile_Mgr.h"

#include "index/NV_DB_Mgr.h"
#include "library/ClipTextFollower.h"
#include "library/NV_Backup_FileInfoAndDB.h"
#include "library/NV_ClassificationUndo.h"
#include "library/NV_SlidoraInfo_Decode.h"
#include "package/NV_FileInfo_PPTX.h"
#include "platform/FileLockProbe.h"
#include "platform/FileWriteAccess.h"

#include <QFileInfo>

TNV_PPTFile_Mgr::TNV_PPTFile_Mgr(TdbfrmDataModule* DataModule)
{
    FCopyToPathStop = false;
    FUpdateClipBinStop = false;
    FSlidoraInfoDecode = std::make_unique<TNV_SlidoraInfo_Decode>();
    // A missing or faulty file leaves the tree empty or partial; the program runs on.
    FSlidoraInfoDecode->CategoryInfo_XML()->LoadFromXML(FSlidoraInfoDecode->XMLConfigFileName());
    FSlidoraInfoDecode->PPTX_FileInfo()->SetThumbImageDefaultFileName(
        FSlidoraInfoDecode->CategoryInfo_XML()->ThumbnailDefaultFileName());
    FDBMgr = std::make_unique<TNV_DB_Mgr>(DataModule);
    FBackup_PPTInfo_DBValue = std::make_unique<TNV_Backup_FileInfoAndDB>(FDBMgr.get());
    FClipText = std::make_unique<ClipTextFollower>(DataModule);
    InitCreateMainPPTFilePath();
    FClassificationUndo = std::make_unique<TNV_ClassificationUndo>(*this);
}

TNV_PPTFile_Mgr::~TNV_PPTFile_Mgr()
{
    FClassificationUndo.reset();
    FFileList.clear();
    FDirList.clear();
    FSlidoraInfoDecode.reset();
    // The undo store refers to the index manager: release it first.
    FBackup_PPTInfo_DBValue.reset();
    FClipText.reset();
    FDBMgr.reset();
}

void TNV_PPTFile_Mgr::Empty()
{
    FFileList.clear();
    FDirList.clear();
    FThumbnailTickets.clear();
    FThumbnailSpool.reset();
    FImportDuplicates.clear();
}

bool TNV_PPTFile_Mgr::IsWritable(const QString& FileName)
{
    return !FileName.isEmpty() && QFileInfo(FileName).isFile() && !FileWriteAccess::IsReadOnly(FileName) &&
           !FileLockProbe::IsInUse(FileName);
}
