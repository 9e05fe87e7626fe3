// What changes with every write of a row, as one short text: the row's update
// time and its package's last write time, as wall-clock digits. A cache that
// keeps the stamp of each row it holds finds the rows that changed since by
// comparing stamps with the index.
#pragma once

#include <QDateTime>
#include <QHash>
#include <QString>

#include <optional>

class TdbfrmDataModule;

class TNV_DB_RowStamps
{
public:
    // On the data module's index (the process's one when null).
    explicit TNV_DB_RowStamps(TdbfrmDataModule* Module);

    static QString Stamp(const QDateTime& UpdateTime, const QDateTime& LastWriteTime);

    // The file name and stamp of every row a listing would show (stored,
    // enabled, not removed, present, no error); nothing when the index
    // cannot be read.
    std::optional<QHash<QString, QString>> Listable() const;

private:
    TdbfrmDataModule* FModule;
};
