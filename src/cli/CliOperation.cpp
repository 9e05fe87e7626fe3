// CliOperation: the stop signal and progress display of one operation.
#include "cli/CliOperation.h"

#include "cli/CliSession.h"

#include <vector>

CliOperation::CliOperation(CliSession& Session, const QString& Label, std::initializer_list<std::atomic<bool>*> Flags)
{
    std::vector<std::atomic<bool>*> armed{&FStop};
    for (std::atomic<bool>* flag : Flags) {
        *flag = false;
        armed.push_back(flag);
    }
    FSignal.emplace(armed);
    FRun.emplace(Session.Progress());
    FLine.emplace(Session.Progress(), Label);
}

CliOperation::~CliOperation()
{
    Finish();
}

void CliOperation::Finish()
{
    // The reverse of the order of construction, as for members.
    FLine.reset();
    FRun.reset();
    FSignal.reset();
}
