// SearchPageSource: ClipTextFollower's search (rebuilding a missing index
// first) and TNV_DB_FileRows for the rows.
#include "windows/SearchPageSource.h"

#include "index/NV_DB_FileRows.h"
#include "library/ClipTextFollower.h"

// Each source makes its own ClipTextFollower, and ReadProgress is handed on to it unchanged.
SearchPageSource::SearchPageSource(TNV_DB_Mgr& DBMgr, TdbfrmDataModule* DataModule, const QString& Query,
                                   const TNV_DB_FieldValue_Tag& Filter, std::function<void(int Read)> ReadProgress)
    : FDBMgr(&DBMgr),
      FDataModule(DataModule),
      FQuery(Query),
      FFilter(Filter),
      FFollower(std::make_shared<ClipTextFollower>(DataModule))
{
    FFollower->SetReadProgress(std::move(ReadProgress));
}

bool SearchPageSource::operator()(int RowFrom, int RowTo, bool& IsOver, const std::atomic<bool>& Stopping)
{
    // Set first, so a failed search ends the listing instead of asking for more pages.
    IsOver = true;
    // The range is 1-based and inclusive: RowFrom 21 and RowTo 40 ask for 20 hits starting at
    // offset 20. A reversed range still asks for one hit.
    const int count = std::max(1, RowTo - RowFrom + 1);
    int total = 0;
    QString error;
    bool rebuilt = false;
    const std::vector<TClipTextHit> hits =
        FFollower->Search(FQuery, {FFilter}, std::max(0, RowFrom - 1), count, total, error, rebuilt, Stopping);
    if (!error.isEmpty())
        return false;
    QStringList names;
    for (const TClipTextHit& hit : hits)
        names << hit.FileName;
    // Fewer hits than asked means this was the last page: for example, 20 asked and 7 returned
    // sets IsOver.
    IsOver = static_cast<int>(hits.size()) < count;
    // The result is whether the rows could be read. IsOver stays as set even when this fails.
    return TNV_DB_FileRows::Append(*FDBMgr, FDataModule, names);
}
