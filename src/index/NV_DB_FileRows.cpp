// TNV_DB_FileRows: one prepared lookup by the unique file name per clip, all
// in one read-only snapshot on an attachment borrowed for the call.
#include "index/NV_DB_FileRows.h"

#include "common/DebugMode.h"
#include "index/FbClient.h"
#include "index/FbCursor.h"
#include "index/FbSession.h"
#include "index/FbStatement.h"
#include "index/FbTransaction.h"
#include "index/NV_DB_FieldValue_Tag.h"
#include "index/NV_DB_Mgr.h"
#include "index/dbfrmDataModule.h"

bool TNV_DB_FileRows::Append(TNV_DB_Mgr& DBMgr, TdbfrmDataModule* DataModule, const QStringList& FileNames)
{
    TdbfrmDataModule* module = DataModule ? DataModule : dbfrmDataModule;
    if (module == nullptr)
        return false;
    TNV_DB_SessionLease lease = module->Lease();
    if (!lease)
        return false;
    try {
        const auto transaction = lease->Begin(TFbTransaction::fbtReadOnlySnapshot);
        const auto statement = lease->Statement(
            *transaction, QStringLiteral("SELECT * FROM PPTINFO_TABLE WHERE (s_filename = ?) AND (n_enabled<>0) AND "
                                         "(n_delected=0) AND (n_fileexists<>0) AND (n_error=0)"));
        for (const QString& name : FileNames) {
            const auto cursor = statement->Open(*transaction, {name});
            TNV_DB_FieldValue_Tag row;
            if (cursor->Next() && row.CopyOfDataSet(*cursor))
                DBMgr.AddItem()->Assign(&row);
        }
        return true;
    } catch (const EFbError&) {
        lease.Discard();
        if (IsRaise.load())
            throw;
        return false;
    }
}
