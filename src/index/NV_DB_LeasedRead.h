// One short piece of work on an attachment borrowed for it, for the readers
// and counters that answer "nothing" when the index cannot be reached.
#pragma once

#include "common/DebugMode.h"
#include "index/FbClient.h"
#include "index/NV_DB_SessionLease.h"
#include "index/dbfrmDataModule.h"

#include <optional>

class TFbSession;

// Runs Work(session) on an attachment of Module (the process's module when
// null) and gives what it gives. Nothing when there is no module or no
// attachment to be had, or when the work meets a database error: the
// attachment, which the error may have broken, is then dropped, and in debug
// mode the error is raised again.
template <typename Result, typename Work>
std::optional<Result> NV_DB_LeasedRead(TdbfrmDataModule* Module, Work&& work)
{
    TdbfrmDataModule* module = Module ? Module : dbfrmDataModule;
    if (module == nullptr)
        return std::nullopt;
    TNV_DB_SessionLease lease = module->Lease();
    if (!lease)
        return std::nullopt;
    try {
        return work(*lease);
    } catch (const EFbError&) {
        lease.Discard();
        if (IsRaise.load())
            throw;
        return std::nullopt;
    }
}
