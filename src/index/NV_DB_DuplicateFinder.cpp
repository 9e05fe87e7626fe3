// TNV_DB_DuplicateFinder: the keyed rows arrive sorted by key and are grouped
// as they come; the paths of repeated keys are checked on disk, as the
// listing checks its rows, so that a file removed behind the program's back
// is no duplicate.
#include "index/NV_DB_DuplicateFinder.h"

#include "index/FbCursor.h"
#include "index/FbSession.h"
#include "index/NV_DB_LeasedRead.h"

#include <QFileInfo>

#include <algorithm>

namespace {
// Rows count as the listing and the count take them: enabled, not marked
// deleted, present and not in error. The engine keeps no statistics on an
// index made on an empty table and then takes the one on n_delected for
// perfectly selective: "+ 0" keeps it out, or every lookup would read the
// whole index. The keyed rows come from one natural scan and one sort, and
// are grouped here: "|| ''" keeps the key index out of the scan (walking the
// table in key order, or looking up the rows of each repeated key, reads its
// pages at random, which measured several times slower at 100,000 rows).
const char* const C_GroupsQuery =
    "SELECT s_contentkey || '' AS k, s_filename FROM PPTINFO_TABLE "
    "WHERE s_contentkey || '' > '' AND n_enabled <> 0 AND n_delected + 0 = 0 AND n_fileexists <> 0 AND n_error = 0 "
    "ORDER BY 1";

const char* const C_HoldersQuery =
    "SELECT s_filename FROM PPTINFO_TABLE WHERE s_contentkey = ? AND s_filename <> ? "
    "AND n_enabled <> 0 AND n_delected + 0 = 0 AND n_fileexists <> 0 AND n_error = 0 ORDER BY s_filename";

bool IsFile(const QString& path)
{
    return QFileInfo(path).isFile();
}
} // namespace

TNV_DB_DuplicateFinder::TNV_DB_DuplicateFinder(TdbfrmDataModule& Module) : FModule(Module) {}

std::optional<std::vector<TNV_DB_DuplicateGroup>> TNV_DB_DuplicateFinder::Groups() const
{
    return NV_DB_LeasedRead<std::vector<TNV_DB_DuplicateGroup>>(&FModule, [](TFbSession& session) {
        std::vector<TNV_DB_DuplicateGroup> groups;
        auto transaction = session.Begin(TFbTransaction::fbtReadOnlySnapshot);
        auto statement = session.Statement(*transaction, QString::fromLatin1(C_GroupsQuery));
        auto cursor = statement->Open(*transaction, {});
        TNV_DB_DuplicateGroup group;
        const auto close = [&] {
            // Only a key seen more than once costs a look at the disk.
            if (group.FileNames.size() > 1) {
                group.FileNames.removeIf([](const QString& file) { return !IsFile(file); });
                group.FileNames.sort();
                if (group.FileNames.size() > 1)
                    groups.push_back(std::move(group));
            }
            group = TNV_DB_DuplicateGroup();
        };
        while (cursor->Next()) {
            const QString key = cursor->Row().String(0);
            if (key != group.ContentKey) {
                close();
                group.ContentKey = key;
            }
            group.FileNames << cursor->Row().String(1);
        }
        close();
        cursor->Close();
        transaction->Commit();
        std::sort(groups.begin(), groups.end(), [](const TNV_DB_DuplicateGroup& a, const TNV_DB_DuplicateGroup& b) {
            return a.FileNames.first() < b.FileNames.first();
        });
        return groups;
    });
}

std::optional<QStringList> TNV_DB_DuplicateFinder::Holders(const QStringList& Keys, const QStringList& Selves) const
{
    if (Keys.isEmpty())
        return QStringList();
    return NV_DB_LeasedRead<QStringList>(&FModule, [&](TFbSession& session) {
        QStringList holders;
        auto transaction = session.Begin(TFbTransaction::fbtReadOnlySnapshot);
        auto statement = session.Statement(*transaction, QString::fromLatin1(C_HoldersQuery));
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
    });
}
