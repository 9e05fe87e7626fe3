// TNV_DB_ChangeCounter: a Firebird sequence, which no transaction undoes:
// raised after the operation's own commits, it never runs ahead of the rows.
#include "index/NV_DB_ChangeCounter.h"

#include "index/FbCursor.h"
#include "index/FbSession.h"
#include "index/FbStatement.h"
#include "index/FbTransaction.h"
#include "index/NV_DB_LeasedRead.h"

TNV_DB_ChangeCounter::TNV_DB_ChangeCounter(TdbfrmDataModule* Module) : FModule(Module) {}

std::optional<qint64> TNV_DB_ChangeCounter::Current() const
{
    // A step of zero makes GEN_ID read the sequence without moving it, so reading and raising
    // share one statement.
    return Step(0);
}

std::optional<qint64> TNV_DB_ChangeCounter::Raise() const
{
    return Step(1);
}

std::optional<qint64> TNV_DB_ChangeCounter::Step(int By) const
{
    return NV_DB_LeasedRead<qint64>(FModule, [By](TFbSession& session) {
        // Read-write because the same statement raises the counter when By is one.
        const auto transaction = session.Begin(TFbTransaction::fbtReadWrite);
        const auto statement = session.Statement(
            *transaction, QStringLiteral("SELECT GEN_ID(SLIDORA_CHANGES, %1) FROM RDB$DATABASE").arg(By));
        const auto cursor = statement->Open(*transaction, {});
        std::optional<qint64> value;
        // A query that yields no row leaves the value empty.
        if (cursor->Next())
            value = cursor->Row().Integer(0);
        cursor->Close();
        transaction->Commit();
        return value;
    });
}
