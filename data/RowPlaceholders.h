#pragma once

#include <QString>

// The statements a dataset writes rows with take their values by name, ":p0", ":p1", ... in the order of the
// positions: bound by a name made once, a value spares the SQL layer making up a name for each positional bind,
// which costs a row of many columns more than executing the statement.

// The name of the parameter at a position (from 0).
const QString& RowPlaceholder(int position);
// The statement with its positional parameters ("?", outside quotes) named in order.
QString NameRowPlaceholders(const QString& sql);
