/*
 * Runs the station list of one examination: a grid over the station table, the commands that act
 * on the row the cursor is on, and the enabling of those commands. Showing the form reopens the
 * table, lays out the columns and binds the main window's actions to methods here. Afterwards a
 * row change, key release or command ends in SetActions, which gathers facts about the
 * examination, the user and the current row and applies the states worked out from them. The grid,
 * the table cursor and Rows() share one row order, so an index from one is valid in the others.
 * Deleting and renumbering hold the form's own lock and disable the table's controls while rows
 * are rewritten, and a scope guard undoes both on each way out.
 */
#include "shell/ui/frmStationChild.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QScopeGuard>

#include "platform/sql/SqlTransaction.h"
#include "foundation/ui/ErrorDetails.h"
#include "foundation/ui/MessageBox.h"
#include "foundation/ui/TwDBGrid.h"
#include "data/AuditBatch.h"
#include "data/DatasetTableModel.h"
#include "data/Lock.h"
#include "data/User.h"
#include "data/twExamTable.h"
#include "data/ui/DatasetGridRow.h"
#include "model/ClientDef.h"
#include "model/CustomReports.h"
#include "model/ExtraFields.h"
#include "model/Globals.h"
#include "model/OSCE.h"
#include "model/OSCEStation.h"
#include "model/OSCEStationDetail.h"
#include "model/OSCEStationRows.h"
#include "model/SheetDef.h"
#include "reporting/ui/ReportingPort.h"
#include "sheets/ui/SheetsPort.h"
#include "shell/StationActionRules.h"
#include "shell/StationCreation.h"
#include "shell/StationRenumbering.h"
#include "shell/ui/Action.h"
#include "shell/ui/ActionRegistry.h"
#include "shell/ui/ListPopupMenu.h"
#include "shell/ui/SessionFacts.h"
#include "shell/ui/frmOSCEMain.h"
#include "shell/ui/frmQuestionEdit.h"
#include "shell/ui/frmQuestionNew.h"
#include "ui_frmStationChild.h"

namespace
{
    // Answers false while no globals exist, so the enabling code can ask at any time without a
    // check of its own.
    bool ExamHas(TExamRecord record)
    {
        return TGlobals::Instance() != nullptr && Globals().ExamRecords().Contains(record);
    }

    // A stored flag: a first character T, t, Y or y is true.
    bool FlagOf(const QVariant& value)
    {
        // A null value becomes empty text and so false, and the emptiness test must come first
        // because front() needs a character. "True" and "yes" are true; "1" is false, as only the
        // letters count.
        const QString text = value.toString();
        return !text.isEmpty() && QStringLiteral("TtYy").contains(text.front());
    }

    // The visible columns in order: field, title (empty: the field's own), width in characters (0: the grid's).
    struct TColumn
    {
        const char* Field;
        QString Label;
        int Width;
    };
} // namespace

TfrmStationChild::TfrmStationChild(QWidget* parent)
    : TfrmBaseChild(parent)
    , FUi(std::make_unique<Ui::frmStationChild>())
    , FModel(new TDatasetTableModel(nullptr, this))
{
    FUi->setupUi(this);
    FUi->dbgStations->setModel(FModel);
    // The filter sees Return, Enter and Escape before the grid does, which lets eventFilter turn
    // them into commands.
    FUi->dbgStations->installEventFilter(this);
    // Setting a model gives the view a new selection model, so this connection has to come after
    // setModel or it would listen to the wrong object.
    connect(FUi->dbgStations->selectionModel(),
            &QItemSelectionModel::currentRowChanged,
            this,
            [this](const QModelIndex& current) {
                // While a command rewrites rows the cursor stays where the command put it.
                if (fTable == nullptr || !fTable->Active() || !current.isValid() || fTable->ControlsDisabled()
                    || fTable->State() != dsBrowse || IsLocked()) {
                    return;
                }
                // Grid rows count from 0 and record numbers from 1: clicking the third row gives
                // row 2 and record 3.
                fTable->SetRecNo(current.row() + 1);
                if (CurrentNumber() != fStationNo) {
                    fStationNo = CurrentNumber();
                    SetActions();
                }
                UpdateView();
            });
    // After the table is read again (a report, a scan, a refresh) the grid marks the station the commands act on, and
    // the commands follow it.
    FGridRow = new TDatasetGridRow(FUi->dbgStations, FModel);
    connect(FGridRow, &TDatasetGridRow::RowMarked, this, [this] {
        if (isVisible()) {
            SetActions();
        }
    });
    // Double-click repeats the kind of sheet held in fLastType. Showing the form resets that to
    // ptAll, which falls through to the candidates' sheet, and TriggerIfEnabled turns to the
    // properties when the sheet command is not available.
    connect(FUi->dbgStations, &TTwDBGrid::DoubleClick, this, [this] {
        TriggerIfEnabled(fLastType == ptExaminer     ? actStationExaminer
                         : fLastType == ptRolePlayer ? actStationRolePlayer
                                                     : actStationOpen);
    });
    // The command states are worked out again just before the menu opens, so that its items match
    // the row and the examination as they are now.
    connect(FUi->dbgStations, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
        if (FPopup != nullptr) {
            UpdateStationActions(true);
            UpdateView();
            PopupGridMenu(*FPopup, *FUi->dbgStations, pos);
        }
    });
}

TfrmStationChild::~TfrmStationChild()
{
    // The model is a child object and is destroyed only with the QObject base, after this body has
    // run. Taking the table away here keeps it from reaching for the dataset during the rest of
    // the teardown.
    FModel->SetDataset(nullptr);
}

void TfrmStationChild::SetMainWindow(TfrmOSCEMain* mainWindow)
{
    // Setting the same window again must not rebuild the popup, which would throw away the state
    // its items have.
    if (FMain == mainWindow) {
        return;
    }
    FMain = mainWindow;
    delete FPopup;
    FPopup = nullptr;
    if (FMain == nullptr) {
        return;
    }
    TActionRegistry& actions = FMain->Actions();
    FPopup = new QMenu(this);
    FPopup->setObjectName(QStringLiteral("pupStations"));
    for (const TActionId id : {actStationAdd, actStationDelete, actStationUp, actStationDown}) {
        FPopup->addAction(actions.NewItem(id, FPopup));
    }
    FPopup->addSeparator();
    FPopupOpen = FPopup->addMenu(QStringLiteral("Open"));
    FPopupOpen->setObjectName(QStringLiteral("pupStationOpen"));
    for (const TActionId id : {actStationOpen, actStationExaminer, actStationRolePlayer}) {
        FPopupOpen->addAction(actions.NewItem(id, FPopupOpen));
    }
    // The first item is the candidates' sheet because actStationOpen leads the loop above.
    // showEvent also relies on that position when it sets the item's text, so a new entry must not
    // go in front of it.
    FPopupOpen->setDefaultAction(FPopupOpen->actions().constFirst());
    // A second item for the same command, placed in the popup itself. SetActions shows either this
    // one or the Open submenu, depending on whether the examination offers more than the
    // candidates' sheet.
    FPopupOpenCand = actions.NewItem(actStationOpen, FPopup);
    FPopup->addAction(FPopupOpenCand);
    FPopup->setDefaultAction(FPopupOpenCand);
    FPopup->addAction(actions.NewItem(actStationEdit, FPopup));
    FPopup->addSeparator();
    FPopup->addAction(actions.NewItem(actStationLoad, FPopup));
    FPopup->addAction(actions.NewItem(actStationSave, FPopup));
    FPopup->addSeparator();
    FPopup->addAction(actions.NewItem(actStationPrint, FPopup));
    FPopup->addAction(actions.NewItem(actStationList, FPopup));
}

TOSCE* TfrmStationChild::Exam() const
{
    return fExam;
}

void TfrmStationChild::SetExam(TOSCE* exam)
{
    // Compares the pointer and not the content: passing the same object after it was reloaded does
    // nothing, so such callers have to refresh the view themselves, as LockExam does.
    if (exam == fExam) {
        return;
    }
    fExam = exam;
    UpdateView();
    if (TGlobals::Instance() != nullptr) {
        Globals().UpdateExamRecords();
    }
}

TtwExamTable* TfrmStationChild::StationTable() const
{
    return fTable;
}

void TfrmStationChild::SetStationTable(TtwExamTable* table)
{
    fTable = table;
}

bool TfrmStationChild::IsValidStationStyle(TPersonType person, TOSCEStnStyle style) const
{
    return fExam != nullptr && fExam->IsValidStationStyle(person, style);
}

// --- showing -------------------------------------------------------------------------------------------------------

void TfrmStationChild::showEvent(QShowEvent* event)
{
    TfrmBaseChild::showEvent(event);
    // -1 is also what CurrentNumber gives without a row, so the first real station counts as a
    // change.
    fStationNo = -1;
    fLastType = ptAll;
    if (FMain != nullptr) {
        ShowMainWindowBars(true);
        TActionRegistry& actions = FMain->Actions();
        int analysisFields = 0;
        if (fExam != nullptr && fExam->fClientDef != nullptr) {
            const TClientDef& client = *fExam->fClientDef;
            const TExtraFields& extras = client.ExtraFields();
            for (int i = 0; i < extras.Count(); ++i) {
                analysisFields += extras.Items(i)->fAnalysis ? 1 : 0;
            }
            const TCustomReports& reports = client.CustomReports();
            for (int i = 0; i < reports.Count(); ++i) {
                const TCustomReport& report = *reports.Items(i);
                if (report.fCustomType == ctExport) {
                    TAction* custom = actions.Action(actExportCustom);
                    custom->setVisible(true);
                    custom->setText(report.fDescription);
                    custom->SetHint(report.fDescription);
                    // The tag is the report's index among all custom reports, not among the
                    // exports: an export that follows two reports of other kinds gets tag 2.
                    custom->SetTag(i);
                }
            }
        }
        // One extra field marked for analysis is enough to offer the comparative command; without
        // a client definition the count stays 0 and it is hidden.
        actions.SetVisible(actComparative, analysisFields > 0);
        const QString lock = QStringLiteral("Lock ") + SessionTerms().ExamLabel;
        const QString unlock = QStringLiteral("Unlock ") + SessionTerms().ExamLabel;
        actions.Action(actStationExamLock)->setText(lock);
        actions.Action(actStationExamLock)->SetHint(lock);
        actions.Action(actStationExamUnlock)->setText(unlock);
        actions.Action(actStationExamUnlock)->SetHint(unlock);
    }
    RefreshData(this);
    setWindowTitle(QStringLiteral("Close ") + SessionTerms().StationLabel + QStringLiteral("s"));
    BindActions();
    if (FPopupOpen != nullptr) {
        FPopupOpen->actions().constFirst()->setText(SessionTerms().CandLabel + QStringLiteral("s' Sheet            "));
    }
    UpdateView();
    SelectCurrentRow();
    FUi->dbgStations->setFocus();
}

void TfrmStationChild::hideEvent(QHideEvent* event)
{
    // After a modal showing the main window keeps its bars and its status text; otherwise the
    // station menus leave together with the list.
    if (FMain != nullptr && !isModal()) {
        ShowMainWindowBars(false);
        FMain->SetExamStatus(QString());
    }
    TfrmBaseChild::hideEvent(event);
}

// Needs FMain to be set; both callers test it first. A menu is shown or hidden through its
// menuAction, since the visibility of the QMenu itself is that of the opened popup.
void TfrmStationChild::ShowMainWindowBars(bool show)
{
    FMain->StationsMenu()->menuAction()->setVisible(show);
    FMain->StationsCoolBar()->setVisible(show);
    FMain->ReportsMenu()->menuAction()->setVisible(show);
}

// Runs at every showing of the form, after the data is read. The three sheet actions share one
// method and differ only in the person passed to it.
void TfrmStationChild::BindActions()
{
    if (FMain == nullptr) {
        return;
    }
    TActionRegistry& actions = FMain->Actions();
    const std::pair<TActionId, void (TfrmStationChild::*)()> commands[] = {
        {actStationAdd, &TfrmStationChild::AddStation},
        {actStationDelete, &TfrmStationChild::DeleteStation},
        {actStationEdit, &TfrmStationChild::EditStationProperties},
        {actStationUp, &TfrmStationChild::MoveStationUp},
        {actStationDown, &TfrmStationChild::MoveStationDown},
        {actStationExamLock, &TfrmStationChild::LockExam},
        {actStationExamUnlock, &TfrmStationChild::UnlockExam},
        {actStationPrint, &TfrmStationChild::PrintSheets},
        {actStationSave, &TfrmStationChild::SaveStationToBank},
        {actStationLoad, &TfrmStationChild::LoadStationFromBank},
        {actStationScan, &TfrmStationChild::ScanSheets},
        {actStationSetPassMarks, &TfrmStationChild::CalculatePassMarks},
        {actStationList, &TfrmStationChild::PrintStationList},
    };
    for (const auto& [id, command] : commands) {
        // The member pointer is captured by value because the array is gone once this method
        // returns, while the binding is used later.
        BindCommand(*actions.Action(id), this, [this, command] { (this->*command)(); });
    }
    const std::pair<TActionId, TPersonType> sheets[] = {
        {actStationOpen, ptCandidate}, {actStationExaminer, ptExaminer}, {actStationRolePlayer, ptRolePlayer}};
    for (const auto& [id, person] : sheets) {
        BindCommand(*actions.Action(id), this, [this, person] { OpenStationSheet(person); });
    }
}

// Closes and reopens the table, so the cursor ends on the first station; a caller that wants
// another row has to locate it afterwards. An error is shown here and not passed on, which lets
// showEvent finish.
void TfrmStationChild::RefreshData(QObject* sender)
{
    TfrmBaseChild::RefreshData(sender);
    // Declared before the other guard and therefore run after it: the actions are set once the
    // controls are enabled again, and also when there is no table or the reopening failed.
    const auto actions = qScopeGuard([this] { SetActions(); });
    if (fTable == nullptr) {
        return;
    }
    fTable->DisableControls();
    const auto enable = qScopeGuard([this] { fTable->EnableControls(); });
    try {
        // The model lets go of the table before it is closed, so that the grid does not read from
        // a closed dataset. ShowColumns attaches it again; if Open raises, the grid stays empty.
        FModel->SetDataset(nullptr);
        fTable->Close();
        fTable->Open();
        fTable->SetIndexFieldNames(QStringLiteral("qnnumber"));
        ShowColumns();
        fTable->First();
    } catch (const std::exception& error) {
        ShowErrorDetails(SessionTerms().StationLabel + QStringLiteral(" database table error."), &error);
    }
}

void TfrmStationChild::ShowColumns()
{
    const TColumn columns[] = {{"qnnumber", QStringLiteral("Order"), 5},
                               {"linked", QString(), 0},
                               {"double", QString(), 0},
                               {"number", QStringLiteral("Number"), 20},
                               {"stylename", QStringLiteral("Style"), 12},
                               {"modified", QStringLiteral("Modified"), 0},
                               {"title", SessionTerms().StationLabel + QStringLiteral(" Title"), 0}};
    // Hiding all fields first leaves only the ones listed above visible, whatever else the table
    // holds. A listed field the table lacks is skipped here and again in the layout loop.
    for (int i = 0; i < fTable->FieldCount(); ++i) {
        fTable->Fields(i).SetVisible(false);
    }
    for (const TColumn& column : columns) {
        const QString name = QLatin1String(column.Field);
        if (!fTable->HasField(name)) {
            continue;
        }
        TtwField& field = fTable->FieldByName(name);
        field.SetVisible(true);
        if (!column.Label.isEmpty()) {
            field.SetDisplayLabel(column.Label);
        }
    }
    // Attached only after the visible flags and labels are set, and before the layout below, which
    // asks the model for column positions and titles.
    FModel->SetDataset(fTable);
    QHeaderView* header = FUi->dbgStations->horizontalHeader();
    const int charWidth = FUi->dbgStations->fontMetrics().averageCharWidth();
    int position = 0;
    for (const TColumn& column : columns) {
        const int at = FModel->ColumnOf(QLatin1String(column.Field));
        if (at < 0) {
            continue;
        }
        // The position advances only for columns that exist, so there are no gaps: without
        // "linked" and "double", "number" goes to position 1. moveSection wants visual indexes,
        // hence the conversion of the source.
        header->moveSection(header->visualIndex(at), position++);
        const QString title = FModel->headerData(at, Qt::Horizontal).toString();
        const int titleWidth = header->fontMetrics().horizontalAdvance(title) + 16;
        // The wider of the two wins. With characters of 7 pixels, 5 characters make 35; a title 40
        // pixels wide needs 56 with its margin, so 56 is used. A width of 0 thus always gives the
        // title's width.
        FUi->dbgStations->setColumnWidth(at, std::max(column.Width * charWidth, titleWidth));
    }
    header->setStretchLastSection(true);
}

// --- commands' enabling --------------------------------------------------------------------------------------------

std::vector<TStationRow> TfrmStationChild::Rows() const
{
    // The result has one entry for each record in the table's order, so CurrentIndex can be used
    // directly as an index into it. It is empty when the table is missing or closed. Values are
    // read by row and field index, without stepping the cursor through the list.
    std::vector<TStationRow> rows;
    if (fTable == nullptr || !fTable->Active()) {
        return rows;
    }
    const int number = fTable->FieldByName(QStringLiteral("qnnumber")).Index();
    const int version = fTable->FieldByName(QStringLiteral("version")).Index();
    const int style = fTable->FieldByName(QStringLiteral("stnstyle")).Index();
    const int linked = fTable->FieldByName(QStringLiteral("linkedstn")).Index();
    for (int row = 0; row < fTable->RecordCount(); ++row) {
        rows.push_back({fTable->ValueAt(row, number).toInt(),
                        fTable->ValueAt(row, version).toInt(),
                        TOSCEStnStyle(fTable->ValueAt(row, style).toInt()),
                        FlagOf(fTable->ValueAt(row, linked))});
    }
    return rows;
}

int TfrmStationChild::CurrentIndex() const
{
    // Turns the record number, counted from 1, into an index from 0: record 3 gives 2. -1 stands
    // for no table, a closed one or an empty list, and the commands test for it before they touch
    // a row.
    return fTable != nullptr && fTable->Active() && !fTable->IsEmpty() ? fTable->RecNo() - 1 : -1;
}

int TfrmStationChild::CurrentNumber() const
{
    return CurrentIndex() >= 0 ? fTable->FieldByName(QStringLiteral("qnnumber")).AsInteger() : -1;
}

void TfrmStationChild::SetActions()
{
    if (FMain == nullptr) {
        return;
    }
    // Goes first, so that for an action set in both places the station list's answer is the one
    // that stands.
    FMain->SetExamActions();
    const TUserPrivs privileges = SessionPrivileges();
    TStationListFacts facts;
    facts.Status = fExam != nullptr ? fExam->fStatus : esNone;
    facts.CanCreateQn = privileges.fCanCreateQn;
    facts.CanViewQn = privileges.fCanViewQn;
    facts.CandLabel = SessionTerms().CandLabel;
    facts.CanModifyQn = privileges.fCanModifyQn;
    facts.CanDeleteQn = privileges.fCanDeleteQn;
    facts.CanModifyExam = privileges.fCanModifyExam;
    // While a command holds the form's lock the facts say so, and the states are worked out for a
    // list that is busy.
    facts.Enable = !IsLocked();
    facts.Open = fTable != nullptr && fTable->Active();
    const std::vector<TStationRow> rows = Rows();
    const int current = CurrentIndex();
    facts.Rows = int(rows.size());
    // Without a current row the number, style and move facts keep their defaults. The upper bound
    // guards the indexing should the cursor and the rows read differ.
    if (current >= 0 && current < facts.Rows) {
        facts.CurrentNumber = rows[std::size_t(current)].Number;
        facts.Style = rows[std::size_t(current)].Style;
        std::tie(facts.CanMoveUp, facts.CanMoveDown) = StationGroupMoves(rows, current);
    }
    if (fExam != nullptr && fExam->fClientDef != nullptr) {
        facts.ExaminerSheet = fExam->fClientDef->fExaminerSheet;
        facts.RolePlayerSheet = fExam->fClientDef->fRolePlayerSheet;
    }
    facts.ScanCandidates = ExamHas(erCands) || (fExam != nullptr && fExam->fScanCandidates);
    facts.GradeStatistics = GradeStatisticsOffered();
    // A port that is null means that part of the program is not there, and its commands are not
    // offered.
    facts.Sheets = facts.Printing = SheetsPort() != nullptr;
    facts.Scanning = ScanningOffered();
    facts.StationList = ReportingPort() != nullptr;
    facts.Banks = true;
    const TStationListState state = StationActionsFor(facts);
    TActionRegistry& actions = FMain->Actions();
    actions.Apply(state.Actions);
    if (FPopupOpen != nullptr) {
        // The submenu and the single item exclude each other, so the candidates' sheet appears
        // once in the popup. The station menu of the main window is switched the same way below.
        FPopupOpen->menuAction()->setVisible(state.SheetSubmenu);
        actions.ShowItem(*FPopupOpenCand, actStationOpen, !state.SheetSubmenu);
    }
    if (QMenu* sheets = FMain->StationsMenu()->findChild<QMenu*>(QStringLiteral("mnuStationOpenSheets"))) {
        sheets->menuAction()->setVisible(state.SheetSubmenu);
    }
    if (QAction* single = FMain->StationsMenu()->defaultAction()) {
        actions.ShowItem(*single, actStationOpen, !state.SheetSubmenu);
    }
}

// False starts the form's lock, true ends it, and either way the actions are set anew. The lock
// also makes the row-change handler ignore the grid, so the cursor stays where a command put it.
// Without a table nothing happens, not even to the lock.
void TfrmStationChild::UpdateStationActions(bool enable)
{
    if (fTable == nullptr) {
        return;
    }
    if (enable) {
        EndLock();
    } else {
        BeginLock();
    }
    SetActions();
}

// Besides setting the actions this ends the form's lock, so it belongs at the end of a command and
// not in the middle of one that is still rewriting rows.
void TfrmStationChild::UpdateView()
{
    if (fTable == nullptr) {
        return;
    }
    UpdateStationActions(true);
}

void TfrmStationChild::SelectCurrentRow()
{
    FGridRow->MarkCurrentRow();
}

void TfrmStationChild::LocateStation(int number)
{
    if (fTable == nullptr || !fTable->Active()) {
        return;
    }
    // A number that is not in the list is not reported; the grid then marks whatever row the table
    // is on.
    fTable->Locate(QStringLiteral("qnnumber"), number);
    SelectCurrentRow();
}

void TfrmStationChild::TriggerIfEnabled(TActionId id)
{
    if (FMain == nullptr) {
        return;
    }
    TAction* action = FMain->Actions().Action(id);
    // The sheet layout opens with the sheet commands; until then the properties open.
    if (!action->isEnabled() || !action->isVisible()) {
        action = FMain->Actions().Action(actStationEdit);
    }
    // The fallback is tested as well: when the properties are disabled too, the key or
    // double-click does nothing.
    if (action->isEnabled()) {
        action->trigger();
    }
}

bool TfrmStationChild::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == FUi->dbgStations && event->type() == QEvent::KeyPress && FMain != nullptr) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            TriggerIfEnabled(actStationOpen);
            // Returning true uses up the key, so the grid and its parents do not act on it as
            // well.
            return true;
        }
        if (key->key() == Qt::Key_Escape) {
            FMain->Actions().Action(actViewExams)->trigger();
            return true;
        }
    }
    // Release and not press, because by then an arrow key has moved the row. The event is passed
    // on.
    if (watched == FUi->dbgStations && event->type() == QEvent::KeyRelease) {
        UpdateView();
    }
    return TfrmBaseChild::eventFilter(watched, event);
}

// --- commands ------------------------------------------------------------------------------------------------------

void TfrmStationChild::Audit(const QString& text) const
{
    // Does nothing without globals, with auditing off or without an examination. Used where the
    // change is already stored; deleting and renumbering write their entries through a TAuditBatch
    // instead.
    if (TGlobals::Instance() != nullptr && Globals().Options().AuditEnabled && fExam != nullptr) {
        Globals().Audit(text, fExam->fExamNo);
    }
}

// Needs an examination and a table standing on a row, which the callers check. The result is a
// separate object that the caller owns, so editing it leaves the table alone until it is saved.
std::unique_ptr<TOSCEStation> TfrmStationChild::LoadCurrentStation() const
{
    auto station = std::make_unique<TOSCEStation>(fExam);
    station->fExamNo = fExam->fExamNo;
    station->LoadFromFile(fTable);
    return station;
}

// To be called inside the transaction and before the first write. When the lock is lost it has
// already rolled back and told the user, so the caller just returns. The rollback precedes the
// message, or the transaction would stay open while the box waits.
bool TfrmStationChild::StationLockStillHeld(TLock& lock, TSqlTransaction& transaction)
{
    if (lock.StillHeld()) {
        return true;
    }
    transaction.Rollback();
    TMessageBox::Warning(this, lock.LostMessage());
    // The list shows what is stored instead of the copy not saved.
    fTable->RefreshRecord();
    return false;
}

// Null means the row could not be read again; the user has been told so by then and the caller
// only has to leave.
std::unique_ptr<TOSCEStation> TfrmStationChild::ReloadCurrentStation(const TLock& lock)
{
    if (!fTable->RefreshRecord()) {
        TMessageBox::Warning(this, lock.DeletedMessage());
        return nullptr;
    }
    return LoadCurrentStation();
}

// The bare station serves only to build the lock's name from the examination and station numbers.
// It does not need the full row, so the lock can be taken before the row is read again. Needs a
// current row, as the number would otherwise be -1.
QString TfrmStationChild::CurrentLockObject() const
{
    TOSCEStation station(fExam);
    station.fExamNo = fExam->fExamNo;
    station.Header().fNumber = CurrentNumber();
    return station.LockObject();
}

void TfrmStationChild::AddStation()
{
    if (fTable == nullptr || fExam == nullptr) {
        return;
    }
    const auto view = qScopeGuard([this] { UpdateView(); });
    const TSheetDef* sheet = fExam->fSheetDef.get();
    TfrmQuestionNew dialog(this);
    dialog.SetStyle(ossWritten);
    dialog.SetStartQn(fExam->fStartQn);
    dialog.SetOSCE(fExam);
    dialog.SetQuestionTable(fTable);
    // Not 0 only for an extended examination whose sheet holds nothing but responses: with 40
    // questions on such a sheet the dialog starts from 40.
    dialog.SetResponses(fExam->fStyle == osExtended && sheet != nullptr && sheet->fResponsesOnly ? sheet->fNoOfQuestions
                                                                                                 : 0);
    // One dialog serves all tries, while the station and its editor are made anew each time.
    // Nothing reaches the table before InsertNewStation, so cancelling either dialog leaves no
    // trace.
    while (dialog.exec() == QDialog::Accepted) {
        TOSCEStation station(fExam);
        station.fExamNo = fExam->fExamNo;
        station.Header().fNumber = dialog.Order();
        station.StationDetail().fShortTitle = dialog.Number();
        station.StationDetail().fStnStyle = dialog.Style();
        station.SetTitle(dialog.Title());
        TfrmQuestionEdit editor(this);
        editor.SetNewQuestion(true);
        editor.SetOSCE(fExam);
        editor.SetQuestion(&station);
        editor.SetQuestionTable(fTable);
        if (editor.exec() != QDialog::Accepted) {
            return;
        }
        AddSheetResponses(station, *fExam, dialog.Responses());
        // A valid date with an empty time means midnight, so only the day of the change is kept.
        station.Header().fChangedDate = QDateTime(QDate::currentDate(), QTime());
        station.Header().fChanger = SessionUserName();
        station.fPrinting = sheet != nullptr && (sheet->fPrePrinted || sheet->AreaCount()[akGrade] > 0);
        if (InsertNewStation(*fTable, station)) {
            Audit(QStringLiteral("Created %1 %2 in %3 %4")
                      .arg(SessionTerms().StationLabel)
                      .arg(station.Header().fNumber)
                      .arg(SessionTerms().ExamLabel)
                      .arg(fExam->fExamNo));
            LocateStation(station.Header().fNumber);
            return;
        }
        // Another user took the number meanwhile: the dialog says so and offers another try.
        const auto answer = TMessageBox::Show(this,
                                              QMessageBox::Critical,
                                              QString(),
                                              SessionTerms().StationLabel + QStringLiteral(" number ") + dialog.Number()
                                                  + QStringLiteral(" already on file."),
                                              QMessageBox::Cancel | QMessageBox::Retry);
        if (answer != QMessageBox::Retry) {
            return;
        }
    }
}

void TfrmStationChild::EditStationProperties()
{
    if (fTable == nullptr || fExam == nullptr || CurrentIndex() < 0) {
        return;
    }
    const int number = CurrentNumber();
    // The number is copied now because refreshing, finding or appending can move the cursor.
    // However the method ends, the list returns to this station.
    const auto restore = qScopeGuard([this, number] {
        LocateStation(number);
        UpdateView();
    });
    TLock lock(fTable->Database(),
               QStringLiteral("osce"),
               CurrentLockObject(),
               SessionUserName(),
               QDateTime(),
               SessionTerms().StationLabel);
    // Failing to get the lock does not end the command: the properties still open, read-only,
    // after a message.
    const bool held = lock.Obtain();
    // The editor starts from the row as stored now that the lock is held, not from the list's copy: another user
    // may have saved a change since the list was read, which writing the old copy back would undo.
    const std::unique_ptr<TOSCEStation> station = ReloadCurrentStation(lock);
    if (station == nullptr) {
        return;
    }
    // A copy from before the edit, used to tell whether anything was changed; without a difference
    // nothing is written, not even the date and name of the change.
    TOSCEStation original(fExam);
    original.Assign(station.get());
    TfrmQuestionEdit editor(this);
    editor.SetOSCE(fExam);
    editor.SetQuestion(station.get());
    editor.SetQuestionTable(fTable);
    const bool mayModify = SessionMayModifyStations();
    // Properties can be changed only while the examination is inactive and the user may modify
    // stations; in other cases they can just be viewed.
    editor.SetFormReadOnly(!mayModify || fExam->fStatus != esInactive);
    if (!held) {
        editor.SetFormReadOnly(true);
        TMessageBox::Warning(this, lock.Message());
    }
    if (editor.exec() != QDialog::Accepted || editor.FormReadOnly() || station->Compare(&original)) {
        return;
    }
    station->ApplyImportanceChanges();
    station->Header().fChangedDate = QDateTime(QDate::currentDate(), QTime());
    station->Header().fChanger = SessionUserName();
    QSqlDatabase db = fTable->Database();
    TSqlTransaction transaction(db);
    // The editor may have been open for long, so the lock is checked again, within the same
    // transaction as the write that depends on it.
    if (!StationLockStillHeld(lock, transaction)) {
        return;
    }
    // The row is looked up by number, version and language, not taken from the cursor, which
    // decides between changing it and adding one.
    if (station->FindQuestion(fTable, station->Header().fNumber, station->Header().fVersion, station->fLanguage)) {
        fTable->Edit();
    } else {
        fTable->Append();
    }
    station->fPrinting = fExam->fSheetDef != nullptr && fExam->fSheetDef->fPrePrinted;
    SaveStationRow(*station, *fTable);
    transaction.Commit();
    // Written after the commit, so a save that failed leaves no entry claiming it.
    Audit(QStringLiteral("Changed properties of %1 %2 in %3 %4")
              .arg(SessionTerms().StationLabel)
              .arg(station->Header().fNumber)
              .arg(SessionTerms().ExamLabel)
              .arg(fExam->fExamNo));
}

void TfrmStationChild::DeleteStation()
{
    if (fTable == nullptr || fExam == nullptr || CurrentIndex() < 0) {
        return;
    }
    const int number = CurrentNumber();
    const QString label = SessionTerms().StationLabel;
    if (TMessageBox::Show(this,
                          QMessageBox::Question,
                          QString(),
                          QStringLiteral("Delete ") + label + QStringLiteral(" number ") + QString::number(number)
                              + QStringLiteral("?"),
                          QMessageBox::Yes | QMessageBox::No)
        != QMessageBox::Yes) {
        return;
    }
    UpdateStationActions(false);
    fTable->DisableControls();
    // Runs on every way out from here, including a refused lock and an exception. Errors of the
    // refresh are shown inside the guard, because an exception leaving a destructor would end the
    // program. The controls come back after the refresh, so the grid shows the new rows and not
    // the steps between.
    const auto end = qScopeGuard([this] {
        ShowErrorsOf([this] { fTable->Refresh(); });
        fTable->EnableControls();
        UpdateView();
        SelectCurrentRow();
    });
    const std::unique_ptr<TOSCEStation> station = LoadCurrentStation();
    std::vector<TStationRow> remaining = Rows();
    // Rows and CurrentIndex must both be read before the deletion, while they still describe the
    // same list.
    remaining.erase(remaining.begin() + CurrentIndex());
    const TStationMoves moves = CloseStationGaps(remaining);
    TStationRenumbering renumbering(fTable->Database(), fExam->fExamNo, label, SessionUserName());
    // The deleted number is added separately because the moves need not contain it, as when the
    // last station goes. For station 2 with the moves 3 to 2 and 4 to 3, the stations involved are
    // 2, 3 and 4.
    std::vector<int> locked {number};
    for (const int moved : TStationRenumbering::Numbers(moves)) {
        locked.push_back(moved);
    }
    // An empty text means all locks were obtained; otherwise it is the message to show, and
    // nothing has been changed yet.
    if (const QString held = renumbering.Lock(locked); !held.isEmpty()) {
        TMessageBox::Warning(this, held);
        return;
    }
    QSqlDatabase db = fTable->Database();
    TSqlTransaction transaction(db);
    // The deletion comes before the renumbering, since a station that moves up may take the number
    // being freed. Both are in one transaction, so a failure between them does not leave a gap.
    station->Delete(fTable);
    renumbering.Apply(moves);
    const std::unique_ptr<TExamAudit> audit = SessionSaveAudit(fExam->fExamNo);
    TAuditBatch entries(audit.get(), db);
    entries.Write(QStringLiteral("Deleted %1 %2 in %3 %4")
                      .arg(label)
                      .arg(number)
                      .arg(SessionTerms().ExamLabel)
                      .arg(fExam->fExamNo));
    for (const TStationMove& move : moves) {
        entries.Write(QStringLiteral(" - renumbered %1 %2 (from %3) in %4 %5")
                          .arg(label)
                          .arg(move.To)
                          .arg(move.From)
                          .arg(SessionTerms().ExamLabel)
                          .arg(fExam->fExamNo));
    }
    transaction.Commit();
}

void TfrmStationChild::MoveStationUp()
{
    RenumberStation(true);
    UpdateView();
}

void TfrmStationChild::MoveStationDown()
{
    RenumberStation(false);
    UpdateView();
}

void TfrmStationChild::RenumberStation(bool up)
{
    if (fTable == nullptr || fExam == nullptr || CurrentIndex() < 0) {
        return;
    }
    const std::vector<TStationRow> rows = Rows();
    const int current = CurrentIndex();
    const int number = rows[std::size_t(current)].Number;
    const TStationMoves moves = MoveStationGroup(rows, current, up);
    // No moves means the station cannot go that way, and the method leaves before it locks
    // anything.
    if (moves.empty()) {
        return;
    }
    UpdateStationActions(false);
    fTable->DisableControls();
    int located = number;
    // Captures located by reference, to see the value set after the commit. With a refused lock or
    // an error it is still the old number, which is where the station then is. The lock ends and
    // the controls return before the row is located.
    const auto end = qScopeGuard([this, &located] {
        ShowErrorsOf([this] { fTable->Refresh(); });
        fTable->EnableControls();
        UpdateStationActions(true);
        LocateStation(located);
    });
    const QString label = SessionTerms().StationLabel;
    TStationRenumbering renumbering(fTable->Database(), fExam->fExamNo, label, SessionUserName());
    if (const QString held = renumbering.Lock(TStationRenumbering::Numbers(moves)); !held.isEmpty()) {
        TMessageBox::Warning(this, held);
        return;
    }
    QSqlDatabase db = fTable->Database();
    TSqlTransaction transaction(db);
    renumbering.Apply(moves);
    const std::unique_ptr<TExamAudit> audit = SessionSaveAudit(fExam->fExamNo);
    TAuditBatch entries(audit.get(), db);
    for (const TStationMove& move : moves) {
        entries.Write(QStringLiteral("Renumbered %1 from %2 to %3 in %4 %5")
                          .arg(label)
                          .arg(move.From)
                          .arg(move.To)
                          .arg(SessionTerms().ExamLabel)
                          .arg(fExam->fExamNo));
    }
    transaction.Commit();
    // Follows the selected station to its new place: with the moves 3 to 2 and 2 to 3 and station
    // 3 selected, the cursor goes to 2.
    for (const TStationMove& move : moves) {
        if (move.From == number) {
            located = move.To;
        }
    }
}

void TfrmStationChild::LockExam()
{
    // Find puts the examination table on this examination first, because Lock is handed the table
    // and not a number. If it is not found nothing is changed.
    if (fExam == nullptr || fExam->ExamTable() == nullptr || !fExam->Find(fExam->fExamNo, false)) {
        return;
    }
    TOSCE::Lock(*fExam->ExamTable(), fExam->Session());
    // The object still has the old status; it is read again before UpdateView, which works out the
    // commands from fStatus.
    fExam->LoadFromFile();
    UpdateView();
}

void TfrmStationChild::UnlockExam()
{
    if (fExam == nullptr || fExam->ExamTable() == nullptr || !fExam->Find(fExam->fExamNo, false)) {
        return;
    }
    // Asked only when responses are already recorded, as those are what a later change could put
    // out of step. Any answer but Yes leaves the examination locked.
    if (ExamHas(erResps)) {
        const QString exam = SessionTerms().ExamLabel;
        if (TMessageBox::Show(this,
                              QMessageBox::Question,
                              QString(),
                              QStringLiteral("Are you sure you want to unlock the %1? Making changes to an %2 after "
                                             "scanning sheets may corrupt %3 scores.")
                                  .arg(exam, exam, SessionTerms().CandLabel),
                              QMessageBox::Yes | QMessageBox::No)
            != QMessageBox::Yes) {
            return;
        }
    }
    TOSCE::Unlock(*fExam->ExamTable(), fExam->Session());
    fExam->LoadFromFile();
    UpdateView();
}
