#include <memory>

#include <QAbstractTextDocumentLayout>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QScrollBar>
#include <QTabWidget>
#include <QTest>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTimer>
#include <QToolButton>
#include <QUrl>

#include "foundation/TextUtils.h"
#include "foundation/ui/HelpSystem.h"
#include "foundation/ui/MessageBox.h"
#include "foundation/ui/fraButtons.h"
#include "foundation/ui/frmBase.h"
#include "foundation/ui/frmHelp.h"
#include "foundation/ui/frmViewFile.h"
#include "foundation/ui/frmYesNoToAll.h"
#include "model/ModelPrompt.h"
#include "model/ui/MessagePrompt.h"
#include "reporting/ui/frmExport.h"
#include "shell/OptionPages.h"
#include "shell/ui/frmCandEdit.h"
#include "shell/ui/frmExamEdit.h"
#include "shell/ui/frmFieldMap.h"
#include "tests/support/DesktopOpener.h"
#include "tests/support/QtTestMain.h"

namespace
{
    const QString HelpTestGuide = QStringLiteral(VT_INSTALLED_GUIDE);

    QUrl GuidePageUrl(const QString& page, const QString& anchor = QString())
    {
        QUrl url = QUrl::fromLocalFile(QDir(HelpTestGuide).absoluteFilePath(page));
        if (!anchor.isEmpty()) {
            url.setFragment(anchor);
        }
        return url;
    }

    QUrl HelpShown()
    {
        return TfrmHelp::Instance() != nullptr ? TfrmHelp::Instance()->Source() : QUrl();
    }

    int HelpWindowCount()
    {
        int count = 0;
        for (QWidget* window : QApplication::topLevelWidgets()) {
            count += qobject_cast<TfrmHelp*>(window) != nullptr ? 1 : 0;
        }
        return count;
    }

    // Whether the heading of the anchor stands inside the help browser's visible part; false without the anchor.
    bool AnchorInView(const QString& anchor)
    {
        const TfrmHelp* help = TfrmHelp::Instance();
        if (help == nullptr) {
            return false;
        }
        const QTextBrowser* browser = help->brwHelp;
        const QTextDocument* document = browser->document();
        for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
            for (auto it = block.begin(); !it.atEnd(); ++it) {
                if (!it.fragment().charFormat().anchorNames().contains(anchor)) {
                    continue;
                }
                const QRectF heading = document->documentLayout()->blockBoundingRect(block).translated(
                    -browser->horizontalScrollBar()->value(), -browser->verticalScrollBar()->value());
                const QRect view = browser->viewport()->rect();
                return heading.top() >= view.top() && heading.bottom() <= view.bottom();
            }
        }
        return false;
    }

    // The windows whose F1 the table below tries, each in the mode it is opened in.
    enum THelpWindow
    {
        hwNewCandidate,
        hwNewExaminer,
        hwEditExaminer,
        hwExamProperties,
        hwExamScoring,
        hwTemplateScoring,
        hwAuditLog,
        hwSheetScannedBefore,
        hwCandidateList,
        hwExaminerList,
    };

    std::unique_ptr<TfrmBase> MakeHelpWindow(THelpWindow kind)
    {
        switch (kind) {
        case hwNewCandidate:
        case hwNewExaminer:
        case hwEditExaminer: {
            auto editor = std::make_unique<TfrmCandEdit>();
            editor->SetExaminers(kind != hwNewCandidate);
            editor->SetNewCandidate(kind != hwEditExaminer);
            return editor;
        }
        case hwExamProperties:
        case hwExamScoring:
        case hwTemplateScoring: {
            auto editor = std::make_unique<TfrmExamEdit>();
            editor->SetExamTemplate(kind == hwTemplateScoring);
            if (kind != hwExamProperties) {
                editor->findChild<QTabWidget*>(QStringLiteral("pgcMain"))
                    ->setCurrentWidget(editor->findChild<QWidget*>(QStringLiteral("tbsScores")));
            }
            return editor;
        }
        case hwAuditLog: {
            auto viewer = std::make_unique<TfrmViewFile>();
            viewer->SetHelpCategory(QStringLiteral("AUDIT"));
            return viewer;
        }
        case hwSheetScannedBefore:
            return std::make_unique<TfrmYesNoToAll>();
        case hwCandidateList:
        case hwExaminerList: {
            // As Candidates > Candidate List opens it.
            auto options = std::make_unique<TfrmExport>();
            options->SetPurpose(QStringLiteral("CandidateList"));
            options->SetExaminers(kind == hwExaminerList);
            return options;
        }
        }
        return nullptr;
    }

    // Answers the next modal dialog with the text in its line edit, once it shows.
    void AnswerNextInput(const QString& text)
    {
        QTimer::singleShot(0, qApp, [text] {
            QWidget* dialog = QApplication::activeModalWidget();
            if (dialog == nullptr) {
                AnswerNextInput(text);
                return;
            }
            dialog->findChild<QLineEdit*>()->setText(text);
            qobject_cast<QDialog*>(dialog)->accept();
        });
    }
} // namespace

// Help buttons, F1 and message boxes open the guide installed beside the program in the program's own help window,
// at the topic the guide's table gives the window's help context; the desktop is asked only for what that window
// cannot show.
class TTestHelp : public QObject
{
    Q_OBJECT

private:
    // The desktop's opener: the browser and the PDF viewer.
    std::unique_ptr<TestSupport::TDesktopOpener> FOpener;

private slots:

    void init()
    {
        TMessageBox::SetNextAnswers({});
        TMessageBox::ResetCounters();
        THelpSystem::SetViewer(nullptr);
        THelpSystem::SetDesignerMode(false);
        THelpSystem::SetHelpFile(QDir(HelpTestGuide).filePath(QStringLiteral("index.html")));
        THelpSystem::SetUserGuide(QStringLiteral(VT_USER_GUIDE_PDF));
        FOpener = std::make_unique<TestSupport::TDesktopOpener>();
    }

    void cleanup()
    {
        FOpener.reset();
        THelpSystem::SetHelpFile(QString());
        THelpSystem::SetUserGuide(QString());
        delete TfrmHelp::Instance();
    }

    // The field map of an examiners' import: its Help button and F1 show the import page with the field map's
    // heading in view, in the help window; no browser is asked.
    void ADialogsHelpButtonAndF1OpenItsTopic()
    {
        TfrmFieldMap map;
        map.SetExaminers(true);
        map.fraButtons->btnHelp->click();
        QVERIFY(TfrmHelp::Instance() != nullptr);
        QVERIFY(TfrmHelp::Instance()->isVisible());
        QCOMPARE(TfrmHelp::Instance()->windowTitle(), QStringLiteral("Vantrel Help"));
        QCOMPARE(HelpShown(), GuidePageUrl(QStringLiteral("importing.html"), QStringLiteral("field-map")));
        // The heading is far enough down its page to be out of sight at the page's top.
        QTRY_VERIFY(TfrmHelp::Instance()->brwHelp->verticalScrollBar()->value() > 0);
        QTRY_VERIFY(AnchorInView(QStringLiteral("field-map")));

        TfrmHelp::Instance()->brwHelp->verticalScrollBar()->setValue(0);
        QTest::keyClick(&map, Qt::Key_F1);
        QCOMPARE(HelpShown(), GuidePageUrl(QStringLiteral("importing.html"), QStringLiteral("field-map")));
        QTRY_VERIFY(AnchorInView(QStringLiteral("field-map")));
        QCOMPARE(HelpWindowCount(), 1);
        QVERIFY(FOpener->Opened().isEmpty());
    }

    // Help opens the section of the page that tells of the window in the mode it is in: the examiners' editor the
    // Examiners section, the template's properties the template's paragraph, the scoring page its row, the list's
    // print options the section on printing the list rather than the one on lists and filters.
    void F1OpensTheClosestSection_data()
    {
        QTest::addColumn<int>("window");
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("anchor");
        QTest::addRow("New Candidate") << int(hwNewCandidate) << "candidates.html"
                                       << "add";
        QTest::addRow("New Examiner") << int(hwNewExaminer) << "candidates.html"
                                      << "examiners";
        QTest::addRow("Edit Examiner") << int(hwEditExaminer) << "candidates.html"
                                       << "examiners";
        QTest::addRow("exam properties") << int(hwExamProperties) << "examinations.html"
                                         << "details";
        QTest::addRow("exam scoring") << int(hwExamScoring) << "examinations.html"
                                      << "scoring";
        QTest::addRow("template properties") << int(hwTemplateScoring) << "examinations.html"
                                             << "template";
        QTest::addRow("audit log") << int(hwAuditLog) << "options.html"
                                   << "tools";
        QTest::addRow("sheet scanned before") << int(hwSheetScannedBefore) << "scanning.html"
                                              << "scan";
        QTest::addRow("List Candidates") << int(hwCandidateList) << "candidates.html"
                                         << "candidate-list";
        QTest::addRow("List Examiner") << int(hwExaminerList) << "candidates.html"
                                       << "candidate-list";
    }

    void F1OpensTheClosestSection()
    {
        QFETCH(int, window);
        QFETCH(QString, page);
        QFETCH(QString, anchor);
        const std::unique_ptr<TfrmBase> form = MakeHelpWindow(THelpWindow(window));
        // What F1 and the Help button ask; the person's editor takes no keys until it shows a row.
        QVERIFY(form->ShowHelpForForm());
        QCOMPARE(HelpShown(), GuidePageUrl(page, anchor));
        QTRY_VERIFY(AnchorInView(anchor));
    }

    // Windows that need an open session, by the help key they give: each Options page at its own group's table
    // (the reader's pages where connecting the reader is told), the print window at its steps, the Export dialog's
    // lists where the guide tells of them (the candidate and examiner list at its own section).
    void AHelpKeyOpensTheClosestSection_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("anchor");
        const auto options = [](TOptionPage page) { return QStringLiteral("TfrmOptions_") + OptionPageName(page); };
        QTest::addRow("Options, Folders") << options(opgFolders) << "options.html"
                                          << "application";
        QTest::addRow("Options, Fonts") << options(opgFonts) << "options.html"
                                        << "exam";
        QTest::addRow("Options, Names") << options(opgNames) << "options.html"
                                        << "names";
        QTest::addRow("Options, Scanner") << options(opgScanner) << "scanning.html"
                                          << "reader";
        QTest::addRow("Options, Communications") << options(opgPort) << "scanning.html"
                                                 << "reader";
        QTest::addRow("scanning's port settings") << "TfrmScanForm_PortSettings"
                                                  << "scanning.html"
                                                  << "reader";
        QTest::addRow("reader settings") << "TfrmOMRConfig"
                                         << "scanning.html"
                                         << "reader";
        QTest::addRow("Print Exam") << "TfrmStationPrintDialog"
                                    << "printing.html"
                                    << "print";
        QTest::addRow("Results List options") << "TfrmExport_TResultsListReport"
                                              << "reports.html"
                                              << "run";
        QTest::addRow("Candidate List options") << "TfrmExport_CandidateList"
                                                << "candidates.html"
                                                << "candidate-list";
        QTest::addRow("Export Scores") << "TfrmExport_TStationScoresExport"
                                       << "exports.html"
                                       << "export";
    }

    void AHelpKeyOpensTheClosestSection()
    {
        QFETCH(QString, key);
        QFETCH(QString, page);
        QFETCH(QString, anchor);
        THelpSystem::ShowContext(HashString(key), key);
        QCOMPARE(HelpShown(), GuidePageUrl(page, anchor));
        QTRY_VERIFY(AnchorInView(anchor));
    }

    // A window or purpose the guide has no topic for opens the contents; so do Help without a context and the
    // Help button of a message box whose context is a number the guide does not know.
    void AContextWithoutATopicOpensTheContents()
    {
        const QUrl contents = GuidePageUrl(QStringLiteral("index.html"));
        TfrmBase form;
        form.SetPurpose(QStringLiteral("Nothing"));
        QVERIFY(form.ShowHelpForForm());
        QCOMPARE(HelpShown(), contents);
        TfrmHelp::Instance()->ShowPage(GuidePageUrl(QStringLiteral("stations.html")));
        THelpSystem::ShowContext(0);
        QCOMPARE(HelpShown(), contents);
        TfrmHelp::Instance()->ShowPage(GuidePageUrl(QStringLiteral("stations.html")));
        TMessageBox::SetNextAnswers({QMessageBox::Help, QMessageBox::Ok});
        form.MessageDlg(QStringLiteral("m"), QMessageBox::Information, QMessageBox::Ok | QMessageBox::Help, 4711);
        QCOMPARE(HelpShown(), contents);
        QVERIFY(FOpener->Opened().isEmpty());
    }

    // A sheet error of the reader gives its context as a number: its Help opens the scanning page's sheet errors.
    void ANumberedContextOpensItsTopic()
    {
        TMessageBox::SetNextAnswers({QMessageBox::Help, QMessageBox::Ok});
        TfrmBase form;
        form.MessageDlg(QStringLiteral("m"), QMessageBox::Critical, QMessageBox::Ok | QMessageBox::Help, 8002);
        QCOMPARE(HelpShown(), GuidePageUrl(QStringLiteral("scanning.html"), QStringLiteral("sheet-errors")));
        QTRY_VERIFY(AnchorInView(QStringLiteral("sheet-errors")));
    }

    // Without the guide beside the program nothing is opened (the Help commands are disabled then).
    void NoGuideOpensNothing()
    {
        THelpSystem::SetHelpFile(QString());
        THelpSystem::ShowContext(HashString(u"TfrmFieldMap"));
        QVERIFY(TfrmHelp::Instance() == nullptr);
        QVERIFY(FOpener->Opened().isEmpty());
    }

    // Links to the guide's pages follow inside the window; Back returns to the page before at its place, Forward
    // goes again, Contents opens the contents.
    void LinksBackForwardAndContentsMoveInsideTheWindow()
    {
        THelpSystem::ShowContext(8002);
        TfrmHelp* help = TfrmHelp::Instance();
        QVERIFY(help != nullptr);
        QVERIFY(!help->actBack->isEnabled());
        emit help->brwHelp->anchorClicked(QUrl(QStringLiteral("importing.html#field-map")));
        QCOMPARE(HelpShown(), GuidePageUrl(QStringLiteral("importing.html"), QStringLiteral("field-map")));
        QTRY_VERIFY(AnchorInView(QStringLiteral("field-map")));
        QVERIFY(help->actBack->isEnabled());

        help->actBack->trigger();
        QCOMPARE(HelpShown(), GuidePageUrl(QStringLiteral("scanning.html"), QStringLiteral("sheet-errors")));
        QTRY_VERIFY(AnchorInView(QStringLiteral("sheet-errors")));
        QVERIFY(help->actForward->isEnabled());
        help->actForward->trigger();
        QCOMPARE(HelpShown(), GuidePageUrl(QStringLiteral("importing.html"), QStringLiteral("field-map")));

        help->actContents->trigger();
        QCOMPARE(HelpShown(), GuidePageUrl(QStringLiteral("index.html")));
        QVERIFY(help->brwHelp->toPlainText().contains(QStringLiteral("Vantrel User Guide")));
        // A link within the page moves to its anchor.
        emit help->brwHelp->anchorClicked(QUrl(QStringLiteral("scanning.html")));
        emit help->brwHelp->anchorClicked(QUrl(QStringLiteral("#sheet-errors")));
        QCOMPARE(HelpShown(), GuidePageUrl(QStringLiteral("scanning.html"), QStringLiteral("sheet-errors")));
        QVERIFY(FOpener->Opened().isEmpty());
    }

    // Web and mail links, Open in Browser and the PDF go to the desktop; the window stays where it was.
    void TheDesktopOpensWhatTheWindowDoesNotShow()
    {
        THelpSystem::ShowContext(HashString(u"TfrmFieldMap"));
        TfrmHelp* help = TfrmHelp::Instance();
        const QUrl shown = HelpShown();
        // Each opener runs on its own: the next starts once the last has had its address.
        const auto opened = [this](int count) { QTRY_COMPARE(FOpener->Opened().size(), count); };
        emit help->brwHelp->anchorClicked(QUrl(QStringLiteral("https://example.org/osce")));
        opened(1);
        emit help->brwHelp->anchorClicked(QUrl(QStringLiteral("mailto:office@example.org")));
        opened(2);
        QVERIFY(help->actOpenInBrowser->isEnabled());
        help->actOpenInBrowser->trigger();
        opened(3);
        QVERIFY(help->actUserGuide->isEnabled());
        help->actUserGuide->trigger();
        opened(4);
        // The opener is given the page with its place in it, and the PDF as a file.
        QCOMPARE(FOpener->Opened(),
                 QStringList({QStringLiteral("https://example.org/osce"),
                              QStringLiteral("mailto:office@example.org"),
                              shown.toString(QUrl::FullyEncoded),
                              QStringLiteral(VT_USER_GUIDE_PDF)}));
        QCOMPARE(HelpShown(), shown);
        QCOMPARE(TMessageBox::ShownCount(), 0);
    }

    // Where the desktop has no program for an address, the window says so and names the page, the PDF or the link,
    // and stays where it was.
    void TheWindowSaysWhenNoProgramOpensAnAddress()
    {
        FOpener->SetExitCode(TestSupport::TDesktopOpener::FindsNoProgram);
        THelpSystem::ShowContext(HashString(u"TfrmFieldMap"));
        TfrmHelp* help = TfrmHelp::Instance();
        const QUrl shown = HelpShown();
        TMessageBox::SetNextAnswers({QMessageBox::Ok, QMessageBox::Ok, QMessageBox::Ok});
        // The opener runs on its own: each box comes once it has ended with its error.
        help->actOpenInBrowser->trigger();
        QTRY_COMPARE(TMessageBox::ShownCount(), 1);
        QCOMPARE(TMessageBox::LastText(), QStringLiteral("No web browser was found to open %1.").arg(shown.toString()));
        help->actUserGuide->trigger();
        QTRY_COMPARE(TMessageBox::ShownCount(), 2);
        QCOMPARE(TMessageBox::LastText(),
                 QStringLiteral("No program was found to open %1.").arg(QStringLiteral(VT_USER_GUIDE_PDF)));
        emit help->brwHelp->anchorClicked(QUrl(QStringLiteral("mailto:office@example.org")));
        QTRY_COMPARE(TMessageBox::ShownCount(), 3);
        QCOMPARE(TMessageBox::LastText(), QStringLiteral("No program was found to open mailto:office@example.org."));
        QCOMPARE(HelpShown(), shown);
    }

    // Without a PDF beside the program the window does not offer it.
    void TheUserGuideIsOfferedOnlyWhenInstalled()
    {
        THelpSystem::SetUserGuide(QString());
        THelpSystem::ShowContext(0);
        QVERIFY(!TfrmHelp::Instance()->actUserGuide->isEnabled());
        THelpSystem::SetUserGuide(QDir(HelpTestGuide).filePath(QStringLiteral("missing.pdf")));
        THelpSystem::ShowContext(0);
        QVERIFY(!TfrmHelp::Instance()->actUserGuide->isEnabled());
    }

    // Find: the text from the cursor on, round the page's end either way; a text the page does not hold is
    // reported and leaves the page where it was.
    void FindGoesRoundThePageAndReportsWhatIsNotThere()
    {
        THelpSystem::ShowContext(HashString(u"TfrmFieldMap"));
        TfrmHelp* help = TfrmHelp::Instance();
        QTRY_VERIFY(AnchorInView(QStringLiteral("field-map")));
        const int shown = help->brwHelp->verticalScrollBar()->value();
        QVERIFY(shown > 0);
        const QString text = QStringLiteral("Examiners");
        QList<int> found;
        for (QTextCursor at = help->brwHelp->document()->find(text); !at.isNull();
             at = help->brwHelp->document()->find(text, at)) {
            found.append(at.position());
        }
        QVERIFY(found.size() >= 2);

        QVERIFY(!help->pnlFind->isVisible());
        help->actFind->trigger();
        QVERIFY(help->pnlFind->isVisible());
        help->edtFind->setText(QStringLiteral("no such words in the guide"));
        help->btnFindNext->click();
        QCOMPARE(help->lbFindResult->text(), QStringLiteral("Not found"));
        QCOMPARE(help->brwHelp->verticalScrollBar()->value(), shown);

        help->brwHelp->moveCursor(QTextCursor::Start);
        help->edtFind->setText(text.toLower());
        QList<int> next;
        for (int i = 0; i <= found.size(); ++i) {
            help->btnFindNext->click();
            next.append(help->brwHelp->textCursor().position());
        }
        QCOMPARE(next, found + QList<int>({found.first()}));
        QVERIFY(help->lbFindResult->text().isEmpty());
        help->btnFindPrevious->click();
        QCOMPARE(help->brwHelp->textCursor().position(), found.last());
        QTest::keyClick(help->edtFind, Qt::Key_Escape);
        QVERIFY(!help->pnlFind->isVisible());
        QVERIFY(help->isVisible());
    }

    // One window serves the program: each request moves it to its topic; its own F1 opens how to use help.
    void ASecondRequestReusesTheWindow()
    {
        THelpSystem::ShowContext(8002);
        const QPointer<TfrmHelp> first = TfrmHelp::Instance();
        THelpSystem::ShowContext(HashString(u"TfrmFieldMap"));
        QCOMPARE(TfrmHelp::Instance(), first.data());
        QCOMPARE(HelpShown(), GuidePageUrl(QStringLiteral("importing.html"), QStringLiteral("field-map")));
        QTest::keyClick(first->brwHelp, Qt::Key_F1);
        QCOMPARE(TfrmHelp::Instance(), first.data());
        QCOMPARE(HelpShown(), GuidePageUrl(QStringLiteral("starting.html"), QStringLiteral("help")));
        QCOMPARE(HelpWindowCount(), 1);
        // Closed, it is made again on the next request.
        first->close();
        QTRY_VERIFY(first.isNull());
        THelpSystem::ShowContext(0);
        QVERIFY(TfrmHelp::Instance() != nullptr);
    }

    // A modal dialog blocks every window but its own: the help window belongs to the modal dialog it is asked from
    // or that opens while it is shown, and stays open, on its own again, when that dialog closes.
    void TheHelpWindowStaysUsableBesideAModalDialog()
    {
        QDialog dialog;
        dialog.setWindowModality(Qt::ApplicationModal);
        dialog.show();
        QTRY_COMPARE(QApplication::activeModalWidget(), &dialog);
        THelpSystem::ShowContext(8002);
        const QPointer<TfrmHelp> help = TfrmHelp::Instance();
        QCOMPARE(help->parentWidget(), &dialog);
        QVERIFY(help->isWindow());
        dialog.hide();
        QVERIFY(!help.isNull());
        QVERIFY(help->isVisible());
        QCOMPARE(help->parentWidget(), nullptr);

        // A message box that opens while help is shown takes the help window along.
        TMessageBox::SetNextAnswers({});
        QMessageBox box(QMessageBox::Information, QString(), QStringLiteral("m"));
        box.setWindowModality(Qt::ApplicationModal);
        box.show();
        QCOMPARE(help->parentWidget(), &box);
        QVERIFY(help->isVisible());
        box.close();
        QCOMPARE(help->parentWidget(), nullptr);
        QVERIFY(help->isVisible());
        QCOMPARE(HelpShown(), GuidePageUrl(QStringLiteral("scanning.html"), QStringLiteral("sheet-errors")));
    }

    // A message box's Help shows its topic in the help window while the box stays open where it is, under the
    // guide's window, which belongs to it (it is the modal one); closed and shown again, the box went elsewhere and
    // over the guide.
    void AMessageBoxsHelpLeavesTheBoxWhereItIs_data()
    {
        QTest::addColumn<bool>("prompt");
        QTest::addRow("a window's message") << false;
        QTest::addRow("a prompt of the model") << true;
    }

    void AMessageBoxsHelpLeavesTheBoxWhereItIs()
    {
        QFETCH(bool, prompt);
        bool helped = false;
        QRect place;
        bool stayed = false;
        QRect placeAfterHelp;
        bool helpOwnedByBox = false;
        QTimer closer;
        closer.setInterval(10);
        connect(&closer, &QTimer::timeout, this, [&] {
            auto* shown = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (shown == nullptr) {
                return;
            }
            if (!helped) {
                helped = true;
                place = shown->geometry();
                shown->button(QMessageBox::Help)->click();
                stayed = shown->isVisible() && QApplication::activeModalWidget() == shown;
                placeAfterHelp = shown->geometry();
                helpOwnedByBox = TfrmHelp::Instance() != nullptr && TfrmHelp::Instance()->parentWidget() == shown;
            }
            // The box, or any box shown again in its place.
            shown->button(QMessageBox::Ok)->click();
        });
        closer.start();
        if (prompt) {
            TMessagePrompt messages;
            TPromptScope scope(messages);
            TPromptMessage message;
            message.Kind = pkError;
            message.Text = QStringLiteral("Sheet error, Skew error (front)");
            message.HelpContext = 8002;
            QCOMPARE(ModelPrompt().Show(message), pbOK);
        } else {
            TfrmBase form;
            QCOMPARE(
                form.MessageDlg(QStringLiteral("m"), QMessageBox::Critical, QMessageBox::Ok | QMessageBox::Help, 8002),
                QMessageBox::Ok);
        }
        closer.stop();
        QVERIFY(stayed);
        QCOMPARE(placeAfterHelp, place);
        QVERIFY(helpOwnedByBox);
        QCOMPARE(TMessageBox::ShownCount(), 1);
        QCOMPARE(HelpShown(), GuidePageUrl(QStringLiteral("scanning.html"), QStringLiteral("sheet-errors")));
        // The guide stays open once the box has gone.
        QVERIFY(TfrmHelp::Instance()->isVisible());
    }

    // The help-context designer ("/h"): F1 first shows the window's context in an input box, then opens the topic
    // of the number entered there.
    void TheDesignerOpensTheTopicOfTheNumberEntered()
    {
        THelpSystem::SetDesignerMode(true);
        TfrmFieldMap map;
        map.SetExaminers(true);
        AnswerNextInput(QStringLiteral("8002"));
        QTest::keyClick(&map, Qt::Key_F1);
        QCOMPARE(HelpShown(), GuidePageUrl(QStringLiteral("scanning.html"), QStringLiteral("sheet-errors")));
        QVERIFY(FOpener->Opened().isEmpty());
    }
};

VT_QTEST_MAIN(TTestHelp)
#include "TestHelp.moc"
