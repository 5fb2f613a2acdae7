/*
 * Shows the candidates or the examiners of one examination in a grid, either docked in the main
 * window or floating as a dialog. SetExaminers picks which table of the shared candidate data the
 * grid reads, and showing the window opens that table, lays out its columns and connects the main
 * window's candidate commands to it. The main window, examination, mode and sort order are
 * expected before the window is shown. Commands that may change the table or its columns end by
 * laying the columns out again or rereading the list. SetActions then decides from the present
 * state which commands are enabled.
 */
#include "shell/ui/frmCandChild.h"

#include <algorithm>

#include <QEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QScopeGuard>
#include <QScrollBar>
#include <QStyle>

#include "platform/sql/SqlTransaction.h"
#include "foundation/OnLeave.h"
#include "foundation/Plurals.h"
#include "foundation/ui/ErrorDetails.h"
#include "foundation/ui/MessageBox.h"
#include "foundation/ui/RowListBox.h"
#include "foundation/ui/TwDBGrid.h"
#include "foundation/ui/fraButtons.h"
#include "data/AuditBatch.h"
#include "data/DatasetTableModel.h"
#include "data/Lock.h"
#include "data/User.h"
#include "data/dmOSCECandData.h"
#include "data/dmOSCEData.h"
#include "data/twExamTable.h"
#include "data/ui/DatasetGridRow.h"
#include "model/Candidate.h"
#include "model/Globals.h"
#include "model/MainWindowPort.h"
#include "model/OSCE.h"
#include "reporting/ui/ReportingPort.h"
#include "scanning/ui/ScanningPort.h"
#include "shell/CandidateActionRules.h"
#include "shell/CandidateColumns.h"
#include "shell/CandidateDeletion.h"
#include "shell/ui/Action.h"
#include "shell/ui/ActionRegistry.h"
#include "shell/ui/CandFilterHeader.h"
#include "shell/ui/CandidateListImport.h"
#include "shell/ui/ListPopupMenu.h"
#include "shell/ui/SessionFacts.h"
#include "shell/ui/frmCandEdit.h"
#include "shell/ui/frmCustomFilter.h"
#include "shell/ui/frmOSCEMain.h"
#include "ui_frmCandChild.h"

namespace
{
    // The session's terms, or the defaults without a session.

    bool UserCanModifyExam()
    {
        // Without a session there is no user to ask, so the answer is no right to modify.
        return TGlobals::Instance() != nullptr && Globals().User().fPrivileges.fCanModifyExam;
    }

    // Answers from the session's record of what the examination holds, which is as fresh as the
    // last UpdateExamRecords call. Without a session the examination counts as having nothing.
    bool ExamHas(TExamRecord record)
    {
        return TGlobals::Instance() != nullptr && Globals().ExamRecords().Contains(record);
    }

    // Has to run after candidates were added, deleted or imported and before the next SetActions,
    // which decides by these records through ExamHas.
    void UpdateExamRecords()
    {
        if (TGlobals::Instance() != nullptr) {
            Globals().UpdateExamRecords();
        }
    }

    // The popup menu's commands, in order; actCount: a separator.
    const TActionId PopupItems[] = {actCandsAdd,
                                    actCandsDelete,
                                    actCount,
                                    actCandsEdit,
                                    actCandsScores,
                                    actCount,
                                    actCandsSortByName,
                                    actCandsSortByNumber,
                                    actCandsSortByOrder,
                                    actCount,
                                    actCandsList,
                                    actCandsCheckList,
                                    actCandsExport};

    // Row numbers in the filter list. They depend on OpenFilterList adding "All" and "Custom..."
    // first, in this order, so the column's own values start at row 2.
    constexpr int AllItem = 0;
    constexpr int CustomItem = 1;
} // namespace

// Wires the grid, its filter header and the filter list together. The header is set before the
// model, and the selection signals are connected after it, because setModel gives the view a new
// selection model and connections to the old one would be lost.
TfrmCandChild::TfrmCandChild(QWidget* parent)
    : TfrmBaseChild(parent)
    , FUi(std::make_unique<Ui::frmCandChild>())
    , FModel(new TDatasetTableModel(nullptr, this))
{
    FUi->setupUi(this);
    FHeader = new TCandFilterHeader(FUi->dbgCands);
    FUi->dbgCands->setHorizontalHeader(FHeader);
    FUi->dbgCands->setModel(FModel);
    FHeader->SetHasFilter([this](int section) {
        // Grid columns and dataset fields are numbered separately, so a column goes through
        // FieldIndex first. A negative index means that no field stands behind the column.
        const int field = FModel->FieldIndex(section);
        if (field < 0 || fDataSet == nullptr) {
            return false;
        }
        // A definition can exist with an empty text, which means the column can be filtered but is
        // not at present.
        const TFilterDef* def = fFilterList.Find(fDataSet->Fields(field).FieldName());
        return def != nullptr && !def->FilterStr.isEmpty();
    });
    connect(FHeader, &QHeaderView::sectionClicked, this, &TfrmCandChild::OpenFilterList);
    connect(FUi->lbxFilter, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        ChooseFilterItem(FUi->lbxFilter->row(item));
    });
    // The two event filters let eventFilter close the list when the grid gets the focus, and
    // handle Escape and Enter while the list has it.
    FUi->lbxFilter->installEventFilter(this);
    FUi->dbgCands->installEventFilter(this);
    connect(FUi->dbgCands->selectionModel(),
            &QItemSelectionModel::currentRowChanged,
            this,
            [this](const QModelIndex& current) {
                // While a command edits a row, moving the cursor would post the row half done (and leave it).
                if (fDataSet != nullptr && fDataSet->Active() && current.isValid() && !fDataSet->ControlsDisabled()
                    && fDataSet->State() == dsBrowse) {
                    // Grid rows count from 0 and records from 1, so clicking the first row moves
                    // the dataset to record 1. LocateCandRef makes the opposite step.
                    fDataSet->SetRecNo(current.row() + 1);
                }
            });
    connect(FUi->dbgCands->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] { SetActions(); });
    // After the table is read again (a report, the responses window, a refresh) the grid marks the table's row and
    // the commands follow what it shows; Delete stayed enabled over no selected row otherwise.
    connect(new TDatasetGridRow(FUi->dbgCands, FModel), &TDatasetGridRow::RowMarked, this, [this] { SetActions(); });
    // A double click takes the way of the Scores command, so it does nothing where that command is
    // disabled or hidden. In a modal window it is ignored, as the commands belong to the main
    // window behind it.
    connect(FUi->dbgCands, &TTwDBGrid::DoubleClick, this, [this] {
        if (FMain != nullptr && !isModal()) {
            TAction* scores = FMain->Actions().Action(actCandsScores);
            if (scores->isEnabled() && scores->isVisible()) {
                scores->trigger();
            }
        }
    });
    connect(FUi->dbgCands, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
        if (FPopup != nullptr) {
            PopupGridMenu(*FPopup, *FUi->dbgCands, pos);
        }
    });
    // A start station not given shows as "-"; the printed flag as a tick box.
    FUi->dbgCands->SetBeforeDrawCell([this](QStyleOptionViewItem& cell, int col, int row) {
        const int field = FModel->FieldIndex(col);
        if (field < 0 || fDataSet == nullptr) {
            return;
        }
        const QString name = fDataSet->Fields(field).FieldName();
        // The test is for a value that is missing altogether, so a stored 0 still shows as 0. The
        // row is read by number, which leaves the dataset's cursor where it is while the grid
        // paints.
        if (name.compare(u"startstn", Qt::CaseInsensitive) == 0 && !fDataSet->ValueAt(row, field).isValid()) {
            cell.text = QStringLiteral("-");
        } else if (name.compare(u"printed", Qt::CaseInsensitive) == 0) {
            cell.features |= QStyleOptionViewItem::HasCheckIndicator;
            cell.checkState = fDataSet->ValueAt(row, field).toInt() != 0 ? Qt::Checked : Qt::Unchecked;
            // The text is cleared so that the stored number does not appear beside the tick box.
            cell.text.clear();
        }
    });
    SetFloatingMode(false);
    SetExaminers(false);
}

TfrmCandChild::~TfrmCandChild()
{
    if (fFloatingMode && FMain != nullptr) {
        FMain->UnlockActionUpdate();
    }
}

// The popup is built from the main window's actions, so the old one goes first, and without a main
// window none is left. The context menu handler checks for that.
void TfrmCandChild::SetMainWindow(TfrmOSCEMain* mainWindow)
{
    FMain = mainWindow;
    delete FPopup;
    FPopup = nullptr;
    if (FMain == nullptr) {
        return;
    }
    FPopup = NewCommandPopup(FMain->Actions(), PopupItems, QStringLiteral("mnuPopUp"), this);
}

TOSCE* TfrmCandChild::Exam() const
{
    return fExam;
}

// The pointer is borrowed and must stay valid while the window uses it. The shared data module is
// told the examination number as well, whereas passing null leaves the module at its previous
// number.
void TfrmCandChild::SetExam(TOSCE* exam)
{
    fExam = exam;
    if (TdmOSCECandData* data = TdmOSCECandData::Instance(); data != nullptr && exam != nullptr) {
        data->SetExamNo(exam->fExamNo);
    }
}

bool TfrmCandChild::Examiners() const
{
    return fExaminers;
}

// Chooses between the two shared tables, or none while there is no data module or its connection
// is not set. It is called again on each show, because the connection may have come into being
// since the constructor ran.
void TfrmCandChild::SetExaminers(bool examiners)
{
    fExaminers = examiners;
    TdmOSCECandData* data = TdmOSCECandData::Instance();
    fDataSet = data != nullptr && !data->Connection().isEmpty() ? (examiners ? &data->dsExaminer() : &data->dsCand())
                                                                : nullptr;
    // Setting the same dataset again is skipped, so a repeated call leaves the model alone.
    if (FModel->Dataset() != fDataSet) {
        FModel->SetDataset(fDataSet);
    }
}

TtwExamTable* TfrmCandChild::DataSet() const
{
    return fDataSet;
}

bool TfrmCandChild::FloatingMode() const
{
    return fFloatingMode;
}

// Belongs before the window is shown, since Qt hides a widget whose window flags change. Switching
// back to docked mode does not restore the flags; it hides the buttons and the status panel again.
void TfrmCandChild::SetFloatingMode(bool floating)
{
    fFloatingMode = floating;
    // Floating, the window is a dialog of its own even when a window owns it.
    if (floating && !isWindow()) {
        setWindowFlags(Qt::Dialog);
    }
    FUi->fraButtons->setVisible(floating);
    FUi->pnlStatus->setVisible(floating);
}

bool TfrmCandChild::Merging() const
{
    return fMerging;
}

// Only notes the mode. It takes effect in ShowColumns, where a written examination gets its filter
// applied at once, and in ShowMainWindowBars, where the Reports menu stays visible.
void TfrmCandChild::SetMerging(bool merging)
{
    fMerging = merging;
}

TCandSortType TfrmCandChild::SortOrder() const
{
    return fSortOrder;
}

// Only stores the order. The table is sorted when UpdateStatusText or RefreshData next applies it,
// which includes the next show.
void TfrmCandChild::SetSortOrder(TCandSortType order)
{
    fSortOrder = order;
}

// The table name under which rows are locked and deleted, so it must match the dataset chosen in
// SetExaminers.
QString TfrmCandChild::TableName() const
{
    return fExaminers ? QStringLiteral("examiners") : QStringLiteral("cands");
}

const TCandidateFilters& TfrmCandChild::Filters() const
{
    return fFilterList;
}

QString TfrmCandChild::FilterField() const
{
    return fFilterField;
}

// The wording the user sees, taken from the current examination's terms. GetLockLabel and
// GetHashSuffix use fixed words instead, so they stay the same whatever the examination calls its
// people.
QString TfrmCandChild::Label() const
{
    return fExaminers ? CurrentExamTerms().ExaminerLabel : CurrentExamTerms().CandLabel;
}

QString TfrmCandChild::GetLockLabel() const
{
    return fExaminers ? QStringLiteral("Examiner") : QStringLiteral("Candidate");
}

// Gives four different results, for candidates or examiners and docked or floating.
QString TfrmCandChild::GetHashSuffix(QWidget*) const
{
    return Pluralise(fExaminers ? QStringLiteral("Examiner") : QStringLiteral("Candidate"))
           + (fFloatingMode ? QStringLiteral("Dialog") : QString());
}

// Null for examiners, without an examination, or where the examination has no client definition.
// Otherwise the result points into that definition, so it must not be kept longer than the
// examination.
const TExtraFields* TfrmCandChild::ExtraFields() const
{
    if (fExaminers || fExam == nullptr || fExam->fClientDef == nullptr) {
        return nullptr;
    }
    return &fExam->fClientDef->ExtraFields();
}

// --- showing -------------------------------------------------------------------------------------------------------

void TfrmCandChild::showEvent(QShowEvent* event)
{
    TfrmBaseChild::showEvent(event);
    if (FMain != nullptr) {
        if (fFloatingMode) {
            FMain->LockActionUpdate();
            // Remembers that this show took the lock, so that hideEvent gives it back once and a
            // docked window gives back none.
            FActionsLocked = true;
        } else {
            ShowMainWindowBars(true);
        }
    }
    BindActions();
    // The label is fixed at this point for the hints, the delete messages and the audit texts, so
    // a change of the examination's terms reaches them at the next show.
    fPurposeLabel = Label();
    if (FMain != nullptr) {
        TActionRegistry& actions = FMain->Actions();
        actions.Action(actCandsAdd)->SetHint(QStringLiteral("Add ") + fPurposeLabel);
        actions.Action(actCandsEdit)->SetHint(QStringLiteral("Edit ") + fPurposeLabel);
        actions.Action(actCandsDelete)->SetHint(QStringLiteral("Delete ") + fPurposeLabel);
        actions.Action(actCandsImport)->SetHint(QStringLiteral("Import ") + fPurposeLabel + QStringLiteral(" List"));
        actions.Action(actCandsList)->SetHint(QStringLiteral("Print ") + fPurposeLabel + QStringLiteral(" List"));
        actions.Action(actCandsList)->setText(fPurposeLabel + QStringLiteral(" List"));
        FMain->CandidatesMenu()->setTitle(Pluralise(fPurposeLabel));
    }
    // The order from here on matters: the records feed the rules in SetActions, and SetExaminers
    // settles the dataset that the remaining steps read.
    UpdateExamRecords();
    SetExaminers(fExaminers);
    // Comes before ShowColumns because it opens the table if it is closed, and ShowColumns does
    // nothing on a closed one.
    UpdateStatusText();
    ShowColumns();
    SetActions();
    FUi->dbgCands->setFocus();
}

void TfrmCandChild::hideEvent(QHideEvent* event)
{
    HideFilterList();
    if (!isModal() && FMain != nullptr && !fFloatingMode) {
        ShowMainWindowBars(false);
    }
    if (FActionsLocked && FMain != nullptr) {
        FMain->UnlockActionUpdate();
        FActionsLocked = false;
    }
    TfrmBaseChild::hideEvent(event);
}

void TfrmCandChild::ShowMainWindowBars(bool show)
{
    FMain->CandidatesMenu()->menuAction()->setVisible(show);
    FMain->CandidatesCoolBar()->setVisible(show);
    // The Reports menu comes back after a use as a filter dialog in sheet printing.
    FMain->ReportsMenu()->menuAction()->setVisible(show || fMerging);
}

// Points the main window's shared actions at this window. The actions are shared with other views
// and other instances, so this runs on each show and refresh to make the window now in use the one
// that answers.
void TfrmCandChild::BindActions()
{
    if (FMain == nullptr) {
        return;
    }
    TActionRegistry& actions = FMain->Actions();
    const std::pair<TActionId, void (TfrmCandChild::*)()> commands[] = {
        {actCandsAdd, &TfrmCandChild::AddCandidate},
        {actCandsEdit, &TfrmCandChild::EditCandidate},
        {actCandsDelete, &TfrmCandChild::DeleteCandidates},
        {actCandsImport, &TfrmCandChild::ImportList},
        {actCandsSortByName, &TfrmCandChild::SortByName},
        {actCandsSortByNumber, &TfrmCandChild::SortByNumber},
        {actCandsSortByOrder, &TfrmCandChild::SortByOrder},
        {actCandsScores, &TfrmCandChild::ViewResponses},
        {actCandsList, &TfrmCandChild::PrintList},
        {actCandsCheckList, &TfrmCandChild::PrintCheckList},
        {actCandsExport, &TfrmCandChild::ExportListToExcel},
    };
    for (const auto& [id, command] : commands) {
        // The lambda holds its own copy of the member pointer, because the table of commands is
        // gone when this method returns.
        BindCommand(*actions.Action(id), this, [this, command] { (this->*command)(); });
    }
    // Binding enables a command; a refresh (after a report, Remove Locks) must not leave Scores enabled on the tool
    // bar over an examination without responses, so the rules follow at once.
    SetActions();
}

// Closing and opening makes the dataset read its rows anew. The sort order is applied again
// afterwards, and BindActions ends with SetActions, so the commands match the new rows.
void TfrmCandChild::RefreshData(QObject* sender)
{
    TfrmBaseChild::RefreshData(sender);
    if (fDataSet != nullptr) {
        fDataSet->Close();
        fDataSet->Open();
        ApplySortOrder(fSortOrder);
    }
    BindActions();
}

// Collects the facts and leaves the decision to CandidateListActionsFor; a new rule for enabling a
// command belongs there, with a new fact filled in here. It runs on each change of selection, so
// it should stay cheap.
void TfrmCandChild::SetActions()
{
    if (FMain == nullptr) {
        return;
    }
    TCandidateListFacts facts;
    // Examination number 0 counts as no examination, even when an object is set.
    facts.HasExam = fExam != nullptr && fExam->fExamNo != 0;
    facts.ExamStatus = fExam != nullptr ? fExam->fStatus : esNone;
    facts.HasRows = fDataSet != nullptr && fDataSet->Active() && !fDataSet->IsEmpty();
    facts.Selected = int(SelectedRows().size());
    facts.Docked = !fFloatingMode;
    facts.Examiners = fExaminers;
    facts.Label = Label();
    facts.HasCands = ExamHas(erCands);
    facts.HasResponses = ExamHas(erResps);
    facts.HasExaminers = ExamHas(erExaminers);
    facts.CanModifyExam = UserCanModifyExam();
    facts.ResponsesWindow = ScanningPort() != nullptr;
    // Without reporting the three report facts keep the values TCandidateListFacts starts with.
    if (const IReportingPort* reporting = ReportingPort()) {
        facts.ListReport = reporting->CanPrintCandidateList();
        facts.CheckListReport = reporting->CanPrintCheckList();
        facts.ListExport = reporting->CanExportDataSet();
    }
    const TCandidateListState state = CandidateListActionsFor(facts);
    TActionRegistry& actions = FMain->Actions();
    actions.Apply(state.Actions);
    // The sort submenu is found by its object name, so renaming it in the main window would
    // silently stop this from working.
    if (QMenu* sort = FMain->CandidatesMenu()->findChild<QMenu*>(QStringLiteral("mnuCandsSort"))) {
        sort->menuAction()->setEnabled(state.SortMenuEnabled);
    }
    // The marks are set from fSortOrder each time. Choosing the order already in use would
    // otherwise untick it, since a checkable action toggles when triggered.
    for (const auto& [id, order] : {std::pair {actCandsSortByName, cstName},
                                    std::pair {actCandsSortByNumber, cstNumber},
                                    std::pair {actCandsSortByOrder, cstNone}}) {
        actions.Action(id)->setCheckable(true);
        actions.Action(id)->setChecked(fSortOrder == order);
    }
}

// --- columns, filters, status --------------------------------------------------------------------------------------

void TfrmCandChild::ShowColumns()
{
    if (fDataSet == nullptr || !fDataSet->Active()) {
        return;
    }
    // Makes the chosen fields visible and returns their widths in characters, keyed by field name.
    // The names are put in lower case below to match those keys.
    const TCandidateColumnLayout layout =
        ShowCandidateColumns(*fDataSet, fExaminers, CurrentExamTerms(), ExtraFields());
    // A width in characters is that many digits and the cell's margins, as the grid's text needs them.
    const int charWidth = FUi->dbgCands->fontMetrics().horizontalAdvance(QLatin1Char('0'));
    // With a digit 7 pixels wide and a focus margin of 2, the margins are 2 * (2 + 1) + 2 = 8, so
    // a column of 10 characters becomes 10 * 7 + 8 = 78 pixels wide.
    const int margins = 2 * (FUi->dbgCands->style()->pixelMetric(QStyle::PM_FocusFrameHMargin) + 1) + 2;
    for (int column = 0; column < FModel->columnCount(); ++column) {
        const QString field = fDataSet->Fields(FModel->FieldIndex(column)).FieldName().toLower();
        if (layout.Widths.contains(field)) {
            // Never narrower than the column's title.
            const QString title = FModel->headerData(column, Qt::Horizontal).toString();
            FUi->dbgCands->setColumnWidth(column,
                                          std::max(layout.Widths.value(field) * charWidth + margins,
                                                   FHeader->fontMetrics().horizontalAdvance(title) + 16));
        }
        // A column's set width is its least: texts longer than it show whole.
        FUi->dbgCands->FitColumnToContents(column);
    }
    // Only a written examination being merged has its filter set without the user choosing one. In
    // the other cases the definitions are rebuilt here and the dataset's filter is left as it is.
    const bool writtenMerging = fMerging && fExam != nullptr && fExam->fStyle == osWritten;
    fFilterList.Rebuild(layout.Visible, writtenMerging);
    if (writtenMerging) {
        SetFilters();
    }
    // The header marks filtered columns through the callback from the constructor, so it must be
    // painted again when the definitions change.
    FHeader->viewport()->update();
}

// Turns the columns' filters into one for the dataset and counts the rows again. A call that
// arrives while another is running returns at once, and the guard lifts that block also when the
// dataset throws.
void TfrmCandChild::SetFilters()
{
    if (FLockSetFilters || fDataSet == nullptr) {
        return;
    }
    FLockSetFilters = true;
    const auto unlock = qScopeGuard([this] { FLockSetFilters = false; });
    fFilterField.clear();
    const QString filter = fFilterList.Combined();
    fDataSet->SetFilter(filter);
    // With no column filtered the combined text is empty and filtering is switched off altogether.
    fDataSet->SetFiltered(!filter.isEmpty());
    UpdateStatusText();
    FHeader->viewport()->update();
}

// Empties the definitions and the header's marks. The dataset keeps filtering as before until
// SetFilters is called.
void TfrmCandChild::ClearFilters()
{
    fFilterList.Clear();
    FHeader->viewport()->update();
}

// Does more than its text: it opens a closed table and applies the sort order, so that the count
// and the rows shown belong together. Callers rely on both, and it can therefore fail where the
// table cannot be opened.
void TfrmCandChild::UpdateStatusText()
{
    if (fDataSet == nullptr) {
        return;
    }
    if (!fDataSet->Active()) {
        fDataSet->Open();
    }
    ApplySortOrder(fSortOrder);
    const int count = fDataSet->RecordCount();
    // Twelve rows left by a filter read "Filtered: 12" followed by the label in the plural;
    // without a filter the text starts with the number.
    const QString text =
        (fDataSet->Filtered() && !fDataSet->Filter().isEmpty() ? QStringLiteral("Filtered: ") : QString())
        + QStringLiteral("%1 %2").arg(count).arg(PluraliseCount(Label(), count));
    FUi->pnlStatus->setText(text);
    if (FMain != nullptr) {
        // Only the list shown tells its count: a hidden one is read too (the merged sheets' count of Print Exam),
        // while another view is shown.
        if (!fFloatingMode && !isHidden()) {
            FMain->SetStatus(text);
        }
        FMain->UpdateStatus();
    }
}

// Fills the list with the column's values and places it under the title. Clicking a column without
// a field, or one that is calculated, closes the list instead.
void TfrmCandChild::OpenFilterList(int column)
{
    QListWidget* list = FUi->lbxFilter;
    list->clear();
    const int field = FModel->FieldIndex(column);
    if (fDataSet == nullptr || field < 0 || fDataSet->Fields(field).IsCalculated()) {
        HideFilterList();
        return;
    }
    const QString name = fDataSet->Fields(field).FieldName();
    QStringList values;
    try {
        values = TCandidateFilters::DistinctValues(*fDataSet, name, fDataSet->CompositeFilter());
    } catch (const std::exception& error) {
        ShowException(error);
        return;
    }
    list->addItem(QStringLiteral("All"));
    list->addItem(QStringLiteral("Custom..."));
    list->addItems(values);
    // The list itself knows only rows and texts, so the field is remembered here for
    // ChooseFilterItem. It is set after the values were read, so a failed read does not change it.
    fFilterField = name;
    // Under the column's title (the row indicators to its left), as high as its items or the grid allows.
    const QPoint title = FHeader->viewport()->mapTo(this, QPoint(FHeader->sectionViewportPosition(column), 0));
    const int left = title.x() + 2;
    const int top = title.y() + FHeader->height();
    const int itemHeight = list->sizeHintForRow(0) > 0 ? list->sizeHintForRow(0) : fontMetrics().height();
    // One row more than the items is allowed for. Five items of 18 pixels ask for 18 * 6 = 108,
    // which is used unless the grid below its header is lower than that.
    const int height = std::min(FUi->dbgCands->height() - FHeader->height(), itemHeight * (list->count() + 1));
    // As wide as the column, or as its widest value.
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    const int width =
        std::max(FHeader->sectionSize(column),
                 list->sizeHintForColumn(0) + 2 * list->frameWidth() + list->verticalScrollBar()->sizeHint().width());
    list->setGeometry(left, top, width, height + 2 * list->frameWidth());
    // No row is current at first, so Enter does nothing until the user has moved to an item.
    list->setCurrentRow(-1);
    list->raise();
    list->show();
    // The list needs the focus to get the keys, and the grid taking the focus back is what closes
    // it.
    list->setFocus();
}

// Sets the filter of the one column the list was opened for; filters on other columns stay and are
// combined with it in SetFilters.
void TfrmCandChild::ChooseFilterItem(int row)
{
    HideFilterList();
    // The name is taken and cleared in one step, so a second choice without opening the list again
    // finds no field and changes nothing.
    const QString field = std::exchange(fFilterField, QString());
    TFilterDef* def = fFilterList.Find(field);
    if (field.isEmpty() || def == nullptr || fDataSet == nullptr) {
        return;
    }
    if (row == AllItem) {
        def->FilterStr.clear();
    } else if (row == CustomItem) {
        TfrmCustomFilter dialog(this);
        dialog.SetTable(fDataSet);
        dialog.SetField(field, fDataSet->FieldByName(field).DisplayLabel());
        dialog.SetListFilter(fDataSet->CompositeFilter());
        if (dialog.exec() != QDialog::Accepted) {
            // Cancelling the dialog leaves both the definition and the rows as they were.
            return;
        }
        def->FilterStr = dialog.FilterString();
    } else if (QListWidgetItem* item = FUi->lbxFilter->item(row)) {
        // Hiding the list keeps its items, so the text can still be read here.
        def->FilterStr = TCandidateFilters::ValueFilter(field, item->text());
    }
    SetFilters();
}

void TfrmCandChild::HideFilterList()
{
    FUi->lbxFilter->hide();
}

void TfrmCandChild::keyPressEvent(QKeyEvent* event)
{
    // A docked list is no dialog: closed by Escape it left an empty view behind.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier && !fFloatingMode && !isModal()
        && FMain != nullptr) {
        event->accept();
        FMain->Actions().Action(actViewExams)->trigger();
        return;
    }
    // Floating or modal windows get here with Escape too and leave it to the base class.
    TfrmBaseChild::keyPressEvent(event);
}

bool TfrmCandChild::eventFilter(QObject* watched, QEvent* event)
{
    // Going back to the grid without choosing drops the pending field. The check for a visible
    // list keeps ordinary focus changes out of this.
    if (watched == FUi->dbgCands && event->type() == QEvent::FocusIn && FUi->lbxFilter->isVisible()) {
        HideFilterList();
        fFilterField.clear();
    }
    if (watched == FUi->lbxFilter && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Escape) {
            HideFilterList();
            fFilterField.clear();
            // The key stops here. Passed on, Escape in a docked window would also switch to the
            // examinations view.
            return true;
        }
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && FUi->lbxFilter->currentRow() >= 0) {
            ChooseFilterItem(FUi->lbxFilter->currentRow());
            return true;
        }
    }
    return TfrmBaseChild::eventFilter(watched, event);
}

// --- sorting -------------------------------------------------------------------------------------------------------

void TfrmCandChild::ApplySortOrder(TCandSortType order)
{
    // Goes through the same methods as the menu commands, so the ticks follow. Any order other
    // than name or number falls back to the unsorted one.
    switch (order) {
    case cstName:
        SortByName();
        break;
    case cstNumber:
        SortByNumber();
        break;
    default:
        SortByOrder();
        break;
    }
}

void TfrmCandChild::SetIndexFieldNames(const QString& fields)
{
    // Sorting again in the same order would reset the grid and lose its selection.
    if (fDataSet != nullptr && fDataSet->IndexFieldNames().compare(fields, Qt::CaseInsensitive) != 0) {
        fDataSet->SetIndexFieldNames(fields);
    }
}

// Like the other two sort methods, it notes the order after the dataset has accepted it, so a sort
// that fails leaves the old order ticked. Without a dataset the order is still noted for later.
void TfrmCandChild::SortByName()
{
    SetIndexFieldNames(QStringLiteral("candname"));
    fSortOrder = cstName;
    SetActions();
}

void TfrmCandChild::SortByNumber()
{
    SetIndexFieldNames(QStringLiteral("candno"));
    fSortOrder = cstNumber;
    SetActions();
}

void TfrmCandChild::SortByOrder()
{
    SetIndexFieldNames(QString());
    fSortOrder = cstNone;
    SetActions();
}

// --- commands ------------------------------------------------------------------------------------------------------

QList<int> TfrmCandChild::SelectedRows() const
{
    // Qt gives the selected rows in no promised order, so they are sorted to make callers work
    // from top to bottom.
    QList<int> rows;
    for (const QModelIndex& index : FUi->dbgCands->selectionModel()->selectedRows()) {
        rows << index.row();
    }
    std::sort(rows.begin(), rows.end());
    return rows;
}

// Puts the cursor and the selection on the person with this reference. Reference 0 stands for
// nobody and leaves both alone, as does one that the filter or another user has removed from the
// list.
void TfrmCandChild::LocateCandRef(int ref)
{
    if (fDataSet == nullptr || !fDataSet->Active() || ref == 0) {
        return;
    }
    fDataSet->DisableControls();
    const bool found = fDataSet->Locate(QStringLiteral("candref"), ref);
    fDataSet->EnableControls();
    if (found) {
        // Selecting the row is a separate step, because the dataset's controls were off while it
        // moved.
        FUi->dbgCands->selectRow(fDataSet->RecNo() - 1);
    }
}

// Needs an examination, which both callers check first. With "Added", number 17, reference 204 and
// examination 9, the text reads "Added", the person's label, "17 (reference 204) in", the
// examination's label and "9".
QString TfrmCandChild::AuditText(const QString& verb, const TCandidate& person) const
{
    return QStringLiteral("%1 %2 %3 (reference %4) in %5 %6")
        .arg(verb, fPurposeLabel, person.fCandNo)
        .arg(person.fCandRef)
        .arg(CurrentExamTerms().ExamLabel)
        .arg(fExam->fExamNo);
}

// Writes nothing without a session, with auditing switched off or without an examination.
// Deletions do not come this way; they write their entries inside their own transaction.
void TfrmCandChild::Audit(const QString& verb, const TCandidate& person) const
{
    if (TGlobals::Instance() == nullptr || !Globals().Options().AuditEnabled || fExam == nullptr) {
        return;
    }
    Globals().Audit(AuditText(verb, person), fExam->fExamNo);
}

// Frame for adding and editing: the grid stands still while the body works, then everything shown
// is brought up to date. The body returns the reference of the person to select afterwards, or 0
// for none.
void TfrmCandChild::RunOnTable(const std::function<int()>& body)
{
    if (fDataSet == nullptr || fExam == nullptr) {
        return;
    }
    // Declared before the guard because the guard reads it on leaving; if the body throws it is
    // still 0 and no row is looked for.
    int ref = 0;
    fDataSet->DisableControls();
    // The status may open the list again and the columns may filter it again, which a lost connection refuses.
    const auto end = OnLeave([this, &ref] {
        // The inner guard runs last and also when a step below throws, so the commands match the
        // table even after a partial refresh.
        const auto actions = qScopeGuard([this] { SetActions(); });
        fDataSet->EnableControls();
        ShowColumns();
        UpdateStatusText();
        LocateCandRef(ref);
    });
    ref = body();
}

void TfrmCandChild::AddCandidate()
{
    RunOnTable([this] {
        TCandidate person(ExtraFields());
        // The new person is prepared with the examination's number before the editor opens on it.
        person.CreateNew(fDataSet, fExam->fExamNo);
        TfrmCandEdit editor(this);
        editor.SetExam(fExam);
        editor.SetExaminers(fExaminers);
        editor.SetCandidate(&person);
        editor.SetNewCandidate(true);
        if (editor.exec() != QDialog::Accepted) {
            return 0;
        }
        // Run before the body returns, so that the closing SetActions already knows of an
        // examination's first candidate.
        UpdateExamRecords();
        Audit(QStringLiteral("Added"), person);
        return person.fCandRef;
    });
}

void TfrmCandChild::EditCandidate()
{
    if (fDataSet == nullptr || !fDataSet->Active() || fDataSet->IsEmpty()) {
        return;
    }
    RunOnTable([this] {
        TCandidate person(ExtraFields());
        // This first load serves to name the object to lock; its other values may be out of date
        // and are replaced below.
        person.LoadFromFile(fDataSet);
        TLock lock(
            fDataSet->Database(), TableName(), person.LockObject(), SessionUserName(), QDateTime(), GetLockLabel());
        // Failing to get the lock does not end the command: the editor then opens for reading
        // only, with a message saying so.
        const bool held = lock.Obtain();
        // The editor starts from the row as stored now that the lock is held, not from the list's copy: another user
        // may have saved a change since the list was read, which writing the old copy back would undo.
        if (!fDataSet->RefreshRecord()) {
            TMessageBox::Warning(this, lock.DeletedMessage());
            fDataSet->Refresh();
            return 0;
        }
        person.LoadFromFile(fDataSet);
        TfrmCandEdit editor(this);
        if (!held) {
            editor.SetFormReadOnly(true);
            TMessageBox::Warning(this, lock.MessageReadOnly());
        }
        editor.SetExam(fExam);
        editor.SetExaminers(fExaminers);
        editor.SetCandidate(&person);
        editor.SetNewCandidate(false);
        // The editor is given the lock only when it is held. The lock object lives until the body
        // returns, so it outlasts the editor.
        editor.SetLock(held ? &lock : nullptr);
        if (editor.exec() == QDialog::Accepted && !editor.FormReadOnly()) {
            Audit(QStringLiteral("Changed"), person);
        } else if (held && !lock.Valid()) {
            // The lock went while the editor was open: the list shows what is stored instead of the copy not saved.
            fDataSet->RefreshRecord();
        }
        // Returned after cancelling as well, so the same row is selected again when the grid comes
        // back.
        return person.fCandRef;
    });
}

// Checks, asks, locks and then deletes, in that order. A refusal or a No therefore ends the
// command before any lock is taken, and no locks are held while the question is open.
void TfrmCandChild::DeleteCandidates()
{
    const QList<int> rows = SelectedRows();
    if (fDataSet == nullptr || fExam == nullptr || rows.isEmpty()) {
        return;
    }
    TtwExamTable& table = *fDataSet;
    // Reads a field by row number, so the loop over the selection does not move the table's
    // cursor.
    const auto value = [&table](int row, const char* field) {
        return table.ValueAt(row, table.FieldByName(QString::fromLatin1(field)).Index());
    };
    TCandidateDeletion deletion(table.Database(), TableName(), GetLockLabel(), SessionUserName());
    int printed = 0;
    bool withResponses = false;
    for (const int row : rows) {
        TCandidateDeletion::TPerson person;
        person.Id = value(row, "id").toLongLong();
        person.ExamNo = value(row, "examno").toInt();
        person.CandRef = value(row, "candref").toInt();
        person.CandNo = value(row, "candno").toString();
        deletion.Add(person);
        printed += value(row, "printed").toBool() ? 1 : 0;
        // Examiners have no responses to warn about. Once one candidate with responses is found,
        // the short circuit spares the lookup for the others, as a single one is enough for the
        // warning.
        if (!fExaminers && TdmOSCEData::Instance() != nullptr) {
            withResponses =
                withResponses
                || (TdmOSCEData::Instance()->ExamRecords(person.ExamNo, person.CandRef) & TdmOSCEData::HasCandResps)
                       != 0;
        }
    }
    const int selected = int(rows.size());
    // One printed person among those selected can be enough to matter, so the message is built
    // from both numbers, and any text returned stops the whole deletion.
    if (const QString refusal = TCandidateDeletion::PrintedMessage(fPurposeLabel, selected, printed);
        !refusal.isEmpty()) {
        TMessageBox::Information(this, refusal);
        return;
    }
    const auto answer =
        TMessageBox::Show(this,
                          QMessageBox::Question,
                          QString(),
                          TCandidateDeletion::ConfirmMessage(fPurposeLabel, selected, !fExaminers && withResponses),
                          QMessageBox::Yes | QMessageBox::No);
    if (answer != QMessageBox::Yes) {
        return;
    }
    // The result lists those who could not be locked. If there are any, nobody is deleted, not
    // even the persons whose locks were obtained.
    if (const QStringList held = deletion.Lock(); !held.isEmpty()) {
        ShowRowList(this, QMessageBox::Critical, {QStringLiteral("Deleting aborted."), held, SLockWayOn()});
        return;
    }
    table.DisableControls();
    // A list that could not be read whole again is opened again for the status, which a lost connection refuses.
    const auto end = OnLeave([this, &table] {
        // An error while rereading is shown here and goes no further, so the controls are enabled
        // again in any case.
        ShowErrorsOf([&table] { table.Refresh(); });
        table.EnableControls();
        // The selection goes by row number, and after the deletion those rows would be other
        // people.
        FUi->dbgCands->clearSelection();
        const auto actions = qScopeGuard([this] { SetActions(); });
        UpdateStatusText();
    });
    QSqlDatabase db = table.Database();
    // Created after the guard above and so destroyed before it: the list is read again when the
    // transaction is already over, whether it was committed or not.
    TSqlTransaction transaction(db);
    deletion.Delete();
    // The entries are written on the same connection between Delete and Commit, so a deletion and
    // its audit entries belong to one transaction.
    const std::unique_ptr<TExamAudit> audit = SessionSaveAudit(fExam->fExamNo);
    TAuditBatch entries(audit.get(), db);
    for (const TCandidateDeletion::TPerson& person : deletion.People()) {
        // Carries just the two values AuditText needs, taken from what was gathered before the
        // rows were deleted.
        TCandidate gone;
        gone.fCandNo = person.CandNo;
        gone.fCandRef = person.CandRef;
        entries.Write(AuditText(QStringLiteral("Deleted"), gone));
    }
    transaction.Commit();
    // Asked after the commit, so that the records reflect the deletion when the guard's SetActions
    // reads them.
    UpdateExamRecords();
}

void TfrmCandChild::ImportList()
{
    if (fDataSet == nullptr || fExam == nullptr) {
        return;
    }
    HideFilterList();
    // The list shows what the import left, whichever way it ended; the actions follow it also where it cannot be
    // read again (the connection gone).
    const auto refresh = OnLeave([this] {
        const auto actions = qScopeGuard([this] { SetActions(); });
        // The rows are read first, then the columns are fitted to them; the records are updated
        // before SetActions runs at the very end.
        RefreshData(this);
        ShowColumns();
        UpdateExamRecords();
        UpdateStatusText();
    });
    // The import works directly on this window's examination and table, which it borrows. The
    // guard above was made first, so it runs after the import is done with them.
    TCandidateListImport import;
    import.Parent = this;
    import.Exam = fExam;
    import.Examiners = fExaminers;
    import.Table = fDataSet;
    import.Status = [](const QString& text) { MainWindowPort().SetStatus(text);
};

ImportCandidateList(import);
}

// Opens the responses of the candidate the table stands on. It checks the conditions itself,
// because the double click and the command both lead here.
void TfrmCandChild::ViewResponses()
{
    IScanningPort* scanning = ScanningPort();
    if (scanning == nullptr || fExaminers || fExam == nullptr || fDataSet == nullptr || !fDataSet->Active()
        || fDataSet->IsEmpty()) {
        return;
    }
    // The window may move to other candidates and corrects their responses: the columns follow afterwards (and the
    // merge's filter, which reads the list again).
    const auto layout = OnLeave([this] { ShowColumns(); });
    TResponsesRequest request;
    request.OSCE = fExam;
    request.CandTable = fDataSet;
    // The examiners' table is passed on only when the examination has examiners.
    if (TdmOSCECandData* data = TdmOSCECandData::Instance(); data != nullptr && ExamHas(erExaminers)) {
        request.ExaminerTable = &data->dsExaminer();
    }
    scanning->ViewResponses(this, request);
}

void TfrmCandChild::PrintList()
{
    IReportingPort* reporting = ReportingPort();
    if (reporting == nullptr || fExam == nullptr) {
        return;
    }
    // A report rebuilds the shared table; the columns follow it also after an error.
    const auto layout = OnLeave([this] { ShowColumns(); });
    reporting->PrintCandidateList(*fExam, fExaminers);
}

void TfrmCandChild::PrintCheckList()
{
    IReportingPort* reporting = ReportingPort();
    if (reporting == nullptr || fExam == nullptr) {
        return;
    }
    // Laid out again for the same reason as in PrintList.
    const auto layout = OnLeave([this] { ShowColumns(); });
    // The check list is given the sort order chosen here, which the plain list is not.
    reporting->PrintCheckList(*fExam, fExaminers, fSortOrder);
}

void TfrmCandChild::ExportListToExcel()
{
    // The dataset is handed over as it stands, with its present filter and order. No examination
    // is needed for this.
    if (IReportingPort* reporting = ReportingPort(); reporting != nullptr && fDataSet != nullptr) {
        reporting->ExportDataSetWithDialog(*fDataSet);
    }
}
