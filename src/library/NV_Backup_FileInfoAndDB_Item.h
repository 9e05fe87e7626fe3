// The state of one package before a classification write: its texts and its
// index row, and whether each was changed and must be put back on recovery.
#pragma once

#include "common/NV_LibraryLayout.h"

#include <memory>

class TNV_FileInfo_Base;
class TNV_DB_FieldValue_Tag;

class TNV_Backup_FileInfoAndDB_Item
{
public:
    explicit TNV_Backup_FileInfoAndDB_Item(TNVPPT_FileType PPT_FileType);
    ~TNV_Backup_FileInfoAndDB_Item();
    TNV_Backup_FileInfoAndDB_Item(const TNV_Backup_FileInfoAndDB_Item&) = delete;
    TNV_Backup_FileInfoAndDB_Item& operator=(const TNV_Backup_FileInfoAndDB_Item&) = delete;

    // A package reader for PPTX items; null for other kinds.
    TNV_FileInfo_Base* PPTInfo() const { return FPPTInfo.get(); }
    bool IsPPTInfoChanged() const { return FIsPPTInfoChanged; }
    void SetIsPPTInfoChanged(bool Value) { FIsPPTInfoChanged = Value; }
    TNV_DB_FieldValue_Tag* DBValue() const { return FDBValue.get(); }
    bool IsDBValueChanged() const { return FIsDBValueChanged; }
    void SetIsDBValueChanged(bool Value) { FIsDBValueChanged = Value; }
    TNVPPT_FileType PPT_FileType() const { return FPPT_FileType; }

private:
    std::unique_ptr<TNV_FileInfo_Base> FPPTInfo;
    bool FIsPPTInfoChanged = false;
    std::unique_ptr<TNV_DB_FieldValue_Tag> FDBValue;
    bool FIsDBValueChanged = false;
    TNVPPT_FileType FPPT_FileType;
};
