/*
 * Drives the dialog that edits an examination's settings, moving values between the examination,
 * the record in FState and the widgets. On show, the sheet and client lists are filled first, then
 * Load reads the examination into FState, ToControls copies that to the widgets, and the handlers
 * for sheet, style and result method settle what depends on them. Store goes the other way: it
 * checks, reads the widgets back with FromControls and writes the examination last, so a failed
 * check leaves it as it was. The scale frames hold pointers into FState, which must therefore stay
 * the same object while the dialog lives.
 */
#include "shell/ui/frmExamEdit.h"

#include <cmath>

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QTabWidget>
#include <QTimeEdit>
#include <QVBoxLayout>

#include "foundation/ui/ControlHelpers.h"
#include "foundation/ui/MessageBox.h"
#include "foundation/ui/RTSpinEdit.h"
#include "foundation/ui/TwStringGrid.h"
#include "foundation/ui/fraButtons.h"
#include "data/User.h"
#include "model/ClientDef.h"
#include "model/ClientDefs.h"
#include "model/Globals.h"
#include "model/ModelNames.h"
#include "model/OSCE.h"
#include "model/SheetDef.h"
#include "model/SheetDefs.h"
#include "model/ui/BorderSidesEditor.h"
#include "model/ui/ScoreChecks.h"
#include "model/ui/fraOSCEGrade.h"
#include "model/ui/fraQuestionBorder.h"
#include "model/ui/fraQuestionGrades.h"
#include "model/ui/fraQuestionScores.h"
#include "model/ui/fraResponseBox.h"
#include "model/ui/fraResponseGroup.h"
#include "model/ui/fraResponseScore.h"
#include "model/ui/fraStationBorder.h"
#include "model/ui/fraStationGrades.h"
#include "shell/ExamEditState.h"
#include "shell/ExamTemplateWrites.h"
#include "shell/NewExamChecks.h"
#include "shell/ui/SessionFacts.h"
#include "shell/ui/frmTopics.h"

namespace
{
    constexpr int DefinitionRole = Qt::UserRole;

    // The item data is a bare void pointer, so nothing checks T at run time: it must be the type
    // the list was filled with, TSheetDef for cbxSheet and TClientDef for cbxClient. An empty
    // selection gives null, which callers have to test. The combo box does not own the definition.
    template <class T> T* DefinitionOf(const QComboBox* list)
    {
        return list->currentIndex() < 0 ? nullptr : static_cast<T*>(list->currentData(DefinitionRole).value<void*>());
    }

    // Rebuilds a list from the active definitions and leaves it with nothing selected, so the
    // caller has to choose an entry afterwards. Whatever pointers the old entries held are gone
    // from the list once it is cleared; anything needed from the former selection must be read
    // before the call.
    template <class TList> void FillDefinitions(QComboBox* list, const TList& definitions, const QString& unhide)
    {
        QList<typename TList::TEntry> entries;
        definitions.AssignActive(entries, unhide);
        // Clearing and filling would otherwise emit index changes, and handlers would run against
        // a half-built list.
        const QSignalBlocker block(list);
        list->clear();
        for (const auto& [description, definition] : entries) {
            list->addItem(description, QVariant::fromValue(static_cast<void*>(definition)));
        }
        // Qt selects the first item added to an empty combo box, so the selection is taken off
        // again here.
        list->setCurrentIndex(-1);
    }

    QString CreatedText(const QString& what, const QDateTime& date, const QString& by)
    {
        // The C locale keeps the month names in English whatever the user's system language is.
        // With no name given, the " by " part is dropped as well, so the text ends at the year.
        return what + QLocale::c().toString(date.date(), QStringLiteral("d MMM yyyy"))
               + (by.isEmpty() ? QString() : QStringLiteral(" by ") + by);
    }

    // The time picked keeps the stored value's date; a time never set stays unset until one is picked.
    QDateTime PickedTime(const QDateTime& stored, const QDateTime& date, const QTime& picked)
    {
        // Midnight stands for "nothing picked" here: an unset time with 00:00 in the picker stays
        // unset, while 09:30 becomes 09:30 on the day of the date argument. It follows that
        // midnight itself cannot be given to a time that was unset.
        if (!stored.isValid()) {
            return picked == QTime(0, 0) ? stored : QDateTime(date.date(), picked);
        }
        // The date argument plays no part once a time is stored: a stored Monday 09:00 with 10:30
        // picked becomes Monday 10:30, even if the date argument is a Wednesday.
        return QDateTime(stored.date(), picked);
    }
} // namespace

TfrmExamEdit::TfrmExamEdit(QWidget* parent)
    : TfrmBaseDialog(parent)
    , FState(std::make_unique<TExamEditState>())
    , pgcMain(new QTabWidget(this))
    , btnSaveAsTemplate(new QPushButton(QStringLiteral("Save as Template"), this))
    , btnDefaults(new QPushButton(QStringLiteral("Defaults"), this))
    , fraButtons(new TfraButtons(this))
{
    setObjectName(QStringLiteral("frmExamEdit"));
    setWindowTitle(QStringLiteral("Edit Examination Details"));
    pgcMain->setObjectName(QStringLiteral("pgcMain"));
    btnSaveAsTemplate->setObjectName(QStringLiteral("btnSaveAsTemplate"));
    btnDefaults->setObjectName(QStringLiteral("btnDefaults"));
    for (QPushButton* button : {btnSaveAsTemplate, btnDefaults}) {
        // Push buttons in a QDialog are auto-default, so Enter could press one of these while it
        // has the focus. Both lead to an immediate write, which should take a deliberate click.
        button->setAutoDefault(false);
    }
    // The order of these calls sets the order of the tabs, and SetCaptions addresses the station,
    // question and response tabs by the fixed indexes 3, 4 and 5. A page added or moved here means
    // changing those numbers too.
    BuildDescriptionPage();
    BuildStylesPage();
    BuildScoringPage();
    BuildStationsPage();
    BuildQuestionsPage();
    BuildResponsesPage();
    BuildDeliveryPage();

    auto* foot = new QHBoxLayout;
    foot->addWidget(btnSaveAsTemplate);
    foot->addWidget(btnDefaults);
    foot->addStretch();
    foot->addWidget(fraButtons);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(pgcMain, 1);
    layout->addLayout(foot);

    // Drops every connection the OK button already has, so that a click reaches OKClicked alone
    // and the dialog cannot close before Store has agreed. It has to come before the connect
    // below, which it would otherwise undo as well.
    fraButtons->btnOK->disconnect();
    connect(fraButtons->btnOK, &QPushButton::clicked, this, &TfrmExamEdit::OKClicked);
    connect(btnSaveAsTemplate, &QPushButton::clicked, this, &TfrmExamEdit::SaveAsTemplateClicked);
    connect(btnDefaults, &QPushButton::clicked, this, &TfrmExamEdit::DefaultsClicked);
}

// Defined here and not in the header because the unique_ptr member needs the full TExamEditState
// type to delete it, and the header only declares that type.
TfrmExamEdit::~TfrmExamEdit() = default;

// --- properties ----------------------------------------------------------------------------------------------------

TOSCE* TfrmExamEdit::Exam() const
{
    return fExam;
}

// Keeps the pointer and nothing more; the controls take the values when the dialog is shown or
// Load is called.
void TfrmExamEdit::SetExam(TOSCE* exam)
{
    fExam = exam;
}

bool TfrmExamEdit::NewExam() const
{
    return fNewExam;
}

// The flag decides more than captions: a new examination takes its scales from the chosen sheet
// type, hides the created and changed lines, and is treated separately when Store looks for a
// number already in use.
void TfrmExamEdit::SetNewExam(bool value)
{
    fNewExam = value;
}

bool TfrmExamEdit::ExamTemplate() const
{
    return fExamTemplate;
}

// Controls the number check, the help suffix and the two template buttons. The window title goes
// by an examination number of 0 instead, so the caller has to keep the flag and the number in
// step.
void TfrmExamEdit::SetExamTemplate(bool value)
{
    fExamTemplate = value;
}

// Each entry carries its style as an int in the item data, which is also how Load finds the entry
// to select, so the order of the entries does not matter.
TOSCEStyle TfrmExamEdit::SelectedStyle() const
{
    return cbxStyle->currentIndex() < 0 ? osNone : static_cast<TOSCEStyle>(cbxStyle->currentData().toInt());
}

QString TfrmExamEdit::GetHashSuffix(QWidget*) const
{
    // The template's pages are those of an examination, but the guide tells of the template in a paragraph of its own.
    if (fExamTemplate) {
        return QStringLiteral("Template");
    }
    // Outside the template, the suffix is the object name of the page in front, which makes those
    // names part of the guide's links: renaming a page changes where help leads.
    return pgcMain->currentWidget() != nullptr ? pgcMain->currentWidget()->objectName() : QString();
}

void TfrmExamEdit::SetFormReadOnly(bool value)
{
    TfrmBaseDialog::SetFormReadOnly(value);
    fraStationBorder->Editor()->setEnabled(!value);
    fraQuestionBorder->Editor()->setEnabled(!value);
    // The casts give the date and time pickers one common pointer type, without which the braced
    // list could not be looped over.
    for (QAbstractSpinBox* picker : {static_cast<QAbstractSpinBox*>(dtpFirstDate),
                                     static_cast<QAbstractSpinBox*>(dtpLastDate),
                                     static_cast<QAbstractSpinBox*>(dtpFirstTime),
                                     static_cast<QAbstractSpinBox*>(dtpLastTime)}) {
        picker->setReadOnly(value);
    }
}

// --- show and load -------------------------------------------------------------------------------------------------

void TfrmExamEdit::showEvent(QShowEvent* event)
{
    TfrmBaseDialog::showEvent(event);
    pgcMain->setCurrentIndex(0);
    if (TGlobals::Instance() != nullptr && fExam != nullptr) {
        // The lists must be filled before Load, which finds the examination's sheet and client by
        // searching them for the description. Both definitions are dereferenced here, so an
        // examination given to the dialog must have a sheet and a client set.
        FillDefinitions(cbxSheet, Globals().SheetList(), fExam->fSheetDef->fFileName);
        FillDefinitions(cbxClient, Globals().ClientList(fExam->fStyle), fExam->fClientDef->fFileName);
    }
    // Only an administrator changes a status by hand, when the option allows it or Shift is held on opening.
    const bool shift = QGuiApplication::queryKeyboardModifiers().testFlag(Qt::ShiftModifier);
    const bool administrator = TGlobals::Instance() != nullptr && Globals().UserLevel() == ulAdministrator;
    const bool editStatus = TGlobals::Instance() != nullptr && Globals().Options().EditStatus;
    cbxStatus->setEnabled(administrator && (editStatus || shift) && !FormReadOnly());
    // With a single entry there is nothing to choose, so the box is enabled from two entries up.
    cbxSheet->setEnabled(!FormReadOnly() && cbxSheet->count() > 1);
    cbxClient->setEnabled(!FormReadOnly() && cbxClient->count() > 1);
    SetCaptions();
    if (fExam != nullptr) {
        Load();
    }
    btnSaveAsTemplate->setVisible(!fExamTemplate);
    btnDefaults->setVisible(!fExamTemplate);
}

// Puts the configured terms into the captions, forming plurals by adding an "s". With the labels
// "Exam" and "Station", the second result option reads "Exam Result calculated on Stations
// Passed". The terms are read at the time of the call, so captions already set do not follow a
// later change of labels.
void TfrmExamEdit::SetCaptions()
{
    const TExamSettings& terms = CurrentExamTerms();
    const QString& e = terms.ExamLabel;
    const QString& s = terms.StationLabel;
    const QString& q = terms.QuestionLabel;
    const QString& i = terms.ItemLabel;
    pgcMain->setTabText(3, s + QStringLiteral("s"));
    pgcMain->setTabText(4, q + QStringLiteral("s"));
    pgcMain->setTabText(5, i + QStringLiteral("s"));
    lblClient->setText(e + QStringLiteral(" Type"));
    lblStyle->setText(e + QStringLiteral(" Style"));
    btnSaveAsTemplate->setToolTip(QStringLiteral("Use this ") + e + QStringLiteral(" as a template for all new ") + e
                                  + QStringLiteral("s"));
    btnDefaults->setToolTip(QStringLiteral("Resets this ") + e + QStringLiteral(" to template ") + e);
    rbTotal->setText(e + QStringLiteral(" Result calculated on ") + e + QStringLiteral(" Score"));
    rbCount->setText(e + QStringLiteral(" Result calculated on ") + s + QStringLiteral("s Passed"));
    lblSingleStations->setText(QStringLiteral("Number of Single ") + s + QStringLiteral("s"));
    lblDoubleStations->setText(QStringLiteral("Number of Double ") + s + QStringLiteral("s"));
    lblFirstQn->setText(QStringLiteral("First ") + s + QStringLiteral(" Number"));
    lblQnNumbering->setText(q + QStringLiteral(" Number Style"));
    lblItemNumbering->setText(i + QStringLiteral(" Number Style"));
    lblExamDuration->setText(e + QStringLiteral(" Duration"));
    lblQuestionDuration->setText(s + QStringLiteral(" Duration"));
    lblMaxScore->setText(e + QStringLiteral(" Maximum Score"));
    grpStationScores->setTitle(QStringLiteral("Default ") + s + QStringLiteral(" Scores"));
    btnObjectives->setText(terms.TopicsLabel + QStringLiteral("s"));
    lblStnPassMark->setText(terms.PassMarkLabel);
    chkUsesGrade->setText(terms.PassMarkLabel + QStringLiteral(" Uses Grade"));
    lblStnPredictedMark->setText(terms.PredictedLabel);
    fraStationBorder->Label()->setText(s + QStringLiteral(" Header Border Style"));
    fraStationGrades->Label()->setText(QStringLiteral("Default ") + s + QStringLiteral(" Grades"));
    fraQuestionBorder->Label()->setText(q + QStringLiteral(" Border Style"));
    fraQuestionGrades->Label()->setText(QStringLiteral("Default ") + q + QStringLiteral(" Grades"));
    fraResponseBox->Label()->setText(i + QStringLiteral(" Box Border Style"));
    fraResponseScores->Label()->setText(QStringLiteral("Default ") + i + QStringLiteral(" Scoring"));
    fraResponseGroup->Label()->setText(QStringLiteral("Default ") + i + QStringLiteral(" Grouping"));
}

// Refills the record and all controls from the examination, discarding edits not yet stored. It
// serves both the first showing and the reload after a reset to the template. The examination must
// be set, as it is used without a test.
void TfrmExamEdit::Load()
{
    TOSCE& exam = *fExam;
    const QString& e = CurrentExamTerms().ExamLabel;
    *FState = LoadExamEditState(exam, fNewExam);
    setWindowTitle(exam.fExamNo == 0 ? QStringLiteral("Template - Define Default ") + e + QStringLiteral(" Properties")
                                     : e + QStringLiteral(" ") + QString::number(exam.fExamNo) + QStringLiteral(" - ")
                                           + exam.fName + QStringLiteral(" Properties"));
    // The proposed name goes into the record only, before ToControls so that the user sees it. The
    // examination itself keeps its empty name until Store.
    if (FState->Name.isEmpty()) {
        FState->Name = QStringLiteral("New ") + e;
    }
    ToControls();

    // The bank's number is shown for an examination taken from a bank; Shift held lets it be typed.
    const bool shift = QGuiApplication::queryKeyboardModifiers().testFlag(Qt::ShiftModifier);
    pnlBNExamNo->setVisible(exam.fBNExamNo > 0 || shift);
    edBNExamNo->setReadOnly(!shift || FormReadOnly());

    if (cbxSheet->count() > 0) {
        const QString sheet = exam.SheetDesc();
        // The entry is matched by its description. With no description, or one that is not in the
        // list, the first entry is taken.
        const int index = sheet.isEmpty() ? -1 : cbxSheet->findText(sheet);
        {
            // The signal is held back so that the sheet is applied once, by the direct call below.
            // For a new examination that call replaces the scales just loaded with those of the
            // sheet type.
            const QSignalBlocker block(cbxSheet);
            cbxSheet->setCurrentIndex(index >= 0 ? index : 0);
        }
        SheetChanged();
    }
    if (cbxClient->count() > 0) {
        const QString client = exam.ClientDesc();
        const int index = client.isEmpty() ? -1 : cbxClient->findText(client);
        cbxClient->setCurrentIndex(index >= 0 ? index : 0);
    }
    {
        // The client is already selected at this point, and StyleChanged depends on that: it
        // remembers the client's text, refills the list for this style and selects the same text
        // again. Setting the style silently keeps this to one explicit run.
        const QSignalBlocker block(cbxStyle);
        cbxStyle->setCurrentIndex(cbxStyle->findData(int(exam.fStyle)));
    }
    StyleChanged();
    ResultMethodChanged();

    // Number 0 is the template, which has neither a number to show nor a date on which it is held.
    const bool numbered = exam.fExamNo > 0;
    lblNumber->setVisible(numbered);
    edtNumber->setVisible(numbered);
    pnlDateTime->setVisible(numbered);
    lblCreated->setVisible(!fNewExam);
    // A record that has not been touched since it was made has the same person and the same time
    // in both pairs; the line would then only repeat the one above, so it stays hidden. A
    // difference in either is enough to show it.
    lblChanged->setVisible(!fNewExam && (exam.fChanger != exam.fCreator || exam.fChangeDate != exam.fCreateDate));
    lblCreated->setText(CreatedText(e + QStringLiteral(" created on "), exam.fCreateDate, exam.fCreator));
    lblChanged->setText(CreatedText(QStringLiteral("Last changed on "), exam.fChangeDate, exam.fChanger));
}

// Hands the frames the addresses of the lists inside FState, so they edit the record in place.
// Load assigns a new value to the existing record and so keeps these addresses good; replacing the
// object behind FState would leave the frames with dangling pointers. Call this again after
// changing the lists from code, as SheetChanged does.
void TfrmExamEdit::PointFramesAtState()
{
    TExamEditState& s = *FState;
    fraOSCEGrade->SetGradeScore(&s.OSCEGradeScore);
    fraOSCEGrade->SetGradeText(&s.OSCEGradeText);
    fraStationGrades->SetText(&s.StationText);
    fraStationGrades->SetScore(&s.StationScore);
    fraQuestionGrades->SetText(&s.GradeText);
    fraQuestionGrades->SetScore(&s.GradeScore);
    fraResponseScores->SetText(&s.ResponseText);
    fraResponseScores->SetScore(&s.ResponseScore);
    // The one pointer that leads into the examination and not into the record, hence the test for
    // a missing examination.
    fraResponseGroup->SetChanges(fExam != nullptr ? &fExam->ScoreDetail().fImportanceChanges : nullptr);
    fraResponseGroup->SetText(&s.ImportanceText);
    fraResponseGroup->SetScore(&s.ImportanceScore);
}

void TfrmExamEdit::ToControls()
{
    const TExamEditState& s = *FState;
    edtNumber->setText(s.Number);
    edtName->setText(s.Name);
    memDescription->setPlainText(s.Description);
    memInstructions->setPlainText(s.Rubric);
    edBNExamNo->setText(s.BNExamNo);
    // The combo box counts from 0 and the status from 1: status 1 is entry 0, status 3 is entry 2.
    // A status of 0 gives index -1, no selection, and FromControls turns that back into 0.
    cbxStatus->setCurrentIndex(int(s.Status) - 1);
    chkScanCandidates->setChecked(s.ScanCandidates);
    // The enum value is used directly as the index, here and for the items, so the entries must
    // stand in the order of TNumberStyle.
    cbxQnNumbering->setCurrentIndex(s.QnNumbering);
    edtQnSeparator->setText(s.QnSeparator);
    cbxItemNumbering->setCurrentIndex(s.ItemNumbering);
    edtItemSeparator->setText(s.ItemSeparator);
    edtMaxScore->setText(s.MaxScore);
    edtLowWeight->setText(s.LowWeight);
    edtHighWeight->setText(s.HighWeight);
    // Both buttons are set because unchecking the checked button of an exclusive group has no
    // effect in Qt; whichever value the record holds, one of the two calls checks the right
    // button.
    rbTotal->setChecked(s.ResultOnScore);
    rbCount->setChecked(!s.ResultOnScore);
    cbxPassMarkScore->setCurrentIndex(s.PassMarkScore);
    edtPassMarkValue->setText(s.PassMarkValue);
    seSingleStations->SetValue(s.PassMarkSingle);
    seDoubleStations->SetValue(s.PassMarkDouble);
    edtStnMaxScore->setText(s.StnMaxScore);
    edtStnBonusScore->setText(s.StnBonusScore);
    edtStnWeighted->setText(s.StnWeighted);
    edtStnPassMark->setText(s.StnPassMark);
    edtStnPredictedMark->setText(s.StnPredictedMark);
    chkUsesGrade->setChecked(s.UsesGrade);
    fraStationBorder->SetBorder(s.HeaderBorder);
    fraStationGrades->SetBorderlineRating(s.BorderlineRating);
    fraStationGrades->SetPrintText(s.PrintStation);
    fraStationGrades->SetPrintScore(s.PrintStationScore);
    fraStationGrades->SetFirstOnly(s.StationFirstOnly);
    fraQuestionBorder->SetBorder(s.QuestionBorder);
    fraQuestionScores->SetMaxScore(s.QnMaxScore);
    fraQuestionScores->SetWeightedScore(s.QnWeightedScore);
    fraQuestionScores->SetPassMark(s.QnPassMark);
    fraQuestionGrades->SetPrintText(s.PrintGrade);
    fraQuestionGrades->SetPrintScore(s.PrintGradeScore);
    fraQuestionGrades->SetFirstOnly(s.GradeFirstOnly);
    fraResponseBox->SetBorder(s.ResponseBorder);
    fraResponseBox->SetBorderLine(s.RespBorderLine);
    fraResponseBox->SetBorderWidth(s.RespBorderWidth);
    fraResponseScores->SetPrintText(s.PrintResponse);
    fraResponseScores->SetPrintScore(s.PrintRespScore);
    fraResponseScores->SetFirstOnly(s.RespFirstOnly);
    PointFramesAtState();
    fraResponseGroup->SetDefault(s.ImportanceDefault);
    dtpFirstDate->setDate(s.FirstDate.date());
    dtpLastDate->setDate(s.LastDate.date());
    dtpFirstTime->setTime(s.FirstTime.time());
    dtpLastTime->setTime(s.LastTime.time());
    speExamDuration->SetValue(s.ExamDuration);
    speQuestionDuration->SetValue(s.QuestionDuration);
    edtFirstQn->SetValue(s.StartQn);
    chkFeedback->setChecked(s.GiveFeedback);
}

// The reverse of ToControls; a setting added to one has to be added to the other, or it is lost or
// reset on OK. It converts without judging: texts are taken as typed, and the checks belong to
// Store. Only the record changes here, so the examination is still untouched if a later check
// fails.
void TfrmExamEdit::FromControls()
{
    TExamEditState& s = *FState;
    s.Number = edtNumber->text();
    s.Name = edtName->text();
    s.Description = memDescription->toPlainText();
    s.Rubric = memInstructions->toPlainText();
    s.BNExamNo = edBNExamNo->text();
    // Null when no entry is selected, as is the client below.
    s.Sheet = DefinitionOf<TSheetDef>(cbxSheet);
    s.Client = DefinitionOf<TClientDef>(cbxClient);
    s.Style = SelectedStyle();
    s.Status = static_cast<TExamStatus>(cbxStatus->currentIndex() + 1);
    s.ScanCandidates = chkScanCandidates->isChecked();
    s.QnNumbering = static_cast<TNumberStyle>(cbxQnNumbering->currentIndex());
    s.QnSeparator = edtQnSeparator->text();
    s.ItemNumbering = static_cast<TNumberStyle>(cbxItemNumbering->currentIndex());
    s.ItemSeparator = edtItemSeparator->text();
    s.MaxScore = edtMaxScore->text();
    s.LowWeight = edtLowWeight->text();
    s.HighWeight = edtHighWeight->text();
    // The scale frames write what their grids hold into the state's lists only when those lists are read.
    fraOSCEGrade->GradeScore();
    fraOSCEGrade->GradeText();
    s.ResultOnScore = rbTotal->isChecked();
    s.PassMarkScore = cbxPassMarkScore->currentIndex();
    s.PassMarkValue = edtPassMarkValue->text();
    // The spin boxes hold floating-point values. Rounding keeps a 3 held as 2.9999999 at 3, where
    // a plain conversion to int would cut it to 2.
    s.PassMarkSingle = int(std::lround(seSingleStations->Value()));
    s.PassMarkDouble = int(std::lround(seDoubleStations->Value()));
    s.StnMaxScore = edtStnMaxScore->text();
    s.StnBonusScore = edtStnBonusScore->text();
    s.StnWeighted = edtStnWeighted->text();
    s.StnPassMark = edtStnPassMark->text();
    s.StnPredictedMark = edtStnPredictedMark->text();
    s.UsesGrade = chkUsesGrade->isChecked();
    s.HeaderBorder = fraStationBorder->Border();
    s.BorderlineRating = fraStationGrades->BorderlineRating();
    s.PrintStation = fraStationGrades->PrintText();
    s.PrintStationScore = fraStationGrades->PrintScore();
    s.StationFirstOnly = fraStationGrades->FirstOnly();
    fraStationGrades->Text();
    fraStationGrades->Score();
    s.QuestionBorder = fraQuestionBorder->Border();
    s.QnMaxScore = fraQuestionScores->MaxScore();
    s.QnWeightedScore = fraQuestionScores->WeightedScore();
    s.QnPassMark = fraQuestionScores->PassMark();
    s.PrintGrade = fraQuestionGrades->PrintText();
    s.PrintGradeScore = fraQuestionGrades->PrintScore();
    s.GradeFirstOnly = fraQuestionGrades->FirstOnly();
    fraQuestionGrades->Text();
    fraQuestionGrades->Score();
    s.ResponseBorder = fraResponseBox->Border();
    s.RespBorderLine = fraResponseBox->BorderLine();
    s.RespBorderWidth = fraResponseBox->BorderWidth();
    s.PrintResponse = fraResponseScores->PrintText();
    s.PrintRespScore = fraResponseScores->PrintScore();
    s.RespFirstOnly = fraResponseScores->FirstOnly();
    fraResponseScores->Text();
    fraResponseScores->Score();
    fraResponseGroup->Text();
    fraResponseGroup->Score();
    s.ImportanceDefault = fraResponseGroup->Default();
    // The dates are kept at midnight and must be read before the times, because a time that was
    // unset takes its day from them. A time already stored keeps its own day: with Monday 09:00
    // stored, moving the date to Wednesday and picking 10:00 gives Monday 10:00.
    s.FirstDate = QDateTime(dtpFirstDate->date(), QTime(0, 0));
    s.LastDate = QDateTime(dtpLastDate->date(), QTime(0, 0));
    s.FirstTime = PickedTime(s.FirstTime, s.FirstDate, dtpFirstTime->time());
    s.LastTime = PickedTime(s.LastTime, s.LastDate, dtpLastTime->time());
    s.ExamDuration = int(std::lround(speExamDuration->Value()));
    s.QuestionDuration = int(std::lround(speQuestionDuration->Value()));
    s.StartQn = int(std::lround(edtFirstQn->Value()));
    s.GiveFeedback = chkFeedback->isChecked();
}

// --- rules ---------------------------------------------------------------------------------------------------------

void TfrmExamEdit::SheetChanged()
{
    // Nothing selected means nothing to apply, and the scales and the scan box stay as they are.
    const TSheetDef* sheet = DefinitionOf<TSheetDef>(cbxSheet);
    if (sheet == nullptr) {
        return;
    }
    // A new examination starts with the scales of its sheet type.
    if (fNewExam) {
        // Any scale edits made so far are overwritten, as the lists are replaced whole. The frames
        // are then pointed at them again to pick up the new contents. An existing examination
        // skips this and keeps its own scales.
        FState->ResponseScore = sheet->fScoreList;
        FState->ResponseText = sheet->fScoreText;
        FState->StationScore = sheet->fGradeList;
        FState->StationText = sheet->fGradeText;
        PointFramesAtState();
    }
    // Candidate numbers can be scanned only from a sheet that has room for them, that is, one with
    // a candidate number length above 0.
    chkScanCandidates->setEnabled(!FormReadOnly() && sheet->fCandNoLength > 0);
}

// Refills the client list for the selected style while trying to keep the client. The text and
// file name are copied first, since the refill clears the selection they are read from. If the new
// list has the same text, that entry is selected again; if not, and there are several entries, the
// first one is.
void TfrmExamEdit::StyleChanged()
{
    const QString text = cbxClient->currentText();
    const TClientDef* chosen = DefinitionOf<TClientDef>(cbxClient);
    const QString fileName = chosen != nullptr ? chosen->fFileName : QString();
    if (TGlobals::Instance() != nullptr) {
        FillDefinitions(cbxClient, Globals().ClientList(SelectedStyle()), fileName);
    }
    cbxClient->setEnabled(!FormReadOnly() && cbxClient->count() > 1);
    const int index = cbxClient->findText(text);
    if (index >= 0) {
        cbxClient->setCurrentIndex(index);
    } else if (cbxClient->isEnabled()) {
        cbxClient->setCurrentIndex(0);
    }
    if (fNewExam) {
        // A change of style on a new examination also puts the scales of the sheet type back.
        SheetChanged();
        // Essay and critical-reading examinations ask questions made of items.
        const TOSCEStyle style = SelectedStyle();
        if ((style == osEssay || style == osCritical) && TGlobals::Instance() != nullptr) {
            // These labels go into the global settings and not into the record, so they take
            // effect at once and do not wait for Store.
            Globals().ExamSettings().StationLabel = QStringLiteral("Question");
            Globals().ExamSettings().QuestionLabel = QStringLiteral("Item");
        }
    }
}

// Enables the controls of the result method in use: the grade bands and the pass mark choice for a
// result on score, the station counts for a result on stations passed. When the form is read-only,
// both conditions are false and both groups are disabled.
void TfrmExamEdit::ResultMethodChanged()
{
    const bool onScore = rbTotal->isChecked() && !FormReadOnly();
    const bool onCount = rbCount->isChecked() && !FormReadOnly();
    SetControlsEnabled(fraOSCEGrade, onScore);
    cbxPassMarkScore->setEnabled(onScore);
    SetControlsEnabled(pnlCount, onCount);
}

// --- store ---------------------------------------------------------------------------------------------------------

bool TfrmExamEdit::Store()
{
    // Runs the checks in turn and returns false at the first that fails. The examination must be
    // set. Score boxes are checked before anything is read, and the number can be checked only
    // after FromControls has put its text into the record.
    TOSCE& exam = *fExam;
    const QString& e = CurrentExamTerms().ExamLabel;
    if (!ValidateScoreBoxes(this)) {
        return false;
    }
    FromControls();
    const std::optional<int> number = ValidExamNumber(FState->Number, fExamTemplate);
    // Tests whether there is a number at all, not whether it is zero: a valid 0 passes.
    if (!number) {
        TMessageBox::Show(this, QMessageBox::Warning, windowTitle(), e + QStringLiteral(" number is not valid."));
        return false;
    }
    // The table is searched only when the first test asks for it. If the number is taken, Cancel
    // closes the whole dialog as rejected, while Retry leaves it open with the cursor in the
    // number box.
    if (ExamNumberNeedsCheck(exam, *number, fNewExam) && ExamNumberInUse(exam.ExamTable(), *number)) {
        const QMessageBox::StandardButton answer =
            TMessageBox::Show(this,
                              QMessageBox::Warning,
                              windowTitle(),
                              e + QStringLiteral(" number ") + FState->Number + QStringLiteral(" already on file."),
                              QMessageBox::Cancel | QMessageBox::Retry,
                              QMessageBox::Retry);
        if (answer == QMessageBox::Cancel) {
            reject();
        } else {
            edtNumber->setFocus();
        }
        return false;
    }
    // A question comes back only when the change needs the user's consent. No is the default
    // button, and anything other than Yes keeps the dialog open with nothing stored.
    if (const std::optional<QString> question = SheetChangeQuestion(exam, *FState)) {
        if (TMessageBox::Show(this,
                              QMessageBox::Warning,
                              windowTitle(),
                              *question,
                              QMessageBox::Yes | QMessageBox::No,
                              QMessageBox::No)
            != QMessageBox::Yes) {
            if (cbxClient->isEnabled()) {
                cbxClient->setFocus();
            }
            return false;
        }
    }
    // The single point at which the record reaches the examination, after every check has passed.
    StoreExamEditState(*FState, exam);
    return true;
}

void TfrmExamEdit::OKClicked()
{
    if (Store()) {
        accept();
    }
}

void TfrmExamEdit::SaveAsTemplateClicked()
{
    // What the window holds was read on a connection since lost: it becomes no template.
    if (RefuseAcrossReconnect()) {
        return;
    }
    const QString& e = CurrentExamTerms().ExamLabel;
    if (!TMessageBox::Confirm(this,
                              QStringLiteral("Save this ") + e + QStringLiteral(" as a template for all new ") + e
                                  + QStringLiteral("s?"))) {
        return;
    }
    // Values that fail the checks never become the template.
    if (!Store()) {
        return;
    }
    // The template is made from the examination and not from the controls, which is why Store has
    // to succeed first. The dialog stays open afterwards.
    SaveExamAsTemplate(*fExam, SessionUserName());
}

void TfrmExamEdit::DefaultsClicked()
{
    if (RefuseAcrossReconnect()) {
        return;
    }
    const QString& e = CurrentExamTerms().ExamLabel;
    if (!TMessageBox::Confirm(this,
                              QStringLiteral("Do you want to reset this ") + e + QStringLiteral(" to template ") + e
                                  + QStringLiteral("?"))) {
        return;
    }
    // The controls are reloaded only if the reset was written, and whatever was typed is then
    // replaced by the template's values. On any other result they keep what they show.
    if (ResetExamToTemplate(*fExam, SessionUserName()) == trWritten) {
        Load();
    }
}

// Edits one of two topic lists, categories or objectives, with the same dialog. The result goes
// straight to the examination and not through FState, so it does not wait for Store.
void TfrmExamEdit::EditTopics(bool categories)
{
    TOSCE& exam = *fExam;
    TfrmTopics dialog(this);
    dialog.SetTitle(categories ? CurrentExamTerms().StationLabel + QStringLiteral(" Category")
                               : CurrentExamTerms().TopicsLabel);
    dialog.SetPurpose(categories ? QStringLiteral("Categories") : QStringLiteral("Objectives"));
    // A reference, so that the assignment after the dialog closes changes the examination's own
    // list.
    TTopicList& topics = categories ? exam.fCategories : exam.fTopics;
    dialog.Topics().Assign(topics);
    if (TGlobals::Instance() != nullptr) {
        Globals().GetTopics(
            dialog.TopicsTemplate(), 0, categories ? QStringLiteral("Categories") : QStringLiteral("Topics"));
    }
    // The template, number 0, is not offered the topics template.
    dialog.SetUseTemplate(exam.fExamNo != 0);
    // The dialog works on its own topic list; on Cancel that list is dropped and the examination's
    // list is not assigned.
    if (dialog.exec() == QDialog::Accepted) {
        topics.Assign(dialog.Topics());
    }
}
