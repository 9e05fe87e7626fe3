// Finding clips that hold the same content under other names: groups of equal
// content keys, and the clips an import's packages already match.
#pragma once

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

class TdbfrmDataModule;

// Clips of one content, by their paths in name order.
struct TNV_DB_DuplicateGroup
{
    QString ContentKey;
    QStringList FileNames;
};

class TNV_DB_DuplicateFinder
{
public:
    explicit TNV_DB_DuplicateFinder(TdbfrmDataModule& Module);

    // Every content held by more than one clip (a row that is enabled, not
    // marked deleted, present, not in error, whose file exists), ordered by
    // the first path of each group. Nothing when the index cannot be read.
    std::optional<std::vector<TNV_DB_DuplicateGroup>> Groups() const;
    // For each package of an import (its key and its own path, at the same
    // positions), the path of a clip other than the package itself that holds
    // the same content; empty where there is none or the key is empty.
    // Nothing when the index cannot be read.
    std::optional<QStringList> Holders(const QStringList& Keys, const QStringList& Selves) const;

private:
    TdbfrmDataModule& FModule;
};
