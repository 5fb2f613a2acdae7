/*
 * Exercises a number box with spin buttons through its text, its value, its keys and its mouse
 * clicks. The text is what the control displays and parses, so most tests set one side and read
 * the other: SetValue clamps and formats, Value() parses. Formatting follows the default locale
 * and refused input is counted as beeps, both of which are shared by the whole program, so init
 * resets them before each test.
 */
#include <QLocale>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include "foundation/ui/MessageBox.h"
#include "foundation/ui/RTSpinButton.h"
#include "foundation/ui/RTSpinEdit.h"
#include "foundation/ui/TimerSpeedButton.h"
#include "tests/support/QtTestMain.h"

class TestRTSpinEdit : public QObject
{
    Q_OBJECT

private slots:

    void init()
    {
        // The expected texts use a point as decimal separator. One test switches the default to
        // German, and this line undoes that for the next.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
        TMessageBox::ResetCounters();
    }

    void newControlShowsZeroAndSteps()
    {
        TRTSpinEdit edit;
        QCOMPARE(edit.text(), QStringLiteral("0"));
        edit.UpClick();
        QCOMPARE(edit.text(), QStringLiteral("1"));
        // Changing the decimal places rewrites the text at once. The two clicks down then go from
        // 1 through 0 to -1, since a new control has no bounds.
        edit.SetDecimalPlaces(2);
        QCOMPARE(edit.text(), QStringLiteral("1.00"));
        edit.DownClick();
        edit.DownClick();
        QCOMPARE(edit.text(), QStringLiteral("-1.00"));
    }

    void clamping_data()
    {
        QTest::addColumn<double>("minValue");
        QTest::addColumn<double>("maxValue");
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("shown");
        QTest::addRow("above the maximum") << 1.0 << 10.0 << 15.0 << QStringLiteral("10");
        QTest::addRow("below the minimum") << 1.0 << 10.0 << -3.0 << QStringLiteral("1");
        QTest::addRow("inside the bounds") << 1.0 << 10.0 << 7.0 << QStringLiteral("7");
        QTest::addRow("no bounds when both are 0") << 0.0 << 0.0 << -3.0 << QStringLiteral("-3");
        // Bounds count only when they differ: with 5 and 5 the value 100 stays, although it lies
        // above both.
        QTest::addRow("equal bounds clamp nothing") << 5.0 << 5.0 << 100.0 << QStringLiteral("100");
    }

    void clamping()
    {
        QFETCH(double, minValue);
        QFETCH(double, maxValue);
        QFETCH(double, value);
        QFETCH(QString, shown);
        TRTSpinEdit edit;
        edit.SetMinValue(minValue);
        edit.SetMaxValue(maxValue);
        // The value is set last so that it meets both bounds; with 1 and 10, a value of 15 becomes
        // 10 and -3 becomes 1.
        edit.SetValue(value);
        QCOMPARE(edit.text(), shown);
    }

    void textThatIsNoNumberReadsAsMinValue()
    {
        TRTSpinEdit edit;
        edit.SetMinValue(2);
        edit.SetMaxValue(9);
        edit.SetDecimalPlaces(1);
        // A lone minus sign is a normal state while typing, so setText leaves it as it is. Only
        // reading the value turns it into the minimum, 2.
        edit.setText(QStringLiteral("-"));
        QCOMPARE(edit.Value(), 2.0);
        edit.SetValue(edit.Value()); // what leaving the box does
        QCOMPARE(edit.text(), QStringLiteral("2.0"));
    }

    void userDecimalSeparator()
    {
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        TRTSpinEdit edit;
        edit.SetDecimalPlaces(2);
        edit.SetValue(1.5);
        QCOMPARE(edit.text(), QStringLiteral("1,50"));
        // Reading follows the same locale as writing, so the comma is parsed as the decimal
        // separator and gives 2.25.
        edit.setText(QStringLiteral("2,25"));
        QCOMPARE(edit.Value(), 2.25);
    }

    void clearingRaisesNoChangeAndKeepsTheValue()
    {
        TRTSpinEdit edit;
        edit.SetValue(4);
        QSignalSpy changes(&edit, &TRTSpinEdit::Change);
        // An empty box counts as unfinished input: no change is reported and Value() keeps giving
        // 4.
        edit.clear();
        QCOMPARE(changes.count(), 0);
        QCOMPARE(edit.Value(), 4.0);
        // The comparison is with the last reported text, not with the empty one in between, so
        // clearing and retyping the same number stays silent. The 5 is the first real change.
        edit.setText(QStringLiteral("4"));
        QCOMPARE(changes.count(), 0); // same as the last reported text
        edit.setText(QStringLiteral("5"));
        QCOMPARE(changes.count(), 1);
    }

    void readOnlyBeepsKeepsValueAndStillReportsTheClick()
    {
        TRTSpinEdit edit;
        edit.SetValue(3);
        edit.setReadOnly(true);
        QSignalSpy clicks(&edit, &TRTSpinEdit::ButtonClick);
        // In a read-only control each click beeps and leaves the 3 alone, yet the signal still
        // goes out. Its argument is false for up and true for down.
        edit.UpClick();
        edit.DownClick();
        QCOMPARE(edit.Value(), 3.0);
        QCOMPARE(TMessageBox::BeepCount(), 2);
        QCOMPARE(clicks.count(), 2);
        QCOMPARE(clicks.at(0).at(0).toBool(), false);
        QCOMPARE(clicks.at(1).at(0).toBool(), true);
    }

    void keyFilter_data()
    {
        QTest::addColumn<bool>("editorEnabled");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<int>("beeps");
        QTest::addRow("digits and separator") << true << QStringLiteral("12.5") << QStringLiteral("12.5") << 0;
        QTest::addRow("letters refused") << true << QStringLiteral("1a2") << QStringLiteral("12") << 1;
        QTest::addRow("signs pass") << true << QStringLiteral("-3") << QStringLiteral("-3") << 0;
        // With the editor off even digits are refused, one beep for each key, so two keys give two
        // beeps and the box stays empty.
        QTest::addRow("editor off refuses digits") << false << QStringLiteral("12") << QString() << 2;
    }

    void keyFilter()
    {
        QFETCH(bool, editorEnabled);
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QFETCH(int, beeps);
        TRTSpinEdit edit;
        edit.SetEditorEnabled(editorEnabled);
        // A new control shows 0, which would otherwise mix with the typed keys. Clearing from code
        // works even when the editor is off.
        edit.clear();
        QTest::keyClicks(&edit, typed);
        QCOMPARE(edit.text(), shown);
        QCOMPARE(TMessageBox::BeepCount(), beeps);
    }

    void editorOffRefusesBackspaceAndPaste()
    {
        TRTSpinEdit edit;
        edit.SetEditorEnabled(false);
        edit.setText(QStringLiteral("12"));
        // The cursor goes behind the 2, so that Backspace would have a character to delete if it
        // were let through.
        edit.end(false);
        QTest::keyClick(&edit, Qt::Key_Backspace);
        QCOMPARE(edit.text(), QStringLiteral("12"));
        QCOMPARE(TMessageBox::BeepCount(), 1);
        QTest::keySequence(&edit, QKeySequence::Paste);
        QCOMPARE(edit.text(), QStringLiteral("12"));
    }

    void arrowKeysStepAndEnterRewrites()
    {
        TRTSpinEdit edit;
        edit.SetDecimalPlaces(1);
        // Steps follow the increment: up gives 0.5, and two steps down go through 0 to -0.5.
        edit.SetIncrement(0.5);
        QTest::keyClick(&edit, Qt::Key_Up);
        QCOMPARE(edit.text(), QStringLiteral("0.5"));
        QTest::keyClick(&edit, Qt::Key_Down);
        QTest::keyClick(&edit, Qt::Key_Down);
        QCOMPARE(edit.text(), QStringLiteral("-0.5"));
        edit.setText(QStringLiteral("7"));
        // Text set from code stays as given, so the box holds 7 until Enter reads the number and
        // writes it back with one decimal place.
        QTest::keyClick(&edit, Qt::Key_Return);
        QCOMPARE(edit.text(), QStringLiteral("7.0"));
    }

    void getAndSetValueHooks()
    {
        TRTSpinEdit edit;
        // The two hooks must undo each other: one adds the unit to the formatted text, the other
        // removes it before the number is parsed. Without the second, the text would not read as
        // 40.
        edit.SetOnSetValue([](QString& text) { text += QStringLiteral(" %"); });
        edit.SetOnGetValue([](QString& text) { text.remove(QStringLiteral(" %")); });
        edit.SetValue(40);
        QCOMPARE(edit.text(), QStringLiteral("40 %"));
        QCOMPARE(edit.Value(), 40.0);
    }

    void heldButtonRepeats()
    {
        // The repeat timer is fired by hand, so that a slow machine cannot add or drop a step.
        TRTSpinEdit edit;
        edit.resize(80, 24);
        edit.show();
        QVERIFY(QTest::qWaitForWindowExposed(&edit));
        TTimerSpeedButton* up = edit.Button()->UpButton();
        QTest::mousePress(up, Qt::LeftButton);
        QCOMPARE(edit.Value(), 1.0); // at the press
        // The timer is a child of the button, so it can be found without access to the button's
        // private parts.
        auto* repeat = up->findChild<QTimer*>();
        QVERIFY(repeat != nullptr);
        QVERIFY(repeat->isActive());
        QCOMPARE(repeat->interval(), TTimerSpeedButton::InitRepeatPause);
        // Raises the timer's signal directly, which runs the repeat step before the next line. The
        // first one takes the value from 1 to 2 and switches the timer from the long first pause
        // to the repeat pause.
        QVERIFY(QMetaObject::invokeMethod(repeat, "timeout"));
        QCOMPARE(edit.Value(), 2.0); // the first pause
        QCOMPARE(repeat->interval(), TTimerSpeedButton::RepeatPause);
        QVERIFY(QMetaObject::invokeMethod(repeat, "timeout"));
        QVERIFY(QMetaObject::invokeMethod(repeat, "timeout"));
        QCOMPARE(edit.Value(), 4.0); // then every pause
        // Releasing stops the timer and adds no step of its own, so the value stays at 4: one from
        // the press and three from the timer.
        QTest::mouseRelease(up, Qt::LeftButton);
        QVERIFY(!repeat->isActive());
        QCOMPARE(edit.Value(), 4.0);
    }

    void tooLowControlGrowsToItsMinimum()
    {
        TRTSpinEdit edit;
        // A height of 3 is below what the control needs, so the resize ends at exactly the minimum
        // height.
        edit.resize(80, 3);
        QVERIFY(edit.height() > 3);
        QCOMPARE(edit.height(), edit.minimumHeight());
    }
};

VT_QTEST_MAIN(TestRTSpinEdit)
#include "TestRTSpinEdit.moc"
