/*
 * Edits the current row of a candidate or examiner table through FRow, which every control reads
 * from and writes to as the user types. SetCandidate and SetExam may come in either order: the
 * second of them fills the controls through ShowCandidate, and showEvent then puts the row in edit
 * state and fills the extra fields. OKClicked checks the entry and calls accept, which leads to
 * done; done does the storing or cancelling, so closing the dialog by any other result drops the
 * changes. FReading marks the time in which the controls are being filled from the row, so that
 * nothing is written back.
 */
#include "shell/ui/frmCandEdit.h"

#include <algorithm>

#include <QAbstractItemDelegate>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>

#include "platform/sql/SqlTransaction.h"
#include "foundation/ui/ErrorDetails.h"
#include "foundation/ui/MessageBox.h"
#include "foundation/ui/fraButtons.h"
#include "data/Lock.h"
#include "data/dmOSCEData.h"
#include "data/twExamTable.h"
#include "model/Candidate.h"
#include "model/Globals.h"
#include "model/OSCE.h"
#include "model/PersonNumber.h"
#include "ui_frmCandEdit.h"

namespace
{
    // In pixels; the least width of both columns of the extra fields grid.
    constexpr int MinExtraColumnWidth = 200;

    // The session's terms, or the defaults when there is no session (a dialog tried on its own).
} // namespace

TfrmCandEdit::TfrmCandEdit(QWidget* parent)
    : TfrmBaseDialog(parent)
    , FUi(std::make_unique<Ui::frmCandEdit>())
{
    FUi->setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    // The number has no box, so its entry stays null and Control and Caption treat it apart. The
    // loops that start at cfName use Box and Control without a null test, so a field added after
    // cfName needs its pair here before anything is shown.
    FOptional[TCandidateRow::cfName] = {FUi->cbName, FUi->edName};
    FOptional[TCandidateRow::cfCentre] = {FUi->cbCentre, FUi->edCentre};
    FOptional[TCandidateRow::cfExamDay] = {FUi->cbExamDay, FUi->edExamDay};
    FOptional[TCandidateRow::cfSession] = {FUi->cbSession, FUi->edSession};
    FOptional[TCandidateRow::cfCircuit] = {FUi->cbCircuit, FUi->edCircuit};
    FOptional[TCandidateRow::cfStartStation] = {FUi->cbStartStation, FUi->cmbStartStation};
    for (int i = 0; i < TCandidateRow::cfCount; ++i) {
        const auto field = TCandidateRow::TField(i);
        if (auto* edit = qobject_cast<QLineEdit*>(Control(field))) {
            // textEdited comes from typing and not from setText, so filling the edit from the row
            // does not mark the row as changed; FReading guards the same rule a second time.
            connect(edit, &QLineEdit::textEdited, this, [this, field](const QString& text) {
                if (!FReading) {
                    FRow.SetText(field, text);
                }
            });
        }
        // Null for the number, which a row cannot do without.
        if (QCheckBox* box = FOptional[i].Box) {
            connect(box, &QCheckBox::clicked, this, [this, field] { CheckedChanged(field); });
        }
    }
    // The list starts at station 1, so the item at index 0 stores 1 and the item at index 4 stores
    // 5. ReadRow does the reverse.
    connect(FUi->cmbStartStation, &QComboBox::activated, this, [this](int index) {
        if (!FReading) {
            FRow.SetStartStation(index + 1);
        }
    });
    connect(FUi->cbPrinted, &QCheckBox::clicked, this, [this](bool checked) { FRow.SetPrinted(checked); });
    // Drops whatever is already connected to the button. A handler left on it that accepts the
    // dialog would close it past the checks in OKClicked.
    FUi->fraButtons->btnOK->disconnect();
    connect(FUi->fraButtons->btnOK, &QPushButton::clicked, this, &TfrmCandEdit::OKClicked);
    FUi->sgExtraFields->setColumnCount(2);
    FUi->sgExtraFields->setHorizontalHeaderLabels({QStringLiteral("Name"), QStringLiteral("Value")});
    FUi->sgExtraFields->verticalHeader()->hide();
    FUi->sgExtraFields->setEditTriggers(QAbstractItemView::AllEditTriggers);
    FUi->gbExtraFields->hide();
    // Tab from the last value (Shift+Tab from the first) leaves the grid, as it leaves any other field.
    connect(FUi->sgExtraFields->itemDelegate(),
            &QAbstractItemDelegate::closeEditor,
            this,
            [this](QWidget* editor, QAbstractItemDelegate::EndEditHint hint) {
                // The grid has already moved on; the editor still lies over the cell it edited.
                const int row = FUi->sgExtraFields->indexAt(editor->geometry().center()).row();
                // With three rows, Tab out of row 2 and Shift+Tab out of row 0 leave the grid;
                // from the other rows the grid's own move to the next value stands.
                if ((hint == QAbstractItemDelegate::EditNextItem && row == FUi->sgExtraFields->rowCount() - 1)
                    || (hint == QAbstractItemDelegate::EditPreviousItem && row == 0)) {
                    focusNextPrevChild(hint == QAbstractItemDelegate::EditNextItem);
                }
            });
    // Nothing can be entered before there is a person to edit: BindDataSet enables the dialog when
    // it is shown with a candidate set.
    setEnabled(false);
}

TfrmCandEdit::~TfrmCandEdit() = default;

TCandidate* TfrmCandEdit::Candidate() const
{
    return FCandidate;
}

// The row follows the candidate's table, and null detaches it. The controls wait for the
// examination, because the start stations come from it.
void TfrmCandEdit::SetCandidate(TCandidate* candidate)
{
    FCandidate = candidate;
    FRow.SetDataset(candidate != nullptr ? candidate->Table() : nullptr);
    if (FExam != nullptr) {
        ShowCandidate();
    }
}

TOSCE* TfrmCandEdit::Exam() const
{
    return FExam;
}

// Fills the controls if the candidate is there already; otherwise SetCandidate does it.
void TfrmCandEdit::SetExam(TOSCE* exam)
{
    FExam = exam;
    if (FCandidate != nullptr) {
        ShowCandidate();
    }
}

bool TfrmCandEdit::Examiners() const
{
    return FExaminers;
}

void TfrmCandEdit::SetExaminers(bool examiners)
{
    FExaminers = examiners;
    ApplyCaptions();
}

bool TfrmCandEdit::NewCandidate() const
{
    return FNewCandidate;
}

void TfrmCandEdit::SetLock(TLock* lock)
{
    FLock = lock;
}

void TfrmCandEdit::SetNewCandidate(bool value)
{
    FNewCandidate = value;
}

QString TfrmCandEdit::GetHashSuffix(QWidget*) const
{
    // Examiners have a help context of their own, as in the export's dialog; the candidates' stays as it was.
    const QString mode = FNewCandidate ? QStringLiteral("NEW") : QStringLiteral("EDIT");
    return FExaminers ? mode + QStringLiteral("Examiners") : mode;
}

// Works for the number too, whose entry in FOptional is null.
QWidget* TfrmCandEdit::Control(TCandidateRow::TField field) const
{
    return field == TCandidateRow::cfNumber ? FUi->edNo : FOptional[field].Control;
}

QString TfrmCandEdit::Caption(TCandidateRow::TField field) const
{
    return field == TCandidateRow::cfNumber ? FUi->lbCandNo->text() : FOptional[field].Box->text();
}

// Does nothing before a table is set, so SetExaminers may be called at any time; BindDataSet calls
// this again when the dialog is shown.
void TfrmCandEdit::ApplyCaptions()
{
    if (FRow.Dataset() == nullptr) {
        return;
    }
    const TExamSettings& terms = CurrentExamTerms();
    // With the label "Candidate" the title reads "New Candidate" for a row being inserted and
    // "Edit Candidate" for a stored one.
    const QString mode = FRow.Inserting() ? QStringLiteral("New") : QStringLiteral("Edit");
    const QString label = FExaminers ? terms.ExaminerLabel : terms.CandLabel;
    FUi->gbDetails->setTitle(label);
    setWindowTitle(mode + u' ' + label);
    FUi->pnlRef->setVisible(!FExaminers);
    FUi->cbStartStation->setText(FExaminers ? terms.StationLabel : QStringLiteral("Start ") + terms.StationLabel);
}

// Sets the boxes and enables the controls first, since ReadRow decides by the enabled state which
// fields are marked as required. The station list must also be filled before ReadRow, or there
// would be no item to select.
void TfrmCandEdit::ShowCandidate()
{
    FUi->edNo->setEnabled(!FormReadOnly());
    for (int i = TCandidateRow::cfName; i < TCandidateRow::cfCount; ++i) {
        SetupOptionalField(TCandidateRow::TField(i));
    }
    // Kept from before any typing, so that OKClicked can tell a changed number from one that was
    // left alone.
    FNumberShown = FRow.Dataset() != nullptr ? FRow.Text(TCandidateRow::cfNumber) : QString();
    FUi->cmbStartStation->clear();
    if (FExam != nullptr && TdmOSCEData::Instance() != nullptr) {
        FExam->LoadStations(TdmOSCEData::Instance()->dsStation());
    }
    // A header station counts: it is station 1 of the rotation.
    const int stations = FExam != nullptr ? int(FExam->Stations().size()) : 0;
    // Five stations give the items 1 to 5; without an examination the list stays empty.
    for (int i = 1; i <= stations; ++i) {
        FUi->cmbStartStation->addItem(QString::number(i));
    }
    ReadRow();
}

// A field the row does not use shows an unchecked box and a disabled control, and a read-only form
// disables the control even when the field is used.
void TfrmCandEdit::SetupOptionalField(TCandidateRow::TField field)
{
    const bool used = FRow.Dataset() != nullptr && FRow.Used(field);
    FOptional[field].Box->setChecked(used);
    FOptional[field].Control->setEnabled(used && !FormReadOnly());
}

// Copies the row to the controls. It runs again after a box is clicked, so a value that changes
// with the field's use shows at once.
void TfrmCandEdit::ReadRow()
{
    if (FRow.Dataset() == nullptr) {
        return;
    }
    FReading = true;
    // Cleared on every way out, an exception included; left set, it would keep later typing from
    // reaching the row.
    const auto done = qScopeGuard([this] { FReading = false; });
    FUi->edRef->setText(FRow.Reference());
    FUi->cbPrinted->setChecked(FRow.Printed());
    FUi->edNo->setText(FRow.Text(TCandidateRow::cfNumber));
    for (int i = TCandidateRow::cfName; i < TCandidateRow::cfCount; ++i) {
        const auto field = TCandidateRow::TField(i);
        if (auto* edit = qobject_cast<QLineEdit*>(Control(field))) {
            edit->setText(FRow.Text(field));
        }
    }
    // Station 1 selects index 0. A start station of 0 gives -1, which selects nothing and lets the
    // placeholder show.
    FUi->cmbStartStation->setCurrentIndex(FRow.StartStation() - 1);
    // OK asks for every field in use that is still empty; an empty one in use says so before that.
    const QString required = QStringLiteral("(required)");
    // Asked relative to the dialog, because the dialog itself is still disabled when this first
    // runs; isEnabled would then be false for every control and no field would be marked as
    // required.
    FUi->edNo->setPlaceholderText(FUi->edNo->isEnabledTo(this) ? required : QString());
    for (int i = TCandidateRow::cfName; i < TCandidateRow::cfCount; ++i) {
        QWidget* control = Control(TCandidateRow::TField(i));
        const QString text = control->isEnabledTo(this) ? required : QString();
        if (auto* edit = qobject_cast<QLineEdit*>(control)) {
            edit->setPlaceholderText(text);
        } else if (auto* list = qobject_cast<QComboBox*>(control)) {
            list->setPlaceholderText(text);
        }
    }
}

void TfrmCandEdit::showEvent(QShowEvent* event)
{
    // The terms are read at each showing, before the base class and BindDataSet go on.
    const TExamSettings& terms = CurrentExamTerms();
    FUi->cbCircuit->setText(terms.CircuitLabel);
    FUi->cbSession->setText(terms.SessionLabel);
    TfrmBaseDialog::showEvent(event);
    BindDataSet();
    // The number takes the focus if it can be edited, otherwise the name if the row uses it.
    if (FUi->edNo->isEnabled()) {
        FUi->edNo->setFocus();
    } else if (FUi->edName->isEnabled()) {
        FUi->edName->setFocus();
    }
}

// Puts the row in edit state before the captions are set, and leaves a read-only row untouched.
void TfrmCandEdit::BindDataSet()
{
    setEnabled(FCandidate != nullptr);
    if (FRow.Dataset() == nullptr) {
        return;
    }
    if (!FormReadOnly()) {
        FRow.BeginEdit();
    }
    ApplyCaptions();
    ShowExtraFields();
}

void TfrmCandEdit::ShowExtraFields()
{
    // Examiners have no extra fields, and a client definition without them hides the whole group.
    const bool show = !FExaminers && FCandidate != nullptr && FCandidate->fExtraFields.Count() > 0;
    FUi->gbExtraFields->setVisible(show);
    if (!show) {
        return;
    }
    const TExtraFields& fields = FCandidate->fExtraFields;
    QTableWidget* grid = FUi->sgExtraFields;
    grid->setRowCount(fields.Count());
    // Both columns grow to their longest text but not below the minimum: names up to 120 pixels
    // wide keep 200, while a value of 260 makes its column 260.
    std::array<int, 2> widths {MinExtraColumnWidth, MinExtraColumnWidth};
    for (int i = 0; i < fields.Count(); ++i) {
        auto* name = new QTableWidgetItem(fields.Items(i)->fName);
        // A name is a caption, not a stop: Tab goes from value to value, and on to the boxes after the last.
        name->setFlags(name->flags() & ~(Qt::ItemIsEditable | Qt::ItemIsEnabled | Qt::ItemIsSelectable));
        name->setForeground(grid->palette().text());
        grid->setItem(i, 0, name);
        grid->setItem(i, 1, new QTableWidgetItem(fields.Items(i)->fValue));
        widths[0] = std::max(widths[0], fontMetrics().horizontalAdvance(fields.Items(i)->fName));
        widths[1] = std::max(widths[1], fontMetrics().horizontalAdvance(fields.Items(i)->fValue));
    }
    // Typing goes to the first value when Tab reaches the grid; no editor opens before that.
    const QAbstractItemView::EditTriggers triggers = grid->editTriggers();
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setCurrentCell(0, 1);
    grid->setEditTriggers(triggers);
    grid->setColumnWidth(0, widths[0]);
    grid->setColumnWidth(1, widths[1]);
    // Comes after the triggers were put back, which would otherwise open a read-only grid for
    // editing again.
    if (FormReadOnly()) {
        grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    }
}

// Returns the values in row order, which is the order of the candidate's extra fields because
// ShowExtraFields puts field i in row i. The check and the posting in done rely on that match.
QStringList TfrmCandEdit::ExtraValues() const
{
    QStringList values;
    QTableWidget* grid = FUi->sgExtraFields;
    // A value still being typed counts: leaving the cell commits it.
    grid->setCurrentIndex(QModelIndex());
    for (int row = 0; row < grid->rowCount(); ++row) {
        values << (grid->item(row, 1) != nullptr ? grid->item(row, 1)->text() : QString());
    }
    return values;
}

// The row learns of the change before ReadRow, which then shows the value the row has for the
// field and sets the placeholders anew.
void TfrmCandEdit::CheckedChanged(TCandidateRow::TField field)
{
    const bool used = FOptional[field].Box->isChecked();
    QWidget* control = FOptional[field].Control;
    control->setEnabled(used);
    FRow.SetUsed(field, used);
    ReadRow();
    if (control->isEnabled()) {
        control->setFocus();
    }
}

void TfrmCandEdit::OKClicked()
{
    // With nothing to store there is nothing to check; done then cancels the edit instead of
    // posting it.
    if (FRow.Dataset() == nullptr || FormReadOnly()) {
        accept();
        return;
    }
    QStringList lines;
    QWidget* first = nullptr;
    // Gathers all missing fields into one message and puts the focus on the first, so the user
    // need not press OK once per field.
    for (const TCandidateRow::TField field : FRow.MissingFields()) {
        lines << Caption(field);
        if (first == nullptr) {
            first = Control(field);
        }
    }
    if (!lines.isEmpty()) {
        first->setFocus();
        TMessageBox::Warning(this,
                             QStringLiteral("Please check missing data:\r\n\r\n") + lines.join(QStringLiteral("\r\n")));
        return;
    }
    // The checks below compare this text of the number and not the raw entry.
    const QString number = PersonNumberText(FRow.Text(TCandidateRow::cfNumber));
    const TExamSettings& terms = CurrentExamTerms();
    const QString label = FExaminers ? terms.ExaminerLabel : terms.CandLabel;
    // What no one can see on a list nor mark on a sheet would tell apart two numbers that read alike.
    if (const std::optional<char32_t> invisible = PersonNumberInvisible(number)) {
        FUi->edNo->setFocus();
        TMessageBox::Warning(this, label + QStringLiteral(" number ") + PersonNumberInvisibleText(*invisible) + u'.');
        return;
    }
    // A sheet carries only the number: a second row with it would leave the marks of two people under one.
    const int own = FRow.Inserting() ? 0 : FRow.Reference().toInt();
    if (!FCandidate->CandRefsOfNumber(FRow.Dataset(), number, own).isEmpty()) {
        FUi->edNo->setFocus();
        TMessageBox::Warning(
            this, label + u' ' + number + QStringLiteral(" - ") + label + QStringLiteral(" already on file"));
        return;
    }
    // A sheet tells "7" from "0007", people reading a list may not: a new number beside one zeros apart is asked for.
    if (FRow.Inserting() || !SamePersonNumber(number, FNumberShown)) {
        const QStringList near = FCandidate->NumbersZerosApart(FRow.Dataset(), number, own);
        if (!near.isEmpty()
            && TMessageBox::Show(this,
                                 QMessageBox::Question,
                                 QString(),
                                 near.constFirst() + QStringLiteral(" is on file. Store ") + number
                                     + QStringLiteral(" as another ") + label + u'?',
                                 QMessageBox::Yes | QMessageBox::No,
                                 QMessageBox::No)
                   != QMessageBox::Yes) {
            FUi->edNo->setFocus();
            return;
        }
    }
    accept();
}

bool TfrmCandEdit::PostUnderLock(const QStringList& values)
{
    // A new row has no lock to lose and is posted directly, without a transaction opened here.
    if (FLock == nullptr) {
        FRow.Post(*FCandidate, values);
        return true;
    }
    QSqlDatabase db = FRow.Dataset()->Database();
    // The lock is checked and the row written within one transaction, so the answer of StillHeld
    // belongs to the same unit of work as the change that depends on it.
    TSqlTransaction transaction(db);
    // Remove Locks may have taken the lock away while the editor was open, and someone else may have changed the row
    // under a lock of their own since: this copy must not go over theirs.
    if (!FLock->StillHeld()) {
        transaction.Rollback();
        TMessageBox::Warning(this, FLock->LostMessage());
        return false;
    }
    FRow.Post(*FCandidate, values);
    transaction.Commit();
    return true;
}

// Every way of closing ends here. A return without the base class's done keeps the dialog open
// with the entry in it.
void TfrmCandEdit::done(int result)
{
    // The row being entered went with the tables of the old connection.
    if (result == QDialog::Accepted && OpenAcrossReconnect()) {
        // Skips FRow altogether, as neither posting nor cancelling has a table to work on, and
        // reports Rejected so that the caller does not take the entry as stored.
        TfrmBase::done(QDialog::Rejected);
        return;
    }
    if (FRow.Dataset() != nullptr) {
        if (result == QDialog::Accepted && !FormReadOnly()) {
            // Read before the check and the posting, as this also commits a value still open in
            // the grid.
            const QStringList values = ExtraValues();
            if (FCandidate->fExtraFields.Count() > 0 && !FExaminers) {
                if (const std::optional<QString> invalid =
                        TCandidateRow::InvalidExtraValue(FCandidate->fExtraFields, values)) {
                    TMessageBox::Warning(this, QStringLiteral("Invalid number: ") + *invalid);
                    // The dialog stays open so that the number can be corrected.
                    return;
                }
            }
            try {
                if (!PostUnderLock(FExaminers ? QStringList() : values)) {
                    // The lock cannot be won back from here, so the changes are dropped and the
                    // caller sees Rejected. PostUnderLock has already told the user why.
                    FRow.Cancel();
                    TfrmBaseDialog::done(QDialog::Rejected);
                    return;
                }
            } catch (const std::exception& error) {
                // A failed posting leaves the dialog open, and the user can try again or cancel.
                ShowException(error);
                return;
            }
        } else {
            // Reached by Cancel and by OK on a read-only form; both leave the stored row as it
            // was.
            FRow.Cancel();
        }
    }
    TfrmBaseDialog::done(result);
}
