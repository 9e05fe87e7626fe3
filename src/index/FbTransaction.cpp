// Transactions with the parameter blocks the index operations need.
#include "index/FbTransaction.h"

#include "index/FbClient.h"

#include <array>

#include <algorithm>

TFbTransaction::TFbTransaction(Firebird::IAttachment* attachment, Kind kind, int lockTimeoutSeconds)
{
    TFbClient::Guard([&] {
        TFbStatus status;
        // Snapshot with nowait: the view stays fixed for the transaction's life, and a lock
        // conflict fails at once rather than waiting.
        if (kind == fbtReadOnlySnapshot) {
            const std::array<unsigned char, 4> tpb = {isc_tpb_version3, isc_tpb_read, isc_tpb_concurrency,
                                                      isc_tpb_nowait};
            FHandle = attachment->startTransaction(&status, tpb.size(), tpb.data());
        } else {
            // isc_tpb_lock_timeout is followed by the length of its value and the value.
            const std::array<unsigned char, 8> tpb = {
                isc_tpb_version3,
                isc_tpb_write,
                isc_tpb_read_committed,
                isc_tpb_rec_version,
                isc_tpb_wait,
                isc_tpb_lock_timeout,
                1,
                static_cast<unsigned char>(std::clamp(lockTimeoutSeconds, 1, 255))};
            // Read committed with record versions sees each committed change; the lock timeout
            // value is one byte, so it is clamped: 0 becomes 1 and 600 becomes 255 seconds.
            FHandle = attachment->startTransaction(&status, tpb.size(), tpb.data());
        }
    });
}

TFbTransaction::~TFbTransaction()
{
    try {
        // Does nothing once Commit or Rollback has cleared the handle.
        Rollback();
    } catch (const EFbError&) {
        // Nothing to do: the engine rolls an abandoned transaction back itself.
    }
}

void TFbTransaction::Commit()
{
    if (!FHandle)
        return;
    TFbClient::Guard([&] {
        TFbStatus status;
        FHandle->commit(&status); // releases the handle on success
        // Reached only when commit returned, so a failed commit keeps the handle and the
        // destructor still rolls back.
        FHandle = nullptr;
    });
}

void TFbTransaction::CommitRetaining()
{
    if (!FHandle)
        return;
    TFbClient::Guard([&] {
        TFbStatus status;
        // The handle stays valid and the transaction stays open afterwards.
        FHandle->commitRetaining(&status);
    });
}

void TFbTransaction::Rollback()
{
    if (!FHandle)
        return;
    Firebird::ITransaction* handle = FHandle;
    // Cleared before the call so the destructor never retries a failed rollback; on failure the
    // interface is released and the error rethrown as EFbError.
    FHandle = nullptr;
    try {
        TFbStatus status;
        handle->rollback(&status);
    } catch (const Firebird::FbException& error) {
        handle->release();
        throw TFbClient::ErrorOf(error.getStatus());
    }
}
