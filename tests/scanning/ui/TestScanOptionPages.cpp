/*
 * Puts the port, reader and scan-error dialogs into a small host dialog and checks how they behave
 * as its pages. The host creates the pages in its constructor, initializes them when it is shown,
 * and on OK confirms them one by one before it stores them all together. One test takes this path
 * to the end and reads the stored settings; the other starts with a track count the reader page
 * refuses and checks that the host stays open on that page.
 */
#include <QDialog>
#include <QGroupBox>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <QVBoxLayout>

#include "foundation/Exceptions.h"
#include "foundation/StandardFolders.h"
#include "foundation/ui/ErrorDetails.h"
#include "foundation/ui/MessageBox.h"
#include "model/ModelPrompt.h"
#include "model/ScriptedPrompt.h"
#include "scanning/OMRParams.h"
#include "scanning/ScanErrorOptions.h"
#include "scanning/ui/ScanningWindows.h"
#include "scanning/ui/frmComConfig.h"
#include "scanning/ui/frmOMRConfig.h"
#include "scanning/ui/frmScanOptions.h"
#include "tests/scanning/ScanEnvironment.h"
#include "tests/support/QtTestMain.h"

namespace
{
    // A plain host as the options dialog is one: three pages, each a group box holding one of the dialogs, and an
    // OK that confirms the pages in order and stays open on the first that fails.
    class THost final : public QDialog
    {
    public:
        THost()
            : FTabs(new QTabWidget(this))
        {
            auto* layout = new QVBoxLayout(this);
            layout->addWidget(FTabs);
            // The order matters twice: the groups are passed on by position as port, scanner and
            // errors, and accept uses the page number as the tab index.
            for (const char* title : {"Port configuration", "Scanner", "Error Handling"}) {
                auto* group = new QGroupBox(QString::fromLatin1(title));
                FTabs->addTab(group, group->title());
                FGroups.append(group);
            }
            TScanningWindows windows;
            FPages = windows.CreateOptionPages(FGroups.at(0), FGroups.at(1), FGroups.at(2), TScanOptionsStore {});
        }

        void showEvent(QShowEvent* event) override
        {
            QDialog::showEvent(event);
            // The embedded dialogs skip their own initialization on show, so the host does it for
            // them here.
            FPages->Initialize();
        }

        void accept() override
        {
            // Storing comes after the loop, so a page that raises returns early and
            // StoreTakenPages is not called for the pages confirmed before it.
            for (int page = 0; page < IScanOptionPages::PageCount; ++page) {
                try {
                    FPages->ConfirmPage(static_cast<IScanOptionPages::TPage>(page));
                } catch (const ETwError& e) {
                    // The tab is changed before the message is shown, so the user sees the page
                    // the message is about.
                    FTabs->setCurrentIndex(page);
                    ShowException(e);
                    return;
                }
            }
            FPages->StoreTakenPages();
            QDialog::accept();
        }

        QTabWidget* Tabs() const
        {
            return FTabs;
        }

    private:
        QTabWidget* FTabs;
        // These pointers do not own the groups; adding them as tabs makes them children of the tab
        // widget, which deletes them.
        QList<QGroupBox*> FGroups;
        // As a member this is destroyed before the QDialog base deletes its child widgets.
        std::unique_ptr<IScanOptionPages> FPages;
    };
} // namespace

// The three dialogs as pages of a host: embedded without their buttons, confirmed through the host, and a page
// whose OK action raises keeps the host open on that page.
class TTestScanOptionPages : public QObject
{
    Q_OBJECT

private slots:

    void init()
    {
        FEnvironment = std::make_unique<TScanEnvironment>();
        TMessageBox::ResetCounters();
    }

    void cleanup()
    {
        FEnvironment.reset();
    }

    void thePagesAreConfirmedThroughTheHost()
    {
        THost host;
        host.show();
        auto* port = host.findChild<TfrmComConfig*>();
        auto* scanner = host.findChild<TfrmOMRConfig*>();
        auto* errors = host.findChild<TfrmScanOptions*>();
        QVERIFY(port != nullptr && scanner != nullptr && errors != nullptr);
        QVERIFY(port->ShowAutoDetect());
        QVERIFY(port->SkipInitOnShow() && scanner->SkipInitOnShow() && errors->SkipInitOnShow());
        // isHidden is used rather than a check for not being visible, because a widget on a tab
        // that is not in front is invisible anyway.
        QVERIFY(port->findChild<QWidget*>(QStringLiteral("pnlButtons"))->isHidden());
        QVERIFY(errors->findChild<QWidget*>(QStringLiteral("fraButtons"))->isHidden());
        scanner->findChild<QRadioButton*>(QStringLiteral("rbTracks48"))->setChecked(true);
        host.accept();
        QVERIFY(!host.isVisible());
        TOMRParams reader;
        reader.GetParams();
        QCOMPARE(reader.Tracks, 48);
        // The three checks cover one page each: tracks for the reader, this section for the port,
        // and the separate INI file for the scan errors.
        QVERIFY(TScanEnvironment::ReadFile(FEnvironment->IniFileName()).contains("[Communications]"));
        TScanErrorOptions options;
        options.GetScanErrorOptions();
        QVERIFY(QFile::exists(options.IniDir + GetProductName() + QStringLiteral(".ini")));
    }

    void aPageThatRaisesKeepsTheHostOpenOnIt()
    {
        // No radio button takes 44 tracks, so the scanner page has no choice to confirm and
        // raises.
        QVERIFY(TScanEnvironment::WriteFile(FEnvironment->IniFileName(), "[Scanner]\r\nTracks=44\r\n"));
        THost host;
        host.show();
        TMessageBox::SetNextAnswers({QMessageBox::Ok});
        host.accept();
        QVERIFY(host.isVisible());
        QCOMPARE(host.Tabs()->currentIndex(), int(IScanOptionPages::opScanner));
        QCOMPARE(TMessageBox::LastText(), QStringLiteral("Choose one of \"Tracks\"."));
        // The old value must still be in the file, which shows that the failed OK did not
        // overwrite it.
        QVERIFY(TScanEnvironment::ReadFile(FEnvironment->IniFileName()).contains("Tracks=44"));
    }

private:
    std::unique_ptr<TScanEnvironment> FEnvironment;
    TScriptedPrompt FPrompt;
    TPromptScope FPromptScope {FPrompt};
};

VT_QTEST_MAIN(TTestScanOptionPages)
#include "TestScanOptionPages.moc"
