/*
 * Brings the program up: builds the application object, fills in its name and version details from
 * the version table, then sets icon theme, tag log and help mode before RunVantrel takes over,
 * whose result is the exit code.
 */
#include "foundation/CommandLineSwitches.h"
#include "foundation/VersionTable.h"
#include "foundation/ui/HelpSystem.h"
#include "shell/ui/Application.h"
#include "shell/ui/ProgramIcons.h"
#include "shell/ui/Startup.h"

int main(int argc, char* argv[])
{
    TApplication app(argc, argv);
    QApplication::setOrganizationName(QString::fromLatin1(VersionTable::CompanyName));
    QApplication::setApplicationName(QString::fromLatin1(VersionTable::ProductName));
    QApplication::setApplicationVersion(QString::fromLatin1(VersionTable::ProductVersion));
    // The rest of the version block, for the service library's about box and update check.
    app.setProperty("InternalName", QString::fromLatin1(VersionTable::InternalName));
    app.setProperty("LegalCopyright", QString::fromLatin1(VersionTable::LegalCopyright));

    UseProgramIconTheme();

    // QApplication::arguments() needs the application object, so the switches cannot be read
    // before app exists.
    const TCommandLineSwitches switches(QApplication::arguments());
    switches.StartTagLog();
    THelpSystem::SetDesignerMode(switches.HelpContextDesigner());
    return RunVantrel();
}
