/*
 * Turns a connection text into connection parameters, by way of a data-link file or of the pairs
 * in the text itself.
 */
#include "data/ConnectionString.h"

#include "foundation/UdlFile.h"

QString DataLinkConnectionPrefix()
{
    return QStringLiteral("File Name=");
}

QString DataLinkConnection(const QString& dataLinkFileName)
{
    return DataLinkConnectionPrefix() + dataLinkFileName;
}

TSqlConnectionParams ConnectionParamsOf(const QString& connection)
{
    TUdlFile udl;
    const QString prefix = DataLinkConnectionPrefix();
    if (connection.startsWith(prefix, Qt::CaseInsensitive)) {
        // The text "file name= /a/b.udl" loads /a/b.udl.
        udl.LoadFromFile(connection.mid(prefix.size()).trimmed());
    } else {
        udl.SetConnectionString(connection);
    }
    return udl.ConnectionParams();
}
