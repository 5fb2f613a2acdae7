/*
 * Collects the choices for a print run, checks that the sheets can be printed, and lets the user
 * choose a printer. Opening it loads the current printer's alignment and sets the controls once;
 * clicks then keep dependent controls in step. Accepting copies part of the choices into the
 * shared station printer, tests the form and its texts, and only then opens the print window. The
 * remaining choices stay in the controls, where Choices reads them. The station printer and the
 * QPrinter are borrowed, so both must outlive the dialog.
 */
#include "sheets/ui/frmStationPrintDialog.h"

#include <QApplication>
#include <QPrintDialog>
#include <QPrinter>
#include <QScopeGuard>
#include <QSqlDatabase>

#include "platform/reportcanvas/ReportSystem.h"
#include "platform/sql/SqlExec.h"
#include "foundation/FileUtils.h"
#include "foundation/Plurals.h"
#include "foundation/StandardFolders.h"
#include "foundation/ui/ErrorDetails.h"
#include "foundation/ui/MessageBox.h"
#include "foundation/ui/fraButtons.h"
#include "data/dmOSCEADOData.h"
#include "model/ClientDef.h"
#include "model/Globals.h"
#include "model/MainWindowPort.h"
#include "model/OSCE.h"
#include "model/OSCEStation.h"
#include "model/OSCEStationDetail.h"
#include "model/Printers.h"
#include "model/ui/PrinterReportOutput.h"
#include "sheets/OvpErr.h"
#include "sheets/StationPrint.h"
#include "sheets/ui/AlignOverprint.h"
#include "sheets/ui/UnfitTextsPrompt.h"
#include "ui_frmStationPrintDialog.h"

namespace
{
    // A cancelled window gives nullopt, which AcceptDialog tells apart from a name, even an empty
    // one.
    std::optional<QString> ShowPrintDialog(QPrinter& printer, QWidget* parent)
    {
        QPrintDialog dialog(&printer, parent);
        if (dialog.exec() != QDialog::Accepted) {
            return std::nullopt;
        }
        return printer.printerName();
    }

    // The candidates of the examination, unfiltered; -1 when they cannot be counted.
    int CountCandidates(int examNo)
    {
        try {
            // The false argument stops Qt from opening the connection as a side effect; if it is
            // not open already, the count is unknown and -1 is returned.
            QSqlDatabase db = QSqlDatabase::database(TdmOSCEADOData::dbOSCEMain(), false);
            if (!db.isOpen()) {
                return -1;
            }
            return SqlScalar(db, QStringLiteral("SELECT COUNT(*) FROM cands WHERE examno = ?"), {examNo}).toInt();
        } catch (const ETwError&) {
            return -1;
        }
    }
} // namespace

// The overprint gets a bare pointer to a report system this dialog owns, which in turn points at
// the dialog's test page output. The radio buttons are connected through clicked, which setChecked
// in code does not emit, so code that sets one has to call UpdateControls itself.
TfrmStationPrintDialog::TfrmStationPrintDialog(TStationPrint& station, QPrinter& printer, QWidget* parent)
    : TfrmBaseDialog(parent)
    , FUi(std::make_unique<Ui::frmStationPrintDialog>())
    , FStation(station)
    , FPrinter(printer)
    , FChooser(ShowPrintDialog)
    , FReportSystem(std::make_unique<TReportSystem>())
    , FTestPageOutput(std::make_unique<TPrinterReportOutput>())
    , FAlignIniFile(GetCommonAppDataSharedDir() + QStringLiteral("tarnomr.ini"))
{
    FUi->setupUi(this);
    setObjectName(QStringLiteral("frmStationPrint"));
    FUi->fraButtons->btnOK->setText(QStringLiteral("Print"));
    FUi->btnDummy1->hide();
    FUi->btnDummy2->hide();
    // The alignment's test page prints through a report system of the dialog's own, on the current printer.
    FReportSystem->Output = FTestPageOutput.get();
    FStation.Overprint().ReportSystem = FReportSystem.get();
    for (QRadioButton* button : {FUi->rbSingle, FUi->rbAll, FUi->rbCandidate, FUi->rbExaminer, FUi->rbRolePlayer}) {
        connect(button, &QRadioButton::clicked, this, &TfrmStationPrintDialog::UpdateControls);
    }
    connect(FUi->chkMerge, &QCheckBox::clicked, this, &TfrmStationPrintDialog::chkMergeClick);
    connect(FUi->btnFilter, &QPushButton::clicked, this, &TfrmStationPrintDialog::btnFilterClick);
    connect(FUi->chkSpare, &QCheckBox::clicked, this, &TfrmStationPrintDialog::chkSpareClick);
    connect(FUi->btnAlign, &QPushButton::clicked, this, &TfrmStationPrintDialog::btnAlignClick);
}

TfrmStationPrintDialog::~TfrmStationPrintDialog()
{
    // The station printer lives on after the dialog, while the report system set in the
    // constructor is about to be destroyed, so the pointer is taken back.
    FStation.Overprint().ReportSystem = nullptr;
}

void TfrmStationPrintDialog::SetPrintChooser(TPrintChooser chooser)
{
    FChooser = std::move(chooser);
}

void TfrmStationPrintDialog::SetAlignIniFile(const QString& fileName)
{
    FAlignIniFile = fileName;
}

QString TfrmStationPrintDialog::ChosenPrinter() const
{
    return FChosenPrinter;
}

// Reads the controls afresh at each call. A chosen examiner or role player counts only if the
// client definition has that sheet; otherwise Person keeps its initial value.
TPrintExamChoices TfrmStationPrintDialog::Choices() const
{
    TPrintExamChoices choices;
    choices.AllStations = FUi->rbAll->isChecked();
    choices.Merge = FUi->chkMerge->isChecked();
    choices.Filter = FFilter;
    const TClientDef* client = FStation.ClientDef;
    if (FUi->rbExaminer->isChecked() && client && client->fExaminerSheet) {
        choices.Person = ptExaminer;
    } else if (FUi->rbRolePlayer->isChecked() && client && client->fRolePlayerSheet) {
        choices.Person = ptRolePlayer;
    }
    // A tick left on a disabled box does not count: after switching from all stations back to a
    // single one, rest stations are no longer skipped.
    choices.SkipRest = FUi->cbSkipRestStations->isEnabled() && FUi->cbSkipRestStations->isChecked();
    // The number box keeps its value while spare sheets are off, so a 5 standing there still gives
    // 0.
    choices.SpareSheets = FUi->chkSpare->isChecked() ? FUi->speSpare->value() : 0;
    return choices;
}

void TfrmStationPrintDialog::SetDefaultPerson(TPersonType person)
{
    FDefaultPerson = person;
}

void TfrmStationPrintDialog::SetAllStations(TStationsLoader stations)
{
    FAllStations = std::move(stations);
}

void TfrmStationPrintDialog::ShowDefaultPerson()
{
    // The sheet opened for layout last is the one the user has been filling: printing another one by default printed
    // sheets with headers only. A person without a sheet in the client definition keeps the form's default.
    const TClientDef* client = FStation.ClientDef;
    // ptAll matches no branch and leaves the form as designed. Role players also need a role play
    // station, because FormShow hides their button for other stations.
    if (FDefaultPerson == ptCandidate) {
        FUi->rbCandidate->setChecked(true);
    } else if (FDefaultPerson == ptExaminer && client != nullptr && client->fExaminerSheet) {
        FUi->rbExaminer->setChecked(true);
    } else if (FDefaultPerson == ptRolePlayer && client != nullptr && client->fRolePlayerSheet && RolePlayStation()) {
        FUi->rbRolePlayer->setChecked(true);
    }
}

bool TfrmStationPrintDialog::RolePlayStation() const
{
    return FStation.Station && FStation.Station->StationDetail().fStnStyle == ossRolePlay;
}

bool TfrmStationPrintDialog::StationHeaders() const
{
    return FStation.ClientDef && FStation.ClientDef->fStationHeader;
}

void TfrmStationPrintDialog::showEvent(QShowEvent* event)
{
    TfrmBaseDialog::showEvent(event);
    // A dialog that is hidden and shown again gets another show event; the flag keeps FormShow
    // from resetting the person the user has chosen.
    if (!FShown) {
        FShown = true;
        FormShow();
    }
}

void TfrmStationPrintDialog::FormShow()
{
    TOverprintPrint& overprint = FStation.Overprint();
    // Aligning writes the shared file: without the right to write it the stored sets still apply.
    FUi->btnAlign->setEnabled(CanWriteFile(FAlignIniFile));
    overprint.AlignIniFile = FAlignIniFile;
    overprint.GetOvpPrinters();
    const QString current = Printers().CurrentPrinter();
    // A printer without a stored alignment set leaves the station's set untouched. AcceptDialog
    // asks again for the printer finally chosen, which may be another one.
    if (!current.isEmpty() && overprint.LoadOvpPrinter(current)) {
        overprint.SaveAlignSet(FStation.AlignSet());
    }
    const TExamSettings& session = Globals().ExamSettings();
    setWindowTitle(QStringLiteral("Print ") + (FStation.OSCE() ? FStation.OSCE()->fName : QString()));
    // Captions follow the configured term: with the label "Station" the button reads "Single
    // Station". Without an examination the title is just "Print ".
    FUi->rbSingle->setText(QStringLiteral("Single ") + session.StationLabel);
    FUi->cbSkipRestStations->setText(QStringLiteral("Skip Rest ") + Pluralise(session.StationLabel));
    FUi->rbAll->setText(QStringLiteral("All ") + session.StationLabel + u's');
    FUi->rbRolePlayer->setVisible(RolePlayStation());
    FUi->chkHeader->setVisible(StationHeaders());
    FUi->chkMerge->setEnabled(Globals().ExamRecords().Contains(erCands));
    FStation.SetPrintImage(false);
    // The person has to be set first, since UpdateControls derives the enabled states from the
    // radio buttons.
    ShowDefaultPerson();
    UpdateControls();
}

// Brings the dependent controls in line with the radio buttons and the merge box. It ticks header
// and document sheets for a merged run of candidates over all stations, but never unticks them, so
// leaving that combination keeps the ticks.
void TfrmStationPrintDialog::UpdateControls()
{
    const bool all = FUi->rbAll->isChecked();
    const bool merge = FUi->chkMerge->isChecked();
    const bool candidates = FUi->rbCandidate->isChecked();
    if (all) {
        if (StationHeaders() && merge && candidates) {
            FUi->chkHeader->setChecked(true);
            FUi->chkDocuments->setChecked(true);
        }
        // Over all stations any one may be a role play, so the choice is offered whatever the
        // current station is.
        FUi->rbRolePlayer->setVisible(true);
    } else {
        FUi->rbRolePlayer->setVisible(RolePlayStation());
    }
    FUi->cbSkipRestStations->setEnabled(all);
    // The check list goes with merged sheets for examiners or role players: merging with Candidate
    // chosen disables it, and so does switching merging off.
    FUi->chkCheckList->setEnabled(merge && !candidates);
    FUi->chkHeader->setEnabled(candidates);
}

void TfrmStationPrintDialog::ShowRecordCount(int count, bool filtered)
{
    // A negative count means unknown and blanks the label, while 0 is a real result and shows "0
    // records".
    if (count < 0) {
        FUi->lblStatus->clear();
        return;
    }
    FUi->lblStatus->setText(QString::number(count)
                            + (filtered ? QStringLiteral(" filtered records") : QStringLiteral(" records")));
}

void TfrmStationPrintDialog::chkMergeClick()
{
    const bool merge = FUi->chkMerge->isChecked();
    // Filtering needs the candidate list window; without one the whole list is merged.
    FUi->btnFilter->setEnabled(merge && MainWindowPort().CanPickCandidates());
    if (StationHeaders() && merge && FUi->rbAll->isChecked()) {
        FUi->chkHeader->setChecked(true);
        FUi->chkDocuments->setChecked(true);
    }
    if (merge) {
        ShowRecordCount(MergedCount(), !FFilter.isEmpty());
    }
    // Scores and merging exclude each other. The box is only disabled here; AcceptDialog clears a
    // tick left on it.
    FUi->chkScores->setEnabled(!merge);
    FUi->chkCheckList->setEnabled(merge && !FUi->rbCandidate->isChecked());
}

int TfrmStationPrintDialog::MergedCount() const
{
    const int filtered = MainWindowPort().ApplyMergingFilters();
    // Zero is a valid answer from the main window, meaning that the filters leave nobody. A
    // negative one falls back to counting the whole examination, which can itself give -1 and so
    // an empty label.
    return filtered >= 0 ? filtered : CountCandidates(FStation.OSCE() ? FStation.OSCE()->fExamNo : 0);
}

void TfrmStationPrintDialog::btnFilterClick()
{
    TCandidatePick pick;
    pick.Merging = true;
    pick.Purpose = QStringLiteral("FilteringCandidateSheets");
    // The present filter is passed in and the picked one read back, so a second visit starts from
    // the first one's result. After a cancel FFilter stays as it was.
    pick.Filter = FFilter;
    if (!MainWindowPort().PickCandidates(pick)) {
        FUi->lblStatus->clear();
        return;
    }
    // The filter stays on the candidate table for the print run.
    FFilter = pick.Filter;
    ShowRecordCount(MergedCount(), !FFilter.isEmpty());
}

void TfrmStationPrintDialog::chkSpareClick()
{
    const bool spare = FUi->chkSpare->isChecked();
    FUi->speSpare->setEnabled(spare);
    // The record count is greyed while spare sheets are chosen.
    FUi->lblStatus->setEnabled(!spare);
}

// Prepares the overprint's sheet and the test page printer before opening the alignment window.
// Cancelling or an error returns before PutOvpPrinters; after a successful alignment the current
// printer's set is loaded again and passed on with the station's align set.
void TfrmStationPrintDialog::btnAlignClick()
{
    TOverprintPrint& overprint = FStation.Overprint();
    FStation.FillOverprintSheet();
    FReportSystem->PrinterName = Printers().CurrentPrinter();
    try {
        if (!AlignOverprint(overprint, this)) {
            return;
        }
    } catch (const ETwError& error) {
        ShowException(this, error);
        return;
    }
    overprint.PutOvpPrinters();
    const QString current = Printers().CurrentPrinter();
    if (overprint.LoadOvpPrinter(current)) {
        overprint.SaveAlignSet(FStation.AlignSet());
    }
}

bool TfrmStationPrintDialog::ConfirmSheetTexts()
{
    const TPrintExamChoices choices = Choices();
    TOSCEStation* const current = FStation.Station;
    const TPersonType person = FStation.Person;
    // The checks below point the shared station printer at other stations and another person. The
    // guard puts both back on every way out, including an exception.
    const auto restore = qScopeGuard([&] {
        FStation.Station = current;
        FStation.Person = person;
    });
    FStation.Person = choices.Person;
    // Owns the stations loaded for the check; the list below merely borrows them, so this must
    // live until the loop is done.
    std::vector<std::unique_ptr<TOSCEStation>> loaded;
    QList<TOSCEStation*> stations;
    // Without a loader, a choice of all stations falls through to checking the current one. The
    // wait cursor ends with this block, before the user is asked anything.
    if (choices.AllStations && FAllStations) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        const auto normal = qScopeGuard([] { QApplication::restoreOverrideCursor(); });
        loaded = FAllStations();
        for (const auto& station : loaded) {
            stations.append(station.get());
        }
    } else if (current) {
        stations.append(current);
    }
    const TOSCE* osce = FStation.OSCE();
    QStringList alike;
    QStringList texts;
    for (TOSCEStation* station : std::as_const(stations)) {
        // Only the sheets the run prints.
        const TOSCEStnStyle style = station->StationDetail().fStnStyle;
        if ((osce && !osce->IsValidStationStyle(choices.Person, style)) || (choices.SkipRest && style == ossRest)) {
            continue;
        }
        FStation.Station = station;
        texts += FStation.TextsThatDoNotFit();
        alike += FStation.DescribeAlikeTexts();
    }
    return ConfirmUnfitTexts(this, alike, texts);
}

// With the file name "Finals", the label "Station" and station 3, this gives "Finals Station
// 3.pdf" in the export folder. Invalid characters are removed from the name alone, before the
// folder is put in front; trimming drops the leading blank left when the examination has no file
// name.
QString TfrmStationPrintDialog::ProposedFile() const
{
    const TExamSettings& terms = Globals().ExamSettings();
    QString name = FStation.OSCE() != nullptr ? FStation.OSCE()->fFileName : QString();
    if (FUi->rbAll->isChecked()) {
        name += QStringLiteral(" All ") + Pluralise(terms.StationLabel);
    } else if (FStation.Station != nullptr) {
        name += u' ' + terms.StationLabel + u' ' + QString::number(FStation.Station->Header().fNumber);
    }
    return Globals().ExportDir() + RemoveInvalidChars(name.trimmed(), icsFileName, false) + QStringLiteral(".pdf");
}

void TfrmStationPrintDialog::ProposeFile()
{
    // Without a printer the print window offers only a PDF file, which it would otherwise propose in the folder the
    // program was started from; with printers it proposes the default one, which a file name would replace.
    if (Printers().InstalledPrinters().isEmpty()) {
        FPrinter.setOutputFileName(ProposedFile());
    }
}

// Runs the checks in order of cost to the user: first the form itself, then its texts, then the
// print window. Each refusal returns without closing, so the choices can be corrected and Print
// pressed again.
void TfrmStationPrintDialog::AcceptDialog()
{
    // A disabled box may still carry a tick from an earlier combination, and the lines below read
    // just the tick. Choosing examiners, ticking the check list and then changing to candidates
    // would otherwise still print it.
    if (!FUi->chkCheckList->isEnabled()) {
        FUi->chkCheckList->setChecked(false);
    }
    if (!FUi->chkScores->isEnabled()) {
        FUi->chkScores->setChecked(false);
    }
    FStation.PrintCheckList = FUi->chkCheckList->isChecked();
    FStation.Choices.HeaderSheets = StationHeaders() && FUi->chkHeader->isChecked();
    FStation.Choices.Documents = FUi->chkDocuments->isChecked();
    FStation.Choices.Scores = FUi->chkScores->isChecked();
    // A form whose identification row cannot be placed would stop the run part-way: refuse it now.
    if (const std::optional<QString> problem = FStation.SheetProblem()) {
        TMessageBox::Error(this, *problem);
        return;
    }
    // A text cut at its box's edge, or two boxes whose labels print alike, are not left for the user to find on the
    // printed sheets.
    if (!ConfirmSheetTexts()) {
        return;
    }
    // Must come before the chooser, which opens on the same FPrinter and shows the proposed file.
    ProposeFile();
    const std::optional<QString> chosen = FChooser(FPrinter, this);
    if (!chosen) {
        return;
    }
    FChosenPrinter = *chosen;
    // The alignment loaded when the dialog opened belonged to the printer current then; the run
    // needs the one for the printer just chosen.
    FStation.TakeAlignSet(FChosenPrinter);
    TfrmBaseDialog::AcceptDialog();
}
