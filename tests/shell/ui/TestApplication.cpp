#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "foundation/Exceptions.h"
#include "foundation/ui/MessageBox.h"
#include "model/Globals.h"
#include "conversion/DatabaseConversion.h"
#include "shell/ui/Application.h"
#include "tests/support/QtTestMain.h"

namespace
{
    // A window whose key handler fails the way a command may.
    class TFailingWindow final : public QWidget
    {
    protected:
        void keyPressEvent(QKeyEvent*) override
        {
            throw ETwError(QStringLiteral("The examination is locked."));
        }
    };

    // A window whose key handler converts a legacy folder, as the conversion command does.
    class TConvertingWindow final : public QWidget
    {
    public:
        explicit TConvertingWindow(const QString& folder)
            : FFolder(folder)
        {}

    protected:
        void keyPressEvent(QKeyEvent*) override
        {
            TDatabaseConversion conversion(TGlobals::Instance());
            conversion.SetParadoxFolder(FFolder);
            conversion.Convert();
        }

    private:
        QString FFolder;
    };
} // namespace

// The application object shows the program's own errors that escape an event handler, and goes on.
class TTestApplication : public QObject
{
    Q_OBJECT

private slots:

    void AnErrorOfAnEventHandlerIsShownAndTheProgramGoesOn()
    {
        TMessageBox::SetNextAnswers({QMessageBox::Ok, QMessageBox::Ok});
        TFailingWindow window;
        QTest::keyClick(&window, Qt::Key_A);
        QCOMPARE(TMessageBox::LastText(), QStringLiteral("The examination is locked."));
        QTest::keyClick(&window, Qt::Key_B);
        QCOMPARE(TMessageBox::ShownCount(), 2);
    }

    // The legacy layer's errors are the program's own too: a damaged legacy table shows its message instead of
    // ending the program through the crash reporter.
    void ADamagedLegacyTableOfAConversionIsShown()
    {
        QTemporaryDir folder;
        QFile damaged(QDir(folder.path()).filePath(QStringLiteral("admin.db")));
        QVERIFY(damaged.open(QIODevice::WriteOnly));
        damaged.write(QByteArray(100, '\x11'));
        damaged.close();
        TMessageBox::SetNextAnswers({QMessageBox::Ok});
        const int shown = TMessageBox::ShownCount();
        TConvertingWindow window(folder.path());
        QTest::keyClick(&window, Qt::Key_Return);
        QCOMPARE(TMessageBox::ShownCount(), shown + 1);
        QVERIFY2(TMessageBox::LastText().contains(damaged.fileName()), qPrintable(TMessageBox::LastText()));
    }
};

// The test needs the program's own application object in place of Qt Test's.
static int RunApplicationTest(int argc, char* argv[])
{
    TApplication app(argc, argv);
    TTestApplication test;
    return QTest::qExec(&test, argc, argv);
}

VT_QTEST_RUN(RunApplicationTest)

#include "TestApplication.moc"
