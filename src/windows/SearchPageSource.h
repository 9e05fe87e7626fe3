// The pages of a search view for the grid worker: the text index's hits for
// the words, narrowed by the view's filter, turned into the index's rows in
// the order of the hits. Runs on the grid worker's thread with a text index
// object of its own.
#pragma once

#include "index/NV_DB_FieldValue_Tag.h"

#include <QString>

#include <atomic>
#include <functional>
#include <memory>

class ClipTextFollower;
class TNV_DB_Mgr;
class TdbfrmDataModule;

class SearchPageSource
{
public:
    // ReadProgress, when given, is called on the worker's thread with how
    // many packages a rebuild or catch-up of the text index has read.
    SearchPageSource(TNV_DB_Mgr& DBMgr, TdbfrmDataModule* DataModule, const QString& Query,
                     const TNV_DB_FieldValue_Tag& Filter, std::function<void(int Read)> ReadProgress = {});

    // Appends the rows of hits RowFrom..RowTo (1-based); IsOver once no more
    // hits follow. False when the search or the rows could not be read.
    bool operator()(int RowFrom, int RowTo, bool& IsOver, const std::atomic<bool>& Stopping);

private:
    TNV_DB_Mgr* FDBMgr;
    TdbfrmDataModule* FDataModule;
    QString FQuery;
    TNV_DB_FieldValue_Tag FFilter;
    std::shared_ptr<ClipTextFollower> FFollower;
};
