// The program's process-wide objects: the shared start-up order with the
// desktop's launcher entry as the taskbar; the index is connected after the
// single-instance check.
#pragma once

#include "library/ProcessObjects.h"

class SlidoraProcess : public ProcessObjects
{
public:
    SlidoraProcess();

    // The configuration holds at least one category.
    bool HasCategories() const;
};
