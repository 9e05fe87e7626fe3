// The library's change counter: every operation raises it once its rows are
// committed, so that what a machine keeps of the rows for itself (the text
// index of the slides) can tell that someone else, on another machine or in
// another process, changed the library since it last looked.
#pragma once

#include <QtGlobal>

#include <optional>

class TdbfrmDataModule;

class TNV_DB_ChangeCounter
{
public:
    // On the data module's index (the process's one when null).
    explicit TNV_DB_ChangeCounter(TdbfrmDataModule* Module);

    // The counter's value; nothing when the index cannot be read.
    std::optional<qint64> Current() const;
    // Raises the counter by one and gives its new value; nothing on failure.
    std::optional<qint64> Raise() const;

private:
    std::optional<qint64> Step(int By) const;

    TdbfrmDataModule* FModule;
};
