/*
 * Edits a TBankStatsChoice, which says where each station's statistics are stored. The choice
 * holds the data and the widgets only mirror it: a handler writes the user's input into the
 * choice, then ShowRows copies banks, numbers and remarks back, since one edit can alter other
 * rows. SetChoice has to come before the dialog is shown, because showEvent runs Prepare, which
 * builds the grid from the choice. FLock is set while the code fills widgets, so that their
 * signals aren't taken for the user's edits. On OK a failed validation moves the focus to the
 * field concerned.
 */
#include "reporting/ui/frmExamSave.h"

#include <QHeaderView>
#include <QLocale>
#include <QPushButton>

#include "foundation/Plurals.h"
#include "foundation/ui/ControlHelpers.h"
#include "foundation/ui/TwComboBox.h"
#include "foundation/ui/fraButtons.h"
#include "model/BankTransfer.h"
#include "model/ModelPrompt.h"
#include "model/ui/frmSelQuestion.h"
#include "reporting/BankStatsChoice.h"
#include "ui_frmExamSave.h"

namespace
{
    // The share of the grid's width each column takes, in per cent; the title takes what is left.
    constexpr int ExamSaveColumnShares[TfrmExamSave::colCount] = {5, 0, 17, 20, 10};

    // The item has no owner until setItem hands it to the grid. Only the editable flag is cleared,
    // so the cell can still become current and bring up the editor that PlaceEditors lays over it.
    QTableWidgetItem* FixedCell(const QString& text)
    {
        auto* item = new QTableWidgetItem(text);
        item->setFlags(item->flags() & ~Qt::ItemIsEditable);
        return item;
    }
} // namespace

TfrmExamSave::TfrmExamSave(QWidget* parent)
    : TfrmBaseSizeableDialog(parent)
    , FUi(std::make_unique<Ui::frmExamSave>())
{
    FUi->setupUi(this);
    FUi->sgQuestions->setColumnCount(colCount);
    FUi->sgQuestions->verticalHeader()->hide();
    // Both editors are children of the viewport, not of the grid, because visualRect answers in
    // viewport coordinates and PlaceEditors uses that rectangle as it is.
    cmbBanks = new TTwComboBox(FUi->sgQuestions->viewport());
    cmbBanks->setObjectName(QStringLiteral("cmbBanks"));
    cmbBanks->hide();
    btnSelect = new QPushButton(QStringLiteral("..."), FUi->sgQuestions->viewport());
    btnSelect->setObjectName(QStringLiteral("btnSelect"));
    btnSelect->hide();
    ValidatePositiveIntEdit(FUi->edNumber);
    FUi->dpDate->setDisplayFormat(QLocale().dateFormat(QLocale::LongFormat));

    connect(FUi->sgQuestions, &QTableWidget::currentCellChanged, this, [this](int row, int col) {
        PlaceEditors(row, col);
    });
    // itemChanged is raised by setText in code as well as by typing, which is why CellEdited tests
    // FLock.
    connect(FUi->sgQuestions, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
        CellEdited(item->row(), item->column());
    });
    // activated is raised only by the user's choice, unlike currentIndexChanged, so the
    // setCurrentIndex in PlaceEditors doesn't come back here as a new choice.
    connect(cmbBanks, &QComboBox::activated, this, &TfrmExamSave::BankChosen);
    connect(btnSelect, &QPushButton::clicked, this, &TfrmExamSave::SelectQuestion);
    connect(FUi->edNumber, &QLineEdit::editingFinished, this, &TfrmExamSave::NumberEdited);
    connect(FUi->dpDate, &QDateEdit::dateChanged, this, &TfrmExamSave::DateChanged);
    connect(FUi->edDescription, &QLineEdit::textChanged, this, [this](const QString& text) {
        if (FChoice != nullptr && !FLock) {
            FChoice->Description = text;
        }
    });
}

// Defined here, where Ui::frmExamSave is complete, as the unique_ptr needs the full type to delete
// it.
TfrmExamSave::~TfrmExamSave() = default;

void TfrmExamSave::SetChoice(TBankStatsChoice* choice)
{
    FChoice = choice;
}

// Each further show event reloads the form; edits already taken into the choice survive that.
void TfrmExamSave::showEvent(QShowEvent* event)
{
    Prepare();
    TfrmBaseSizeableDialog::showEvent(event);
}

void TfrmExamSave::resizeEvent(QResizeEvent* event)
{
    TfrmBaseSizeableDialog::resizeEvent(event);
    SizeColumns();
}

// Builds the cells with blank remarks, banks and question numbers, then leaves it to ShowRows to
// fill these once the lock is released.
void TfrmExamSave::Prepare()
{
    if (FChoice == nullptr) {
        return;
    }
    const QString exam = FChoice->ExamLabel();
    setWindowTitle(QStringLiteral("Save ") + exam + QStringLiteral(" Statistics"));
    FUi->lbDescription->setText(exam + QStringLiteral(" Description"));
    FUi->lbNumber->setText(exam + QStringLiteral(" Number"));
    FUi->lbQuestions->setText(Pluralise(FChoice->StationLabel()));
    // An examination without a date is saved under the day the picker shows.
    if (!FChoice->TestDate.isValid()) {
        // Has to be stored here: the setDate below runs under the lock, so DateChanged ignores it,
        // and a date the user never touches would stay invalid in the choice.
        FChoice->TestDate = QDate::currentDate();
        FChoice->CheckRows();
    }
    FLock = true;
    FUi->edDescription->setText(FChoice->Description);
    // Zero shows as an empty field, and toInt reads an empty field as 0 again, so an unset number
    // goes both ways unchanged.
    FUi->edNumber->setText(FChoice->TestNo > 0 ? QString::number(FChoice->TestNo) : QString());
    FUi->dpDate->setDate(FChoice->TestDate);
    cmbBanks->clear();
    cmbBanks->addItems(FChoice->BankNames());
    QTableWidget* grid = FUi->sgQuestions;
    grid->setHorizontalHeaderLabels({QStringLiteral("Number"),
                                     QStringLiteral("Title"),
                                     QStringLiteral("Remarks"),
                                     QStringLiteral("Bank Name"),
                                     QStringLiteral("Bank ") + FChoice->QuestionLabel + QStringLiteral(" Number")});
    grid->setRowCount(FChoice->RowCount());
    for (int row = 0; row < FChoice->RowCount(); ++row) {
        grid->setItem(row, colNumber, FixedCell(QString::number(FChoice->Row(row).StationNo)));
        grid->setItem(row, colTitle, FixedCell(FChoice->Row(row).Title));
        grid->setItem(row, colRemarks, FixedCell(QString()));
        grid->setItem(row, colBank, FixedCell(QString()));
        // A plain item keeps the default flags, which makes this the one column that can be typed
        // into.
        grid->setItem(row, colQuestion, new QTableWidgetItem());
    }
    FLock = false;
    ShowRows();
    SizeColumns();
}

// Needs the items Prepare created, as item() returns null for a missing cell. It clears FLock at
// the end instead of restoring it, so a caller that still needs the lock must set it again.
void TfrmExamSave::ShowRows()
{
    FLock = true;
    for (int row = 0; row < FChoice->RowCount(); ++row) {
        const TBankStatsRow& r = FChoice->Row(row);
        FUi->sgQuestions->item(row, colRemarks)->setText(FChoice->Remark(row));
        // value() gives an empty string for an index outside the list, so a row with bank -1 shows
        // a blank cell.
        FUi->sgQuestions->item(row, colBank)->setText(FChoice->BankNames().value(r.Bank));
        FUi->sgQuestions->item(row, colQuestion)->setText(r.QuestionNo > 0 ? QString::number(r.QuestionNo) : QString());
    }
    FLock = false;
}

// Gives the columns their shares and the title the rest. With a viewport of 1000, a line width of
// 1 and short headings, the shares are 48, 168, 198 and 98, which leaves 488 for the title.
void TfrmExamSave::SizeColumns()
{
    QTableWidget* grid = FUi->sgQuestions;
    const int width = grid->viewport()->width();
    const QFontMetrics metrics = grid->horizontalHeader()->fontMetrics();
    int rest = width;
    int titleMinimum = 0;
    for (int col = 0; col < colCount; ++col) {
        // A resize can come before Prepare has set the headings; the header item is then null and
        // the minimum is just the 8 pixels of padding.
        const QTableWidgetItem* header = grid->horizontalHeaderItem(col);
        const int minimum = metrics.horizontalAdvance(header != nullptr ? header->text() : QString()) + 8;
        if (col == colTitle) {
            titleMinimum = minimum;
            continue;
        }
        const int share = std::max(width * ExamSaveColumnShares[col] / 100, minimum) - 2 * grid->lineWidth();
        grid->setColumnWidth(col, share);
        rest -= share;
    }
    // In a narrow window the heading minimums can use up the width and make the rest negative; the
    // title then keeps its own minimum and the columns run past the viewport.
    grid->setColumnWidth(colTitle, std::max(rest, titleMinimum));
}

// Hides both editors first, so that moving to another column, or to no cell at all (row -1),
// leaves none behind.
void TfrmExamSave::PlaceEditors(int row, int col)
{
    cmbBanks->hide();
    btnSelect->hide();
    if (FChoice == nullptr || row < 0 || row >= FChoice->RowCount()) {
        return;
    }
    const QRect cell = FUi->sgQuestions->visualRect(FUi->sgQuestions->model()->index(row, col));
    if (col == colBank) {
        cmbBanks->setGeometry(cell);
        cmbBanks->SetDropDownWidth(2 * cell.width());
        cmbBanks->setCurrentIndex(FChoice->Row(row).Bank);
        cmbBanks->show();
        cmbBanks->setFocus();
    } else if (col == colQuestion) {
        // A square at the right end of the cell. QRect::right() is the last pixel inside, hence
        // the + 1: a cell from 100 to 179 with height 20 puts the button at 160.
        btnSelect->setGeometry(cell.right() - cell.height() + 1, cell.top(), cell.height(), cell.height());
        // The picker reads its questions from the row's bank, so without a bank there is nothing
        // to pick from.
        btnSelect->setEnabled(FChoice->Row(row).Bank >= 0);
        btnSelect->show();
    }
}

// The list is shown only over the current cell, so the current row is the one it belongs to. The
// index matches BankNames, from which Prepare filled the list.
void TfrmExamSave::BankChosen(int index)
{
    const int row = FUi->sgQuestions->currentRow();
    if (FChoice == nullptr || row < 0) {
        return;
    }
    FChoice->ChooseBank(row, index);
    ShowRows();
}

void TfrmExamSave::SelectQuestion()
{
    const int row = FUi->sgQuestions->currentRow();
    if (FChoice == nullptr || row < 0) {
        return;
    }
    TfrmSelQuestion picker(this);
    picker.SetQuestionLabel(FChoice->StationLabel());
    picker.SetBankName(FChoice->BankFileName(FChoice->Row(row).Bank));
    // Connecting comes before the picker opens, so a failure is reported and leaves the row as it
    // was.
    try {
        picker.SetConnectionString(FChoice->BankDataLinkFile, BankProductName);
    } catch (const std::exception& error) {
        PromptErrorDetails(QStringLiteral("Cannot connect to the Brenholt database."), &error);
        return;
    }
    if (picker.exec() == QDialog::Accepted) {
        // Passes the number on just as CellEdited does for a typed one, so both ways have the same
        // effect on the other rows.
        FChoice->SetQuestionNo(row, picker.StationNo(), true);
        ShowRows();
    }
}

void TfrmExamSave::CellEdited(int row, int col)
{
    if (FLock || FChoice == nullptr || col != colQuestion) {
        return;
    }
    // Blank text, or text that isn't a number, becomes 0, which ShowRows displays as an empty
    // cell.
    FChoice->SetQuestionNo(row, FUi->sgQuestions->item(row, col)->text().trimmed().toInt(), true);
    ShowRows();
}

void TfrmExamSave::NumberEdited()
{
    if (FLock || FChoice == nullptr) {
        return;
    }
    FChoice->TestNo = FUi->edNumber->text().toInt();
    // Must come before ShowRows, which displays the remarks the choice holds at that moment.
    FChoice->CheckRows();
    ShowRows();
}

void TfrmExamSave::DateChanged()
{
    if (FLock || FChoice == nullptr) {
        return;
    }
    FChoice->TestDate = FUi->dpDate->date();
    FChoice->CheckRows();
    ShowRows();
}

void TfrmExamSave::AcceptDialog()
{
    if (FChoice == nullptr) {
        return;
    }
    // OK can arrive before the number field has reported the end of editing. With 12 in the field
    // and 11 in the choice, the 12 is taken over here, before validation.
    if (FUi->edNumber->text().toInt() != FChoice->TestNo) {
        NumberEdited();
    }
    TBankStatsField field = bsfNone;
    int row = -1;
    if (FChoice->Validate(field, row)) {
        TfrmBaseSizeableDialog::AcceptDialog();
        return;
    }
    switch (field) {
    case bsfDescription:
        FUi->edDescription->setFocus();
        break;
    case bsfNumber:
        FUi->edNumber->setFocus();
        break;
    case bsfBank:
    case bsfQuestion:
        FUi->sgQuestions->setFocus();
        // When this changes the current cell, currentCellChanged runs PlaceEditors, so the bank
        // list or the picker's button appears where the entry is needed.
        FUi->sgQuestions->setCurrentCell(row, field == bsfBank ? colBank : colQuestion);
        break;
    case bsfNone:
        break;
    }
}
