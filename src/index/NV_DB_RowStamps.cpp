// TNV_DB_RowStamps: one natural scan of the main table in a read-only snapshot.
#include "index/NV_DB_RowStamps.h"

#include "index/FbCursor.h"
#include "index/FbSession.h"
#include "index/FbStatement.h"
#include "index/FbTransaction.h"
#include "index/NV_DB_LeasedRead.h"

TNV_DB_RowStamps::TNV_DB_RowStamps(TdbfrmDataModule* Module) : FModule(Module) {}

QString TNV_DB_RowStamps::Stamp(const QDateTime& UpdateTime, const QDateTime& LastWriteTime)
{
    // Wall-clock digits, not seconds since the epoch: members in other time
    // zones read the same stored value as the same text.
    const auto digits = [](const QDateTime& time) {
        return time.isValid() ? time.toString(QStringLiteral("yyyyMMddHHmmsszzz")) : QStringLiteral("-");
    };
    return digits(UpdateTime) + u'/' + digits(LastWriteTime);
}

std::optional<QHash<QString, QString>> TNV_DB_RowStamps::Listable() const
{
    return NV_DB_LeasedRead<QHash<QString, QString>>(FModule, [](TFbSession& session) {
        QHash<QString, QString> stamps;
        const auto transaction = session.Begin(TFbTransaction::fbtReadOnlySnapshot);
        const auto statement = session.Statement(
            *transaction,
            QStringLiteral("SELECT s_filename, d_update_datetime_tag, d_lastwritetime FROM PPTINFO_TABLE "
                           "WHERE n_enabled <> 0 AND n_delected + 0 = 0 AND n_fileexists <> 0 AND n_error = 0"));
        const auto cursor = statement->Open(*transaction, {});
        while (cursor->Next())
            stamps.insert(cursor->Row().String(0), Stamp(cursor->Row().DateTime(1), cursor->Row().DateTime(2)));
        cursor->Close();
        transaction->Commit();
        return stamps;
    });
}
