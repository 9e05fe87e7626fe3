// TNV_DB_ThumbReader: one snapshot, one prepared statement, one bound row number per picture.
#include "index/NV_DB_ThumbReader.h"

#include "common/DebugMode.h"
#include "index/FbClient.h"
#include "index/FbCursor.h"
#include "index/FbSession.h"
#include "index/dbfrmDataModule.h"

namespace {
// The second parameter bounds the stored size, so a thumbnail over C_ThumbImageMaxBytes matches no
// row and reads as empty, like a row without one.
const char* const C_ThumbQuery = "SELECT b_thumbimage FROM PPTINFO_THUMBIMAGE "
                                 "WHERE n_number = ? AND OCTET_LENGTH(b_thumbimage) <= ?";
} // namespace

TNV_DB_ThumbReader::TNV_DB_ThumbReader(TdbfrmDataModule& Module) : FModule(Module) {}

std::vector<QByteArray> TNV_DB_ThumbReader::Read(const std::vector<std::int32_t>& Numbers,
                                                 const std::function<bool()>& Cancelled) const
{
    std::vector<QByteArray> result;
    if (Numbers.empty())
        return result;
    // Without an attachment from the pool the result is empty, as for an unreadable index.
    TNV_DB_SessionLease lease = FModule.Lease();
    if (!lease)
        return result;
    try {
        auto transaction = lease->Begin(TFbTransaction::fbtReadOnlySnapshot);
        // Prepared once in one snapshot and reopened for each number, binding that number and the
        // size bound.
        auto statement = lease->Statement(*transaction, QString::fromLatin1(C_ThumbQuery));
        result.reserve(Numbers.size());
        for (const std::int32_t number : Numbers) {
            // Checked before each number, so an early stop keeps the pictures read so far in the
            // order of Numbers.
            if (Cancelled && Cancelled())
                break;
            auto cursor = statement->Open(
                *transaction, {QVariant::fromValue<qint32>(number), QVariant::fromValue<qint64>(C_ThumbImageMaxBytes)});
            QByteArray bytes;
            if (cursor->Next() && !cursor->Row().IsNull(0))
                bytes = cursor->Blob(0);
            cursor->Close();
            // An empty array also stands for a missing or null picture, which keeps each position
            // matching its entry in Numbers.
            result.push_back(std::move(bytes));
        }
        // Rolled back rather than committed: the transaction only read.
        transaction->Rollback();
        return result;
    } catch (const std::exception&) {
        // With IsRaise set, the error propagates; otherwise the attachment, which may be broken,
        // is dropped instead of pooled, and even the pictures already read are discarded.
        if (IsRaise.load())
            throw;
        lease.Discard();
        return {};
    }
}
