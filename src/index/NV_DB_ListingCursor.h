// The open cursor of one listing, kept between calls so that paging on through
// the same listing fetches only the next page's rows instead of re-running the
// ordered query.
#pragma once

#include "index/NV_DB_SessionLease.h"

#include <QHash>
#include <QString>
#include <QVariant>

#include <functional>
#include <memory>

class TFbCursor;
class TFbStatement;
class TFbTransaction;
class TNV_DB_FieldValue_Tag;

class TNV_DB_ListingCursor
{
public:
    enum TRowResult { lrrAdded, lrrSkipped, lrrCancelled, lrrEnd };

    // A text that is equal for two filters exactly when they select the same rows.
    static QString FilterKey(const TNV_DB_FieldValue_Tag& Filter);
    // The WHERE clause of the listing with its values in order; every value bound.
    static QString WhereClause(const TNV_DB_FieldValue_Tag& Filter, QVariantList& Values);

    TNV_DB_ListingCursor(TNV_DB_SessionLease Lease, const TNV_DB_FieldValue_Tag& Filter, unsigned Generation);
    ~TNV_DB_ListingCursor();
    TNV_DB_ListingCursor(const TNV_DB_ListingCursor&) = delete;
    TNV_DB_ListingCursor& operator=(const TNV_DB_ListingCursor&) = delete;

    // Runs the ordered listing from the 0-based row Skip on, in a snapshot of
    // its own. Throws EFbError.
    void Open(const TNV_DB_FieldValue_Tag& Filter, int Skip);

    // True when a call with this filter and first row continues this listing.
    bool Continues(const QString& Key, int RowFrom, unsigned Generation) const;
    void SetLastRowTo(int RowTo) { FLastRowTo = RowTo; }

    // Reads the next row into Row, applying the file tests and the tag filter
    // of Filter. Throws EFbError.
    TRowResult FetchNext(const TNV_DB_FieldValue_Tag& Filter, const std::function<bool()>& IsCancelled,
                         TNV_DB_FieldValue_Tag& Row);

private:
    bool PassesFileTests(const QString& FileName, const QString& FilePath);

    TNV_DB_SessionLease FLease;
    std::unique_ptr<TFbTransaction> FTransaction;
    std::shared_ptr<TFbStatement> FStatement;
    std::unique_ptr<TFbCursor> FCursor;
    QString FKey;
    unsigned FGeneration;
    int FLastRowTo = 0;
    int FFileName = -1;
    int FFilePath = -1;
    QHash<QString, bool> FLibraryFolders; // folder -> is a level-1 folder of the library
};
