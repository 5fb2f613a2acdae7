/*
 * Opens and closes the splash and about window through the loaded library and inspects the live
 * widgets in the same process. The slots share one library, loaded in initTestCase, and one
 * temporary home, so a cached picture or a changed setting can carry over from slot to slot. A
 * slot shows the window with a sum of flags, fetches it with Splash() and checks its child widgets
 * by object name. cleanup then closes what is still open and waits until it is freed, because
 * Splash() gives null unless exactly one such window exists.
 */
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QStandardPaths>
#include <QVariant>
#include <QtTest>

#include "tests/service/CorbelinLibrary.h"
#include "tests/support/QtTestMain.h"
#include "tests/support/TestEnvironment.h"

namespace
{
    TkvWindowHandle PressedSplash = 0;

    void RecordButton(TkvWindowHandle splash)
    {
        PressedSplash = splash;
    }
} // namespace

// The splash and about window as the examination manager drives it: through the library's exports.
class TestSplashWindow final : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void flags_data();
    void flags();
    void showReplacesTheOpenWindowWithoutFading();
    void hideWithNoWindowOpenReturnsOne();
    void hideFadesOutAndForgetsTheWindow();
    void hideCutsAFadeInShort();
    void showFreesAWindowFadingOut();
    void linesShowTheHostsTexts();
    void thePictureIsDecodedOnceAndReadBackAtTheNextShow();
    void aKeptPictureCutShortWhileTheBoxIsOpenLeavesThePictureShown();
    void creditsScrollWithMacrosReplaced();
    void componentsButtonCallsTheCallback();
    void screenshot();

private:
    static QList<QWidget*> SplashWindows();
    static QWidget* Splash();

    // The splash keeps its decoded picture in the user's cache folder.
    TestSupport::TTempHome FHome;
    // Filled in initTestCase. FHome is declared first, so the temporary home exists before the
    // library is loaded and is still there while this member is destroyed.
    std::unique_ptr<TCorbelinLibrary> FLibrary;
};

void TestSplashWindow::initTestCase()
{
    QCoreApplication::setApplicationName(QStringLiteral("Exams"));
    QCoreApplication::setOrganizationName(QStringLiteral("Tarnwick Test"));
    QCoreApplication::setApplicationVersion(QStringLiteral("4.2.1.7"));
    qApp->setProperty("LegalCopyright", QStringLiteral("Copyright (C) Test"));
    FLibrary = std::make_unique<TCorbelinLibrary>();
    QVERIFY2(FLibrary->IsLoaded(), qPrintable(FLibrary->ErrorString()));
}

// Qt Test runs this after each slot and data row, also after a failed one. The wait keeps a window
// that is still being closed out of the next slot's count.
void TestSplashWindow::cleanup()
{
    FLibrary->HideSplashAbout(0);
    QTRY_VERIFY(SplashWindows().isEmpty());
}

QList<QWidget*> TestSplashWindow::SplashWindows()
{
    QList<QWidget*> windows;
    const QList<QWidget*> topLevel = QApplication::topLevelWidgets();
    for (QWidget* widget : topLevel) {
        if (widget->objectName() == QLatin1String("TkvSplashAbout")) {
            windows.append(widget);
        }
    }
    return windows;
}

QWidget* TestSplashWindow::Splash()
{
    const QList<QWidget*> windows = SplashWindows();
    // Null also when two windows exist, so a QVERIFY on the result catches a window left over as
    // well as a missing one.
    return windows.size() == 1 ? windows.first() : nullptr;
}

void TestSplashWindow::flags_data()
{
    // The flags add up: 13 is 1 + 4 + 8 and 20 is 4 + 16. In these rows 4 makes a click close the
    // window and shows the mark, 16 takes the mark away but leaves the click working, and 8 shows
    // the button. 1 changes none of the three columns.
    QTest::addColumn<int>("flags");
    QTest::addColumn<bool>("closeMark");
    QTest::addColumn<bool>("clickCloses");
    QTest::addColumn<bool>("button");
    QTest::addRow("start-up, 1") << 1 << false << false << false;
    QTest::addRow("about, 13") << 13 << true << true << true;
    QTest::addRow("click closes, 4") << 4 << true << true << false;
    QTest::addRow("click closes without mark, 20") << 20 << false << true << false;
    QTest::addRow("no mark alone, 16") << 16 << false << false << false;
}

void TestSplashWindow::flags()
{
    QFETCH(int, flags);
    QFETCH(bool, closeMark);
    QFETCH(bool, clickCloses);
    QFETCH(bool, button);

    QCOMPARE(FLibrary->ShowSplashAbout(0, flags), 0);
    const QPointer<QWidget> splash = Splash();
    QVERIFY(splash);
    QVERIFY(splash->isVisible());
    QVERIFY(splash->windowFlags().testFlag(Qt::FramelessWindowHint));
    QVERIFY(splash->windowFlags().testFlag(Qt::Tool));
    auto* close = splash->findChild<QLabel*>(QStringLiteral("lblClose"));
    QVERIFY(close);
    QCOMPARE(close->isVisible(), closeMark);
    const auto* components = splash->findChild<QPushButton*>(QStringLiteral("btnComponents"));
    QCOMPARE(components->isVisible(), button);
    // The button shown is see-through on the picture, not white on white.
    QCOMPARE(!components->styleSheet().isEmpty(), button);

    // A click on the close mark (or on the picture) closes the window only with flag 4.
    QTest::mouseClick(close, Qt::LeftButton);
    // The click went to the label itself, also in the rows where the mark is hidden; with flags 20
    // it must still close the window.
    if (clickCloses) {
        QTRY_VERIFY(splash.isNull());
    } else {
        // Staying open gives no event to wait for, so the event loop gets a fixed 50 ms in which a
        // wrong close would show.
        QTest::qWait(50);
        QVERIFY(splash);
        QVERIFY(splash->isVisible());
    }
}

void TestSplashWindow::showReplacesTheOpenWindowWithoutFading()
{
    QCOMPARE(FLibrary->ShowSplashAbout(0, 0), 0);
    const QPointer<QWidget> first = Splash();
    QVERIFY(first);
    // Freed at once: a faded or closed window would only go when the event loop next runs.
    QCOMPARE(FLibrary->ShowSplashAbout(0, 4), 0);
    QVERIFY(first.isNull());
    QCOMPARE(SplashWindows().size(), 1);
}

void TestSplashWindow::hideWithNoWindowOpenReturnsOne()
{
    QVERIFY(SplashWindows().isEmpty());
    // The 1 does not tell whether a window was open: hideFadesOutAndForgetsTheWindow gets the same
    // value when a fade out begins.
    QCOMPARE(FLibrary->HideSplashAbout(0), 1);
    QCOMPARE(FLibrary->HideSplashAbout(1), 1);
}

void TestSplashWindow::hideFadesOutAndForgetsTheWindow()
{
    // Shown at once, still see-through: the fade in goes on in the event loop.
    QCOMPARE(FLibrary->ShowSplashAbout(0, 1), 0);
    const QPointer<QWidget> splash = Splash();
    QVERIFY(splash);
    QVERIFY(splash->isVisible());
    QVERIFY(splash->windowOpacity() < 1.0);
    // The fade in must be complete first, otherwise an opacity below 1.0 measured later could come
    // from it and not from the fade out.
    QTRY_COMPARE(splash->windowOpacity(), 1.0);

    // The hide returns while the window fades out; it closes half a second later and is forgotten.
    QElapsedTimer clock;
    // Started before the hide, so the time covers the whole fade; the limit of 450 ms leaves some
    // room below the half second.
    clock.start();
    QCOMPARE(FLibrary->HideSplashAbout(1), 1);
    QVERIFY(splash);
    QVERIFY(splash->isVisible());
    QTest::qWait(100);
    // Kept as an upper limit: a second hide that started the fade again would raise the opacity
    // above it.
    const double fading = splash->windowOpacity();
    QVERIFY(fading < 1.0);
    // A second hide does not start the fade again.
    QCOMPARE(FLibrary->HideSplashAbout(1), 1);
    QVERIFY(splash->windowOpacity() <= fading);
    // The window may be hidden before it is deleted, or be gone already. isNull() comes first so
    // that a deleted window is not dereferenced.
    QTRY_VERIFY(splash.isNull() || !splash->isVisible());
    QVERIFY(clock.elapsed() >= 450);
    QTRY_VERIFY(splash.isNull());
    QVERIFY(SplashWindows().isEmpty());
}

void TestSplashWindow::hideCutsAFadeInShort()
{
    QCOMPARE(FLibrary->ShowSplashAbout(0, 1), 0);
    const QPointer<QWidget> splash = Splash();
    QVERIFY(splash);
    QCOMPARE(FLibrary->HideSplashAbout(1), 1);
    // The fade in does not go on to the end, nor keep the window once the fade out has closed it.
    QTRY_VERIFY(splash.isNull());
    QVERIFY(SplashWindows().isEmpty());
    QCOMPARE(FLibrary->HideSplashAbout(1), 1);
}

void TestSplashWindow::showFreesAWindowFadingOut()
{
    QCOMPARE(FLibrary->ShowSplashAbout(0, 1), 0);
    const QPointer<QWidget> first = Splash();
    QVERIFY(first);
    QCOMPARE(FLibrary->HideSplashAbout(1), 1);
    QCOMPARE(FLibrary->ShowSplashAbout(0, 0), 0);
    QVERIFY(first.isNull());
    const QPointer<QWidget> second = Splash();
    QVERIFY(second);
    // The new window is not closed by the old one's fade.
    QTest::qWait(700);
    // The 700 ms are longer than the first window's fade out, so a close meant for that window
    // would have come by now. Flags 0 ask for no fade in, hence the full opacity.
    QVERIFY(second);
    QVERIFY(second->isVisible());
    QCOMPARE(second->windowOpacity(), 1.0);
}

void TestSplashWindow::linesShowTheHostsTexts()
{
    FLibrary->SetSplashBeta("Beta 3");
    QCOMPARE(FLibrary->ShowSplashAbout(0, 0), 0);
    // The open window already has its text, so the setting can be cleared. Doing it before the
    // checks keeps it out of later slots even when a check fails and leaves the function.
    FLibrary->SetSplashBeta("");
    QWidget* splash = Splash();
    QVERIFY(splash);
    // Empty copyright and version settings show the host's own items.
    QCOMPARE(splash->findChild<QLabel*>(QStringLiteral("lblSplashCopyright"))->text(),
             QStringLiteral("Copyright (C) Test"));
    QCOMPARE(splash->findChild<QLabel*>(QStringLiteral("lblVersion"))->text(), QStringLiteral("4.2.1.7"));
    QCOMPARE(splash->findChild<QLabel*>(QStringLiteral("lblBetaInfo"))->text(), QStringLiteral("Beta 3"));
    QCOMPARE(splash->findChild<QLabel*>(QStringLiteral("Image"))->pixmap().size(), QSize(540, 382));
}

void TestSplashWindow::thePictureIsDecodedOnceAndReadBackAtTheNextShow()
{
    const QDir cache(QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation)
                     + QStringLiteral("/Corbelin"));
    QCOMPARE(FLibrary->ShowSplashAbout(0, 0), 0);
    QVERIFY(Splash());
    const QImage shown = Splash()->findChild<QLabel*>(QStringLiteral("Image"))->pixmap().toImage();
    QCOMPARE(shown.size(), QSize(540, 382));
    // Exactly one file, although earlier slots showed the window in the same home: showing it
    // again adds no further picture.
    QCOMPARE(cache.entryList({QStringLiteral("SplashImage-*.pixels")}, QDir::Files).size(), 1);

    FLibrary->HideSplashAbout(0);
    // The first window has to be gone, so that the pixels compared below come from a second
    // window.
    QTRY_VERIFY(SplashWindows().isEmpty());
    QCOMPARE(FLibrary->ShowSplashAbout(0, 0), 0);
    QVERIFY(Splash());
    QCOMPARE(Splash()->findChild<QLabel*>(QStringLiteral("Image"))->pixmap().toImage(), shown);
}

void TestSplashWindow::aKeptPictureCutShortWhileTheBoxIsOpenLeavesThePictureShown()
{
    const QDir cache(QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation)
                     + QStringLiteral("/Corbelin"));
    // The first show keeps the picture; the about box reads it back.
    QCOMPARE(FLibrary->ShowSplashAbout(0, 13), 0);
    QVERIFY(Splash());
    const QImage shown = Splash()->findChild<QLabel*>(QStringLiteral("Image"))->pixmap().toImage();
    FLibrary->HideSplashAbout(0);
    QTRY_VERIFY(SplashWindows().isEmpty());
    QCOMPARE(FLibrary->ShowSplashAbout(0, 13), 0);
    QVERIFY(Splash());

    // Another program cuts the kept file to a quarter while the box is open; the box paints again.
    const QStringList kept = cache.entryList({QStringLiteral("SplashImage-*.pixels")}, QDir::Files);
    QCOMPARE(kept.size(), 1);
    QFile file(cache.filePath(kept.first()));
    QVERIFY(file.resize(file.size() / 4));
    // repaint() paints at once instead of posting an event, and grab() draws the window again, so
    // a picture that still depended on the file would be read here.
    Splash()->repaint();
    const QImage painted = Splash()->grab().toImage();
    QVERIFY(!painted.isNull());
    QCOMPARE(Splash()->findChild<QLabel*>(QStringLiteral("Image"))->pixmap().toImage(), shown);
}

void TestSplashWindow::creditsScrollWithMacrosReplaced()
{
    QCOMPARE(FLibrary->ShowSplashAbout(0, 2), 0);
    QWidget* splash = Splash();
    QVERIFY(splash);
    QWidget* credits = splash->findChild<QWidget*>(QStringLiteral("lblCredits"));
    QVERIFY(credits);
    const QString text = credits->property("Text").toString();
    QVERIFY2(text.startsWith(QStringLiteral("Exams 4.2\nby Tarnwick Test")), qPrintable(text));
    const int offset = credits->property("Offset").toInt();
    // The offset shrinks as the text scrolls. QTRY_VERIFY runs the event loop meanwhile, without
    // which the credits would stand still.
    QTRY_VERIFY(credits->property("Offset").toInt() < offset);
}

void TestSplashWindow::componentsButtonCallsTheCallback()
{
    FLibrary->SetSplashButtonCallback(&RecordButton);
    QCOMPARE(FLibrary->ShowSplashAbout(0, 8), 0);
    QWidget* splash = Splash();
    QVERIFY(splash);
    PressedSplash = 0;
    QTest::mouseClick(splash->findChild<QPushButton*>(QStringLiteral("btnComponents")), Qt::LeftButton);
    // Taken back before the check, since a failing QCOMPARE leaves the function. There is no wait:
    // the callback must have run within the click.
    FLibrary->SetSplashButtonCallback(nullptr);
    QCOMPARE(PressedSplash, static_cast<TkvWindowHandle>(splash->winId()));
}

void TestSplashWindow::screenshot()
{
    const QString folder = qEnvironmentVariable("VT_SCREENSHOT_DIR");
    if (folder.isEmpty()) {
        QSKIP("Set VT_SCREENSHOT_DIR to keep a picture of the splash window.");
    }
    FLibrary->SetSplashBeta("Beta version");
    FLibrary->SetSplashModules("Modules: all");
    // The sum is 14: credits, closing by click and the button, but not flag 1, whose fade in
    // starts see-through.
    QCOMPARE(FLibrary->ShowSplashAbout(0, 2 | 4 | 8), 0);
    QWidget* splash = Splash();
    QVERIFY(splash);
    QTest::qWait(1500);
    QVERIFY(splash->grab().save(folder + QStringLiteral("/splash.png")));
}

VT_QTEST_MAIN(TestSplashWindow)
#include "TestSplashWindow.moc"
