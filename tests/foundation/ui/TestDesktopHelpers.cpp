/*
 * Tests the helpers that tie the program's windows to the desktop: column widths, key filters,
 * enabling controls, message box captions, printing text lines to PDF, sending mail, starting
 * programs, and the window that shows or edits text. Outside programs are replaced by small
 * scripts that record their arguments and end with a chosen exit code, so the tests see what was
 * passed on and how failures are reported. Message boxes are answered from a queue and counted.
 * Tests that change PATH put it back, because it belongs to the whole process, and init() resets
 * the default locale for the same reason.
 */
#include <QDialog>
#include <QDialogButtonBox>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPainter>
#include <QPdfWriter>
#include <QPlainTextEdit>
#include <QProcess>
#include <QProxyStyle>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QStandardItemModel>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "foundation/ui/ControlHelpers.h"
#include "foundation/ui/DesktopHelpers.h"
#include "foundation/ui/MessageBox.h"
#include "foundation/ui/PrintStrings.h"
#include "foundation/ui/frmViewFile.h"
#include "tests/support/DesktopOpener.h"
#include "tests/support/QtTestMain.h"

namespace
{
    // Counts the page objects in the raw file. The [^s] keeps the "/Type /Pages" tree node out of
    // the count. A file that can't be opened gives -1, which no expected page count can equal.
    int PdfPageCount(const QString& fileName)
    {
        QFile file(fileName);
        if (!file.open(QIODevice::ReadOnly)) {
            return -1;
        }
        // Latin-1 maps every byte to one character, so binary parts of the PDF can't upset the
        // conversion.
        const QString text = QString::fromLatin1(file.readAll());
        return int(text.count(QRegularExpression(QStringLiteral("/Type\\s*/Page[^s]"))));
    }

    // A stand-in program on PATH that records its arguments, one a line, and exits with the given code.
    void WriteRecorder(const QString& folder, const QString& name, int exitCode)
    {
        QFile script(folder + QLatin1Char('/') + name);
        QVERIFY(script.open(QIODevice::WriteOnly));
        // The script writes to <name>.args beside itself. Arguments "two words" and "x" become two
        // lines, while an argument that contains a line break takes up two lines itself. The '%s'
        // is no numbered place marker, so arg() leaves it for printf.
        script.write(
            QStringLiteral("#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"%1/%2.args\"\nexit %3\n")
                .arg(folder, name)
                .arg(exitCode)
                .toUtf8());
        script.close();
        // A newly written file is not executable, and without this bit it could not be started as
        // a program.
        script.setPermissions(script.permissions() | QFile::ExeOwner);
    }

    // A style that gives dialog buttons their icons, as some desktops' styles do.
    class TButtonIconsStyle final : public QProxyStyle
    {
    public:
        // Answers one hint itself and passes all others on, so everything else looks as in the
        // base style.
        int styleHint(StyleHint hint,
                      const QStyleOption* option,
                      const QWidget* widget,
                      QStyleHintReturn* returnData) const override
        {
            return hint == SH_DialogButtonBox_ButtonsHaveIcons
                       ? 1
                       : QProxyStyle::styleHint(hint, option, widget, returnData);
        }
    };
} // namespace

class TestDesktopHelpers : public QObject
{
    Q_OBJECT

private slots:

    void init()
    {
        TMessageBox::ResetCounters();
        // The default locale holds for the whole process and keyFilters() switches it to German,
        // so each test starts from a known one.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
    }

    // Two columns ask for a share of the width, and the one given 0.0 takes the rest. If 380
    // pixels are available, the shares are 76 and 114, and column 1 gets 380 - 2 - 6 - 76 - 114 =
    // 182.
    void gridColumnsShareTheWidth()
    {
        QTableView grid;
        QStandardItemModel model(2, 3);
        grid.setModel(&model);
        // A visible row header would take up width that the calculation below doesn't deduct.
        grid.verticalHeader()->hide();
        grid.resize(400, 200);
        SetGridColumnWidths(&grid, {0.2f, 0.0f, 0.3f}, false);
        // Room for the scroll bar is deducted although two rows don't need one.
        const int scrollBar = grid.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, &grid);
        const int available = 400 - 2 * grid.frameWidth() - scrollBar;
        QCOMPARE(grid.columnWidth(0), qRound(0.2 * available));
        QCOMPARE(grid.columnWidth(2), qRound(0.3 * available));
        QCOMPARE(grid.columnWidth(1), available - 2 - 6 - grid.columnWidth(0) - grid.columnWidth(2));
    }

    // The filters take the key by reference and turn a refused one into QChar(0). In the German
    // locale the comma is the decimal separator, so the point is refused.
    void keyFilters()
    {
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        QChar comma(QLatin1Char(','));
        QChar point(QLatin1Char('.'));
        QVERIFY(FilterNumberKey(comma));
        QCOMPARE(comma, QLatin1Char(','));
        QVERIFY(!FilterNumberKey(point));
        QCOMPARE(point, QChar(0));
        QChar digit(QLatin1Char('7'));
        QChar letter(QLatin1Char('x'));
        FilterIntegerKey(digit);
        FilterIntegerKey(letter);
        QCOMPARE(digit, QLatin1Char('7'));
        QCOMPARE(letter, QChar(0));
    }

    // Text that is no positive number is replaced by the last good one, or by "1" if there was
    // none yet. That is why the same "abc" gives "1" at first and "12" later. Empty text is let
    // through, so the user can clear the box before typing.
    void positiveIntEditFallsBack()
    {
        QLineEdit edit;
        ValidatePositiveIntEdit(&edit);
        edit.setText(QStringLiteral("abc"));
        QCOMPARE(edit.text(), QStringLiteral("1"));
        edit.setText(QStringLiteral("12"));
        edit.setText(QStringLiteral("abc"));
        QCOMPARE(edit.text(), QStringLiteral("12"));
        edit.setText(QString());
        QCOMPARE(edit.text(), QString());
    }

    // Disabling and enabling a window's controls (as the main window does around a long run) reaches every control
    // inside it, but never a dialog opened over it: that dialog's own disabled boxes stayed enabled afterwards.
    void controlsEnabledStopAtWindowsOpenedOverThem()
    {
        QWidget panel;
        auto* inner = new QWidget(&panel);
        auto* box = new QLineEdit(inner);
        // A dialog with a parent is a window of its own, yet it is still a child object of the
        // panel, so a walk through all children would reach its boxes as well.
        auto* dialog = new QDialog(&panel);
        auto* dialogBox = new QLineEdit(dialog);
        auto* shownOnly = new QLineEdit(dialog);
        // Disabled by the dialog itself. Enabling the panel again must not undo this.
        shownOnly->setEnabled(false);

        SetControlsEnabled(&panel, false);
        QVERIFY(!panel.isEnabled());
        QVERIFY(!box->isEnabled());
        SetControlsEnabled(&panel, true);
        QVERIFY(inner->isEnabled());
        QVERIFY(box->isEnabled());
        QVERIFY(dialogBox->isEnabled());
        QVERIFY(!shownOnly->isEnabled());
    }

    // Merge, Append and Cancel on Yes, No and Cancel: only Cancel still does what its icon shows.
    void customCaptionsKeepOnlyTheIconsOfWhatTheButtonsDo()
    {
        // Declared before the box so that it is destroyed after it; setStyle() doesn't take
        // ownership.
        TButtonIconsStyle style;
        QMessageBox box(QMessageBox::Question, QStringLiteral("t"), QStringLiteral("m"));
        // Set before the standard buttons are added, so they get icons whatever the desktop's own
        // style does.
        box.findChild<QDialogButtonBox*>()->setStyle(&style);
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        // Without icons at the start, the checks for missing icons further down would pass without
        // proving anything.
        for (const QMessageBox::StandardButton id : {QMessageBox::Yes, QMessageBox::No, QMessageBox::Cancel}) {
            QVERIFY(!box.button(id)->icon().isNull());
        }
        // The cache key identifies the icon's content, so an equal key afterwards shows that
        // Cancel kept the very same icon.
        const qint64 cancelIcon = box.button(QMessageBox::Cancel)->icon().cacheKey();
        ApplyCustomCaptions(
            box,
            {QStringLiteral("   Merge   "), QStringLiteral("   Append   "), QStringLiteral("   Cancel   ")},
            600,
            nullptr);
        QVERIFY(box.button(QMessageBox::Yes)->icon().isNull());
        QVERIFY(box.button(QMessageBox::No)->icon().isNull());
        QCOMPARE(box.button(QMessageBox::Cancel)->icon().cacheKey(), cancelIcon);
    }

    void customCaptionsRelabelTheButtonsInOrder()
    {
        QMessageBox box(QMessageBox::Question,
                        QStringLiteral("t"),
                        QStringLiteral("m"),
                        QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        ApplyCustomCaptions(
            box, {QStringLiteral("Replace"), QStringLiteral("Merge"), QStringLiteral("Stop")}, 0, nullptr);
        QCOMPARE(box.button(QMessageBox::Yes)->text(), QStringLiteral("Replace"));
        QCOMPARE(box.button(QMessageBox::No)->text(), QStringLiteral("Merge"));
        QCOMPARE(box.button(QMessageBox::Cancel)->text(), QStringLiteral("Stop"));
        // Flags joined with | carry no order, so the captions can't follow the way they are
        // written here. They go to Yes, No and Retry in that order, although Retry is named first.
        QMessageBox retry(QMessageBox::Question,
                          QStringLiteral("t"),
                          QStringLiteral("m"),
                          QMessageBox::Retry | QMessageBox::No | QMessageBox::Yes);
        ApplyCustomCaptions(
            retry, {QStringLiteral("Upgrade"), QStringLiteral("Edit"), QStringLiteral("Retry")}, 0, nullptr);
        QCOMPARE(retry.button(QMessageBox::Yes)->text(), QStringLiteral("Upgrade"));
        QCOMPARE(retry.button(QMessageBox::No)->text(), QStringLiteral("Edit"));
        QCOMPARE(retry.button(QMessageBox::Retry)->text(), QStringLiteral("Retry"));
        // The caller gets the standard button back, not the caption: the second one reads "B" but
        // is still No.
        TMessageBox::SetNextAnswers({QMessageBox::No});
        QCOMPARE(CustomMessageDlg(QStringLiteral("m"),
                                  QMessageBox::Question,
                                  QMessageBox::Yes | QMessageBox::No,
                                  QMessageBox::Yes,
                                  {QStringLiteral("A"), QStringLiteral("B")}),
                 QMessageBox::No);
    }

    void printStringsToPdf()
    {
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("lines.pdf"));
        QStringList lines;
        for (int i = 1; i <= 100; ++i) {
            lines << QStringLiteral("Candidate %1").arg(i);
        }
        QList<int> headers;
        {
            // The inner block ends the writer's life before the pages are counted, because the PDF
            // is complete only once it has been closed.
            QPdfWriter pdf(file);
            pdf.setResolution(300);
            pdf.setPageSize(QPageSize(QPageSize::A4));
            // With no margins from the writer, the ones passed to PrintStrings in inches are the
            // only ones in play.
            pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
            // A4 is 11.69 in; 0.75 + 1.0 in of margins leave 9.94 in: 59 lines at 6 per inch, so 100 need 2 pages.
            const int result = PrintStrings(&pdf,
                                            lines,
                                            QFont(),
                                            false,
                                            0.75,
                                            0.5,
                                            0.75,
                                            1.0,
                                            6,
                                            [&headers](QPainter&, int page, bool&, const QRect&) { headers << page; });
            QCOMPARE(result, 1);
        }
        // The header callback runs once a page and counts from 1. The first page takes 59 lines
        // and the second the other 41.
        QCOMPARE(headers, QList<int>({1, 2}));
        QCOMPARE(PdfPageCount(file), 2);
    }

    // The footer callback can end the run through its bool reference. With half-inch margins an A4
    // page holds about 64 lines, so 500 would need 8 pages; the footer refuses on page 2, no third
    // one is printed, and the result is 0 instead of 1.
    void decorationCanStopThePrinting()
    {
        QTemporaryDir dir;
        QPdfWriter pdf(dir.filePath(QStringLiteral("stop.pdf")));
        pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
        const QStringList lines(500, QStringLiteral("x"));
        int footers = 0;
        const int result = PrintStrings(&pdf,
                                        lines,
                                        QFont(),
                                        false,
                                        0.5,
                                        0.5,
                                        0.5,
                                        0.5,
                                        6,
                                        nullptr,
                                        [&footers](QPainter&, int page, bool& keepGoing, const QRect&) {
                                            ++footers;
                                            keepGoing = page < 2;
                                        });
        QCOMPARE(result, 0);
        QCOMPARE(footers, 2);
    }

    // Margins of 5 and 5 inches add up to more than the 8.27 inches an A4 page is wide. The error
    // has to come before any output, so the file is either missing or empty.
    void marginsTooWideRaiseBeforePrinting()
    {
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("none.pdf"));
        QPdfWriter pdf(file);
        try {
            PrintStrings(&pdf, {QStringLiteral("x")}, QFont(), false, 5, 5, 1, 1, 6);
            QFAIL("no error");
        } catch (const EPrinter& e) {
            QCOMPARE(e.Message(),
                     QStringLiteral("PrintString: the supplied margins are too large, there is no area "
                                    "to print left on the page."));
        }
        QVERIFY(!QFile::exists(file) || QFile(file).size() == 0);
    }

    void mailGoesToTheDesktopMailProgramAsArguments()
    {
        QTemporaryDir dir;
        WriteRecorder(dir.path(), QStringLiteral("xdg-email"), 0);
        const QByteArray oldPath = qgetenv("PATH");
        // The folder goes in front of the old PATH, so the recorder is found before a real
        // xdg-email, while the shell script can still find the system's programs.
        qputenv("PATH", (dir.path() + QLatin1Char(':')).toLocal8Bit() + oldPath);
        // Quotes, a semicolon, a line break, accented letters and a blank in the file name: each
        // would arrive changed if the values were pasted into a shell command or converted with
        // the wrong encoding.
        const int code = SendMail(QStringLiteral("Results; \"final\""),
                                  QStringLiteral("Dear candidate,\n\u00e9t\u00e9"),
                                  QStringLiteral("/tmp/a b.pdf"),
                                  QStringLiteral("x@example.org"),
                                  QStringLiteral("X Y"));
        // Restored before the first check, because a failed QCOMPARE leaves the function at once
        // and would keep the changed PATH for later tests.
        qputenv("PATH", oldPath);
        QCOMPARE(code, 0);
        QCOMPARE(TMessageBox::ShownCount(), 0);
        QFile args(dir.filePath(QStringLiteral("xdg-email.args")));
        QVERIFY(args.open(QIODevice::ReadOnly));
        const QStringList recorded = QString::fromUtf8(args.readAll()).split(QLatin1Char('\n'));
        QCOMPARE(recorded.mid(0, 4),
                 QStringList({QStringLiteral("--utf8"),
                              QStringLiteral("--subject"),
                              QStringLiteral("Results; \"final\""),
                              QStringLiteral("--body")}));
        // The body is one argument, but its line break spreads it over entries 4 and 5 of the
        // record.
        QCOMPARE(recorded.mid(4, 2), QStringList({QStringLiteral("Dear candidate,"), QStringLiteral("\u00e9t\u00e9")}));
        QVERIFY(recorded.contains(QStringLiteral("/tmp/a b.pdf")));
        // Name and address reach the mail program joined into a single recipient.
        QVERIFY(recorded.contains(QStringLiteral("X Y <x@example.org>")));
    }

    // The mail program's exit code serves twice: it is returned to the caller and named in the
    // message to the user.
    void failedMailIsReported()
    {
        QTemporaryDir dir;
        WriteRecorder(dir.path(), QStringLiteral("xdg-email"), 4);
        const QByteArray oldPath = qgetenv("PATH");
        qputenv("PATH", (dir.path() + QLatin1Char(':')).toLocal8Bit() + oldPath);
        TMessageBox::SetNextAnswers({QMessageBox::Ok});
        QCOMPARE(SendMail(QStringLiteral("s"), QStringLiteral("b"), QString(), QString(), QString()), 4);
        qputenv("PATH", oldPath);
        QCOMPARE(TMessageBox::LastText(), QStringLiteral("Error sending mail (4)."));
    }

    void startAndWait()
    {
        QTemporaryDir dir;
        WriteRecorder(dir.path(), QStringLiteral("tool"), 3);
        const QString tool = dir.filePath(QStringLiteral("tool"));
        // The quotes in the parameter text keep "two words" together as one argument and are not
        // passed on. The result is the program's exit code, 3, and the record can be read straight
        // away because the call has waited for the end.
        QCOMPARE(ShellExecuteAndWait(QStringLiteral("open"), tool, QStringLiteral("\"two words\" x"), dir.path(), true),
                 3);
        QFile args(dir.filePath(QStringLiteral("tool.args")));
        QVERIFY(args.open(QIODevice::ReadOnly));
        QCOMPARE(QString::fromUtf8(args.readAll()), QStringLiteral("two words\nx\n"));
        // A program that can't be started has no exit code of its own, so the test only asks for
        // something other than 0.
        QCOMPARE(ShellExecuteAndWait(
                     QStringLiteral("open"), dir.filePath(QStringLiteral("missing")), QString(), dir.path(), true)
                     != 0,
                 true);
    }

    // Yes to "Would you like to open this document?" and the file viewer's Open hand the file to the desktop's
    // opener, which runs on its own; where it cannot be started or ends with an error, as it does when it finds no
    // program for the file, the user is told so with the file named. A file that opened says nothing.
    void openingAFileSaysWhenNoProgramOpensIt_data()
    {
        QTest::addColumn<bool>("installed");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<bool>("told");
        QTest::addRow("opened") << true << 0 << false;
        QTest::addRow("no program for the file") << true << int(TestSupport::TDesktopOpener::FindsNoProgram) << true;
        QTest::addRow("no opener") << false << 0 << true;
    }

    void openingAFileSaysWhenNoProgramOpensIt()
    {
        QFETCH(bool, installed);
        QFETCH(int, exitCode);
        QFETCH(bool, told);
        QTemporaryDir dir;
        const QString name = dir.filePath(QStringLiteral("Spring OSCE Scores.csv"));
        QFile file(name);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("1,2\n");
        file.close();
        // Declared before the guard below, so it is destroyed after the guard has put PATH back.
        const TestSupport::TDesktopOpener opener(exitCode);
        const QByteArray path = qgetenv("PATH");
        if (!installed) {
            // PATH now holds only a folder without programs, so no opener can be started at all.
            qputenv("PATH", QFile::encodeName(dir.path()));
        }
        const auto restore = qScopeGuard([&path] { qputenv("PATH", path); });
        const QString noProgram = QStringLiteral("No program was found to open %1.").arg(name);
        // The opener runs as a QProcess owned by the application object. Its failure is known only
        // when it ends, so the box counts are read after the last such process has gone.
        const auto openerDone = [] { QTRY_VERIFY(qApp->findChildren<QProcess*>().isEmpty()); };

        TMessageBox::SetNextAnswers({QMessageBox::Yes, QMessageBox::Ok});
        AskToOpenExportedFile(name);
        openerDone();
        // The question itself is the first box, and a failure adds a second one. When the file
        // opened, the last text is still the question.
        QCOMPARE(TMessageBox::ShownCount(), told ? 2 : 1);
        QCOMPARE(TMessageBox::LastText() == noProgram, told);

        TfrmViewFile viewer;
        viewer.SetFileName(name);
        viewer.show();
        TMessageBox::SetNextAnswers({QMessageBox::Ok});
        viewer.btnOpen->click();
        openerDone();
        // The viewer asks nothing first, so it adds a box only on failure: from 2 to 3, or still
        // 1.
        QCOMPARE(TMessageBox::ShownCount(), told ? 3 : 1);
        QCOMPARE(TMessageBox::LastText() == noProgram, told);
        // Both routes pass the same full path, blanks included, once each. An opener that finds no
        // program still records the request; one that was never started records nothing.
        QCOMPARE(opener.Opened(), installed ? QStringList({name, name}) : QStringList());
    }

    void editStringsCopiesTheLinesBack()
    {
        QStringList lines = {QStringLiteral("one"), QStringLiteral("two")};
        // EditStrings blocks in its own event loop, so the steps that use the window are queued
        // beforehand and run inside it.
        QTimer::singleShot(0, [] {
            auto* viewer = qobject_cast<TfrmViewFile*>(QApplication::activeModalWidget());
            QVERIFY(viewer != nullptr);
            // The viewer window doubles as an editor: in that role it hides Print, shows Cancel
            // and labels its button "OK" instead of "&Close".
            QVERIFY(!viewer->btnPrint->isVisible());
            QVERIFY(viewer->btnCancel->isVisible());
            QCOMPARE(viewer->btnOK->text(), QStringLiteral("OK"));
            viewer->memFileView->appendPlainText(QStringLiteral("three"));
            viewer->btnOK->click();
        });
        // True means OK was pressed, and only then are the edited lines expected back in the
        // caller's list.
        QVERIFY(EditStrings(lines, QStringLiteral("Edit"), QString()));
        QCOMPARE(lines, QStringList({QStringLiteral("one"), QStringLiteral("two"), QStringLiteral("three")}));
    }

    void viewerShowsAFileReadOnly()
    {
        QTemporaryDir dir;
        const QString name = dir.filePath(QStringLiteral("scanlog.txt"));
        QFile file(name);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("line 1\nline 2\n");
        file.close();
        TfrmViewFile viewer;
        viewer.SetFileName(name);
        viewer.show();
        QVERIFY(viewer.memFileView->toPlainText().startsWith(QStringLiteral("line 1")));
        // The label shows the bare file name after two blanks, without the folder.
        QCOMPARE(viewer.pnlFileName->text(), QStringLiteral("  scanlog.txt"));
        QVERIFY(!viewer.btnCancel->isVisible());
        QCOMPARE(viewer.btnOK->text(), QStringLiteral("&Close"));
        // Help stays hidden until a category is set, as there is no topic to open before that.
        QVERIFY(!viewer.btnHelp->isVisible());
        viewer.SetHelpCategory(QStringLiteral("SCANLOG"));
        QVERIFY(viewer.btnHelp->isVisible());
        // The category becomes part of the key, so viewers with different categories get different
        // ones.
        QCOMPARE(viewer.GetHashBase(nullptr), QStringLiteral("TfrmViewFile_SCANLOG"));
    }
};

VT_QTEST_MAIN(TestDesktopHelpers)
#include "TestDesktopHelpers.moc"
