#pragma once

#include <QTest>

#include "tests/support/EventWait.h"

// The Qt Test files of one folder build into one program; each file adds its test under its own file name
// (TestLogin for TestLogin.cpp), and the program runs the one named first on its command line, in a process of its
// own, so each file is still a test of its own that fails and is named alone:
//
//     qtest_data_ui TestLogin [Qt Test options]
namespace TestSupport
{
    using TQtTestRun = int (*)(int argc, char* argv[]);

    // Adds the test of the file at sourcePath, run by run as a program's main would run it.
    bool AddQtTest(const char* sourcePath, TQtTestRun run);
} // namespace TestSupport

// The waits of QTRY_VERIFY and QTRY_COMPARE end after Qt's 5 s, which a loaded machine may need for a window to
// show or a timer to fire: every test waits up to TestSupport::EventWaitMs for its condition instead.

#undef QTRY_VERIFY
#define QTRY_VERIFY(expr) QTRY_VERIFY_WITH_TIMEOUT(expr, TestSupport::EventWaitMs)
#undef QTRY_VERIFY2
#define QTRY_VERIFY2(expr, messageExpression)                                                                          \
    QTRY_VERIFY2_WITH_TIMEOUT(expr, messageExpression, TestSupport::EventWaitMs)
#undef QTRY_COMPARE
#define QTRY_COMPARE(expr, expected) QTRY_COMPARE_WITH_TIMEOUT(expr, expected, TestSupport::EventWaitMs)

// In place of QTEST_MAIN: the same application object and test run, added to the folder's program. The names carry
// a counter, as the files of a folder may be compiled as one unit.
#define VT_QTEST_CONCAT_TOKENS(a, b) a##b
#define VT_QTEST_CONCAT(a, b) VT_QTEST_CONCAT_TOKENS(a, b)
#define VT_QTEST_MAIN(TestObject) VT_QTEST_MAIN_NAMED(TestObject, VT_QTEST_CONCAT(RunQtTest, __COUNTER__))
#define VT_QTEST_MAIN_NAMED(TestObject, name)                                                                          \
    static int name(int argc, char* argv[])                                                                            \
    {                                                                                                                  \
        QT_PREPEND_NAMESPACE(QTest::Internal::callInitMain)<TestObject>();                                             \
        QTEST_MAIN_SETUP()                                                                                             \
        TestObject tc;                                                                                                 \
        QTEST_SET_MAIN_SOURCE_PATH                                                                                     \
        return QTest::qExec(&tc, argc, argv);                                                                          \
    }                                                                                                                  \
    VT_QTEST_RUN(name)

// For a file whose test needs its own application object: run takes the place of its main.
#define VT_QTEST_RUN(run) VT_QTEST_RUN_NAMED(run, VT_QTEST_CONCAT(QtTestAdded, __COUNTER__))
#define VT_QTEST_RUN_NAMED(run, name) [[maybe_unused]] static const bool name = TestSupport::AddQtTest(__FILE__, run);
