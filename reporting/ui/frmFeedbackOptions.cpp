/*
 * Edits the feedback report options: texts, band names and the table's columns. FOptions is the
 * working copy, loaded from the store in the constructor and shown by ShowOptions. The column list
 * and the grid are two views of it: a tick first reads the grid back into FOptions, then changes
 * the columns, then rebuilds the grid. The other controls are read only by Options, which
 * AcceptDialog uses to refresh FOptions before saving. The examination is needed only on showing,
 * so SetOSCE has to be called before that.
 */
#include "reporting/ui/frmFeedbackOptions.h"

#include <exception>

#include <QFont>
#include <QHeaderView>
#include <QListWidgetItem>
#include <QTableWidgetItem>

#include "foundation/Plurals.h"
#include "foundation/ui/ErrorDetails.h"
#include "foundation/ui/MessageBox.h"
#include "model/Globals.h"
#include "model/OSCE.h"
#include "model/SheetDef.h"
#include "ui_frmFeedbackOptions.h"

namespace
{
    // A memo's lines as the settings keep them: an empty memo has none, a last line break ends the last line.
    QStringList MemoLines(const QString& text)
    {
        // Splitting an empty text would give one empty line rather than none.
        if (text.isEmpty()) {
            return {};
        }
        QStringList lines = text.split(QLatin1Char('\n'));
        // One trailing break is dropped: "a\nb\n" gives a and b, while "a\n\n" keeps an empty
        // second line. The size test holds for every text with a break, so a lone "\n" gives one
        // empty line.
        if (lines.size() > 1 && lines.last().isEmpty()) {
            lines.removeLast();
        }
        return lines;
    }

    QString MemoText(const QStringList& lines)
    {
        return lines.join(QLatin1Char('\n'));
    }

    TFeedbackColumn KindOf(const QTableWidgetItem* item)
    {
        // The kind is kept in the name cell's user data, so a column is recognised wherever it has
        // been dragged. A missing cell counts as fcNone.
        return item != nullptr ? static_cast<TFeedbackColumn>(item->data(Qt::UserRole).toInt()) : fcNone;
    }
} // namespace

TfrmFeedbackOptions::TfrmFeedbackOptions(TDatabaseIniFile* store, QWidget* parent)
    : TfrmBaseDialog(parent)
    , FUi(std::make_unique<Ui::frmFeedbackOptions>())
    , FStore(store)
    , FOptions(TFeedbackOptions::FromSession(store, Globals().ExamSettings()))
{
    FUi->setupUi(this);
    const TExamSettings& labels = Globals().ExamSettings();
    setWindowTitle(labels.CandLabel + QStringLiteral(" Feedback Report Options"));
    FUi->lblObjectiveLetters->setText(QStringLiteral("letters from ") + labels.TopicsLabel);
    // The labels are indexed by band number, so they must stand in the order of TFeedbackBand and
    // be at least FeedbackBandCount in number.
    const QList<QLabel*> bandLabels = {FUi->lblUpper, FUi->lblMiddle, FUi->lblLower, FUi->lblBottom};
    for (int band = 0; band < FeedbackBandCount; ++band) {
        bandLabels[band]->setText(FeedbackBandSymbol(static_cast<TFeedbackBand>(band)));
        QFont font(FeedbackBandFont());
        font.setPointSize(12);
        bandLabels[band]->setFont(font);
    }
    // The rows are added in the order of the column kinds, so a row number is also the kind;
    // ColumnTicked and ShowGrid rely on this.
    for (int kind = 0; kind < FeedbackColumnCount; ++kind) {
        auto* item = new QListWidgetItem(FOptions.ColumnName(static_cast<TFeedbackColumn>(kind)), FUi->clbColumns);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
    QHeaderView* header = FUi->sgdColumns->horizontalHeader();
    header->setSectionsMovable(true);
    header->setSectionResizeMode(QHeaderView::Interactive);
    // Connected only after the rows are filled, so the unchecked states set above do not count as
    // the user's ticks.
    connect(FUi->clbColumns, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
        ColumnTicked(FUi->clbColumns->row(item));
    });
    connect(FUi->cbObjectiveLetters, &QCheckBox::clicked, this, &TfrmFeedbackOptions::ObjectiveLettersClicked);
    connect(FUi->btnButtons, &QDialogButtonBox::accepted, this, &TfrmFeedbackOptions::accept);
    connect(FUi->btnButtons, &QDialogButtonBox::rejected, this, &TfrmFeedbackOptions::reject);
    ShowOptions();
}

TfrmFeedbackOptions::~TfrmFeedbackOptions() = default;

void TfrmFeedbackOptions::SetOSCE(const TOSCE* osce)
{
    fOSCE = osce;
}

void TfrmFeedbackOptions::ShowOptions()
{
    FUi->edtTitle->setText(FOptions.Title);
    FUi->edtCandidate->setText(FOptions.Candidate);
    FUi->chkBelow->setChecked(FOptions.KeyBelow);
    FUi->cbShowTotal->setChecked(FOptions.ShowTotal);
    FUi->cbObjectiveLetters->setChecked(FOptions.ObjectiveLetters > 0);
    FUi->seObjectiveLetters->setValue(FOptions.ObjectiveLetters);
    FUi->edtUpper->setText(FOptions.Upper);
    FUi->edtMiddle->setText(FOptions.Middle);
    FUi->edtLower->setText(FOptions.Lower);
    FUi->edtBottom->setText(FOptions.Bottom);
    FUi->memRubric->setPlainText(MemoText(FOptions.HeaderLines));
    FUi->mDescription->setPlainText(MemoText(FOptions.DescriptionLines));
    FUi->memSummary->setPlainText(MemoText(FOptions.SummaryLines));
    // The alignment applies to the selected paragraphs, so the whole text is selected first to
    // centre every line. Moving the cursor to the start then clears the selection.
    FUi->memSummary->selectAll();
    FUi->memSummary->setAlignment(Qt::AlignHCenter);
    FUi->memSummary->moveCursor(QTextCursor::Start);
    FUi->memExplanatory->setPlainText(MemoText(FOptions.ExplanatoryLines));
    FUi->memSpecialEnd->setPlainText(MemoText(FOptions.FooterLines));
    ShowGrid();
}

void TfrmFeedbackOptions::showEvent(QShowEvent* event)
{
    // Decided on showing, since the examination is set only after construction. Without one, or
    // without a sheet definition, the special tab stays hidden.
    const bool specials = fOSCE != nullptr && fOSCE->fSheetDef && fOSCE->fSheetDef->fNoOfSpecials > 0;
    FUi->pgcFeedback->setTabVisible(FUi->pgcFeedback->indexOf(FUi->tbsSpecial), specials);
    FUi->pgcFeedback->setCurrentWidget(FUi->tbsPercentile);
    // The check box reports only the user's clicks, not the setChecked of ShowOptions, so the
    // state of the letter count is brought into line here.
    ObjectiveLettersClicked();
    TfrmBaseDialog::showEvent(event);
}

void TfrmFeedbackOptions::ReadGrid()
{
    GridInto(FOptions);
}

void TfrmFeedbackOptions::GridInto(TFeedbackOptions& options) const
{
    const QTableWidget* grid = FUi->sgdColumns;
    const QHeaderView* header = grid->horizontalHeader();
    // Walks the columns from left to right as they appear and stores that place as the position.
    // If logical column 2 was dragged to the front of three, its kind gets position 0 and the
    // kinds of columns 0 and 1 get positions 1 and 2. Hidden kinds have no cell in the grid and
    // keep their settings.
    for (int visual = 0; visual < grid->columnCount(); ++visual) {
        const int column = header->logicalIndex(visual);
        const TFeedbackColumn kind = KindOf(grid->item(0, column));
        if (kind == fcNone) {
            continue;
        }
        TFeedbackColumnSetting& setting = options.Column(kind);
        setting.Position = visual;
        setting.Width = grid->columnWidth(column);
        if (const QTableWidgetItem* heading = grid->item(1, column)) {
            setting.Heading = heading->text();
        }
    }
}

void TfrmFeedbackOptions::ShowGrid()
{
    // Setting the check states below fires itemChanged. Without this flag ColumnTicked would read
    // the half-built grid back into FOptions and start another rebuild.
    FShowingGrid = true;
    QTableWidget* grid = FUi->sgdColumns;
    QHeaderView* header = grid->horizontalHeader();
    const int count = FOptions.ShownColumnCount();
    grid->clearContents();
    grid->setColumnCount(count);
    // The blank header is the handle for dragging and sizing; the first row names the columns.
    grid->setHorizontalHeaderLabels(QStringList(count, QString()));
    // Dragged columns were read back; the grid starts again in the order of the positions.
    for (int visual = 0; visual < count; ++visual) {
        // Puts logical column n back at place n, from the left, so those already placed do not
        // move again. With the order 2, 0, 1 the first step gives 0, 2, 1 and the second 0, 1, 2.
        // The cells below are set by logical column, so a leftover drag would show them in the
        // wrong places.
        header->moveSection(header->visualIndex(visual), visual);
    }
    for (int column = 0; column < count; ++column) {
        // An equal share of the grid less the line, as a starting width; the stored width of each
        // shown column replaces it below. With no columns the loop does not run, so nothing is
        // divided by zero.
        grid->setColumnWidth(column, TFeedbackOptions::GridWidth / count - TFeedbackOptions::GridLineWidth);
    }
    for (int kind = 0; kind < FeedbackColumnCount; ++kind) {
        const TFeedbackColumnSetting& setting = FOptions.Column(static_cast<TFeedbackColumn>(kind));
        // A position outside the current columns means the kind is hidden.
        const bool shown = setting.Position >= 0 && setting.Position < count;
        if (shown) {
            auto* name = new QTableWidgetItem(FOptions.ColumnName(static_cast<TFeedbackColumn>(kind)));
            // The name row is fixed; only the heading in the row below can be typed over.
            name->setFlags(name->flags() & ~Qt::ItemIsEditable);
            name->setData(Qt::UserRole, kind);
            grid->setItem(0, setting.Position, name);
            grid->setItem(1, setting.Position, new QTableWidgetItem(setting.Heading));
            grid->setColumnWidth(setting.Position, setting.Width);
        }
        FUi->clbColumns->item(kind)->setCheckState(shown ? Qt::Checked : Qt::Unchecked);
    }
    FShowingGrid = false;
}

void TfrmFeedbackOptions::ColumnTicked(int row)
{
    if (FShowingGrid || row < 0 || row >= FeedbackColumnCount) {
        return;
    }
    const auto kind = static_cast<TFeedbackColumn>(row);
    // The rebuild takes everything from FOptions, so headings typed and columns dragged or sized
    // since the last one would be lost if they were not read first.
    ReadGrid();
    if (FUi->clbColumns->item(row)->checkState() == Qt::Checked) {
        FOptions.ShowColumn(kind);
    } else if (!FOptions.HideColumn(kind)) {
        TMessageBox::Show(this,
                          QMessageBox::Warning,
                          QString(),
                          QStringLiteral("Must have at least one column"),
                          QMessageBox::Cancel);
    }
    // Also run after a refused hide: the kind is still shown in FOptions, so the rebuild puts its
    // tick back.
    ShowGrid();
}

void TfrmFeedbackOptions::ObjectiveLettersClicked()
{
    const bool ticked = FUi->cbObjectiveLetters->isChecked();
    FUi->seObjectiveLetters->setEnabled(ticked);
    // Ticking raises a count of 0 to 1. On unticking, the minimum has to drop to 0 first, or the
    // box would turn the 0 set below into 1.
    FUi->seObjectiveLetters->setMinimum(ticked ? 1 : 0);
    if (!ticked) {
        FUi->seObjectiveLetters->setValue(0);
    }
}

TFeedbackOptions TfrmFeedbackOptions::Options() const
{
    // Starts from a copy, so whatever the controls do not hold, such as the settings of hidden
    // columns, is carried over.
    TFeedbackOptions options = FOptions;
    GridInto(options);
    options.Title = FUi->edtTitle->text();
    options.Candidate = FUi->edtCandidate->text();
    options.KeyBelow = FUi->chkBelow->isChecked();
    options.ShowTotal = FUi->cbShowTotal->isChecked();
    options.ObjectiveLetters = FUi->seObjectiveLetters->value();
    options.Upper = FUi->edtUpper->text();
    options.Middle = FUi->edtMiddle->text();
    options.Lower = FUi->edtLower->text();
    options.Bottom = FUi->edtBottom->text();
    options.HeaderLines = MemoLines(FUi->memRubric->toPlainText());
    options.DescriptionLines = MemoLines(FUi->mDescription->toPlainText());
    options.SummaryLines = MemoLines(FUi->memSummary->toPlainText());
    options.ExplanatoryLines = MemoLines(FUi->memExplanatory->toPlainText());
    options.FooterLines = MemoLines(FUi->memSpecialEnd->toPlainText());
    return options;
}

void TfrmFeedbackOptions::AcceptDialog()
{
    FOptions = Options();
    // Without a store there is nothing to write, and the dialog simply closes.
    if (FStore != nullptr) {
        try {
            FOptions.Save(*FStore);
        } catch (const std::exception& e) {
            // What was written before the failure is stored; the dialog stays open to try again or cancel.
            ShowException(e);
            return;
        }
    }
    TfrmBaseDialog::AcceptDialog();
}
