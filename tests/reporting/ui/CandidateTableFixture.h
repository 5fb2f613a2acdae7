#pragma once

#include <memory>

#include "data/twTable.h"
#include "model/Globals.h"
#include "tests/reporting/RecordingReportWindows.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/TestEnvironment.h"

// The candidate table the dialogs of the reports filter: a session object whose candidates are called "Student",
// a SQLite database of the program's tables as the main connection with candidates N1 Ann, N2 Bob and N3 Cid of
// examination 1, the table over them, and a main window of examination 1 that a test registers and gives a picker.
class TCandidateTableFixture
{
protected:
    void MakeCandidateTable();
    // Unregisters the main window and releases the table, the database and the session.
    void CloseCandidateTable();

    std::unique_ptr<TestSupport::TTempHome> FHome;
    std::unique_ptr<TGlobals> FGlobals;
    std::unique_ptr<TestSupport::TTestDatabase> FDatabase;
    std::unique_ptr<TtwTable> FCands;
    TRecordingMainWindow FWindow;
};
