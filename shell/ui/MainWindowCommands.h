#pragma once

#include <QObject>

class TfrmOSCEMain;
class TServiceLibrary;

// The commands the main window runs itself rather than through a child window: installing definition archives the
// user picks, converting another legacy database or merging one into the database in use, leaving the program, logging
// off and on again, and the Help menu with the service library's about box and update check. Bound to the window's
// actions when made; without the service library the about box and the update check stay disabled.
class TMainWindowCommands final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TMainWindowCommands)

public:
    TMainWindowCommands(TfrmOSCEMain& window, const TServiceLibrary* service);

private:
    void AddDefinitionFiles();
    void ConvertDatabase();
    void MergeDatabase();
    void RunConversion(bool merge);
    void FileExit();
    void LogOff();
    void ShowHelp();
    void ShowUserGuide();
    void ShowWebsite();
    void ShowSupport();
    void CheckForUpdates();
    void ShowAbout();

    TfrmOSCEMain& FWindow;
    const TServiceLibrary* FService = nullptr;
};
