// "classify": sets the category, level-2 options, star level or tags of clips
// named by path or by a view, writing the packages and the index.
#pragma once

#include "cli/SelectionCommand.h"

class ClassifyChange;
class CategoryLookup;
class TIntegerList;
class TNV_PPTFile_Mgr;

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
    // packages written by the last write that ran.
    int Write(TNV_PPTFile_Mgr& Mgr, const ClassifyChange& Change, const CategoryLookup& Lookup,
              TIntegerList& Select) const;
};
