// SelectionCommand: the shared option set and clip lookup.
#include "cli/SelectionCommand.h"

#include "cli/CliSession.h"
#include "cli/ViewSelection.h"
#include "library/NV_PPTControlCenter.h"

// The same view options as list, taken from ViewSelection.
QSet<QString> SelectionCommand::ValueOptions() const
{
    return ViewSelection::ValueOptions();
}

QSet<QString> SelectionCommand::Flags() const
{
    return ViewSelection::Flags();
}

// Packages goes to Parse, so paths combine with the view options. A selection with neither is a
// usage error, and a Load failure is reported through Failed.
int SelectionCommand::SelectClips(CliSession& Session, const CliArguments& Arguments, const QStringList& Packages,
                                  TIntegerList& Select) const
{
    ViewSelection view;
    if (!view.Parse(Arguments, *Session.ControlCenter().CategoryInfo_XML(), &Packages))
        return UsageError(view.Error());
    if (view.IsEmpty())
        return UsageError(QStringLiteral("name the clips by path, by --in CATEGORY or by --all"));
    if (!view.Load(*Session.ControlCenter().DBMgr(), Select))
        return Failed(view.Error());
    return cesOk;
}
