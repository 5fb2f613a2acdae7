/*
 * Tests three pieces of the splash window directly, without going through the library's exports.
 * Configuration values are read through singletons after a freshly compiled resource file has been
 * loaded into them. The scrolling label is driven first by hand, tick by tick, and then by its own
 * timer. The mouse sequence is fed to the window's helper as points, and its effect is read from
 * the window.
 */
#include <QPushButton>
#include <QtTest>

#include "service/ScrollingLabel.h"
#include "service/kvConfiguration.h"
#include "service/kvResources.h"
#include "service/kvSplashAbout.h"
#include "service/kvSplashHelper.h"
#include "tests/service/ResourceFile.h"
#include "tests/support/QtTestMain.h"

// The parts of the splash window behind its exports: the places read from the configuration, the scrolling credits
// and the hidden mouse sequence.
class TestSplashParts final : public QObject
{
    Q_OBJECT

private slots:
    void configurationLinesEndInAnyOfTheThreeWays();
    void creditsReenterFromTheBottom();
    void zeroDelayStopsScrollingAtTheTop();
    void crossingsBetweenTheHalvesRevealTheHiddenText();
};

void TestSplashParts::configurationLinesEndInAnyOfTheThreeWays()
{
    TResourceFile resources;
    QVERIFY(resources.Build(
        {{QStringLiteral("Configuration"),
          "SplashLineSpacing=20\r\nSplashBetaTop=30\rSplashBetaLeft=$28\nSplashButtonText=Parts\r\n"}}));
    // Loading comes before the reads below, whose values come from the Configuration entry of this
    // file.
    QVERIFY(TkvResources::Instance().Load(resources.FileName()));
    TkvConfiguration& config = TkvConfiguration::Instance();
    QCOMPARE(config.ConfigInt(QStringLiteral("SplashLineSpacing"), 0), 20);
    QCOMPARE(config.ConfigInt(QStringLiteral("SplashBetaTop"), 0), 30);
    // The dollar sign marks a hexadecimal number: $28 is 2 * 16 + 8 = 40.
    QCOMPARE(config.ConfigInt(QStringLiteral("SplashBetaLeft"), 0), 40);
    QCOMPARE(config.ConfigValue(QStringLiteral("SplashButtonText")), QStringLiteral("Parts"));
    // A key that is absent gives the caller's default.
    QCOMPARE(config.ConfigInt(QStringLiteral("SplashModulesTop"), -1), -1);
}

void TestSplashParts::creditsReenterFromTheBottom()
{
    TScrollingLabel label;
    label.resize(100, 40);
    label.SetText(QStringLiteral("line"));
    label.SetTextHeight(10); // also restarts at the label's height
    QCOMPARE(label.Offset(), 40);
    QSignalSpy ticks(&label, &TScrollingLabel::Ticked);
    // The text has left the top once offset + 10 + 40 < 0, that is at offset -51.
    label.SetOffset(-50);
    // At -50 the sum is exactly 0 and the text still counts as inside. This tick moves it to -51,
    // the sum becomes -1, and the same tick puts it back to 40, so -51 is never seen from outside.
    label.Tick();
    QCOMPARE(label.Offset(), 40);
    label.Tick();
    QCOMPARE(label.Offset(), 39);
    // The tick that restarts the text is signalled like an ordinary one.
    QCOMPARE(ticks.size(), 2);
}

void TestSplashParts::zeroDelayStopsScrollingAtTheTop()
{
    TScrollingLabel label;
    label.resize(100, 40);
    label.SetOffset(25);
    label.SetDelay(1);
    // Getting from 25 to below 20 takes six steps of one pixel, so the timer must have fired
    // repeatedly.
    QTRY_VERIFY(label.Offset() < 20);
    label.SetDelay(0);
    QCOMPARE(label.Offset(), 0);
    // Long enough for many ticks at the earlier delay of 1, had the timer kept running.
    QTest::qWait(30);
    QCOMPARE(label.Offset(), 0);
}

void TestSplashParts::crossingsBetweenTheHalvesRevealTheHiddenText()
{
    TkvSplashAbout splash(nullptr, TkvSplashAbout::sfComponents, {});
    // The window must be visible, or the check at the end that the button is hidden would pass for
    // any button.
    splash.show();
    TkvSplashHelper* helper = splash.Helper();
    const QPoint left(10, 10);
    const QPoint right(splash.width() - 10, 10);
    // Staying in one half counts once.
    helper->TrackMouse(left);
    helper->TrackMouse(left);
    QCOMPARE(helper->Crossings(), 1);
    // The first point already counted as one, so HiddenThreshold - 1 changes of side remain. With
    // a threshold of 4 they would be right, left, right, bringing the count to 2, 3 and 4. The
    // label is checked before each move, so it must still be absent one crossing short of the
    // threshold.
    for (int i = 1; i < TkvSplashHelper::HiddenThreshold; ++i) {
        QVERIFY(splash.CreditsLabel() == nullptr);
        helper->TrackMouse(i % 2 == 1 ? right : left);
    }
    QCOMPARE(helper->Crossings(), TkvSplashHelper::HiddenThreshold);
    QVERIFY(splash.CreditsLabel() != nullptr);
    QCOMPARE(splash.CreditsLabel()->Text(), TkvSplashHelper::HiddenText());
    QVERIFY(!splash.findChild<QPushButton*>(QStringLiteral("btnComponents"))->isVisible());
}

VT_QTEST_MAIN(TestSplashParts)
#include "TestSplashParts.moc"
