#include <QTest>

#include "foundation/Exceptions.h"
#include "foundation/ui/MessageBox.h"
#include "shell/ui/Application.h"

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
};

int main(int argc, char* argv[])
{
    TApplication app(argc, argv);
    TTestApplication test;
    return QTest::qExec(&test, argc, argv);
}

#include "TestApplication.moc"
