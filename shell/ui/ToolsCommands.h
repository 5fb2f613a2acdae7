#pragma once

#include <memory>

#include <QObject>

class TOSCE;
class TfrmOSCEMain;
class TfrmOptions;

// The Tools menu's commands that the main window runs itself: the options of the program and of the current
// examination, the examination template's options, database maintenance, the installed sheet and exam types, and
// the audit log with its upkeep.
// Bound to the window's actions when made. After the options changed the database, the program connects to the
// new one, reads its settings and definitions and asks for a new log-on; a failed connection ends the program with
// a non-zero exit code, a refused log-on with 0. After the connection to the database server was lost, Reconnect
// in the error box makes the connection again as database maintenance does around a restore.
class TToolsCommands final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TToolsCommands)

public:
    explicit TToolsCommands(TfrmOSCEMain& window);
    ~TToolsCommands() override;

private:
    void Options();
    void ExamTemplateOptions();
    void Maintain();
    void Sheets();
    void ViewAuditLog();
    void AuditMaintain();
    // Connects to the database the options dialog chose and logs on again; false when the program is to end.
    bool Reconnect(const TfrmOptions& dialog);
    // Lets go of the lost connection everywhere, connects and logs on again, re-reads the session's settings and
    // shows the examinations.
    void ReconnectAfterLoss();
    // The session's current examination loaded over the examination table; none when no examination is current
    // or it no longer exists.
    std::unique_ptr<TOSCE> LoadCurrentExam() const;

    TfrmOSCEMain& FWindow;
};
