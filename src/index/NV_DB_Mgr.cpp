// The index manager's queries and writes. Every value reaches the engine as a
// bound parameter; each call borrows an attachment of its own from the data
// module, so a listing on a worker and a count or write elsewhere never share one.
#include "index/NV_DB_Mgr.h"

#include "common/DebugMode.h"

#include "index/FbClient.h"
#include "index/FbCursor.h"
#include "index/FbSession.h"
#include "index/NV_DB_ConflictRetry.h"
#include "index/NV_DB_ListingCursor.h"
#include "index/dbfrmDataModule.h"

#include <QCoreApplication>
#include <QThread>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <limits>
#include <thread>

namespace {
const char* const C_AddDataCall = "EXECUTE PROCEDURE ADDDATA_PPTINFO(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
                                  "?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)";
const char* const C_DeleteFlagCall = "EXECUTE PROCEDURE WRITEDATA_DELETEFLAG(?, ?)";
// Locks the row of one package for the writing transaction, as an update would.
const char* const C_HoldRowCall = "SELECT n_number FROM PPTINFO_TABLE WHERE s_filename = ? WITH LOCK";
// Rows per commit of a batch write: a crash loses at most the open chunk, and
// what is committed is whole rows.
constexpr size_t C_RowsPerCommit = 256;
// How long the user-interface thread waits between two rounds of its events
// while a count runs.
constexpr int C_CountEventsMs = 10;

// Marks a write as running on the data module for as long as it lives.
class TWriteScope
{
public:
    explicit TWriteScope(TdbfrmDataModule* module) : FModule(module) { FModule->BeginWrite(); }
    ~TWriteScope() { FModule->EndWrite(); }
    TWriteScope(const TWriteScope&) = delete;
    TWriteScope& operator=(const TWriteScope&) = delete;

private:
    TdbfrmDataModule* FModule;
};
} // namespace

TNV_DB_Mgr::TNV_DB_Mgr(TdbfrmDataModule* DataModule) : FDataModule(DataModule), FThreadFlagGUID(QUuid::createUuid()) {}

TNV_DB_Mgr::~TNV_DB_Mgr()
{
    std::lock_guard lock(FListingLock);
    FListing.reset();
}

TdbfrmDataModule* TNV_DB_Mgr::DataModule() const
{
    return FDataModule ? FDataModule : dbfrmDataModule;
}

int TNV_DB_Mgr::Count() const
{
    std::lock_guard lock(FValueLock);
    return static_cast<int>(FDBValue.size());
}

TNV_DB_FieldValue_Tag* TNV_DB_Mgr::Items(int Index) const
{
    std::lock_guard lock(FValueLock);
    if (Index < 0 || Index >= static_cast<int>(FDBValue.size()))
        return nullptr;
    return FDBValue[static_cast<size_t>(Index)].get();
}

TNV_DB_FieldValue_Tag* TNV_DB_Mgr::AddItem()
{
    auto row = std::make_unique<TNV_DB_FieldValue_Tag>();
    TNV_DB_FieldValue_Tag* result = row.get();
    AppendRow(std::move(row));
    return result;
}

void TNV_DB_Mgr::AppendRow(std::unique_ptr<TNV_DB_FieldValue_Tag> Row)
{
    std::lock_guard lock(FValueLock);
    FDBValue.push_back(std::move(Row));
}

void TNV_DB_Mgr::ClearDBValue()
{
    std::vector<std::unique_ptr<TNV_DB_FieldValue_Tag>> old;
    {
        std::lock_guard lock(FValueLock);
        old.swap(FDBValue);
    }
}

QUuid TNV_DB_Mgr::ThreadFlagGUID() const
{
    std::lock_guard lock(FMarkLock);
    return FThreadFlagGUID;
}

void TNV_DB_Mgr::SetThreadFlagGUID(const QUuid& Value)
{
    std::lock_guard lock(FMarkLock);
    FThreadFlagGUID = Value;
}

void TNV_DB_Mgr::NewThreadFlagGUID()
{
    SetThreadFlagGUID(QUuid::createUuid());
}

bool TNV_DB_Mgr::MarkIs(const QUuid& Mark) const
{
    return ThreadFlagGUID() == Mark;
}

bool TNV_DB_Mgr::QueryDB_PPTInfo_Level(const TNV_DB_FieldValue_Tag* FieldTagIn, int RowFrom, int RowTo, bool& IsOver)
{
    IsOver = true;
    const QUuid mark = ThreadFlagGUID();
    if (!FieldTagIn)
        return false;
    const auto cancelled = [&] { return !MarkIs(mark); };
    std::lock_guard listingLock(FListingLock);
    try {
        // Rows RowFrom..RowTo, 1-based and inclusive; otherwise the whole result.
        const bool ranged = RowFrom >= 0 && RowTo >= 0 && RowFrom < RowTo;
        const int skip = ranged ? std::max(RowFrom, 1) - 1 : 0;
        const int pageRows = ranged ? RowTo - skip : std::numeric_limits<int>::max();
        const QString key = TNV_DB_ListingCursor::FilterKey(*FieldTagIn);
        const unsigned generation = FCallGeneration.load();
        if (!(ranged && FListing && FListing->Continues(key, RowFrom, generation))) {
            FListing.reset();
            if (cancelled())
                return false;
            TdbfrmDataModule* module = DataModule();
            if (!module)
                return true;
            TNV_DB_SessionLease lease = module->Lease();
            if (!lease)
                return true; // the statement cannot be run: an empty page
            auto listing = std::make_unique<TNV_DB_ListingCursor>(std::move(lease), *FieldTagIn, generation);
            try {
                listing->Open(*FieldTagIn, skip);
            } catch (const EFbError&) {
                return true;
            }
            FListing = std::move(listing);
        }
        if (cancelled()) {
            FListing.reset();
            return false;
        }
        for (int taken = 0; taken < pageRows; ++taken) {
            if (cancelled()) {
                FListing.reset();
                return false;
            }
            auto row = std::make_unique<TNV_DB_FieldValue_Tag>();
            const auto result = FListing->FetchNext(*FieldTagIn, cancelled, *row);
            if (result == TNV_DB_ListingCursor::lrrEnd) {
                FListing.reset(); // the end of the result closes the query
                return true;
            }
            IsOver = false;
            if (result == TNV_DB_ListingCursor::lrrCancelled) {
                FListing.reset();
                return false;
            }
            if (result == TNV_DB_ListingCursor::lrrAdded)
                AppendRow(std::move(row));
        }
        FListing->SetLastRowTo(RowTo); // the next page continues from the open cursor
        return true;
    } catch (const std::exception&) {
        if (IsRaise.load())
            throw;
        FListing.reset();
        IsOver = true;
        return false;
    }
}

std::int32_t TNV_DB_Mgr::QueryDB_PPTClipCount(const QList<TNV_Level_Code_Text>* FilterCodeTexts)
{
    const QUuid mark = ThreadFlagGUID();
    EndListingContinuation();
    ClearDBValue();
    if (!FilterCodeTexts || FilterCodeTexts->isEmpty())
        return 0;
    const QList<TNV_Level_Code_Text> pairs = *FilterCodeTexts; // a handler may free the caller's list
    QCoreApplication* const application = QCoreApplication::instance();
    if (!application || QThread::currentThread() != application->thread())
        return CountClips(pairs, mark);

    // On the user-interface thread the reading and the file tests run on a helper
    // thread with an attachment of its own, while this thread keeps handling
    // events; so the interface never waits on the database, and a handler that
    // queries meanwhile works on its own attachment, never inside this count.
    QCoreApplication::processEvents(); // what is already pending may cancel the count
    std::mutex lock;
    std::condition_variable done;
    bool finished = false;
    std::int32_t result = 0;
    std::exception_ptr error;
    std::thread helper([&] {
        // What the count throws (only in debug mode) belongs to this thread's
        // caller: an exception leaving the helper would end the process.
        std::int32_t count = 0;
        std::exception_ptr thrown;
        try {
            count = CountClips(pairs, mark);
        } catch (...) {
            thrown = std::current_exception();
        }
        std::lock_guard guard(lock);
        result = count;
        error = thrown;
        finished = true;
        done.notify_one();
    });
    for (;;) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, C_CountEventsMs);
        std::unique_lock guard(lock);
        if (done.wait_for(guard, std::chrono::milliseconds(C_CountEventsMs), [&] { return finished; }))
            break;
    }
    helper.join();
    if (error)
        std::rethrow_exception(error);
    // A mark replaced while the count ran cancels it, even if the helper finished first.
    return MarkIs(mark) ? result : -1;
}

std::int32_t TNV_DB_Mgr::CountClips(const QList<TNV_Level_Code_Text>& FilterCodeTexts, const QUuid& Mark) const
{
    try {
        TdbfrmDataModule* module = DataModule();
        if (!module)
            return 0;
        return FCounter.Count(*module, FilterCodeTexts, [&] { return !MarkIs(Mark); });
    } catch (const std::exception&) {
        if (IsRaise.load())
            throw;
        return 0;
    }
}

void TNV_DB_Mgr::WriteRowsIn(TFbSession& Session, TFbTransaction& Transaction,
                             const std::vector<const TNV_DB_FieldValue_Tag*>& Rows, size_t First, size_t End,
                             TNV_DB_WriteReport& Report)
{
    auto statement = Session.Statement(Transaction, QString::fromLatin1(C_AddDataCall));
    QVariantList values;
    for (size_t index = First; index < End; ++index) {
        const TNV_DB_FieldValue_Tag* row = Rows[index];
        // Rows whose file is gone bind nothing and are skipped.
        if (!row || !row->CopyToDataSetParam(values)) {
            ++Report.Gone;
            continue;
        }
        // One package with an overlong name or category must not cost the
        // rest of an import its rows: it is left out and named instead.
        if (statement->FirstTooLong(values) >= 0) {
            Report.TooLong << (row->NewFileName.isEmpty() ? row->FileName : row->NewFileName);
            continue;
        }
        statement->Execute(Transaction, values);
        ++Report.Written;
    }
}

TNV_DB_WriteReport TNV_DB_Mgr::WriteRows(const std::vector<const TNV_DB_FieldValue_Tag*>& Rows)
{
    EndListingContinuation();
    TdbfrmDataModule* module = DataModule();
    if (!module)
        throw EFbError(QStringLiteral("the index database is not open"));
    const TWriteScope writing(module);
    TNV_DB_SessionLease lease = module->Lease();
    if (!lease)
        throw EFbError(module->LastErrorDetail());
    TNV_DB_WriteReport report;
    try {
        // Each chunk commits on its own, and a chunk that met another writer
        // is rolled back and written again whole.
        for (size_t first = 0; first < Rows.size(); first += C_RowsPerCommit) {
            const size_t end = std::min(Rows.size(), first + C_RowsPerCommit);
            TNV_DB_WriteReport chunk;
            TNV_DB_ConflictRetry::Run([&] {
                chunk = TNV_DB_WriteReport();
                auto transaction = lease->Begin(TFbTransaction::fbtReadWrite);
                try {
                    WriteRowsIn(*lease, *transaction, Rows, first, end, chunk);
                } catch (const EFbError& error) {
                    // Keep what was written before the failing row, then report it.
                    if (!error.IsConflict())
                        transaction->Commit();
                    throw;
                }
                transaction->Commit();
            });
            report.Written += chunk.Written;
            report.Gone += chunk.Gone;
            report.TooLong += chunk.TooLong;
        }
        EndListingContinuation();
        return report;
    } catch (const EFbError&) {
        lease.Discard();
        throw;
    }
}

bool TNV_DB_Mgr::AddDB_PPTInfo()
{
    TNV_DB_WriteReport report;
    return AddDB_PPTInfo(report);
}

bool TNV_DB_Mgr::AddDB_PPTInfo(TNV_DB_WriteReport& Report)
{
    Report = TNV_DB_WriteReport();
    std::vector<const TNV_DB_FieldValue_Tag*> rows;
    {
        std::lock_guard lock(FValueLock);
        if (FDBValue.empty())
            return true;
        for (const auto& row : FDBValue)
            rows.push_back(row.get());
    }
    try {
        Report = WriteRows(rows);
        return true;
    } catch (const EFbError& error) {
        throw ENV_DB_Error(error.what());
    }
}

bool TNV_DB_Mgr::AddDB_PPTInfo(const TNV_DB_FieldValue_Tag* FieldValue)
{
    try {
        return WriteRows({FieldValue}).TooLong.isEmpty();
    } catch (const std::exception&) {
        if (IsRaise.load())
            throw;
        return false;
    }
}

bool TNV_DB_Mgr::HoldRowAndWrite(TNV_DB_FieldValue_Tag* FieldValue, const std::function<bool()>& WritePackage)
{
    if (!FieldValue)
        return false;
    EndListingContinuation();
    TdbfrmDataModule* module = DataModule();
    // Without an index to hold the row in, the package is written as the
    // program always has and the row is reported not stored (the caller keeps
    // the package's safety copy; a rescan brings the index in line).
    const auto writeWithoutRow = [&] {
        WritePackage();
        return false;
    };
    if (!module)
        return writeWithoutRow();
    const TWriteScope writing(module);
    TNV_DB_SessionLease lease = module->Lease();
    if (!lease)
        return writeWithoutRow();
    // The row lock lasts until the commit below; a package without a row yet
    // (not indexed) holds nothing and is written as before.
    std::unique_ptr<TFbTransaction> transaction;
    try {
        TNV_DB_ConflictRetry::Run([&] {
            transaction.reset();
            transaction = lease->Begin(TFbTransaction::fbtReadWrite);
            auto hold = lease->Statement(*transaction, QString::fromLatin1(C_HoldRowCall));
            auto cursor = hold->Open(*transaction, {FieldValue->FileName});
            while (cursor->Next()) {
            }
            cursor->Close();
        });
    } catch (const EFbError& error) {
        if (IsRaise.load())
            throw;
        transaction.reset();
        lease.Discard();
        // Another writer still holds the clip: leave its package to that writer.
        return error.IsConflict() ? false : writeWithoutRow();
    }
    try {
        if (!WritePackage())
            return false; // the transaction rolls back and lets the row go
        TNV_DB_WriteReport report;
        // The row is held, so only rows of other clips (a moved package's new
        // name) can conflict; a failed statement is undone by itself, the hold stays.
        TNV_DB_ConflictRetry::Run([&] {
            report = TNV_DB_WriteReport();
            WriteRowsIn(*lease, *transaction, {FieldValue}, 0, 1, report);
        });
        transaction->Commit();
        EndListingContinuation();
        return report.Written == 1;
    } catch (const std::exception&) {
        if (IsRaise.load())
            throw;
        transaction.reset();
        lease.Discard();
        return false;
    }
}

bool TNV_DB_Mgr::Delete_PPTInfo(std::int16_t nCmdMode, const QString& sFileName)
{
    EndListingContinuation();
    TdbfrmDataModule* module = DataModule();
    if (!module)
        return false;
    const TWriteScope writing(module);
    TNV_DB_SessionLease lease = module->Lease();
    if (!lease)
        return false;
    try {
        TNV_DB_ConflictRetry::Run([&] {
            auto transaction = lease->Begin(TFbTransaction::fbtReadWrite);
            auto statement = lease->Statement(*transaction, QString::fromLatin1(C_DeleteFlagCall));
            statement->Execute(*transaction, {QVariant::fromValue<qint16>(nCmdMode), sFileName});
            transaction->Commit();
        });
        EndListingContinuation();
        return true;
    } catch (const std::exception&) {
        if (IsRaise.load())
            throw;
        lease.Discard();
        return false;
    }
}

std::optional<std::vector<TNV_DB_DuplicateGroup>> TNV_DB_Mgr::DuplicateGroups() const
{
    TdbfrmDataModule* module = DataModule();
    if (!module)
        return std::nullopt;
    return TNV_DB_DuplicateFinder(*module).Groups();
}

std::optional<QStringList> TNV_DB_Mgr::ContentHolders(const QStringList& Keys, const QStringList& Selves) const
{
    TdbfrmDataModule* module = DataModule();
    if (!module)
        return std::nullopt;
    return TNV_DB_DuplicateFinder(*module).Holders(Keys, Selves);
}
