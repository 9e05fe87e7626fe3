// Counting the listable clips of a set of level-1 categories: the names and
// categories of all listable rows are read, kept while nothing is written,
// and each file is looked up in one listing of its folder.
#pragma once

#include "index/NV_DB_FieldValue_Tag.h"

#include <QByteArray>
#include <QList>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

class FolderFileNames;
class TdbfrmDataModule;

class TNV_DB_ClipCounter
{
public:
    // Polled between rows; true stops the count.
    using TCancelled = std::function<bool()>;

    TNV_DB_ClipCounter();
    ~TNV_DB_ClipCounter();
    TNV_DB_ClipCounter(const TNV_DB_ClipCounter&) = delete;
    TNV_DB_ClipCounter& operator=(const TNV_DB_ClipCounter&) = delete;

    // The rows whose level-1 code is among the codes and whose level-1 text is
    // among the texts of `Pairs`, that are enabled, not marked deleted, present
    // and not in error, whose file exists directly in a library folder and is
    // not a temporary file. -1 when cancelled, 0 when the rows cannot be read.
    std::int32_t Count(TdbfrmDataModule& Module, const QList<TNV_Level_Code_Text>& Pairs,
                       const TCancelled& Cancelled) const;

private:
    // The rows of one folder (s_filepath) and category, all UTF-8 as stored.
    struct TGroupKey
    {
        QByteArray Folder;
        QByteArray Code;
        QByteArray Text;
        bool operator<(const TGroupKey& Other) const;
    };
    // Their file names (s_filename), end to end.
    struct TNames
    {
        std::string Bytes;
        std::vector<size_t> Ends;
    };
    // A map, so that groups stay where they are while others are added.
    using TRows = std::map<TGroupKey, TNames>;
    using TListings = std::map<QByteArray, std::unique_ptr<FolderFileNames>>;

    struct TCache
    {
        quint64 WriteGeneration = 0;
        std::shared_ptr<const TRows> Rows;
    };

    // Null when cancelled; throws EFbError when the rows cannot be read.
    static std::shared_ptr<const TRows> ReadRows(TdbfrmDataModule& Module, const TCancelled& Cancelled);
    // Adds the rows of one piece the engine joined; false when cancelled,
    // EFbError for a piece that cannot be read.
    static bool AddPiece(const QByteArray& Joined, TRows& Rows, const TCancelled& Cancelled);
    // -1 when cancelled. Folders missing from `Listings` are listed on demand.
    static std::int32_t CountExisting(const TRows& Rows, const QList<TNV_Level_Code_Text>& Pairs, TListings& Listings,
                                      const TCancelled& Cancelled);

    mutable std::mutex FCacheLock;
    mutable TCache FCache;
};
