// ListCommand: listing a view through the index manager's paged query.
#include "cli/ListCommand.h"

#include "cli/CliArguments.h"
#include "cli/CliSession.h"
#include "cli/RowPrinter.h"
#include "cli/ViewSelection.h"
#include "index/NV_DB_Mgr.h"
#include "library/NV_PPTControlCenter.h"

// The view's own syntax comes first, so any option ViewSelection adds to its Synopsis appears in
// this usage line too.
QString ListCommand::Synopsis() const
{
    return ViewSelection::Synopsis() + QStringLiteral(" [--json | --paths]");
}

QString ListCommand::Description() const
{
    return QStringLiteral("list the clips of a category or of the awaiting-sorting bin, with the main window's "
                          "filters");
}

QSet<QString> ListCommand::ValueOptions() const
{
    return ViewSelection::ValueOptions();
}

QSet<QString> ListCommand::Flags() const
{
    return ViewSelection::Flags() + QSet<QString>{QStringLiteral("json"), QStringLiteral("paths")};
}

int ListCommand::Run(CliSession& Session, const CliArguments& Arguments)
{
    ViewSelection view;
    // Parse resolves category names against the control center's category tree, and its error text
    // becomes the usage message.
    if (!view.Parse(Arguments, *Session.ControlCenter().CategoryInfo_XML()))
        return UsageError(view.Error());
    if (view.IsEmpty())
        return UsageError(QStringLiteral("name a view with --in CATEGORY, or --all"));
    // Both flags pick the output format, and the chain below would quietly prefer JSON, so asking
    // for both is refused up front.
    if (Arguments.Has(QStringLiteral("json")) && Arguments.Has(QStringLiteral("paths")))
        return UsageError(QStringLiteral("--json and --paths exclude each other"));
    TIntegerList select;
    TNV_DB_Mgr& db = *Session.ControlCenter().DBMgr();
    if (!view.Load(db, select))
        return Failed(view.Error());
    RowPrinter printer;
    // Rows are printed in the index manager's order, from position 0 to Count() as it stands after
    // Load.
    for (int index = 0; index < db.Count(); ++index)
        printer.Add(*db.Items(index));
    // --json is checked before --paths, and a table is printed when neither is given.
    printer.Print(Arguments.Has(QStringLiteral("json"))    ? RowPrinter::rpfJson
                  : Arguments.Has(QStringLiteral("paths")) ? RowPrinter::rpfPaths
                                                           : RowPrinter::rpfTable);
    return cesOk;
}
