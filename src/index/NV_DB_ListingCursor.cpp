// Building the listing's filter, reading and ordering its rows, and fetching
// one page's rows from the snapshot the listing was read in.
#include "index/NV_DB_ListingCursor.h"

#include "common/DebugMode.h"

#include "common/NV_LibraryLayout.h"
#include "index/FbClient.h"
#include "index/FbCursor.h"
#include "index/FbSession.h"
#include "index/IndexColumns.h"
#include "index/NV_DB_FieldValue_Tag.h"

#include <QFileInfo>

namespace {
// Maps a slot number of the filter to its field: 0 is Level1 and 1 to 6 are Level2[0..5], so index
// 3 reads Level2[2].
const TNV_Level_Code_Text& Slot(const TNV_DB_FieldValue_Tag& filter, int index)
{
    return index == 0 ? filter.Level1 : filter.Level2[static_cast<size_t>(index - 1)];
}

// Writes the length before the text, so parts cannot run together: Code "a" with Text "bc" gives
// "1:a2:bc", while Code "ab" with Text "c" gives "2:ab1:c".
void AddKeyPart(QString& key, const QString& part)
{
    key += QString::number(part.size());
    key += u':';
    key += part;
}

} // namespace

// Each slot adds one letter: '-' when off, 'N' for any value (its code and text do not change the
// rows, so they stay out), or 'E' followed by its code and text. A star filter of level 3 adds
// "X3".
QString TNV_DB_ListingCursor::FilterKey(const TNV_DB_FieldValue_Tag& Filter)
{
    QString key;
    for (int index = 0; index < IndexColumns::SlotCount; ++index) {
        const TNV_Level_Code_Text& slot = Slot(Filter, index);
        key += slot.IsEnabled ? (slot.IsNotEmpty ? u'N' : u'E') : u'-';
        if (slot.IsEnabled && !slot.IsNotEmpty) {
            AddKeyPart(key, slot.Code);
            AddKeyPart(key, slot.Text);
        }
    }
    key += Filter.IsFilterLevelXing ? QStringLiteral("X%1").arg(Filter.FilterLevelXing) : QStringLiteral("-");
    AddKeyPart(key, Filter.FilterFilePath);
    key += Filter.IsFilterFileExists ? u'F' : u'-';
    key += Filter.IsFilterComment ? u'C' : u'-';
    if (Filter.IsFilterComment)
        for (const QString& item : Filter.FilterComment)
            AddKeyPart(key, item);
    return key;
}

// The fixed conditions always apply. Column names come from IndexColumns::Slots and never from the
// filter, so only filter values reach Values, in the same order as their placeholders. Every piece
// ends in a space so that ORDER BY can follow.
QString TNV_DB_ListingCursor::WhereClause(const TNV_DB_FieldValue_Tag& Filter, QVariantList& Values)
{
    QString sql = QStringLiteral("(n_enabled<>0) AND (n_delected=0) AND (n_fileexists<>0) AND (n_error=0) ");
    for (int index = 0; index < IndexColumns::SlotCount; ++index) {
        const TNV_Level_Code_Text& slot = Slot(Filter, index);
        if (!slot.IsEnabled)
            continue;
        const QString code = QString::fromLatin1(IndexColumns::Slots[index][0]);
        if (slot.IsNotEmpty) {
            // Any value means only that the code column is not the empty string.
            sql += QStringLiteral("AND (NOT (%1 = '')) ").arg(code);
        } else {
            sql += QStringLiteral("AND (%1 = ?) AND (%2 = ?) ")
                       .arg(code, QString::fromLatin1(IndexColumns::Slots[index][1]));
            Values << slot.Code << slot.Text;
        }
    }
    if (Filter.IsFilterLevelXing) {
        sql += QStringLiteral("AND (n_xinglevel = ?) ");
        Values << QVariant::fromValue<qint32>(Filter.FilterLevelXing);
    }
    // An empty folder means no folder condition.
    if (!Filter.FilterFilePath.isEmpty()) {
        sql += QStringLiteral("AND (s_filepath = ?) ");
        Values << Filter.FilterFilePath;
    }
    return sql;
}

TNV_DB_ListingCursor::TNV_DB_ListingCursor(TNV_DB_SessionLease Lease, const TNV_DB_FieldValue_Tag& Filter,
                                           unsigned Generation)
    : FLease(std::move(Lease)), FKey(FilterKey(Filter)), FGeneration(Generation)
{
}

TNV_DB_ListingCursor::~TNV_DB_ListingCursor()
{
    // The cursor and statement were opened in the transaction, so they go before it.
    FCursor.reset();
    FStatement.reset();
    FTransaction.reset(); // rolls the read-only snapshot back before the lease goes home
}

// Skip is handed to the engine as OFFSET, so a page from row 101 skips 100 rows. The file-name and
// folder column positions are looked up once for the whole listing.
void TNV_DB_ListingCursor::Open(const TNV_DB_FieldValue_Tag& Filter, int Skip)
{
    try {
        FTransaction = FLease->Begin(TFbTransaction::fbtReadOnlySnapshot);
        QVariantList values;
        // b_sortkey orders like the listing's ORDER BY (see the schema) and has an
        // index, so the engine walks it and reads only the rows that are fetched.
        // The thumbnails stay out: a view of many rows would otherwise carry
        // every picture, while the window reads only those near the visible
        // rows, by row number (TNV_DB_ThumbReader).
        QString sql = QStringLiteral("SELECT * FROM PPTINFO_TABLE WHERE ") + WhereClause(Filter, values) +
                      QStringLiteral("ORDER BY b_sortkey");
        if (Skip > 0) {
            sql += QStringLiteral(" OFFSET ? ROWS");
            values << QVariant::fromValue<qint64>(Skip);
        }
        FStatement = FLease->Statement(*FTransaction, sql);
        FCursor = FStatement->Open(*FTransaction, values);
        FFileName = FCursor->Row().IndexOf(QString::fromLatin1(IndexColumns::FileName));
        FFilePath = FCursor->Row().IndexOf(QString::fromLatin1(IndexColumns::FilePath));
    } catch (const EFbError&) {
        FCursor.reset();
        FStatement.reset();
        FTransaction.reset();
        FLease.Discard();
        throw;
    }
}

TNV_DB_ListingCursor::TRowResult TNV_DB_ListingCursor::FetchNext(const TNV_DB_FieldValue_Tag& Filter,
                                                                 const std::function<bool()>& IsCancelled,
                                                                 TNV_DB_FieldValue_Tag& Row)
{
    // Without a cursor, or past its last row, the listing is at its end.
    if (!FCursor || !FCursor->Next())
        return lrrEnd;
    // The file tests run before the row is copied, so a row that fails them costs no copy. If
    // either column is not found, the tests are skipped.
    if (Filter.IsFilterFileExists && FFileName >= 0 && FFilePath >= 0) {
        const TFbMessage& row = FCursor->Row();
        if (!PassesFileTests(row.String(static_cast<unsigned>(FFileName)),
                             row.String(static_cast<unsigned>(FFilePath))))
            return lrrSkipped;
    }
    if (IsCancelled())
        return lrrCancelled;
    if (!Row.CopyOfDataSet(*FCursor))
        return lrrSkipped;
    // The tag filter needs the copied COMMENT list, so it runs last.
    if (Filter.IsFilterComment && !Filter.IsCommentsInFilterComments(&Row.COMMENT))
        return lrrSkipped;
    return lrrAdded;
}

bool TNV_DB_ListingCursor::Continues(const QString& Key, int RowFrom, unsigned Generation) const
{
    // Continues only when no write has changed the generation, the filter key is equal, and the
    // page starts right after the last one: after RowTo 100 the next call must ask for RowFrom
    // 101.
    return Generation == FGeneration && RowFrom == FLastRowTo + 1 && Key == FKey;
}

bool TNV_DB_ListingCursor::PassesFileTests(const QString& FileName, const QString& FilePath)
{
    try {
        if (!QFileInfo(FileName).isFile())
            return false;
        // Whether a folder is a clip-bin folder is asked once per folder and kept for the life of
        // this listing.
        auto known = FLibraryFolders.constFind(FilePath);
        if (known == FLibraryFolders.constEnd())
            known = FLibraryFolders.insert(FilePath, TNV_LibraryLayout::IsClipBinDir(FilePath));
        if (!known.value())
            return false;
        return !TNV_LibraryLayout::IsTempFile(FileName);
    } catch (const std::exception&) {
        if (IsRaise.load())
            throw;
        return true; // a test that fails lets the row through
    }
}
