// Which clips a subcommand works on: a view as the main window shows it (a
// category or the awaiting-sorting bin, narrowed by level-2 options, a star
// level and tags), every clip, or packages named by path. The clips are
// listed into the index manager's current rows, and the selection is their
// positions there, as the grid's selection is.
#pragma once

#include "common/IntegerList.h"

#include <QSet>
#include <QString>
#include <QStringList>
#include <array>

class CliArguments;
class TNV_CategoryInfo_XML;
class TNV_DB_Mgr;
class TNV_DB_FieldValue_Tag;

class ViewSelection
{
public:
    static QSet<QString> ValueOptions(); // in, axis, stars, tag
    static QSet<QString> Flags();        // all
    static QString Synopsis();

    // Reads the view options; Paths (when given) name packages instead, and
    // other positionals are refused. False with Error() set on a usage error.
    bool Parse(const CliArguments& Arguments, const TNV_CategoryInfo_XML& Tree, const QStringList* Paths = nullptr);
    bool IsEmpty() const { return FLevel1 == C_NoView && FPaths.isEmpty(); }

    // Replaces the index manager's current rows by the selected clips and sets
    // Select to all of them. False with Error() set when the query failed or a
    // named package is not in the library's index.
    bool Load(TNV_DB_Mgr& DBMgr, TIntegerList& Select);
    const QString& Error() const { return FError; }

private:
    static constexpr int C_NoView = -2;
    static constexpr int C_AllClips = -1;

    void BuildFilter(TNV_DB_FieldValue_Tag& Filter) const;
    bool LoadPaths(TNV_DB_Mgr& DBMgr, TIntegerList& Select);
    bool ParseFilters(const CliArguments& Arguments, const TNV_CategoryInfo_XML& Tree);

    const TNV_CategoryInfo_XML* FTree = nullptr;
    int FLevel1 = C_NoView;
    std::array<int, 5> FAxisOption{-1, -1, -1, -1, -1};
    int FStars = -1;
    QStringList FTags;
    QStringList FPaths;
    QString FError;
};
