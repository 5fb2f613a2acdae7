/*
 * Decides at start-up whether the conversion has to run, and afterwards records its outcome in the
 * session and the data-link file. The type dtMSDE lets the start-up go on; another type opens the
 * conversion.
 */
#include "conversion/DatabaseCheck.h"

#include <QGuiApplication>

#include "foundation/UdlFile.h"
#include "model/Globals.h"
#include "model/SessionInteraction.h"

bool CheckDatabaseAtStartup(TGlobals& session, ISessionInteraction& interaction)
{
    session.GetGlobals(false, false);
    // Checked after GetGlobals, so the held key wins over the loaded type.
    if (QGuiApplication::queryKeyboardModifiers().testFlag(Qt::ControlModifier)) {
        session.SetDatabaseType(dtParadox);
    }
    if (session.DatabaseType() == dtMSDE) {
        return true;
    }
    return interaction.RunDatabaseConversion(false);
}

bool FinishDatabaseConversion(TGlobals& session, bool converted, bool fromConnect, const QString& connectionString)
{
    if (converted) {
        WriteUdlFile(session.UDLFileName(), connectionString);
        session.SetDatabaseType(dtMSDE);
        session.SetGlobals(false);
        return true;
    }
    if (!fromConnect) {
        session.SetDatabaseType(dtMSDE);
        return true;
    }
    return false;
}
