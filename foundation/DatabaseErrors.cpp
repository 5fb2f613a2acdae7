#include "foundation/DatabaseErrors.h"

void RaiseDatabaseError(const ESqlError& error)
{
    throw EDatabaseError(error.Message());
}
