// The open state of one listing: the filtered rows' numbers in listing order,
// read once in a stable snapshot, so that paging on through the same listing
// fetches only the rows of each page instead of re-running the sorted query.
#pragma once

#include "index/NV_DB_SessionLease.h"

#include <QHash>
#include <QString>
#include <QVariant>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class TFbStatement;
class TFbTransaction;
class TNV_DB_FieldValue_Tag;

class TNV_DB_ListingCursor
{
public:
    enum TRowResult { lrrAdded, lrrSkipped, lrrCancelled };

    // A text that is equal for two filters exactly when they select the same rows.
    static QString FilterKey(const TNV_DB_FieldValue_Tag& Filter);
    // The WHERE clause of the listing with its values in order; every value bound.
    static QString WhereClause(const TNV_DB_FieldValue_Tag& Filter, QVariantList& Values);

    TNV_DB_ListingCursor(TNV_DB_SessionLease Lease, const TNV_DB_FieldValue_Tag& Filter, unsigned Generation);
    ~TNV_DB_ListingCursor();
    TNV_DB_ListingCursor(const TNV_DB_ListingCursor&) = delete;
    TNV_DB_ListingCursor& operator=(const TNV_DB_ListingCursor&) = delete;

    // Reads and orders the matching rows; false when IsCancelled said so. Throws EFbError.
    bool Run(const TNV_DB_FieldValue_Tag& Filter, const std::function<bool()>& IsCancelled);
    int RowCount() const { return static_cast<int>(FNumbers.size()); }

    // True when a call with this filter and first row continues this listing.
    bool Continues(const QString& Key, int RowFrom, unsigned Generation) const;
    void SetLastRowTo(int RowTo) { FLastRowTo = RowTo; }

    // Reads the row at a 0-based position of the listing into Row, applying the
    // file tests and the tag filter of Filter. Throws EFbError.
    TRowResult FetchRow(int Position, const TNV_DB_FieldValue_Tag& Filter, const std::function<bool()>& IsCancelled,
                        TNV_DB_FieldValue_Tag& Row);

private:
    bool PassesFileTests(const QString& FileName, const QString& FilePath);

    TNV_DB_SessionLease FLease;
    std::unique_ptr<TFbTransaction> FTransaction;
    std::shared_ptr<TFbStatement> FRowStatement;
    QString FKey;
    unsigned FGeneration;
    int FLastRowTo = 0;
    std::vector<std::int32_t> FNumbers;
    QHash<QString, bool> FLibraryFolders; // folder -> is a level-1 folder of the library
};
