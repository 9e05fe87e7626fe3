// Building the listing's filter, reading and ordering its rows, and fetching
// one page's rows from the snapshot the listing was read in.
#include "index/NV_DB_ListingCursor.h"

#include "common/NV_LibraryLayout.h"
#include "index/FbClient.h"
#include "index/FbCursor.h"
#include "index/FbSession.h"
#include "index/NV_DB_FieldValue_Tag.h"

#include <QFileInfo>

#include <algorithm>

namespace {
const char* const C_SlotColumns[7][2] = {
    {"s_level1_code", "s_level1_text"},       {"s_level2_1_code", "s_level2_1_text"},
    {"s_level2_2_code", "s_level2_2_text"},   {"s_level2_3_code", "s_level2_3_text"},
    {"s_level2_4_code", "s_level2_4_text"},   {"s_level2_5_code", "s_level2_5_text"},
    {"s_levelxing_code", "s_levelxing_text"},
};

const TNV_Level_Code_Text& Slot(const TNV_DB_FieldValue_Tag& filter, int index)
{
    return index == 0 ? filter.Level1 : filter.Level2[static_cast<size_t>(index - 1)];
}

void AddKeyPart(QString& key, const QString& part)
{
    key += QString::number(part.size());
    key += u':';
    key += part;
}

// Sort keys of one row, compared as the listing's ORDER BY does: star level,
// import, last write and update time descending, then the file name ascending
// in code-point order (the UTF-8 bytes order the same way).
struct TSortRow
{
    std::int32_t Number;
    std::int32_t XingLevel;
    qint64 Import;
    qint64 LastWrite;
    qint64 Update;
    QByteArray FileName;
};

bool ListsBefore(const TSortRow& a, const TSortRow& b)
{
    if (a.XingLevel != b.XingLevel)
        return a.XingLevel > b.XingLevel;
    if (a.Import != b.Import)
        return a.Import > b.Import;
    if (a.LastWrite != b.LastWrite)
        return a.LastWrite > b.LastWrite;
    if (a.Update != b.Update)
        return a.Update > b.Update;
    return a.FileName < b.FileName;
}

constexpr int C_CancelCheckEvery = 512;
} // namespace

QString TNV_DB_ListingCursor::FilterKey(const TNV_DB_FieldValue_Tag& Filter)
{
    QString key;
    for (int index = 0; index < 7; ++index) {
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

QString TNV_DB_ListingCursor::WhereClause(const TNV_DB_FieldValue_Tag& Filter, QVariantList& Values)
{
    QString sql = QStringLiteral("(n_enabled<>0) AND (n_delected=0) AND (n_fileexists<>0) AND (n_error=0) ");
    for (int index = 0; index < 7; ++index) {
        const TNV_Level_Code_Text& slot = Slot(Filter, index);
        if (!slot.IsEnabled)
            continue;
        const QString code = QString::fromLatin1(C_SlotColumns[index][0]);
        if (slot.IsNotEmpty) {
            sql += QStringLiteral("AND (NOT (%1 = '')) ").arg(code);
        } else {
            sql += QStringLiteral("AND (%1 = ?) AND (%2 = ?) ").arg(code, QString::fromLatin1(C_SlotColumns[index][1]));
            Values << slot.Code << slot.Text;
        }
    }
    if (Filter.IsFilterLevelXing) {
        sql += QStringLiteral("AND (n_xinglevel = ?) ");
        Values << QVariant::fromValue<qint32>(Filter.FilterLevelXing);
    }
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
    FRowStatement.reset();
    FTransaction.reset(); // rolls the read-only snapshot back before the lease goes home
}

bool TNV_DB_ListingCursor::Run(const TNV_DB_FieldValue_Tag& Filter, const std::function<bool()>& IsCancelled)
{
    try {
        FTransaction = FLease->Begin(TFbTransaction::fbtReadOnlySnapshot);
        QVariantList values;
        // Only the sort keys are read here: ordering whole rows would make the
        // engine sort every column, thumbnails' blob ids and long paths included.
        const QString sql = QStringLiteral("SELECT n_number, n_xinglevel, d_importdatetime, d_lastwritetime, "
                                           "d_update_datetime_tag, s_filename FROM PPTINFO_TABLE WHERE ") +
                            WhereClause(Filter, values);
        auto statement = FLease->Statement(*FTransaction, sql);
        auto cursor = statement->Open(*FTransaction, values);
        std::vector<TSortRow> rows;
        while (cursor->Next()) {
            if (rows.size() % C_CancelCheckEvery == 0 && IsCancelled())
                return false;
            const TFbMessage& row = cursor->Row();
            const auto fileName = row.String(5).toUtf8();
            rows.push_back(TSortRow{static_cast<std::int32_t>(row.Integer(0)),
                                    static_cast<std::int32_t>(row.Integer(1)), row.DateTimeKey(2), row.DateTimeKey(3),
                                    row.DateTimeKey(4), fileName});
        }
        cursor->Close();
        std::sort(rows.begin(), rows.end(), ListsBefore);
        FNumbers.reserve(rows.size());
        for (const TSortRow& row : rows)
            FNumbers.push_back(row.Number);
        FRowStatement =
            FLease->Statement(*FTransaction, QStringLiteral("SELECT * FROM PPTINFO_TABLE WHERE n_number = ?"));
        return true;
    } catch (const EFbError&) {
        FRowStatement.reset();
        FTransaction.reset();
        FLease.Discard();
        throw;
    }
}

TNV_DB_ListingCursor::TRowResult TNV_DB_ListingCursor::FetchRow(int Position, const TNV_DB_FieldValue_Tag& Filter,
                                                                const std::function<bool()>& IsCancelled,
                                                                TNV_DB_FieldValue_Tag& Row)
{
    if (Position < 0 || Position >= RowCount() || !FRowStatement)
        return lrrSkipped;
    auto cursor = FRowStatement->Open(*FTransaction, {QVariant::fromValue<qint32>(FNumbers[Position])});
    if (!cursor->Next())
        return lrrSkipped;
    if (Filter.IsFilterFileExists) {
        const TFbMessage& row = cursor->Row();
        const int fileName = row.IndexOf(QStringLiteral("s_filename"));
        const int filePath = row.IndexOf(QStringLiteral("s_filepath"));
        if (fileName >= 0 && filePath >= 0 &&
            !PassesFileTests(row.String(static_cast<unsigned>(fileName)), row.String(static_cast<unsigned>(filePath))))
            return lrrSkipped;
    }
    if (IsCancelled())
        return lrrCancelled;
    if (!Row.CopyOfDataSet(*cursor))
        return lrrSkipped;
    if (Filter.IsFilterComment && !Filter.IsCommentsInFilterComments(&Row.COMMENT))
        return lrrSkipped;
    return lrrAdded;
}

bool TNV_DB_ListingCursor::Continues(const QString& Key, int RowFrom, unsigned Generation) const
{
    return Generation == FGeneration && RowFrom == FLastRowTo + 1 && Key == FKey;
}

bool TNV_DB_ListingCursor::PassesFileTests(const QString& FileName, const QString& FilePath)
{
    try {
        if (!QFileInfo(FileName).isFile())
            return false;
        auto known = FLibraryFolders.constFind(FilePath);
        if (known == FLibraryFolders.constEnd())
            known = FLibraryFolders.insert(FilePath, TNV_LibraryLayout::IsClipBinDir(FilePath));
        if (!known.value())
            return false;
        return !TNV_LibraryLayout::IsTempFile(FileName);
    } catch (const std::exception&) {
        return true; // a test that fails lets the row through
    }
}
