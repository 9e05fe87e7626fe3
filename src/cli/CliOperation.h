// One long operation of a subcommand, set up as every command runs one: its
// stop flags lowered and raised by the first Ctrl+C, the progress run started
// and drawn as a line under a label. All of it ends with Finish() or with the
// object; whether a stop was asked for can still be read afterwards.
#pragma once

#include "cli/ProgressLine.h"
#include "cli/StopSignal.h"
#include "platform/ProgressRun.h"

#include <QString>
#include <atomic>
#include <initializer_list>
#include <optional>

class CliSession;

class CliOperation
{
public:
    // Flags are the operation's own stop flags (at most three).
    CliOperation(CliSession& Session, const QString& Label, std::initializer_list<std::atomic<bool>*> Flags);
    ~CliOperation();
    CliOperation(const CliOperation&) = delete;
    CliOperation& operator=(const CliOperation&) = delete;

    // Erases the progress line, ends the run and gives Ctrl+C back its
    // ending of the process.
    void Finish();

    // Raised by Ctrl+C while the operation ran.
    const std::atomic<bool>& StopFlag() const { return FStop; }
    bool Stopped() const { return FStop; }

private:
    std::atomic<bool> FStop{false};
    std::optional<StopSignal> FSignal;
    std::optional<ProgressRun> FRun;
    std::optional<ProgressLine> FLine;
};
