/*
 * Checks the boxes that report a problem to the user. Each test hands TMessageBox its answers in
 * advance, makes the call that shows the boxes, then reads back how many were shown and the last
 * text. Those counters are shared by all the tests, so init clears them before each one.
 */
#include <QTest>

#include "foundation/Exceptions.h"
#include "foundation/ui/ErrorDetails.h"
#include "foundation/ui/MessageBox.h"
#include "tests/support/QtTestMain.h"

class TestErrorDetails : public QObject
{
    Q_OBJECT

private slots:

    void init()
    {
        TMessageBox::ResetCounters();
    }

    void offersDetails_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<int>("shown");
        QTest::addColumn<QString>("lastText");
        QTest::addRow("Yes shows the exception")
            << int(QMessageBox::Yes) << 2 << QStringLiteral("Table \"exams\" is locked");
        QTest::addRow("No shows nothing more")
            << int(QMessageBox::No) << 1
            << QStringLiteral("Could not save.\n\nDo you want to see the details of this problem ?");
    }

    void offersDetails()
    {
        QFETCH(int, answer);
        QFETCH(int, shown);
        QFETCH(QString, lastText);
        // The first answer goes to the question, the Ok to the box with the exception text. With
        // No only one box appears, so the question itself is the last text.
        TMessageBox::SetNextAnswers({static_cast<QMessageBox::StandardButton>(answer), QMessageBox::Ok});
        const EDatabaseError error(QStringLiteral("Table \"exams\" is locked"));
        ShowErrorDetails(QStringLiteral("Could not save."), &error);
        QCOMPARE(TMessageBox::ShownCount(), shown);
        QCOMPARE(TMessageBox::LastText(), lastText);
    }

    void withoutException()
    {
        // With no exception passed there are no details to offer, so the message appears without
        // the question added.
        TMessageBox::SetNextAnswers({QMessageBox::Ok});
        ShowErrorDetails(QStringLiteral("Nothing to print."));
        QCOMPARE(TMessageBox::ShownCount(), 1);
        QCOMPARE(TMessageBox::LastText(), QStringLiteral("Nothing to print."));
    }

    void foreignException()
    {
        TMessageBox::SetNextAnswers({QMessageBox::Ok});
        ShowException(std::runtime_error("disk full"));
        QCOMPARE(TMessageBox::LastText(), QStringLiteral("disk full"));
    }
};

VT_QTEST_MAIN(TestErrorDetails)
#include "TestErrorDetails.moc"
