// "search": the clips whose slides or notes hold the words, with the slide
// and a few words around the first hit.
#pragma once

#include "cli/CliCommand.h"

class SearchCommand : public CliCommand
{
public:
    QString Name() const override { return QStringLiteral("search"); }
    QString Synopsis() const override;
    QString Description() const override;
    QSet<QString> ValueOptions() const override;
    QSet<QString> Flags() const override;
    int Run(CliSession& Session, const CliArguments& Arguments) override;
};
