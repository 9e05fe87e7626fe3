// TNV_DB_FileRows: one prepared lookup by the unique file name per clip, all
// in one read-only snapshot on an attachment borrowed for the call.
#include "index/NV_DB_FileRows.h"

#include "index/FbCursor.h"
#include "index/FbSession.h"
#include "index/FbStatement.h"
#include "index/FbTransaction.h"
#include "index/NV_DB_FieldValue_Tag.h"
#include "index/NV_DB_LeasedRead.h"
#include "index/NV_DB_Mgr.h"

bool TNV_DB_FileRows::Append(TNV_DB_Mgr& DBMgr, TdbfrmDataModule* DataModule, const QStringList& FileNames)
{
    const std::optional<bool> read = NV_DB_LeasedRead<bool>(DataModule, [&](TFbSession& session) {
        const auto transaction = session.Begin(TFbTransaction::fbtReadOnlySnapshot);
        const auto statement = session.Statement(
            *transaction, QStringLiteral("SELECT * FROM PPTINFO_TABLE WHERE (s_filename = ?) AND (n_enabled<>0) AND "
                                         "(n_delected=0) AND (n_fileexists<>0) AND (n_error=0)"));
        for (const QString& name : FileNames) {
            const auto cursor = statement->Open(*transaction, {name});
            TNV_DB_FieldValue_Tag row;
            if (cursor->Next() && row.CopyOfDataSet(*cursor))
                DBMgr.AddItem()->Assign(&row);
        }
        return true;
    });
    return read.has_value();
}
