#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>

#include "platform/reportcanvas/ReportDocument.h"
#include "foundation/ui/MessageBox.h"
#include "reporting/PrintSetup.h"
#include "reporting/ui/frmPrintSetup.h"
#include "tests/model/StandInPrinters.h"
#include "tests/support/QtTestMain.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/WhenShown.h"

// Lets the enum travel in a QVariant, which the data columns of type TTwOutputFileType need.
Q_DECLARE_METATYPE(TTwOutputFileType)

class TTestPrintSetup : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void withoutPrinterOnlyFileCanBeChosen();
    void withoutPrinterTheMessageStandsOverTheDialog();
    void startsOnTheLastDeviceAndTheChosenPrinter();
    void deviceButtonsEnableTheirControls();
    void allPagesPrintsOneTo99999AndTheSpinEditsBoundEachOther();
    void browseSwitchesTheExtensionByFileType_data();
    void browseSwitchesTheExtensionByFileType();
    void aTypedExtensionChoosesTheDocumentType_data();
    void aTypedExtensionChoosesTheDocumentType();
    void anEndingOfNoDocumentTypeIsRefused_data();
    void anEndingOfNoDocumentTypeIsRefused();
    void shiftOnPrintAsksForTheWriterOptions();
    void separateFilesOnlyWhereOfferedAndForFiles();

private:
    TfrmPrintSetup* Open();
    template <typename T> T* Child(const char* name) const;
    void Print(Qt::KeyboardModifiers modifiers = Qt::NoModifier);

    std::unique_ptr<TestSupport::TTempHome> FHome;
    std::unique_ptr<TStandInPrinters> FPrinters;
    std::unique_ptr<TPrintSetup> FSetup;
    std::unique_ptr<TfrmPrintSetup> FDialog;
    // Unlike the other members this folder is not renewed by init, so files written for one row
    // are still there for the next. A test that needs an empty folder makes its own.
    QTemporaryDir FDir;
};

void TTestPrintSetup::init()
{
    FHome = std::make_unique<TestSupport::TTempHome>();
    // Two printers with the second as the default, so a dialog that merely took the first in the
    // list would be noticed.
    FPrinters = std::make_unique<TStandInPrinters>(QStringList {QStringLiteral("Laser"), QStringLiteral("Ink")},
                                                   QStringLiteral("Ink"));
    FSetup = std::make_unique<TPrintSetup>();
    TMessageBox::ResetCounters();
}

void TTestPrintSetup::cleanup()
{
    // The dialog was built on a reference to FSetup and has to go before it.
    FDialog.reset();
    FSetup.reset();
    FPrinters.reset();
    FHome.reset();
}

// The dialog starts from the values in FSetup, so a test sets them before this call. The
// assignment builds the new dialog before it deletes an old one, which is why FDialog is reset
// first when a test opens it again.
TfrmPrintSetup* TTestPrintSetup::Open()
{
    FDialog = std::make_unique<TfrmPrintSetup>(*FSetup);
    FDialog->show();
    return FDialog.get();
}

// Gives null when no child has both this name and this type; the callers use the result without
// asking.
template <typename T> T* TTestPrintSetup::Child(const char* name) const
{
    return FDialog->findChild<T*>(QString::fromLatin1(name));
}

// For clicks that must be accepted; a click that should be refused goes to the button directly. A
// failing check in here leaves this helper alone, so the calling test is marked as failed but runs
// on.
void TTestPrintSetup::Print(Qt::KeyboardModifiers modifiers)
{
    QTest::mouseClick(Child<QPushButton>("btnPrint"), Qt::LeftButton, modifiers);
    QCOMPARE(FDialog->result(), int(QDialog::Accepted));
}

void TTestPrintSetup::withoutPrinterOnlyFileCanBeChosen()
{
    // The printers from init are removed before the empty list is installed, so the two sets never
    // exist together.
    FPrinters.reset();
    const TStandInPrinters none({}, QString());
    // Preview is asked for on purpose: without a printer the dialog has to move the choice to the
    // file by itself.
    FSetup->OutputDevice = sodPreview;
    TMessageBox::SetNextAnswers({QMessageBox::Ok});
    Open();
    QCOMPARE(TMessageBox::LastText(), QStringLiteral("No printer has been installed."));
    QVERIFY(!Child<QRadioButton>("rbScreen")->isEnabled());
    QVERIFY(!Child<QRadioButton>("rbPrinter")->isEnabled());
    QVERIFY(Child<QRadioButton>("rbFile")->isChecked());
    QVERIFY(Child<QLineEdit>("edtFile")->isEnabled());
    QVERIFY(Child<QLineEdit>("edtFile")->text().endsWith(QStringLiteral("/report.pdf")));
    Print();
    QCOMPARE(FSetup->OutputDevice, sodFile);
}

// The dialog asks from its show event, before Qt places it: the message then came at the screen's top-left corner.
void TTestPrintSetup::withoutPrinterTheMessageStandsOverTheDialog()
{
    FPrinters.reset();
    const TStandInPrinters none({}, QString());
    QWidget window;
    // Placed well away from the screen's corner: the window starts at 500,400, so a box left near
    // 0,0 has its centre outside it and fails the last check.
    window.setGeometry(500, 400, 800, 600);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // Built here and not through Open, because the dialog needs the window as its parent.
    TfrmPrintSetup dialog(*FSetup, &window);
    QRect boxAt;
    QRect dialogAt;
    QWidget* boxParent = nullptr;
    // The handler writes to the locals by reference, and it reads both frames before the click
    // closes the box.
    TestSupport::WhenShown<QMessageBox>([&](QMessageBox& box) {
        boxAt = box.frameGeometry();
        dialogAt = dialog.frameGeometry();
        boxParent = box.parentWidget();
        box.button(QMessageBox::Ok)->click();
    });
    dialog.show();
    // An empty rectangle means the handler has not run yet, so this waits until the box has been
    // seen and answered.
    QTRY_VERIFY(!boxAt.isNull());
    QCOMPARE(boxParent, &dialog);
    // Had the dialog been moved after the message came up, the frame noted then would differ from
    // the one it has now.
    QCOMPARE(dialogAt, dialog.frameGeometry());
    QVERIFY2(dialogAt.contains(boxAt.center()), qPrintable(QStringLiteral("%1,%2").arg(boxAt.x()).arg(boxAt.y())));
    QVERIFY(window.frameGeometry().contains(boxAt.center()));
}

void TTestPrintSetup::startsOnTheLastDeviceAndTheChosenPrinter()
{
    // An untouched setup comes first: no device chosen, the default printer and one copy. The
    // second half repeats this with stored choices, which must win over those defaults.
    Open();
    QVERIFY2(Child<QRadioButton>("rbPrinter")->isChecked(), "no device yet is shown as the printer");
    QCOMPARE(Child<QComboBox>("cbxPrinter")->currentText(), QStringLiteral("Ink"));
    QCOMPARE(Child<QSpinBox>("speCopies")->value(), 1);
    FDialog.reset();

    FSetup->OutputDevice = sodPreview;
    FSetup->OutputPrinter = QStringLiteral("Laser");
    FSetup->OutputOrientation = roLandscape;
    Open();
    QVERIFY(Child<QRadioButton>("rbScreen")->isChecked());
    QCOMPARE(Child<QComboBox>("cbxPrinter")->currentText(), QStringLiteral("Laser"));
    QVERIFY(Child<QRadioButton>("rbLandscape")->isChecked());
    QCOMPARE(TMessageBox::ShownCount(), 0);
    Print();
    QCOMPARE(FSetup->OutputDevice, sodPreview);
    // The choices are carried on to the report system as well, which is what a report is run with.
    QCOMPARE(FSetup->ReportSystem().PrinterName, QStringLiteral("Laser"));
    QCOMPARE(FSetup->ReportSystem().Orientation, roLandscape);
}

void TTestPrintSetup::deviceButtonsEnableTheirControls()
{
    // The box for separate files is offered so that its enabling can be followed; the orientation
    // is locked and must stay disabled for the printer and the screen alike.
    FSetup->ShowSeparate = true;
    FSetup->AllowOrientationChange = false;
    Open();
    QVERIFY(Child<QComboBox>("cbxPrinter")->isEnabled());
    QVERIFY(!Child<QLineEdit>("edtFile")->isEnabled());
    QVERIFY(!Child<QPushButton>("btnBrowse")->isEnabled());
    QVERIFY(!Child<QCheckBox>("chkSeparate")->isEnabled());
    QVERIFY(!Child<QGroupBox>("rgpOrientation")->isEnabled());
    QTest::mouseClick(Child<QRadioButton>("rbFile"), Qt::LeftButton);
    QVERIFY(!Child<QComboBox>("cbxPrinter")->isEnabled());
    QVERIFY(Child<QLineEdit>("edtFile")->isEnabled());
    QVERIFY(Child<QPushButton>("btnBrowse")->isEnabled());
    QVERIFY(Child<QCheckBox>("chkSeparate")->isEnabled());
    QTest::mouseClick(Child<QRadioButton>("rbScreen"), Qt::LeftButton);
    QVERIFY(!Child<QComboBox>("cbxPrinter")->isEnabled());
    QVERIFY(!Child<QLineEdit>("edtFile")->isEnabled());
    QVERIFY(!Child<QGroupBox>("rgpOrientation")->isEnabled());
}

void TTestPrintSetup::allPagesPrintsOneTo99999AndTheSpinEditsBoundEachOther()
{
    Open();
    QVERIFY(Child<QRadioButton>("rbAllPages")->isChecked());
    QVERIFY(!Child<QSpinBox>("speFromPage")->isEnabled());
    QTest::mouseClick(Child<QRadioButton>("rbPages"), Qt::LeftButton);
    auto* from = Child<QSpinBox>("speFromPage");
    auto* to = Child<QSpinBox>("speToPage");
    QVERIFY(from->isEnabled() && to->isEnabled());
    // Each value becomes a limit of the other edit: 4 raises the lower bound of the last page to
    // 4, then 6 lowers the upper bound of the first page to 6. The 9 is therefore cut to 6, and
    // the range printed is 6 to 6.
    from->setValue(4);
    QCOMPARE(to->minimum(), 4);
    to->setValue(6);
    QCOMPARE(from->maximum(), 6);
    from->setValue(9);
    QCOMPARE(from->value(), 6); // the first page never passes the last
    Child<QSpinBox>("speCopies")->setValue(3);
    Print();
    QCOMPARE(FSetup->ReportSystem().FirstPage, 6);
    QCOMPARE(FSetup->ReportSystem().LastPage, 6);
    QCOMPARE(FSetup->ReportSystem().Copies, 3);
    FDialog.reset();

    Open();
    QTest::mouseClick(Child<QRadioButton>("rbPages"), Qt::LeftButton);
    // The 2 is entered and then given up by going back to all pages, so it must not show up as the
    // first page.
    Child<QSpinBox>("speFromPage")->setValue(2);
    QTest::mouseClick(Child<QRadioButton>("rbAllPages"), Qt::LeftButton);
    Print();
    QCOMPARE(FSetup->ReportSystem().FirstPage, 1);
    QCOMPARE(FSetup->ReportSystem().LastPage, 99999);
}

void TTestPrintSetup::browseSwitchesTheExtensionByFileType_data()
{
    QTest::addColumn<int>("filter");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<TTwOutputFileType>("type");
    // The filter is an index into the dialog's list of file types. A foreign ending is replaced
    // and a missing one added.
    QTest::addRow("pdf") << 0 << "Marks.doc"
                         << "Marks.pdf" << ftPDF;
    QTest::addRow("html") << 1 << "Marks.pdf"
                          << "Marks.htm" << ftHTML;
    QTest::addRow("rtf") << 2 << "Marks"
                         << "Marks.rtf" << ftRTF;
    // Just the last ending is exchanged, so the .v2 stays part of the name.
    QTest::addRow("text") << 3 << "Marks.v2.pdf"
                          << "Marks.v2.txt" << ftText;
    QTest::addRow("workbook") << 4 << "Marks.xls"
                              << "Marks.xlsx" << ftExcel;
    // Both .htm and .html count as endings of a web page: with the html filter .html is kept,
    // while the pdf filter in the next row replaces it.
    QTest::addRow("html keeps its own ending") << 1 << "Marks.html"
                                               << "Marks.html" << ftHTML;
    QTest::addRow("html's ending for the pdf") << 0 << "Marks.html"
                                               << "Marks.pdf" << ftPDF;
}

void TTestPrintSetup::browseSwitchesTheExtensionByFileType()
{
    QFETCH(int, filter);
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QFETCH(TTwOutputFileType, type);
    FSetup->OutputDevice = sodFile;
    // Gives the file dialog a name and a type to start from, which the handler checks before it
    // changes them.
    FSetup->OutputFile = FDir.filePath(QStringLiteral("Results.pdf"));
    Open();
    const QString chosen = FDir.filePath(typed);
    // Prepared before the click on Browse, since the dialog it answers appears during that click.
    TestSupport::WhenShown<QFileDialog>([chosen, filter](QFileDialog& dialog) {
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Save Report As ..."));
        QCOMPARE(dialog.selectedNameFilter(), QStringLiteral("Portable Document Format (*.pdf)"));
        QVERIFY(dialog.selectedFiles().value(0).endsWith(QStringLiteral("/Results.pdf")));
        dialog.selectNameFilter(TfrmPrintSetup::FileFilter().split(QStringLiteral(";;")).at(filter));
        // A new filter renames the typed file: the name is typed after it.
        dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(QFileInfo(chosen).fileName());
        static_cast<QDialog&>(dialog).done(QDialog::Accepted);
    });
    QTest::mouseClick(Child<QPushButton>("btnBrowse"), Qt::LeftButton);
    QCOMPARE(Child<QLineEdit>("edtFile")->text(), FDir.filePath(shown));
    // Browsing stores the file type at once, before Print; the document's file name is compared
    // after it.
    QCOMPARE(FSetup->OutputFileType, type);
    Print();
    QCOMPARE(FSetup->DocumentFile(), FDir.filePath(shown));
}

void TTestPrintSetup::aTypedExtensionChoosesTheDocumentType_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<TTwOutputFileType>("type");
    QTest::addRow("workbook") << "Marks.xlsx" << ftExcel;
    QTest::addRow("upper case") << "MARKS.PDF" << ftPDF;
    QTest::addRow("htm") << "Marks.htm" << ftHTML;
    QTest::addRow("html") << "Marks.html" << ftHTML;
    QTest::addRow("HTML") << "Marks.HTML" << ftHTML;
    QTest::addRow("text") << "Marks.txt" << ftText;
    // With no ending to go by, the RTF type set by the test remains, and the file is written as
    // plain "Marks" with nothing added.
    QTest::addRow("none keeps the type") << "Marks" << ftRTF;
}

// A name typed in place of browsing: a workbook's name must not receive a document of the type chosen before, and
// the document written is of the kind its ending names.
void TTestPrintSetup::aTypedExtensionChoosesTheDocumentType()
{
    QFETCH(QString, typed);
    QFETCH(TTwOutputFileType, type);
    FSetup->OutputDevice = sodFile;
    // RTF is the expected type in the last row alone, so in the others the type has to come from
    // the typed ending.
    FSetup->OutputFileType = ftRTF;
    Open();
    Child<QLineEdit>("edtFile")->setText(FDir.filePath(typed));
    Print();
    QCOMPARE(FSetup->OutputFileType, type);
    QCOMPARE(FSetup->DocumentFile(), FDir.filePath(typed));

    TReportDocument document;
    TReportPage page;
    // One page without content is enough, as only the beginning of the written file is looked at.
    page.Paper = QSizeF(8.27, 11.69);
    document.Pages.append(page);
    FSetup->Deliver(document, FSetup->ReportSystem());
    QFile written(FSetup->DocumentFile());
    QVERIFY(written.open(QIODevice::ReadOnly));
    const QByteArray start = written.read(64);
    // How each kind of document begins; plain text begins with none of these.
    const std::pair<TTwOutputFileType, QByteArray> beginnings[] = {
        {ftPDF, "%PDF"}, {ftHTML, "<!DOCTYPE html"}, {ftRTF, "{\\rtf"}, {ftExcel, "PK"}};
    for (const auto& [kind, beginning] : beginnings) {
        // Tests both ways: the file must begin like its own kind and like none of the others. For
        // "MARKS.PDF" the %PDF entry has to match and the other three must not; for text all four
        // must fail.
        QVERIFY2(start.startsWith(beginning) == (kind == type), start.constData());
    }
}

void TTestPrintSetup::anEndingOfNoDocumentTypeIsRefused_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addRow("word") << "Marks.doc";
    QTest::addRow("old workbook") << "Marks.xls";
    QTest::addRow("comma-separated") << "Marks.csv";
    // What follows the last dot counts as the ending, here .2, although it was meant as part of
    // the name.
    QTest::addRow("a dot in the name") << "Marks v1.2";
}

// Print says which endings are written and stays open; nothing is taken from the dialog, so no report runs.
void TTestPrintSetup::anEndingOfNoDocumentTypeIsRefused()
{
    QFETCH(QString, typed);
    // A folder of its own, because the check that nothing was written needs one that no other row
    // has used.
    const QTemporaryDir folder;
    FSetup->OutputDevice = sodFile;
    FSetup->OutputFile = folder.filePath(QStringLiteral("Results.pdf"));
    Open();
    Child<QLineEdit>("edtFile")->setText(folder.filePath(typed));
    TMessageBox::SetNextAnswers({QMessageBox::Ok});
    // Clicked directly, since the Print helper expects the dialog to be accepted.
    QTest::mouseClick(Child<QPushButton>("btnPrint"), Qt::LeftButton);
    QCOMPARE(TMessageBox::ShownCount(), 1);
    QCOMPARE(TMessageBox::LastText(), TfrmPrintSetup::UnknownEndingMessage(typed));
    QVERIFY(TMessageBox::LastText().contains(QStringLiteral(".pdf (PDF document), .htm or .html (web page)")));
    QVERIFY(FDialog->isVisible());
    // Rejected is also the result of a dialog that has not been closed, which fits its still being
    // visible.
    QCOMPARE(FDialog->result(), int(QDialog::Rejected));
    QCOMPARE(FSetup->OutputFile, folder.filePath(QStringLiteral("Results.pdf")));
    QCOMPARE(FSetup->OutputDevice, sodFile);
    QVERIFY(QDir(folder.path()).isEmpty());

    // The same name is no matter when the report goes to the printer.
    QTest::mouseClick(Child<QRadioButton>("rbPrinter"), Qt::LeftButton);
    Print();
    QCOMPARE(FSetup->OutputDevice, sodPrinter);
    // Still one message, the one from the refusal: the second click raised none.
    QCOMPARE(TMessageBox::ShownCount(), 1);
}

void TTestPrintSetup::shiftOnPrintAsksForTheWriterOptions()
{
    // The click without Shift comes first and shows that the option is off unless it is asked for.
    Open();
    Print();
    QVERIFY(!FSetup->ShowSetupDialog);
    FDialog.reset();
    Open();
    Print(Qt::ShiftModifier);
    QVERIFY(FSetup->ShowSetupDialog);
}

void TTestPrintSetup::separateFilesOnlyWhereOfferedAndForFiles()
{
    FSetup->OutputDevice = sodFile;
    Open();
    // isHidden tells that the box itself was hidden, whatever the state of the window around it.
    QVERIFY(Child<QCheckBox>("chkSeparate")->isHidden());
    FDialog.reset();

    FSetup->ShowSeparate = true;
    FSetup->SeparateText = QStringLiteral("Student");
    FSetup->SeparateFiles = true;
    Open();
    auto* separate = Child<QCheckBox>("chkSeparate");
    QCOMPARE(separate->text(), QStringLiteral("Individual files for each Student"));
    QVERIFY(separate->isChecked());
    Print();
    QVERIFY(FSetup->SeparateFiles);
    FDialog.reset();

    Open();
    // The dialog opens on the file device kept from the last Print, with separate files still on.
    // Changing to the printer has to switch them off in the setup.
    QTest::mouseClick(Child<QRadioButton>("rbPrinter"), Qt::LeftButton);
    Print();
    QVERIFY(!FSetup->SeparateFiles);
}

VT_QTEST_MAIN(TTestPrintSetup)
#include "TestPrintSetup.moc"
