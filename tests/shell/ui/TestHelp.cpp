#include <QDesktopServices>
#include <QDir>
#include <QTest>
#include <QUrl>

#include "foundation/TextUtils.h"
#include "foundation/ui/HelpSystem.h"
#include "foundation/ui/MessageBox.h"
#include "foundation/ui/fraButtons.h"
#include "foundation/ui/frmBase.h"
#include "shell/ui/frmFieldMap.h"
#include "tests/support/QtTestMain.h"

namespace
{
    // Takes the desktop's calls to open local files: the browser the guide's pages would open in.
    class TBrowserRecorder final : public QObject
    {
        Q_OBJECT

    public:
        QList<QUrl> Opened;

    public slots:

        void Open(const QUrl& url)
        {
            Opened.append(url);
        }
    };

    const QString HelpTestGuide = QStringLiteral(VT_INSTALLED_GUIDE);

    QUrl GuidePageUrl(const QString& page, const QString& anchor = QString())
    {
        QUrl url = QUrl::fromLocalFile(QDir(HelpTestGuide).absoluteFilePath(page));
        if (!anchor.isEmpty()) {
            url.setFragment(anchor);
        }
        return url;
    }
} // namespace

// Help buttons, F1 and message boxes open the guide installed beside the program in the desktop's browser, at the
// topic the guide's table gives the window's help context.
class TTestHelp : public QObject
{
    Q_OBJECT

private:
    TBrowserRecorder FBrowser;

private slots:

    void init()
    {
        TMessageBox::SetNextAnswers({});
        THelpSystem::SetViewer(nullptr);
        THelpSystem::SetDesignerMode(false);
        THelpSystem::SetHelpFile(QDir(HelpTestGuide).filePath(QStringLiteral("index.html")));
        QDesktopServices::setUrlHandler(QStringLiteral("file"), &FBrowser, "Open");
        FBrowser.Opened.clear();
    }

    void cleanup()
    {
        QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
        THelpSystem::SetHelpFile(QString());
    }

    // The field map of an examiners' import: its Help button and F1 open the import page at the field map.
    void ADialogsHelpButtonAndF1OpenItsTopic()
    {
        TfrmFieldMap map;
        map.SetExaminers(true);
        map.fraButtons->btnHelp->click();
        QCOMPARE(FBrowser.Opened,
                 QList<QUrl>({GuidePageUrl(QStringLiteral("importing.html"), QStringLiteral("field-map"))}));
        QTest::keyClick(&map, Qt::Key_F1);
        QCOMPARE(FBrowser.Opened.size(), 2);
        QCOMPARE(FBrowser.Opened.last(), FBrowser.Opened.first());
    }

    // A window or purpose the guide has no topic for opens the contents; so do Help without a context and the
    // Help button of a message box whose context is a number the guide does not know.
    void AContextWithoutATopicOpensTheContents()
    {
        TfrmBase form;
        form.SetPurpose(QStringLiteral("Nothing"));
        QVERIFY(form.ShowHelpForForm());
        THelpSystem::ShowContext(0);
        TMessageBox::SetNextAnswers({QMessageBox::Help, QMessageBox::Ok});
        form.MessageDlg(QStringLiteral("m"), QMessageBox::Information, QMessageBox::Ok | QMessageBox::Help, 4711);
        const QUrl contents = GuidePageUrl(QStringLiteral("index.html"));
        QCOMPARE(FBrowser.Opened, QList<QUrl>({contents, contents, contents}));
    }

    // A sheet error of the reader gives its context as a number: its Help opens the scanning page's sheet errors.
    void ANumberedContextOpensItsTopic()
    {
        TMessageBox::SetNextAnswers({QMessageBox::Help, QMessageBox::Ok});
        TfrmBase form;
        form.MessageDlg(QStringLiteral("m"), QMessageBox::Critical, QMessageBox::Ok | QMessageBox::Help, 8002);
        QCOMPARE(FBrowser.Opened,
                 QList<QUrl>({GuidePageUrl(QStringLiteral("scanning.html"), QStringLiteral("sheet-errors"))}));
    }

    // Without the guide beside the program nothing is opened (the Help commands are disabled then).
    void NoGuideOpensNothing()
    {
        THelpSystem::SetHelpFile(QString());
        THelpSystem::ShowContext(HashString(u"TfrmFieldMap_EXAMINERS"));
        QVERIFY(FBrowser.Opened.isEmpty());
    }
};

VT_QTEST_MAIN(TTestHelp)
#include "TestHelp.moc"
