// "export DIR ...": copies of the selected clips' packages into a folder, as the
// export dialog makes them.
#pragma once

#include "cli/SelectionCommand.h"

class TIntegerList;
class TNV_DB_Mgr;

class ExportCommand : public SelectionCommand
{
public:
    QString Name() const override { return QStringLiteral("export"); }
    QString Synopsis() const override;
    QString Description() const override;
    int Run(CliSession& Session, const CliArguments& Arguments) override;

private:
    static QSet<QString> EntriesOf(const QString& Dir);
    // Names each selected package the export did not copy, and why.
    void ReportNotExported(const TNV_DB_Mgr& Db, const TIntegerList& Select, const QString& Dir,
                           const QSet<QString>& Before) const;
};
