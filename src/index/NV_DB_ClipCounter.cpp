// The count of listable clips. Reading every row is most of its cost, so the
// rows come from the narrow table kept for it, the names stay the UTF-8 bytes
// as fetched, and they are kept for the next count as long as nothing was
// written in between.
#include "index/NV_DB_ClipCounter.h"

#include "common/DebugMode.h"
#include "common/NV_LibraryLayout.h"
#include "index/FbClient.h"
#include "index/FbCursor.h"
#include "index/FbSession.h"
#include "index/dbfrmDataModule.h"

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <algorithm>
#include <optional>
#include <string_view>
#include <unordered_set>

#ifdef Q_OS_UNIX
#include <dirent.h>
#include <sys/stat.h>
#endif

namespace {
// Groups kept at hand while reading; most libraries have a handful of folders.
constexpr size_t C_RecentFolders = 8;

// s_filename is the row's identity, so every selected row is already distinct.
const char* const C_RowsSql = "SELECT s_filename, s_filepath FROM PPTINFO_FILES WHERE (n_listable=1) "
                              "AND (s_level1_code IN (%1)) AND (s_level1_text IN (%2))";

// The names of the files (regular files, or links to them) in a folder, read in
// one pass: what QFileInfo::isFile would say of each entry.
class TFolderFiles
{
public:
    explicit TFolderFiles(const QByteArray& folder)
    {
        std::vector<size_t> ends;
#ifdef Q_OS_UNIX
        // The entry types come with the listing, so most entries need no stat
        // call; names stay the bytes the file system holds (UTF-8 for Qt).
        const QByteArray path = QFile::encodeName(QString::fromUtf8(folder));
        const std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir(path.constData()), ::closedir);
        if (!dir)
            return;
        while (const dirent* entry = ::readdir(dir.get())) {
            bool isFile = entry->d_type == DT_REG;
            if (entry->d_type == DT_LNK || entry->d_type == DT_UNKNOWN) {
                struct stat info = {};
                const QByteArray full = path + '/' + entry->d_name;
                isFile = ::stat(full.constData(), &info) == 0 && S_ISREG(info.st_mode);
            }
            if (isFile) {
                FBytes += entry->d_name;
                ends.push_back(FBytes.size());
            }
        }
#else
        QDirIterator entries(QString::fromUtf8(folder), QDir::Files | QDir::Hidden | QDir::System);
        while (entries.hasNext()) {
            entries.next();
            FBytes += entries.fileName().toStdString();
            ends.push_back(FBytes.size());
        }
#endif
        FNames.reserve(ends.size());
        size_t start = 0;
        for (const size_t end : ends) {
            FNames.emplace(FBytes.data() + start, end - start);
            start = end;
        }
    }
    TFolderFiles(const TFolderFiles&) = delete;
    TFolderFiles& operator=(const TFolderFiles&) = delete;

    bool Contains(std::string_view name) const
    {
        return FNames.contains(name);
    }

private:
    std::string FBytes;
    std::unordered_set<std::string_view> FNames;
};

// The library's test for temporary files, on the UTF-8 name: at least three
// characters after the last separator, starting with "~$".
bool IsTempName(std::string_view fileName)
{
    const std::string_view name = fileName.substr(fileName.find_last_of("/\\") + 1);
    return name.starts_with("~$") && QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size())).size() >= 3;
}

} // namespace

std::int32_t TNV_DB_ClipCounter::Count(TdbfrmDataModule& Module, const QList<TNV_Level_Code_Text>& Pairs,
                                       const TCancelled& Cancelled) const
{
    QByteArray key;
    for (const TNV_Level_Code_Text& pair : Pairs) {
        for (const QString& part : {pair.Code, pair.Text}) {
            const QByteArray bytes = part.toUtf8();
            key += QByteArray::number(bytes.size()) + ':' + bytes;
        }
    }
    const std::optional<quint64> before = Module.QuietWriteGeneration();
    std::shared_ptr<const TRows> rows;
    if (before) {
        std::lock_guard lock(FCacheLock);
        if (FCache.Rows && FCache.Key == key && FCache.WriteGeneration == *before)
            rows = FCache.Rows;
    }
    if (!rows) {
        try {
            rows = ReadRows(Module, Pairs, Cancelled);
        } catch (const EFbError&) {
            return 0;
        }
        if (!rows)
            return -1;
        const std::optional<quint64> after = Module.QuietWriteGeneration();
        if (before && after && *before == *after) {
            std::lock_guard lock(FCacheLock);
            FCache = TCache{key, *after, rows};
        }
    }
    return CountExisting(*rows, Cancelled);
}

std::shared_ptr<const TNV_DB_ClipCounter::TRows> TNV_DB_ClipCounter::ReadRows(TdbfrmDataModule& Module,
                                                                              const QList<TNV_Level_Code_Text>& Pairs,
                                                                              const TCancelled& Cancelled)
{
    QStringList codeMarks, textMarks;
    QVariantList codes, texts;
    for (const TNV_Level_Code_Text& pair : Pairs) {
        codeMarks << QStringLiteral("?");
        textMarks << QStringLiteral("?");
        codes << pair.Code;
        texts << pair.Text;
    }
    const QString sql =
        QString::fromLatin1(C_RowsSql).arg(codeMarks.join(QStringLiteral(", ")), textMarks.join(QStringLiteral(", ")));
    auto rows = std::make_shared<TRows>();
    TNV_DB_SessionLease lease = Module.Lease();
    if (!lease)
        throw EFbError(Module.LastErrorDetail());
    try {
        auto transaction = lease->Begin(TFbTransaction::fbtReadOnlySnapshot);
        auto statement = lease->Statement(*transaction, sql);
        auto cursor = statement->Open(*transaction, codes + texts);
        // The few folders seen last, so that most rows find their group
        // without hashing the folder or copying its bytes.
        std::vector<std::pair<QByteArrayView, TNames*>> recent;
        while (cursor->Next()) {
            if (Cancelled())
                return nullptr;
            const QByteArrayView folder = cursor->Row().Bytes(1);
            auto seen =
                std::find_if(recent.begin(), recent.end(), [&](const auto& entry) { return entry.first == folder; });
            if (seen == recent.end()) {
                auto group = rows->try_emplace(folder.toByteArray()).first;
                if (recent.size() == C_RecentFolders)
                    recent.pop_back();
                recent.emplace(recent.begin(), group->first, &group->second);
                seen = recent.begin();
            }
            const QByteArrayView name = cursor->Row().Bytes(0);
            TNames& names = *seen->second;
            names.Bytes.append(name.data(), static_cast<size_t>(name.size()));
            names.Ends.push_back(names.Bytes.size());
        }
        cursor->Close();
        transaction->Commit();
    } catch (const EFbError&) {
        lease.Discard();
        throw;
    }
    return rows;
}

std::int32_t TNV_DB_ClipCounter::CountExisting(const TRows& Rows, const TCancelled& Cancelled)
{
    std::int32_t count = 0;
    for (const auto& [folder, names] : Rows) {
        // A folder test that fails counts the folder's rows.
        bool isLibraryFolder = false;
        bool testFailed = false;
        try {
            isLibraryFolder = TNV_LibraryLayout::IsClipBinDir(QString::fromUtf8(folder));
        } catch (const std::exception&) {
            if (IsRaise.load())
                throw;
            testFailed = true;
        }
        const std::string_view prefix(folder.constData(), static_cast<size_t>(folder.size()));
        std::optional<TFolderFiles> files;
        size_t start = 0;
        for (const size_t end : names.Ends) {
            if (Cancelled())
                return -1;
            const std::string_view fileName(names.Bytes.data() + start, end - start);
            start = end;
            bool counts = testFailed;
            if (isLibraryFolder) {
                // A file directly inside its row's folder is looked up in one
                // listing of that folder instead of asking the file system for each row.
                const bool directlyInside = fileName.size() > prefix.size() + 1 && fileName.starts_with(prefix) &&
                                            fileName[prefix.size()] == '/' &&
                                            fileName.find('/', prefix.size() + 1) == std::string_view::npos;
                if (directlyInside) {
                    if (!files)
                        files.emplace(folder);
                    counts = files->Contains(fileName.substr(prefix.size() + 1));
                } else {
                    counts =
                        QFileInfo(QString::fromUtf8(fileName.data(), static_cast<qsizetype>(fileName.size()))).isFile();
                }
                counts = counts && !IsTempName(fileName);
            }
            if (counts)
                ++count;
        }
    }
    return count;
}
