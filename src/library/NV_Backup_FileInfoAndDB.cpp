// TNV_Backup_FileInfoAndDB: collecting saved states and recovering them.
#include "library/NV_Backup_FileInfoAndDB.h"

#include "common/DebugMode.h"
#include "index/NV_DB_Mgr.h"
#include "package/NV_FileInfo_Base.h"

// The index manager is kept without ownership and may be null; DoRecover then writes back no index
// rows.
TNV_Backup_FileInfoAndDB::TNV_Backup_FileInfoAndDB(TNV_DB_Mgr* DB_Mgr) : FDBMgr(DB_Mgr) {}

TNV_Backup_FileInfoAndDB_Item* TNV_Backup_FileInfoAndDB::AddBackup(TNVPPT_FileType PPT_FileType)
{
    // The new item is owned by the list and its pointer stays valid while it remains there, since
    // growing the vector moves only the owning pointers; nullptr is the fallback handed to
    // GuardedCall.
    return GuardedCall<TNV_Backup_FileInfoAndDB_Item*>(nullptr, [&] {
        FItemList.push_back(std::make_unique<TNV_Backup_FileInfoAndDB_Item>(PPT_FileType));
        return FItemList.back().get();
    });
}

TNV_Backup_FileInfoAndDB_Item* TNV_Backup_FileInfoAndDB::Items(int Index) const
{
    if (Index < 0 || Index >= Count())
        return nullptr;
    return FItemList[static_cast<size_t>(Index)].get();
}

void TNV_Backup_FileInfoAndDB::SetItems(int Index, std::unique_ptr<TNV_Backup_FileInfoAndDB_Item> Item)
{
    // A null Item is ignored too, so a slot never becomes empty; the replaced item is destroyed,
    // so pointers to it from Items or AddBackup then dangle.
    if (Index >= 0 && Index < Count() && Item)
        FItemList[static_cast<size_t>(Index)] = std::move(Item);
}

bool TNV_Backup_FileInfoAndDB::DoRecover()
{
    constexpr bool IsReOpen = false; // nothing reads a recovered package afterwards
    // Last first: when two items name one package, the earlier state wins.
    for (auto it = FItemList.rbegin(); it != FItemList.rend(); ++it) {
        const TNV_Backup_FileInfoAndDB_Item& item = **it;
        // Each item runs in its own guarded call, so a failure on one package still lets the items
        // before it be written back.
        GuardedCall(false, [&] {
            if (item.IsPPTInfoChanged() && item.PPTInfo() != nullptr)
                item.PPTInfo()->WriteFileInfo(IsReOpen);
            if (item.IsDBValueChanged() && FDBMgr != nullptr)
                FDBMgr->AddDB_PPTInfo(item.DBValue());
            return true;
        });
    }
    // True whatever failed.
    return true;
}
