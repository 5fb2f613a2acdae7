#pragma once

// The answer to a question asked once for many records; the "to all" forms hold for the rest of the run.
enum TYesNoToAll
{
    ynNone,
    ynYes,
    ynYesToAll,
    ynNo,
    ynNoToAll,
    ynSkip,
    ynSkipAll,
};
