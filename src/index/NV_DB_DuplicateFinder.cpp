// TNV_DB_DuplicateFinder: the engine groups the keys over its index, so only
// the rows of repeated contents travel; each path is checked on disk, as the
// listing checks its rows, so that a file removed behind the program's back
// is no duplicate.
#include "index/NV_DB_DuplicateFinder.h"

#include "common/DebugMode.h"
#include "index/FbClient.h"
#include "index/FbCursor.h"
#include "index/FbSession.h"
#include "index/dbfrmDataModule.h"

#include <QFileInfo>

#include <algorithm>

namespace {
// Rows count as the listing and the count take them: enabled, not marked
// deleted, present and not in error.
const char* const C_GroupsQuery =
    "SELECT t.s_contentkey, t.s_filename FROM "
    "(SELECT s_contentkey FROM PPTINFO_TABLE "
    "WHERE s_contentkey > '' AND n_enabled <> 0 AND n_delected = 0 AND n_fileexists <> 0 AND n_error = 0 "
    "GROUP BY s_contentkey HAVING COUNT(*) > 1) d "
    "JOIN PPTINFO_TABLE t ON t.s_contentkey = d.s_contentkey "
    "WHERE t.n_enabled <> 0 AND t.n_delected = 0 AND t.n_fileexists <> 0 AND t.n_error = 0 "
    "ORDER BY t.s_contentkey, t.s_filename";

const char* const C_HoldersQuery =
    "SELECT s_filename FROM PPTINFO_TABLE WHERE s_contentkey = ? AND s_filename <> ? "
    "AND n_enabled <> 0 AND n_delected = 0 AND n_fileexists <> 0 AND n_error = 0 ORDER BY s_filename";

bool IsFile(const QString& path)
{
    return QFileInfo(path).isFile();
}
} // namespace

TNV_DB_DuplicateFinder::TNV_DB_DuplicateFinder(TdbfrmDataModule& Module) : FModule(Module) {}

std::optional<std::vector<TNV_DB_DuplicateGroup>> TNV_DB_DuplicateFinder::Groups() const
{
    TNV_DB_SessionLease lease = FModule.Lease();
    if (!lease)
        return std::nullopt;
    try {
        std::vector<TNV_DB_DuplicateGroup> groups;
        auto transaction = lease->Begin(TFbTransaction::fbtReadOnlySnapshot);
        auto statement = lease->Statement(*transaction, QString::fromLatin1(C_GroupsQuery));
        auto cursor = statement->Open(*transaction, {});
        TNV_DB_DuplicateGroup group;
        const auto close = [&] {
            if (group.FileNames.size() > 1)
                groups.push_back(std::move(group));
            group = TNV_DB_DuplicateGroup();
        };
        while (cursor->Next()) {
            const QString key = cursor->Row().String(0);
            if (key != group.ContentKey) {
                close();
                group.ContentKey = key;
            }
            const QString file = cursor->Row().String(1);
            if (IsFile(file))
                group.FileNames << file;
        }
        close();
        cursor->Close();
        transaction->Commit();
        std::sort(groups.begin(), groups.end(), [](const TNV_DB_DuplicateGroup& a, const TNV_DB_DuplicateGroup& b) {
            return a.FileNames.first() < b.FileNames.first();
        });
        return groups;
    } catch (const std::exception&) {
        if (IsRaise.load())
            throw;
        lease.Discard();
        return std::nullopt;
    }
}

std::optional<QStringList> TNV_DB_DuplicateFinder::Holders(const QStringList& Keys, const QStringList& Selves) const
{
    QStringList holders;
    if (Keys.isEmpty())
        return holders;
    TNV_DB_SessionLease lease = FModule.Lease();
    if (!lease)
        return std::nullopt;
    try {
        auto transaction = lease->Begin(TFbTransaction::fbtReadOnlySnapshot);
        auto statement = lease->Statement(*transaction, QString::fromLatin1(C_HoldersQuery));
        for (qsizetype index = 0; index < Keys.size(); ++index) {
            QString holder;
            if (!Keys[index].isEmpty()) {
                auto cursor = statement->Open(*transaction, {Keys[index], Selves.value(index)});
                while (holder.isEmpty() && cursor->Next()) {
                    const QString file = cursor->Row().String(0);
                    if (IsFile(file))
                        holder = file;
                }
                cursor->Close();
            }
            holders << holder;
        }
        transaction->Commit();
        return holders;
    } catch (const std::exception&) {
        if (IsRaise.load())
            throw;
        lease.Discard();
        return std::nullopt;
    }
}
