/*
 * Takes the session off the database and brings it back, windows and user first on the way out,
 * the connection first on the way in.
 */
#include "model/DatabaseReconnect.h"

#include <QCoreApplication>

#include "data/User.h"
#include "data/dmOSCEADOData.h"
#include "data/dmUser.h"
#include "model/Globals.h"
#include "model/MainWindowPort.h"

void DisconnectDatabase()
{
    MainWindowPort().CloseChildForms();
    if (Globals().Logon()) {
        if (TdmUser* users = TdmUser::Instance()) {
            Globals().User().LogoutUser(&users->dsADOUser());
        }
    }
    // Closed after the logout, which may still have something to store.
    if (TdmOSCEADOData* data = TdmOSCEADOData::Instance()) {
        data->CloseDatabase();
    }
}

bool ReconnectDatabase()
{
    if (TdmOSCEADOData* data = TdmOSCEADOData::Instance()) {
        data->Connect();
    }
    if (!Globals().LoginUser(false)) {
        QCoreApplication::quit();
        return false;
    }
    return true;
}
