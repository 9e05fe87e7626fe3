// The command line of one subcommand: its positional words and its options,
// checked against the options the subcommand declares.
#pragma once

#include <QList>
#include <QPair>
#include <QSet>
#include <QString>
#include <QStringList>

class CliArguments
{
public:
    // Options take a value ("--name value" or "--name=value") unless listed as
    // flags; "--" ends the options. False with Error() set for an unknown
    // option or a missing value.
    bool Parse(const QStringList& Words, const QSet<QString>& ValueOptions, const QSet<QString>& Flags);

    const QStringList& Positionals() const { return FPositionals; }
    bool Has(const QString& Name) const;
    // The last value given for an option, or Default.
    QString Value(const QString& Name, const QString& Default = {}) const;
    // Every value of a repeatable option, in the order given.
    QStringList Values(const QString& Name) const;
    const QString& Error() const { return FError; }

private:
    QStringList FPositionals;
    QList<QPair<QString, QString>> FOptions;
    QString FError;
};
