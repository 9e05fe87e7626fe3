// TNV_Backup_FileInfoAndDB_Item: owns the saved reader and row.
#include "library/NV_Backup_FileInfoAndDB_Item.h"

#include "index/NV_DB_FieldValue_Tag.h"
#include "package/NV_FileInfo_PPTX.h"

TNV_Backup_FileInfoAndDB_Item::TNV_Backup_FileInfoAndDB_Item(TNVPPT_FileType PPT_FileType)
    : FDBValue(std::make_unique<TNV_DB_FieldValue_Tag>()), FPPT_FileType(PPT_FileType)
{
    // Only PPTX items get a package reader; for other kinds FPPTInfo stays null and DoRecover
    // skips their texts.
    if (PPT_FileType == nvpptfiletypePPTX)
        FPPTInfo = std::make_unique<TNV_FileInfo_PPTX>();
}

// Defined here so the owned types, only forward-declared in the header, are complete when
// destroyed.
TNV_Backup_FileInfoAndDB_Item::~TNV_Backup_FileInfoAndDB_Item() = default;
