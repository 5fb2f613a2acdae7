#pragma once

#include <utility>

#include "platform/sql/SqlError.h"
#include "foundation/Exceptions.h"

// The SQL layer below the foundation raises ESqlError; the program catches EDatabaseError. These turn one into the
// other where foundation and data code calls the SQL layer.

// Raises the SQL layer's failure as EDatabaseError, keeping the driver's words.
[[noreturn]] void RaiseDatabaseError(const ESqlError& error);

// Runs work and turns a failure of the SQL layer into EDatabaseError.
template <class TWork> decltype(auto) WithDatabaseErrors(TWork&& work)
{
    try {
        return std::forward<TWork>(work)();
    } catch (const ESqlError& error) {
        RaiseDatabaseError(error);
    }
}
