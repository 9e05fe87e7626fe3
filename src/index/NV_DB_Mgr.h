// The index manager: the current listing's rows in memory, the paged listing
// and the count of clips, writing rows and the two-phase delete marks.
#pragma once

#include "index/NV_DB_ClipCounter.h"
#include "index/NV_DB_DuplicateFinder.h"
#include "index/NV_DB_Error.h"
#include "index/NV_DB_FieldValue_Tag.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QUuid>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

class TdbfrmDataModule;
class TNV_DB_ListingCursor;
class TFbSession;
class TFbTransaction;

// What a batch write did with its rows.
struct TNV_DB_WriteReport
{
    int Written = 0;
    // Rows whose file is gone: there is nothing to index.
    int Gone = 0;
    // The packages (their new names where they moved) whose rows hold a value
    // longer than the index keeps, such as a path over 500 characters. They
    // are left out and the batch goes on; the packages themselves are untouched.
    QStringList TooLong;
};

class TNV_DB_Mgr
{
public:
    // Uses the given data module, or the process's dbfrmDataModule when null.
    explicit TNV_DB_Mgr(TdbfrmDataModule* DataModule = nullptr);
    ~TNV_DB_Mgr();
    TNV_DB_Mgr(const TNV_DB_Mgr&) = delete;
    TNV_DB_Mgr& operator=(const TNV_DB_Mgr&) = delete;

    // The current rows (DBValue). Items returns null outside the list.
    int Count() const;
    TNV_DB_FieldValue_Tag* Items(int Index) const;
    TNV_DB_FieldValue_Tag* AddItem();
    void ClearDBValue();

    // The cancellation mark: replacing it stops every running query at its next check.
    QUuid ThreadFlagGUID() const;
    void SetThreadFlagGUID(const QUuid& Value);
    void NewThreadFlagGUID();

    // Appends the rows RowFrom..RowTo (1-based, both included; the whole result
    // unless RowFrom < RowTo) of the listing that FieldTagIn filters.
    bool QueryDB_PPTInfo_Level(const TNV_DB_FieldValue_Tag* FieldTagIn, int RowFrom, int RowTo, bool& IsOver);
    // Listable clips whose level-1 code and text are among the given pairs;
    // -1 when cancelled. Clears DBValue.
    std::int32_t QueryDB_PPTClipCount(const QList<TNV_Level_Code_Text>* FilterCodeTexts);

    // Writes every row of DBValue; throws ENV_DB_Error when a row fails to write.
    // Rows that cannot be stored as they are (see TNV_DB_WriteReport) are
    // skipped and reported; true once every row was dealt with.
    bool AddDB_PPTInfo();
    bool AddDB_PPTInfo(TNV_DB_WriteReport& Report);
    // False when the row was not stored, also when a value is too long for it.
    bool AddDB_PPTInfo(const TNV_DB_FieldValue_Tag* FieldValue);
    // Stores FieldValue as AddDB_PPTInfo does, with WritePackage run first
    // while the row of FieldValue->FileName is held against every other writer
    // of the index: a second writer of the same clip (another team member on a
    // shared index) waits until the package and its row have both changed, so
    // the last writer wins both and the row always agrees with the package.
    // WritePackage may still change FieldValue. False when another writer
    // kept the row held (the package is then left alone), WritePackage
    // returned false or the row was not stored; with the index out of reach
    // the package is still written and the row reported not stored.
    bool HoldRowAndWrite(TNV_DB_FieldValue_Tag* FieldValue, const std::function<bool()>& WritePackage);
    // nCmdMode 0 marks sFileName deleted, 1 brings marked rows back, 2 removes them for good.
    bool Delete_PPTInfo(std::int16_t nCmdMode, const QString& sFileName);

    // Clips of equal content (see TNV_DB_DuplicateFinder); nothing when the
    // index cannot be read.
    std::optional<std::vector<TNV_DB_DuplicateGroup>> DuplicateGroups() const;
    std::optional<QStringList> ContentHolders(const QStringList& Keys, const QStringList& Selves) const;

private:
    TdbfrmDataModule* DataModule() const;
    bool MarkIs(const QUuid& Mark) const;
    // The count itself: reads the rows and tests their files; -1 when cancelled.
    std::int32_t CountClips(const QList<TNV_Level_Code_Text>& FilterCodeTexts, const QUuid& Mark) const;
    void AppendRow(std::unique_ptr<TNV_DB_FieldValue_Tag> Row);
    // Any call other than a continued listing makes the next listing page re-run its query.
    void EndListingContinuation() { FCallGeneration.fetch_add(1); }
    TNV_DB_WriteReport WriteRows(const std::vector<const TNV_DB_FieldValue_Tag*>& Rows);
    // Executes the rows [First, End) in Transaction, counting them in Report.
    static void WriteRowsIn(TFbSession& Session, TFbTransaction& Transaction,
                            const std::vector<const TNV_DB_FieldValue_Tag*>& Rows, size_t First, size_t End,
                            TNV_DB_WriteReport& Report);

    TdbfrmDataModule* FDataModule;

    mutable std::mutex FValueLock;
    std::vector<std::unique_ptr<TNV_DB_FieldValue_Tag>> FDBValue;

    mutable std::mutex FMarkLock;
    QUuid FThreadFlagGUID;

    TNV_DB_ClipCounter FCounter;

    std::mutex FListingLock; // one listing at a time owns the open cursor
    std::unique_ptr<TNV_DB_ListingCursor> FListing;
    std::atomic<unsigned> FCallGeneration{0};
};
