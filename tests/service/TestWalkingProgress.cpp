/*
 * Checks how the walking bar moves, colours and times its band, and how the progress window reacts
 * to cancelling. Some tests call WalkStep directly, so no timer is involved, and compare positions
 * or grabbed pixels. The timer tests let the event loop run and watch Position and Walking
 * instead. The window tests send key and mouse events to a shown form. Each test that needs a bar
 * or a form builds its own, so no state passes from one test to the next.
 */
#include <QLabel>
#include <QPushButton>
#include <QtTest>

#include "service/kvProgressForm.h"
#include "service/tzWalkingProgress.h"
#include "tests/support/QtTestMain.h"

// The walking bar and the progress window that carries it.
class TestWalkingProgress final : public QObject
{
    Q_OBJECT

private slots:
    // QtTest runs a slot once for each row of the slot with the same name plus _data, so the two
    // must be renamed together.
    void positions_data();
    void positions();
    void stripeColours_data();
    void stripeColours();
    void bandStartsAtBackColourAndWrapsRound();
    void walksUntilSwitchedOff();
    void intervalChangedWhileActiveTakesEffectAtOnce();
    void zeroIntervalStandsStill();
    void cancelTurnsIntoPleaseWait();
    void cancelWithHideActionHidesTheWindow();
    void screenshot();
};

void TestWalkingProgress::positions_data()
{
    QTest::addColumn<int>("step");
    QTest::addColumn<QList<int>>("expected");
    QList<int> byThree;
    for (int position = 3; position <= 99; position += 3) {
        byThree.append(position);
    }
    // The next step would give 102, and reaching 100 or more puts the position back to 0, not to
    // the remainder 2. The step 40 row shows the same: 80 + 40 = 120 gives 0, not 20.
    byThree.append(0);
    QTest::addRow("step 3: 34 positions") << 3 << byThree;
    QTest::addRow("step 40") << 40 << QList<int> {40, 80, 0, 40};
    QTest::addRow("step 100 stays at 0") << 100 << QList<int> {0, 0, 0};
    QTest::addRow("step 250 stays at 0") << 250 << QList<int> {0, 0};
}

void TestWalkingProgress::positions()
{
    QFETCH(int, step);
    QFETCH(QList<int>, expected);
    TtzWalkingProgress bar;
    bar.SetStep(static_cast<quint16>(step));
    QCOMPARE(bar.Position(), 0);
    QList<int> positions;
    for (qsizetype i = 0; i < expected.size(); ++i) {
        bar.WalkStep();
        positions.append(bar.Position());
    }
    QCOMPARE(positions, expected);
}

void TestWalkingProgress::stripeColours_data()
{
    QTest::addColumn<QColor>("from");
    QTest::addColumn<QColor>("to");
    QTest::addColumn<int>("stripe");
    QTest::addColumn<QColor>("expected");
    // The expected values follow from + (to - from) * (stripe + 1) / 255 in each channel. Stripe 0
    // is therefore already one part away from the start colour, here 255 * 1 / 255 = 1, and stripe
    // 254 is exactly the end colour.
    QTest::addRow("black to white, first") << QColor(Qt::black) << QColor(Qt::white) << 0 << QColor(1, 1, 1);
    QTest::addRow("black to white, last") << QColor(Qt::black) << QColor(Qt::white) << 254 << QColor(255, 255, 255);
    // 255 - 255 * 128 / 255 = 127.
    QTest::addRow("white to black, middle") << QColor(Qt::white) << QColor(Qt::black) << 127 << QColor(127, 127, 127);
    // (0x06 - 0x77) * 1 / 255 = -0.445 rounds to 0; (0x1C - 0x95) / 255 = -0.475 to 0; (0x62 - 0xF7) / 255 to -1.
    QTest::addRow("default colours, first")
        << QColor(0x77, 0x95, 0xF7) << QColor(0x06, 0x1C, 0x62) << 0 << QColor(0x77, 0x95, 0xF6);
    QTest::addRow("default colours, last")
        << QColor(0x77, 0x95, 0xF7) << QColor(0x06, 0x1C, 0x62) << 254 << QColor(0x06, 0x1C, 0x62);
}

void TestWalkingProgress::stripeColours()
{
    QFETCH(QColor, from);
    QFETCH(QColor, to);
    QFETCH(int, stripe);
    QFETCH(QColor, expected);
    QCOMPARE(TtzWalkingProgress::GradientStripeColor(from, to, stripe), expected);
}

void TestWalkingProgress::bandStartsAtBackColourAndWrapsRound()
{
    TtzWalkingProgress bar;
    bar.resize(514, 10); // inner area 512 by 8: each half 256 pixels, every one of its 255 stripes at least 1 wide
    bar.SetBackColor(Qt::black);
    bar.SetForeColor(Qt::white);
    const QImage atStart = bar.grab().toImage();
    // The left half runs from black to white, the right half back; the sunken edge surrounds the band.
    QCOMPARE(QColor(atStart.pixel(1, 4)), TtzWalkingProgress::GradientStripeColor(Qt::black, Qt::white, 0));
    // The 1 in each x skips the edge. Pixel 255 is the last of the left half and 256 the first of
    // the right half, so this check and the next fix the turning point in the middle.
    QCOMPARE(QColor(atStart.pixel(1 + 255, 4)), QColor(Qt::white));
    QCOMPARE(QColor(atStart.pixel(1 + 256, 4)), TtzWalkingProgress::GradientStripeColor(Qt::white, Qt::black, 0));
    QCOMPARE(QColor(atStart.pixel(1 + 511, 4)), QColor(Qt::black));
    QVERIFY(QColor(atStart.pixel(0, 4)) != TtzWalkingProgress::GradientStripeColor(Qt::black, Qt::white, 0));

    bar.SetStep(25);
    bar.WalkStep(); // shifted right by 128 of 512 pixels
    const QImage shifted = bar.grab().toImage();
    // The first 384 pixels of the old band must reappear 128 further right. The 128 pushed out on
    // the right must come in again on the left, which the second loop checks.
    for (int x = 0; x < 384; ++x) {
        QCOMPARE(shifted.pixel(1 + 128 + x, 4), atStart.pixel(1 + x, 4));
    }
    for (int x = 0; x < 128; ++x) {
        QCOMPARE(shifted.pixel(1 + x, 4), atStart.pixel(1 + 384 + x, 4));
    }
}

void TestWalkingProgress::walksUntilSwitchedOff()
{
    TtzWalkingProgress bar;
    bar.SetInterval(5);
    bar.SetActive(true);
    QVERIFY(bar.Walking());
    QTRY_VERIFY(bar.Position() > 0);
    bar.SetActive(false);
    QVERIFY(!bar.Walking());
    // No events run between switching off and this reading, so a later change could only come from
    // a timer that is still running. The wait below is ten intervals long.
    const int stopped = bar.Position();
    QTest::qWait(50);
    QCOMPARE(bar.Position(), stopped);
}

void TestWalkingProgress::intervalChangedWhileActiveTakesEffectAtOnce()
{
    TtzWalkingProgress bar;
    // A minute is far longer than the five seconds QTRY_VERIFY waits by default, so movement seen
    // below must come from the new interval.
    bar.SetInterval(60000);
    bar.SetActive(true);
    QCoreApplication::processEvents();
    bar.SetInterval(5);
    QTRY_VERIFY(bar.Position() > 0);
}

void TestWalkingProgress::zeroIntervalStandsStill()
{
    // A timer of 0 ms would fire at every idle moment of the event loop and keep a core busy.
    TtzWalkingProgress bar;
    bar.SetInterval(0);
    bar.SetActive(true);
    QVERIFY(!bar.Walking());
    QTest::qWait(20);
    QCOMPARE(bar.Position(), 0);
    // The bar is still active from before, so a usable interval alone must set it walking, without
    // another SetActive.
    bar.SetInterval(5);
    QVERIFY(bar.Walking());
}

void TestWalkingProgress::cancelTurnsIntoPleaseWait()
{
    TkvProgressForm form;
    int cancelled = 0;
    form.SetOnCancel([&cancelled] { ++cancelled; });
    form.show();
    QVERIFY(form.WalkingProgress()->Active());
    // The key goes to the form, not to the button, and must still run the cancel callback.
    QTest::keyClick(&form, Qt::Key_Escape);
    QCOMPARE(form.CancelButton()->text(), QStringLiteral("Please wait..."));
    QVERIFY(!form.CancelButton()->isEnabled());
    QCOMPARE(cancelled, 1);
    // A second press has no further effect, and the window stays.
    QTest::keyClick(&form, Qt::Key_Escape);
    QTest::mouseClick(form.CancelButton(), Qt::LeftButton);
    QCOMPARE(cancelled, 1);
    QVERIFY(form.isVisible());
}

void TestWalkingProgress::cancelWithHideActionHidesTheWindow()
{
    TkvProgressForm form;
    // No cancel callback is set in this test, so hiding has to work without one.
    form.SetCancelAction(TkvProgressForm::caHide);
    form.show();
    QTest::mouseClick(form.CancelButton(), Qt::LeftButton);
    QVERIFY(!form.isVisible());
}

void TestWalkingProgress::screenshot()
{
    const QString folder = qEnvironmentVariable("VT_SCREENSHOT_DIR");
    if (folder.isEmpty()) {
        QSKIP("Set VT_SCREENSHOT_DIR to keep a picture of the progress window.");
    }
    TkvProgressForm form;
    form.setWindowTitle(QStringLiteral("Exams update"));
    form.SetDescription(QStringLiteral("Checking for a newer version of Exams..."));
    form.show();
    QTest::qWait(400);
    // Saving does not create folders, so a folder that does not exist fails the test instead of
    // skipping it.
    QVERIFY(form.grab().save(folder + QStringLiteral("/progress.png")));
}

// The moc include after this line is needed because the Q_OBJECT class is declared in a source
// file, not in a header.
VT_QTEST_MAIN(TestWalkingProgress)
#include "TestWalkingProgress.moc"
