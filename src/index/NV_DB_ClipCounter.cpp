// The count of listable clips. Reading every row is most of its cost, so the
// rows come from the narrow table kept for it, joined by the engine into a few
// pieces read on parallel attachments; every listable row is read once
// whatever the categories asked for and kept until the next write, and the
// library's folders are listed on another thread while the rows are read.
#include "index/NV_DB_ClipCounter.h"

#include "common/DebugMode.h"
#include "common/NV_LibraryLayout.h"
#include "index/FbClient.h"
#include "index/FbCursor.h"
#include "index/FbSession.h"
#include "index/dbfrmDataModule.h"
#include "platform/FolderFileNames.h"

#include <QFileInfo>

#include <algorithm>
#include <atomic>
#include <exception>
#include <future>
#include <optional>
#include <string_view>
#include <thread>
#include <tuple>

namespace {
// Groups kept at hand while reading; most libraries have a handful of folders.
constexpr size_t C_RecentGroups = 8;

// Row numbers per piece the engine joins in one round trip: short enough for a
// cancelled count to stop soon even in a huge library.
constexpr qint64 C_NumbersPerPiece = 20000;
// Pieces are read on this many attachments at once at most.
constexpr unsigned C_MaxReaders = 4;

// The listable rows of a range of row numbers as one piece. s_filename is the
// row's identity, so every row is already distinct.
const char* const C_PieceSql =
    "SELECT LIST(b_countrow, '') FROM PPTINFO_FILES WHERE (n_listable=1) AND (n_number BETWEEN ? AND ?)";
const char* const C_SpanSql = "SELECT (SELECT MIN(n_number) FROM PPTINFO_FILES), "
                              "(SELECT MAX(n_number) FROM PPTINFO_FILES) FROM RDB$DATABASE";

// Takes the next "<length>:<bytes>" part off `text`; false when it is malformed.
bool TakePart(std::string_view& text, std::string_view& part)
{
    const size_t colon = text.find(':');
    if (colon == std::string_view::npos || colon == 0 || colon > 9)
        return false;
    size_t length = 0;
    for (const char digit : text.substr(0, colon)) {
        if (digit < '0' || digit > '9')
            return false;
        length = length * 10 + static_cast<size_t>(digit - '0');
    }
    if (length > text.size() - colon - 1)
        return false;
    part = text.substr(colon + 1, length);
    text.remove_prefix(colon + 1 + length);
    return true;
}

std::string_view View(QByteArrayView bytes)
{
    return std::string_view(bytes.data(), static_cast<size_t>(bytes.size()));
}

QByteArray Bytes(std::string_view text)
{
    return QByteArray(text.data(), static_cast<qsizetype>(text.size()));
}

// Text columns compare as the engine compares them: trailing blanks do not count.
std::string_view WithoutTrailingBlanks(std::string_view text)
{
    const size_t end = text.find_last_not_of(' ');
    return end == std::string_view::npos ? std::string_view() : text.substr(0, end + 1);
}

// The level-1 codes and texts asked for, each tested against its own list.
class TCategoryTest
{
public:
    explicit TCategoryTest(const QList<TNV_Level_Code_Text>& pairs)
    {
        for (const TNV_Level_Code_Text& pair : pairs) {
            FCodes.push_back(pair.Code.toUtf8());
            FTexts.push_back(pair.Text.toUtf8());
        }
    }

    bool Matches(const QByteArray& code, const QByteArray& text) const
    {
        return Among(code, FCodes) && Among(text, FTexts);
    }

private:
    static bool Among(const QByteArray& value, const std::vector<QByteArray>& list)
    {
        const std::string_view wanted = WithoutTrailingBlanks(View(value));
        return std::any_of(list.begin(), list.end(),
                           [&](const QByteArray& item) { return WithoutTrailingBlanks(View(item)) == wanted; });
    }

    std::vector<QByteArray> FCodes;
    std::vector<QByteArray> FTexts;
};

// The library's test for temporary files. Only names starting with "~$" can
// be one, so the others are not converted to text at all.
bool IsTempName(std::string_view fileName)
{
    return fileName.substr(fileName.find_last_of("/\\") + 1).starts_with("~$") &&
           TNV_LibraryLayout::IsTempFile(QString::fromUtf8(fileName.data(), static_cast<qsizetype>(fileName.size())));
}
} // namespace

bool TNV_DB_ClipCounter::TGroupKey::operator<(const TGroupKey& Other) const
{
    return std::tie(Folder, Code, Text) < std::tie(Other.Folder, Other.Code, Other.Text);
}

TNV_DB_ClipCounter::TNV_DB_ClipCounter() = default;
TNV_DB_ClipCounter::~TNV_DB_ClipCounter() = default;

std::int32_t TNV_DB_ClipCounter::Count(TdbfrmDataModule& Module, const QList<TNV_Level_Code_Text>& Pairs,
                                       const TCancelled& Cancelled) const
{
    const std::optional<quint64> before = Module.QuietWriteGeneration();
    std::shared_ptr<const TRows> rows;
    if (before) {
        std::lock_guard lock(FCacheLock);
        if (FCache.Rows && FCache.WriteGeneration == *before)
            rows = FCache.Rows;
    }
    TListings listings;
    if (!rows) {
        // The library's own folders hold nearly every row's file; listing them
        // takes about as long as a fifth of the reading, so it runs alongside.
        std::future<TListings> prefetch = std::async(std::launch::async, [] {
            TListings library;
            for (int index = 0; index < C_Level1Index_Count; ++index) {
                const QByteArray folder = TNV_LibraryLayout::GetClipBinDirOfLevel1Index(index).toUtf8();
                library.emplace(folder, std::make_unique<FolderFileNames>(folder));
            }
            return library;
        });
        try {
            rows = ReadRows(Module, Cancelled);
        } catch (const EFbError&) {
            if (IsRaise.load())
                throw;
            return 0;
        }
        listings = prefetch.get();
        if (!rows)
            return -1;
        const std::optional<quint64> after = Module.QuietWriteGeneration();
        if (before && after && *before == *after) {
            std::lock_guard lock(FCacheLock);
            FCache = TCache{*after, rows};
        }
    }
    return CountExisting(*rows, Pairs, listings, Cancelled);
}

std::shared_ptr<const TNV_DB_ClipCounter::TRows> TNV_DB_ClipCounter::ReadRows(TdbfrmDataModule& Module,
                                                                              const TCancelled& Cancelled)
{
    qint64 low = 0;
    qint64 high = -1;
    {
        TNV_DB_SessionLease lease = Module.Lease();
        if (!lease)
            throw EFbError(Module.LastErrorDetail());
        try {
            auto transaction = lease->Begin(TFbTransaction::fbtReadOnlySnapshot);
            auto statement = lease->Statement(*transaction, QString::fromLatin1(C_SpanSql));
            auto cursor = statement->Open(*transaction, {});
            if (cursor->Next() && !cursor->Row().IsNull(0)) {
                low = cursor->Row().Integer(0);
                high = cursor->Row().Integer(1);
            }
            cursor->Close();
            transaction->Commit();
        } catch (const EFbError&) {
            lease.Discard();
            throw;
        }
    }

    // The pieces go to a few attachments in turn, each with rows of its own;
    // a failure or a cancellation lets the others stop after their piece.
    const qint64 pieces = high < low ? 0 : (high - low) / C_NumbersPerPiece + 1;
    const auto readers = static_cast<unsigned>(
        std::clamp<qint64>(pieces, 1, std::clamp(std::thread::hardware_concurrency(), 1u, C_MaxReaders)));
    std::vector<TRows> parts(readers);
    // Whatever a reader throws is carried to this thread and thrown here once
    // all of them are joined; an exception leaving a thread would end the process.
    std::vector<std::exception_ptr> errors(readers);
    std::atomic<qint64> next = 0;
    std::atomic<bool> stop = false;
    const TCancelled stopped = [&] { return stop.load() || Cancelled(); };
    const auto read = [&](unsigned reader) {
        TNV_DB_SessionLease lease = Module.Lease();
        try {
            if (!lease)
                throw EFbError(Module.LastErrorDetail());
            auto transaction = lease->Begin(TFbTransaction::fbtReadOnlySnapshot);
            auto statement = lease->Statement(*transaction, QString::fromLatin1(C_PieceSql));
            for (qint64 piece = next++; piece < pieces && !stopped(); piece = next++) {
                const qint64 from = low + piece * C_NumbersPerPiece;
                auto cursor = statement->Open(*transaction, {from, std::min(high, from + C_NumbersPerPiece - 1)});
                const QByteArray joined = cursor->Next() ? cursor->Blob(0) : QByteArray();
                cursor->Close();
                if (!AddPiece(joined, parts[reader], stopped))
                    break;
            }
            transaction->Commit();
        } catch (...) {
            errors[reader] = std::current_exception();
            if (lease)
                lease.Discard();
        }
        try {
            if (errors[reader] || Cancelled())
                stop = true;
        } catch (...) {
            errors[reader] = std::current_exception();
            stop = true;
        }
    };
    std::vector<std::thread> helpers;
    for (unsigned reader = 1; reader < readers; ++reader)
        helpers.emplace_back(read, reader);
    read(0);
    for (std::thread& helper : helpers)
        helper.join();
    for (const std::exception_ptr& error : errors)
        if (error)
            std::rethrow_exception(error);
    if (Cancelled())
        return nullptr;

    auto rows = std::make_shared<TRows>(std::move(parts.front()));
    for (size_t reader = 1; reader < parts.size(); ++reader) {
        for (auto& [key, names] : parts[reader]) {
            TNames& into = (*rows)[key];
            const size_t offset = into.Bytes.size();
            into.Bytes += names.Bytes;
            for (const size_t end : names.Ends)
                into.Ends.push_back(offset + end);
        }
    }
    return rows;
}

bool TNV_DB_ClipCounter::AddPiece(const QByteArray& Joined, TRows& Rows, const TCancelled& Cancelled)
{
    // The few groups seen last, so that most rows find theirs without
    // searching the map or copying the folder's bytes.
    std::vector<std::pair<const TGroupKey*, TNames*>> recent;
    std::string_view rest = View(Joined);
    std::string_view folder, code, text, name;
    while (!rest.empty()) {
        if (Cancelled())
            return false;
        if (!TakePart(rest, folder) || !TakePart(rest, code) || !TakePart(rest, text) || !TakePart(rest, name))
            throw EFbError(QStringLiteral("the index holds an unreadable file entry"));
        auto seen = std::find_if(recent.begin(), recent.end(), [&](const auto& entry) {
            return View(entry.first->Folder) == folder && View(entry.first->Code) == code &&
                   View(entry.first->Text) == text;
        });
        if (seen == recent.end()) {
            auto group = Rows.try_emplace(TGroupKey{Bytes(folder), Bytes(code), Bytes(text)}).first;
            if (recent.size() == C_RecentGroups)
                recent.pop_back();
            recent.emplace(recent.begin(), &group->first, &group->second);
            seen = recent.begin();
        }
        TNames& names = *seen->second;
        names.Bytes.append(name);
        names.Ends.push_back(names.Bytes.size());
    }
    return true;
}

std::int32_t TNV_DB_ClipCounter::CountExisting(const TRows& Rows, const QList<TNV_Level_Code_Text>& Pairs,
                                               TListings& Listings, const TCancelled& Cancelled)
{
    const TCategoryTest category(Pairs);
    std::int32_t count = 0;
    for (const auto& [key, names] : Rows) {
        if (!category.Matches(key.Code, key.Text))
            continue;
        const QByteArray& folder = key.Folder;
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
        const std::string_view prefix = View(folder);
        const FolderFileNames* files = nullptr;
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
                    if (!files) {
                        std::unique_ptr<FolderFileNames>& listing = Listings[folder];
                        if (!listing)
                            listing = std::make_unique<FolderFileNames>(folder);
                        files = listing.get();
                    }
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
