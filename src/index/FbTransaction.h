// One Firebird transaction, rolled back unless committed.
#pragma once

#include <firebird/Interface.h>

class TFbTransaction
{
public:
    enum Kind {
        fbtReadWrite,        // writes; waits a bounded time (the lock timeout) for row locks
        fbtReadOnlySnapshot, // a stable view for a listing that spans several calls
    };

    TFbTransaction(Firebird::IAttachment* attachment, Kind kind, int lockTimeoutSeconds = 10);
    ~TFbTransaction();
    TFbTransaction(const TFbTransaction&) = delete;
    TFbTransaction& operator=(const TFbTransaction&) = delete;

    void Commit();
    void Rollback();
    // Makes the work so far durable and keeps the transaction open.
    void CommitRetaining();
    Firebird::ITransaction* Handle() const { return FHandle; }

private:
    Firebird::ITransaction* FHandle = nullptr;
};
