// The import's duplicate check of TNV_PPTFile_Mgr: packages whose content the
// library holds already under any name, found by their content keys before
// anything is copied, so that leaving them out costs no copy to take back.
#include "library/NV_PPTFile_Mgr.h"

#include "common/DebugMode.h"
#include "index/NV_DB_Mgr.h"
#include "library/ScopedProgressTask.h"

#include <QHash>

bool TNV_PPTFile_Mgr::FindDuplicates()
{
    FImportDuplicates.clear();
    return GuardedCall(false, [this] {
        if (FFileList.empty())
            return true;
        ScopedProgressTask task(static_cast<int>(FFileList.size()));
        QStringList keys, selves;
        for (const auto& obj : FFileList) {
            keys << obj->FieldValueTag()->ContentKey;
            selves << obj->FileName();
        }
        // An index that cannot be read now fails the import later, at the
        // latest when the rows are stored; until then the import goes on as
        // it would without the check, matching only within itself.
        const QStringList holders = FDBMgr->ContentHolders(keys, selves).value_or(QStringList());
        QHash<QString, QString> earlier; // key -> the first package of this import with it
        std::vector<bool> repeated(FFileList.size(), false);
        for (size_t i = 0; i < FFileList.size(); ++i) {
            const QString& key = keys[static_cast<qsizetype>(i)];
            QString heldBy = holders.value(static_cast<qsizetype>(i));
            if (heldBy.isEmpty() && !key.isEmpty())
                heldBy = earlier.value(key);
            if (!key.isEmpty() && !earlier.contains(key))
                earlier.insert(key, selves[static_cast<qsizetype>(i)]);
            if (!heldBy.isEmpty()) {
                FImportDuplicates.push_back({selves[static_cast<qsizetype>(i)], heldBy});
                repeated[i] = true;
            }
            task.Step();
        }
        if (!FSkipDuplicates)
            return true;
        // Left out before the copy: the package itself is not touched.
        std::vector<std::unique_ptr<TNV_FileList_Obj>> kept;
        std::vector<ThumbnailSpool::Ticket> keptTickets;
        for (size_t i = 0; i < FFileList.size(); ++i) {
            if (repeated[i])
                continue;
            kept.push_back(std::move(FFileList[i]));
            if (i < FThumbnailTickets.size())
                keptTickets.push_back(FThumbnailTickets[i]);
        }
        FFileList = std::move(kept);
        FThumbnailTickets = std::move(keptTickets);
        return true;
    });
}
