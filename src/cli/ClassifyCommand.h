// "classify": sets the category, level-2 options, star level or tags of clips
// named by path or by a view, writing the packages and the index.
#pragma once

#include "cli/SelectionCommand.h"

#include <QDateTime>
#include <QList>
#include <QStringList>
#include <atomic>

class ClassifyChange;
class CategoryLookup;
class TIntegerList;
class TNV_PPTFile_Mgr;
class TNV_DB_Mgr;

class ClassifyCommand : public SelectionCommand
{
public:
    QString Name() const override { return QStringLiteral("classify"); }
    QString Synopsis() const override;
    QString Description() const override;
    QSet<QString> ValueOptions() const override;
    int Run(CliSession& Session, const CliArguments& Arguments) override;

private:
    // The flags/stars/tags write, then the category move; Done counts the
    // packages written by the last write that ran; Stop is the operation's
    // Ctrl+C flag.
    int Write(TNV_PPTFile_Mgr& Mgr, const ClassifyChange& Change, const CategoryLookup& Lookup, TIntegerList& Select,
              const std::atomic<bool>& Stop) const;

    // What each selected row says of its package before a write: a write
    // that succeeds stamps the row and, for a move, renames it.
    struct RowMarks
    {
        QStringList files;
        QList<QDateTime> stamps;
    };
    static RowMarks Marks(const TNV_DB_Mgr& Db, const TIntegerList& Select);
    // Names each package the write left alone with its reason; TargetFolder
    // is the category folder of a move, empty for a write in place.
    void ReportNotWritten(const TNV_DB_Mgr& Db, const TIntegerList& Select, const RowMarks& Before,
                          const QString& TargetFolder, int Failures) const;
};
