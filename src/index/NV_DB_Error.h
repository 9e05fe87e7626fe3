// The error the index passes on to its callers where it does not report by its
// result: the batch write, and opening the database in debug mode.
#pragma once

#include <stdexcept>

class ENV_DB_Error : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};
