#pragma once

#include <QString>

#include "platform/sql/SqlDialect.h"

// The connection texts of the data modules: "File Name=" followed by a data-link file (the form the program
// keeps), or the data-link file's pairs themselves ("Provider=SQLite;Data Source=...").

// The prefix of a connection text that names a data-link file.
QString DataLinkConnectionPrefix();
// "File Name=" followed by the file.
QString DataLinkConnection(const QString& dataLinkFileName);
// Where the connection text points. Raises EInOutError when the named data-link file cannot be read and
// EUdlError when it names a provider this program cannot use.
TSqlConnectionParams ConnectionParamsOf(const QString& connection);
