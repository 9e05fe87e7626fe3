// Rows of named clips, in the order named: the rows of a view that is not a
// listing of the table, such as the clips a text search found.
#pragma once

#include <QStringList>

class TNV_DB_Mgr;
class TdbfrmDataModule;

class TNV_DB_FileRows
{
public:
    // Appends to the manager's current rows the row of each file name that a
    // listing would show (stored, enabled, not removed, present, no error),
    // in the given order and without thumbnails; names without such a row are
    // left out. False when the index could not be read.
    static bool Append(TNV_DB_Mgr& DBMgr, TdbfrmDataModule* DataModule, const QStringList& FileNames);
};
