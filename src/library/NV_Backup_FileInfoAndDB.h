// The undo store of a classification write: per package, its texts and index
// row as they were before the write, written back when the write is stopped.
#pragma once

#include "library/NV_Backup_FileInfoAndDB_Item.h"

#include <memory>
#include <vector>

class TNV_DB_Mgr;

class TNV_Backup_FileInfoAndDB
{
public:
    // The index manager is not owned.
    explicit TNV_Backup_FileInfoAndDB(TNV_DB_Mgr* DB_Mgr);

    TNV_Backup_FileInfoAndDB_Item* AddBackup(TNVPPT_FileType PPT_FileType);
    // Writes back every changed package and row, last first; errors are
    // passed over. The items stay in the store.
    bool DoRecover();
    void Clear() { FItemList.clear(); }

    int Count() const { return static_cast<int>(FItemList.size()); }
    TNV_Backup_FileInfoAndDB_Item* Items(int Index) const;
    // Replaces an item inside the list; other indexes are ignored.
    void SetItems(int Index, std::unique_ptr<TNV_Backup_FileInfoAndDB_Item> Item);

private:
    std::vector<std::unique_ptr<TNV_Backup_FileInfoAndDB_Item>> FItemList;
    TNV_DB_Mgr* FDBMgr;
};
