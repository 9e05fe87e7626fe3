// One subcommand of the tool: its name, its usage line, the options it
// accepts and its work; plus the exit statuses and the output helpers every
// subcommand shares (results on standard output, messages on standard error).
#pragma once

#include <QSet>
#include <QString>

class CliArguments;
class CliSession;
class TNV_PPTFile_Mgr;

enum CliExitStatus : int {
    cesOk = 0,
    cesFailed = 1, // the operation failed or was stopped
    cesUsage = 2,
};

class CliCommand
{
public:
    virtual ~CliCommand() = default;

    virtual QString Name() const = 0;
    // The arguments part of the usage line and a one-line description.
    virtual QString Synopsis() const = 0;
    virtual QString Description() const = 0;
    virtual QSet<QString> ValueOptions() const { return {}; }
    virtual QSet<QString> Flags() const { return {}; }
    // Whether the work needs the index database open.
    virtual bool NeedsIndex() const { return true; }
    virtual int Run(CliSession& Session, const CliArguments& Arguments) = 0;

    static void Out(const QString& Line);
    // "共计 %d 个" when every selected clip was done, else the form with the
    // successes and failures counted against the selection.
    static QString CountLine(int Selected, int Done);
    static void Err(const QString& Line);
    // Prints the message and returns the matching status.
    int UsageError(const QString& Message) const;
    int Failed(const QString& Message) const;
    // One package the operation left alone, and why ("not written", "read-only").
    void NotDone(const QString& File, const QString& What, const QString& Reason) const;
    // The packages an import or rescan could not put in place.
    void ReportNotPlaced(const TNV_PPTFile_Mgr& Mgr) const;
};
