#pragma once

#include <memory>

#include <QList>
#include <QPointer>
#include <QSqlDatabase>

#include "model/ui/SessionDialogs.h"
#include "shell/ActionCatalogue.h"
#include "tests/model/SessionFixture.h"

class TfrmCandChild;
class TfrmExamChild;
class TfrmOSCEMain;
class TfrmStationChild;
class TfrmUserChild;

namespace TestSupport
{
    class TTempHome;
} // namespace TestSupport

// What examination 7 holds besides itself, and its status (an esInactive examination may be edited).
struct TLostConnectionRows
{
    int ExamStatus = 0;
    int Stations = 0;
    int Candidates = 0;
    int Examiners = 0;
};

// The main window over a session on the PostgreSQL test server, with its examination, station, candidate and user
// lists, whose session the test ends from its own: examination 7 "Finals" with the rows asked for, log-on switched off
// (the administrator is taken without a box), the examinations shown. A test derives from it beside QObject, skips when
// no server runs, opens it in init and closes it in cleanup.
class TLostConnectionFixture : protected TSessionFixture
{
protected:
    TLostConnectionFixture();
    ~TLostConnectionFixture();
    TLostConnectionFixture(const TLostConnectionFixture&) = delete;
    TLostConnectionFixture& operator=(const TLostConnectionFixture&) = delete;

    // False, with the test failed, when the examinations did not show.
    bool OpenMainWindow(const TLostConnectionRows& rows);
    void CloseMainWindow();

    void Trigger(TActionId id);
    // Shows the list and selects the rows given in the candidate or examiner list, the first station in the station
    // list; what it lists is what is stored.
    void ShowView(TActionId view, const QList<int>& selected = {});
    // Ends the session of the program's main connection from the test's own.
    void EndProgramSession();
    int StoredRows(TActionId view);
    int ListedRows(TActionId view);
    // The program's main connection, as it is now (a reconnect makes a new one).
    static QSqlDatabase MainDb();

    std::unique_ptr<TestSupport::TTempHome> FHome;
    std::unique_ptr<TestSupport::TTestDatabase> FDatabase;
    std::unique_ptr<TfrmOSCEMain> FWindow;
    QPointer<TfrmExamChild> FExams;
    QPointer<TfrmStationChild> FStations;
    QPointer<TfrmCandChild> FCands;
    QPointer<TfrmUserChild> FUsersView;

private:
    TSessionDialogs FSessionDialogs;
};
