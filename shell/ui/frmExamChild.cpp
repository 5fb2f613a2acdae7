/*
 * Shows the examinations as a grid over the shared examination table and keeps three things in
 * step: the marked row, the session's current examination and the main window's examination
 * object. RefreshData reads the list again and finds the current examination; RowChanged and
 * SyncCurrentExam pass a new choice on through SelectCurrentExam. FReadingList and FLastExamNo
 * decide whether a row change counts as such a choice. Commands that change the list refresh it
 * first, then position and then sync, because reading may leave another row marked and PositionOn
 * moves without telling anyone.
 */
#include "shell/ui/frmExamChild.h"

#include <functional>

#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QScopeGuard>
#include <QScrollBar>
#include <QVBoxLayout>

#include "foundation/DateText.h"
#include "foundation/ui/ErrorDetails.h"
#include "foundation/ui/MessageBox.h"
#include "foundation/ui/TwDBGrid.h"
#include "data/DatasetTableModel.h"
#include "data/Lock.h"
#include "data/User.h"
#include "data/dmOSCECandData.h"
#include "data/dmOSCEData.h"
#include "data/twExamTable.h"
#include "data/twTable.h"
#include "data/ui/DatasetGridRow.h"
#include "model/Globals.h"
#include "model/ModelNames.h"
#include "model/OSCE.h"
#include "model/SheetDef.h"
#include "reporting/ui/ReportingPort.h"
#include "shell/ExamListCommands.h"
#include "shell/ExamListRules.h"
#include "shell/FilterLifted.h"
#include "shell/StationCreation.h"
#include "shell/ui/Action.h"
#include "shell/ui/ActionRegistry.h"
#include "shell/ui/ExamArchiveCommands.h"
#include "shell/ui/ExamBankCommands.h"
#include "shell/ui/ListPopupMenu.h"
#include "shell/ui/SessionFacts.h"
#include "shell/ui/frmCandChild.h"
#include "shell/ui/frmExamEdit.h"
#include "shell/ui/frmExamMerge.h"
#include "shell/ui/frmExamNew.h"
#include "shell/ui/frmOSCEMain.h"
#include "shell/ui/frmStyleChild.h"

namespace
{
    bool HasSession()
    {
        return TGlobals::Instance() != nullptr;
    }

    // Runs what a command does at its end, also after the command failed: an error there is shown, never thrown
    // out of the scope guard.
    void AfterCommand(const std::function<void()>& body)
    {
        try {
            body();
        } catch (const std::exception& error) {
            ShowErrorDetails(SessionTerms().ExamLabel + QStringLiteral(" database table error."), &error);
        }
    }

    // Ignores the case of the name. Gives -1 for a field the table lacks, which the cell drawing
    // takes as no status to colour by.
    int FieldIndexOf(TtwDataset& table, const QString& name)
    {
        for (int i = 0; i < table.FieldCount(); ++i) {
            if (table.Fields(i).FieldName().compare(name, Qt::CaseInsensitive) == 0) {
                return i;
            }
        }
        return -1;
    }

    // The columns shown, in order: field, title (empty: the examination term's name column) and width in characters
    // (0: the column's own; the name column takes what is left).
    struct TExamColumn
    {
        const char* Field;
        const char* Title;
        int Width;
    };

    // SetColumns hides every field that is not in this list, and ArrangeColumns places the columns
    // in this order. A field the table lacks is passed over by both.
    const TExamColumn ExamColumns[] = {{"examno", "Number", 0},
                                       {"examdate", "Date", 10},
                                       {"style", "Style", 20},
                                       {"status", "Status", 9},
                                       {"stncount", "Stations", 6},
                                       {"candcount", "Candidates", 8},
                                       {"examinercount", "Examiners", 8},
                                       {"complete", "Complete", 8},
                                       {"examname", nullptr, 0}};

    // The popup menu's commands, in order; actCount: a separator.
    const TActionId ExamPopupItems[] = {actExamNew,
                                        actExamEdit,
                                        actExamOpen,
                                        actExamDelete,
                                        actExamMerge,
                                        actExamUndelete,
                                        actCount,
                                        actExamLoadFromBN,
                                        actExamSaveToBN,
                                        actSaveStatsToBN,
                                        actCount,
                                        actExamImportFromFile,
                                        actExamExportToFile,
                                        actCount,
                                        actExamLock,
                                        actExamUnlock,
                                        actExamViewAuditLog};
} // namespace

TfrmExamChild::TfrmExamChild(QWidget* parent)
    : TfrmBaseChild(parent)
    , dbgExams(new TTwDBGrid(this))
    , FModel(new TDatasetTableModel(nullptr, this))
{
    setObjectName(QStringLiteral("frmExamChild"));
    setWindowTitle(QStringLiteral("Examinations"));
    dbgExams->setObjectName(QStringLiteral("dbgExams"));
    dbgExams->setEditTriggers(QAbstractItemView::NoEditTriggers);
    dbgExams->setSelectionBehavior(QAbstractItemView::SelectRows);
    dbgExams->setSelectionMode(QAbstractItemView::SingleSelection);
    dbgExams->setContextMenuPolicy(Qt::CustomContextMenu);
    dbgExams->setWordWrap(false);
    dbgExams->SetSortEnabled(true);
    dbgExams->SetSortFieldName(QStringLiteral("examno"));
    dbgExams->setModel(FModel);
    // A table read again (a filter, a refresh) resets the model, and the header forgets the order and widths.
    connect(FModel, &QAbstractItemModel::modelReset, this, &TfrmExamChild::ArrangeColumns);
    // After the table is read again (a lock, a delete, a report) the grid marks the examination the commands act on,
    // and the commands follow it (an emptied list has none to act on).
    connect(new TDatasetGridRow(dbgExams, FModel), &TDatasetGridRow::RowMarked, this, [this] {
        // The commands belong to the main window and are shared with its other views, so a hidden
        // list must not set them.
        if (isVisible()) {
            SetActions();
        }
    });
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(dbgExams);
    dbgExams->installEventFilter(this);

    // Dates in the session's format, names for style and status, the complete share as a percentage; deleted
    // examinations in red.
    dbgExams->SetBeforeDrawCell([this](QStyleOptionViewItem& cell, int col, int row) {
        TtwDataset* table = DataSet();
        const int field = FModel->FieldIndex(col);
        if (table == nullptr || field < 0) {
            return;
        }
        const int statusField = FieldIndexOf(*table, QStringLiteral("status"));
        // Both colours are set, so a deleted examination stays red while its row is selected.
        if (statusField >= 0 && table->ValueAt(row, statusField).toInt() == esDeleted) {
            cell.palette.setColor(QPalette::Text, Qt::red);
            cell.palette.setColor(QPalette::HighlightedText, Qt::red);
        }
        const QString name = table->Fields(field).FieldName().toLower();
        const QVariant value = table->ValueAt(row, field);
        if (name == u"examdate") {
            cell.text = value.isNull() ? QString() : DateText(value.toDateTime().date());
        } else if (name == u"style") {
            // The range is tested before the number is used as an index into the names; a style
            // outside it shows as an empty cell.
            const int style = value.toInt();
            cell.text =
                value.isNull() || style < osNone || style > osWritten ? QString() : OSCEStyleNames[std::size_t(style)];
        } else if (name == u"status") {
            const int status = value.toInt();
            cell.text = status < esNone || status > esImported ? QString() : ExamStatusNames[std::size_t(status)];
        } else if (name == u"complete") {
            // The sign is added here to either form of the number: without a session, 85 shows as
            // "85%". An empty value shows nothing rather than a zero share.
            cell.text = value.isNull() || value.toString().isEmpty()
                            ? QString()
                            : (HasSession() ? Globals().ExamSettings().Print(value.toFloat(), ppPercent, {})
                                            : QString::number(value.toDouble()))
                                  + QLatin1Char('%');
        }
    });
    connect(dbgExams, &TTwDBGrid::DoubleClick, this, [this] { OpenSelectedExam(); });
    connect(dbgExams, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
        // There is no menu until a main window is set.
        if (FPopup != nullptr) {
            PopupGridMenu(*FPopup, *dbgExams, pos);
        }
    });
}

TfrmExamChild::~TfrmExamChild() = default;

// Builds the popup menu from the main window's own actions, so a command's state is the same in
// both places. A second call replaces the menu, and null leaves the list without one.
void TfrmExamChild::SetMainWindow(TfrmOSCEMain* mainWindow)
{
    FMain = mainWindow;
    delete FPopup;
    FPopup = nullptr;
    if (FMain == nullptr) {
        return;
    }
    FPopup = NewCommandPopup(FMain->Actions(), ExamPopupItems, QStringLiteral("mnuPopUp"), this);
}

// The table is shared and not owned. It is null while there is no data module or no connection, so
// callers test it before use.
TtwDataset* TfrmExamChild::DataSet() const
{
    TdmOSCEData* data = TdmOSCEData::Instance();
    return data != nullptr && !data->Connection().isEmpty() ? &data->dsExam() : nullptr;
}

TTwDBGrid* TfrmExamChild::Grid() const
{
    return dbgExams;
}

// --- show, hide, refresh -------------------------------------------------------------------------------------------

void TfrmExamChild::showEvent(QShowEvent* event)
{
    TfrmBaseChild::showEvent(event);
    // Comes before the stored sort state is applied, since RefreshData ends by putting back the
    // state the grid had before.
    RefreshData(this);
    if (HasSession()) {
        dbgExams->SetSortState(Globals().Options().ExamSort);
    }
}

void TfrmExamChild::hideEvent(QHideEvent* event)
{
    // Shown modally, the list leaves the session's current examination and sort order alone.
    if (HasSession() && !isModal()) {
        // Stored as the list hides, which an event must not raise out of (a connection that is gone, say): the
        // list hides all the same.
        ShowErrorsOf([this] {
            Globals().SetCurrentExam(SelectedExamNo());
            Globals().Options().ExamSort = dbgExams->SortState();
            Globals().SetUserGlobals();
        });
    }
    if (FMain != nullptr) {
        ShowMainWindowBars(false);
    }
    // SelectedExamNo gives 0 for an empty list, so -1 also differs from that and the next choice
    // counts as a new one.
    FLastExamNo = -1;
    TfrmBaseChild::hideEvent(event);
}

// Needs a main window; both callers test for it.
void TfrmExamChild::ShowMainWindowBars(bool show)
{
    FMain->ExamsMenu()->menuAction()->setVisible(show);
    FMain->ExamsCoolBar()->setVisible(show);
}

void TfrmExamChild::RefreshData(QObject* sender)
{
    TfrmBaseChild::RefreshData(sender);
    // Taken before the table is closed and read again, and put back at the end by the guard below.
    const QString sortState = dbgExams->SortState();
    if (FMain != nullptr) {
        ShowMainWindowBars(true);
    }
    TtwDataset* table = DataSet();
    // The session's examination is located once the list is read, not taken from the first row the grid marks on
    // the way (which made another examination current each time the user came back to the list).
    FReadingList = true;
    const auto reading = qScopeGuard([this] { FReadingList = false; });
    // Guards run in reverse order, so this one finishes while FReadingList is still set. Rows that
    // move when the sort state is put back therefore do not make another examination current. It
    // also runs after an error or without a table, which keeps the commands bound.
    const auto finish = qScopeGuard([this, sortState] {
        BindExamActions();
        SetActions();
        if (!sortState.isEmpty()) {
            dbgExams->SetSortState(sortState);
        }
        FitNameColumn();
        dbgExams->setFocus();
    });
    if (table == nullptr) {
        return;
    }
    try {
        // The table is closed while its filter changes, so that opening it reads the rows once
        // under the new filter.
        table->Close();
        table->SetFilter(ExamListFilter(HasSession() && Globals().DeletedVisible()));
        table->SetFiltered(true);
        table->Open();
        SetColumns();
    } catch (const std::exception& error) {
        // The grid lets go of a table that could not be read. The return skips locating, so the
        // session's current examination stays as it was.
        FModel->SetDataset(nullptr);
        ShowErrorDetails(SessionTerms().ExamLabel + QStringLiteral(" database table error."), &error);
        return;
    }
    if (FMain != nullptr && FMain->CurrentExamObject() != nullptr) {
        FMain->CurrentExamObject()->SetExamTable(table);
    }
    if (HasSession()) {
        // There are three outcomes. A current examination that is found is marked and not loaded
        // again; one that is not found gives way to the marked row; and if it is not found in an
        // empty list, the session keeps its number.
        const int current = Globals().CurrentExam();
        if (current != 0 && table->Locate(QStringLiteral("examno;version"), QVariantList {current, -1})) {
            PositionOn(current);
        } else if (current == 0 || !table->IsEmpty()) {
            // None was current, or the current one is no longer listed (deleted meanwhile): the marked row is.
            SelectCurrentExam();
        }
    }
    // The row now marked counts as known, so a row change that ends on the same examination
    // updates the commands without loading it again.
    FLastExamNo = SelectedExamNo();
}

// Called with the table open; it asks the table for its fields and does not test for null.
void TfrmExamChild::SetColumns()
{
    TtwDataset* table = DataSet();
    for (const QString& name : table->FieldNames()) {
        table->SetFieldVisible(name, false);
    }
    for (const TExamColumn& column : ExamColumns) {
        if (TtwField* field = table->FindField(QString::fromLatin1(column.Field))) {
            field->SetVisible(true);
            field->SetDisplayLabel(column.Title != nullptr ? QString::fromLatin1(column.Title)
                                                           : SessionTerms().ExamLabel + QStringLiteral(" Name"));
        }
    }
    // The visibility and titles are set above, before the model receives the table.
    FModel->SetDataset(nullptr);
    FModel->SetDataset(table);
    if (dbgExams->selectionModel() != nullptr) {
        // SetColumns runs at each refresh. Without the unique connection every refresh would add
        // one more call of RowChanged per row change.
        connect(dbgExams->selectionModel(),
                &QItemSelectionModel::currentRowChanged,
                this,
                &TfrmExamChild::RowChanged,
                Qt::UniqueConnection);
    }
    ArrangeColumns();
}

void TfrmExamChild::ArrangeColumns()
{
    // The columns in the list's order, whatever the table's.
    QHeaderView* header = dbgExams->horizontalHeader();
    const int charWidth = dbgExams->fontMetrics().averageCharWidth();
    int visual = 0;
    for (const TExamColumn& column : ExamColumns) {
        const int logical = FModel->ColumnOf(QString::fromLatin1(column.Field));
        if (logical < 0) {
            continue;
        }
        // The position advances for columns that exist, so a missing field leaves no gap. Filling
        // from left to right keeps the columns already placed where they are.
        header->moveSection(header->visualIndex(logical), visual++);
        if (column.Width > 0) {
            const QString title = FModel->headerData(logical, Qt::Horizontal).toString();
            // With letters 7 pixels wide, a width of 10 gives 10 * 7 + 16 = 86 pixels. A title 60
            // pixels wide needs 76, so 86 is used; a title of 90 would make it 106.
            dbgExams->setColumnWidth(
                logical, std::max(column.Width * charWidth + 16, header->fontMetrics().horizontalAdvance(title) + 16));
            // A set width is the column's least: a date in the user's format, wider than ten average letters,
            // shows whole.
            dbgExams->FitColumnToContents(logical);
        }
    }
    FitNameColumn();
}

void TfrmExamChild::resizeEvent(QResizeEvent* event)
{
    TfrmBaseChild::resizeEvent(event);
    FitNameColumn();
}

// Gives the name column what the visible others leave of the viewport, counting one pixel more for
// each of them. With 900 pixels and others of 100, 150 and 200, the sum is 101 + 151 + 201 = 453
// and the name gets 447. If nothing is left, it keeps its width.
void TfrmExamChild::FitNameColumn()
{
    const int name = FModel->ColumnOf(QStringLiteral("examname"));
    if (name < 0) {
        return;
    }
    int others = 0;
    for (int column = 0; column < FModel->columnCount(); ++column) {
        if (column != name && !dbgExams->isColumnHidden(column)) {
            others += dbgExams->columnWidth(column) + 1;
        }
    }
    const int rest = dbgExams->viewport()->width() - others;
    if (rest > 0) {
        dbgExams->setColumnWidth(name, rest);
    }
}

bool TfrmExamChild::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == dbgExams && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Enter opens the examination as a double click does. Returning true ends the key here,
        // before the grid handles it.
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            OpenSelectedExam();
            return true;
        }
    }
    return TfrmBaseChild::eventFilter(watched, event);
}

void TfrmExamChild::keyPressEvent(QKeyEvent* event)
{
    // Docked in the main window the list is no dialog that Escape closes.
    if (event->key() == Qt::Key_Escape) {
        // An ignored key event goes on to the parent widget, which can give Escape its own
        // meaning.
        event->ignore();
        return;
    }
    TfrmBaseChild::keyPressEvent(event);
}

void TfrmExamChild::OpenSelectedExam()
{
    if (FMain == nullptr) {
        return;
    }
    // Opening goes through the action and not straight to a method, so a double click or Enter can
    // do no more than the menu allows at that moment.
    TAction* open = FMain->Actions().Action(actExamOpen);
    if (open->isEnabled() && open->isVisible()) {
        open->trigger();
    }
}

// --- the current examination ---------------------------------------------------------------------------------------

int TfrmExamChild::SelectedExamNo() const
{
    TtwDataset* table = DataSet();
    if (table == nullptr || !table->Active() || table->IsEmpty()) {
        return 0;
    }
    // A number that cannot be read counts as no examination, the same as an empty or closed table.
    bool ok = false;
    const int number = table->FieldByName(QStringLiteral("examno")).AsString().toInt(&ok);
    return ok ? number : 0;
}

TExamStatus TfrmExamChild::SelectedStatus() const
{
    TtwDataset* table = DataSet();
    if (table == nullptr || !table->Active() || table->IsEmpty()) {
        return esNone;
    }
    return static_cast<TExamStatus>(table->FieldByName(QStringLiteral("status")).AsInteger());
}

// Marks the row of an examination without making it current. If it is not in the list, the row the
// table stands on is marked instead, so callers that depend on the result go on to
// SyncCurrentExam.
void TfrmExamChild::PositionOn(int examNo)
{
    TtwDataset* table = DataSet();
    if (table == nullptr || !table->Active()) {
        return;
    }
    table->Locate(QStringLiteral("examno;version"), QVariantList {examNo, -1});
    if (!table->IsEmpty()) {
        // Without the block, selecting the row would reach RowChanged, which could load the
        // examination in the middle of a command.
        const QSignalBlocker block(dbgExams->selectionModel());
        // Records count from 1 and grid rows from 0: record 3 is row 2.
        dbgExams->selectRow(table->RecNo() - 1);
    }
}

void TfrmExamChild::RowChanged()
{
    TtwDataset* table = DataSet();
    const QModelIndex current = dbgExams->currentIndex();
    // Rows marked while the list is being read are not the user's choice, and a table that is not
    // in browse state is left where it stands.
    if (FReadingList || table == nullptr || !table->Active() || !current.isValid() || table->State() != dsBrowse) {
        return;
    }
    // From here on the table stands on the marked row, which SelectedExamNo and the commands read.
    table->SetRecNo(current.row() + 1);
    // While the list is hidden, or when the examination is the same as before, loading it again is
    // left out.
    if (!isVisible() || SelectedExamNo() == FLastExamNo) {
        SetActions();
        return;
    }
    FLastExamNo = SelectedExamNo();
    SelectCurrentExam();
}

// Unlike RowChanged this loads the examination even when its number is unchanged, because a
// command may have changed its contents.
void TfrmExamChild::SyncCurrentExam()
{
    FLastExamNo = SelectedExamNo();
    SelectCurrentExam();
}

// Makes the marked examination current everywhere. The session comes first, since its settings are
// read for the new number before the main window loads the examination and opens its tables.
void TfrmExamChild::SelectCurrentExam()
{
    const int examNo = SelectedExamNo();
    if (HasSession()) {
        Globals().SetCurrentExam(examNo);
        Globals().GetGlobals(true, false);
    }
    if (FMain != nullptr) {
        // An empty list gives 0: the session then has no current examination, the main window's
        // object is not reloaded, and the commands are still updated.
        if (examNo != 0 && FMain->CurrentExamObject() != nullptr) {
            TOSCE* exam = FMain->CurrentExamObject();
            exam->SetExamTable(DataSet());
            exam->LoadFromFile();
            FMain->OpenExamTables();
        }
        FMain->SetActions();
    }
    if (TdmOSCECandData* cand = TdmOSCECandData::Instance(); cand != nullptr && !cand->Connection().isEmpty()) {
        // A filter set for the previous examination would hide candidates of this one.
        cand->dsCand().SetFilter(QString());
        cand->dsCand().SetFiltered(false);
    }
    if (FMain != nullptr) {
        if (auto* cands = qobject_cast<TfrmCandChild*>(FMain->Child(TfrmOSCEMain::cvCandidates))) {
            // The column filters are kept apart from the table's filter. Left as they are, they
            // would come back the next time the candidate view puts its filter together.
            cands->ClearFilters();
        }
    }
    SetActions();
}

// --- commands ------------------------------------------------------------------------------------------------------

void TfrmExamChild::BindExamActions()
{
    if (FMain == nullptr) {
        return;
    }
    TActionRegistry& actions = FMain->Actions();
    // Pairs each command with the method that runs it. Menu items that are not in this table, such
    // as actExamOpen, get no handler from the list.
    const std::pair<TActionId, void (TfrmExamChild::*)()> commands[] = {
        {actExamNew, &TfrmExamChild::NewExam},
        {actExamEdit, &TfrmExamChild::EditExam},
        {actExamDelete, &TfrmExamChild::DeleteExam},
        {actExamTemplate, &TfrmExamChild::EditExamTemplate},
        {actExamUndelete, &TfrmExamChild::UndeleteExam},
        {actExamLock, &TfrmExamChild::LockSelectedExam},
        {actExamUnlock, &TfrmExamChild::UnlockSelectedExam},
        {actExamViewAuditLog, &TfrmExamChild::ViewExamAuditLog},
        {actExamMerge, &TfrmExamChild::MergeExams},
        {actExamSaveToBN, &TfrmExamChild::SaveExamToBank},
        {actExamLoadFromBN, &TfrmExamChild::ImportExamFromBank},
        {actExamImportFromFile, &TfrmExamChild::ImportExamFromFile},
        {actExamExportToFile, &TfrmExamChild::ExportExamToFile},
    };
    for (const auto& [id, command] : commands) {
        BindCommand(*actions.Action(id), this, [this, command] { (this->*command)(); });
    }
    // Archives belong to the legacy database type only.
    actions.SetVisible(actExamZip, false);
    actions.SetVisible(actExamZipAndEmail, false);
}

void TfrmExamChild::SetActions()
{
    TtwDataset* table = DataSet();
    // FLockSetActions ends a nested call at once, should setting an action lead back here.
    if (FMain == nullptr || table == nullptr || !table->Active() || FLockSetActions) {
        return;
    }
    FLockSetActions = true;
    const auto unlock = qScopeGuard([this] { FLockSetActions = false; });
    // Gathers what the rules need and leaves the decisions to ExamListActionsFor. Without a
    // session the privileges keep the defaults of the structure.
    TExamListFacts facts;
    facts.HasRows = !table->IsEmpty();
    facts.Status = SelectedStatus();
    if (HasSession()) {
        const TUserPrivs& privileges = Globals().User().fPrivileges;
        facts.CanCreateExam = privileges.fCanCreateExam;
        facts.CanDeleteExam = privileges.fCanDeleteExam;
        facts.CanModifyExam = privileges.fCanModifyExam;
        facts.CanViewExam = privileges.fCanViewExam;
        facts.Logon = Globals().Logon();
        facts.Administrator = Globals().UserLevel() == ulAdministrator;
        facts.AuditEnabled = Globals().Options().AuditEnabled;
    }
    facts.Archives = ReportingPort() != nullptr && ReportingPort()->OffersExamArchives();
    facts.Merge = true;
    facts.BankSave = true;
    facts.BankImport = true;
    TActionRegistry& actions = FMain->Actions();
    for (const auto& [id, command] : ExamListActionsFor(facts)) {
        // A hint, visibility or enabled state that the rules leave unset is not touched, so the
        // action keeps what it had.
        if (command.Hint) {
            actions.Action(id)->SetHint(*command.Hint);
        }
        if (command.Visible) {
            actions.SetVisible(id, *command.Visible);
        }
        if (command.Enabled) {
            actions.SetEnabled(id, *command.Enabled);
        }
    }
}

void TfrmExamChild::NewExam()
{
    TtwDataset* table = DataSet();
    if (table == nullptr) {
        return;
    }
    // Runs on every way out, a cancelled dialog included, so the list and the current examination
    // agree again whatever happened above.
    const auto finish = qScopeGuard([this] {
        AfterCommand([this] {
            RefreshData(this);
            SyncCurrentExam();
        });
    });
    TOSCE exam(&Globals(), table);
    {
        // Examination 0 holds the template, as EditExamTemplate stores it, and its values are the
        // starting point of the new one. The list's filter could hide it, so the filter is lifted
        // for the length of the search.
        const TFilterLifted lifted(table);
        if (exam.Find(0, false)) {
            exam.LoadFromFile();
        }
    }
    TfrmExamNew chooser(this);
    chooser.SetExamTable(table);
    chooser.SetNumber(exam.fExamNo);
    chooser.SetTitle(exam.fName);
    chooser.SetStyle(exam.fStyle);
    chooser.SetClientName(exam.ClientDesc());
    chooser.SetSheetName(exam.SheetDesc());
    if (chooser.exec() != QDialog::Accepted) {
        return;
    }
    const int examNo = chooser.Number();
    bool existing = false;
    {
        const TFilterLifted lifted(table);
        // Searched without the filter, so an examination the list does not show is found too. It
        // is then edited rather than inserted, with the same status that UndeleteExam gives.
        existing = exam.Find(examNo, false);
        if (existing) {
            exam.LoadFromFile();
            exam.fStatus = esInactive;
        }
    }
    if (!existing) {
        // What is not set here keeps the value loaded from the template.
        exam.fExamNo = examNo;
        exam.fName = chooser.Title();
        exam.fExamDate = chooser.ExamDate();
        exam.fStyle = chooser.Style();
        exam.fSheetDef->Assign(chooser.SheetDef());
        exam.fClientDef->Assign(chooser.ClientDef());
        // The sheet type's scales, when it has them, are the examination's.
        const TSheetDef& sheet = chooser.SheetDef();
        TOSCEScoreDetail& scores = exam.ScoreDetail();
        // One filled list is enough to replace all four. A sheet type that has just fScoreList
        // also sets the other three, which then are empty, so scales of the template and the sheet
        // type do not mix.
        if (!sheet.fScoreList.isEmpty() || !sheet.fScoreText.isEmpty() || !sheet.fGradeList.isEmpty()
            || !sheet.fGradeText.isEmpty()) {
            scores.fResponseScore = sheet.fScoreList;
            scores.fResponseText = sheet.fScoreText;
            scores.fStationScore = sheet.fGradeList;
            scores.fStationText = sheet.fGradeText;
        }
        exam.LoadDefaultCategories();
        exam.SetDirectory(chooser.Folder());
        exam.fFileName = QString::number(examNo);
        if (HasSession()) {
            Globals().GetExamGlobals(0, {}, false);
        }
    }

    TfrmExamEdit editor(this);
    editor.SetExam(&exam);
    editor.SetNewExam(!existing);
    // Comes round again when the insert is refused because of the number; the editor then opens on
    // the same object. Cancel leaves without storing.
    for (;;) {
        if (editor.exec() != QDialog::Accepted) {
            return;
        }
        if (existing) {
            SaveEditedExam(exam, examNo, SessionUserName());
            break;
        }
        if (InsertNewExam(exam, SessionUserName())) {
            break;
        }
        // Another user took the number meanwhile: the unique key keeps both examinations apart.
        TMessageBox::Warning(this,
                             SessionTerms().ExamLabel + QStringLiteral(" number ") + QString::number(exam.fExamNo)
                                 + QStringLiteral(" already exists."));
    }
    // An examination that was already there does not get page stations from here.
    if (!existing) {
        CreatePageStations(exam);
    }
    if (HasSession()) {
        // Set before the guard refreshes the list, so RefreshData looks for the new examination
        // and the sync that follows loads it.
        Globals().SetCurrentExam(exam.fExamNo);
        Globals().SetGlobals(true);
    }
    // The examination is stored by now. An error in its SQL is shown and does not undo that.
    try {
        RunDefinitionSql(exam.fSheetDef->fSQL.join(QLatin1Char('\n')), exam.fExamNo);
        RunDefinitionSql(exam.fClientDef->fSQL.join(QLatin1Char('\n')), exam.fExamNo);
    } catch (const std::exception& error) {
        ShowErrorDetails(QStringLiteral("The SQL of the sheet or examination type could not run."), &error);
    }
}

void TfrmExamChild::CreatePageStations(const TOSCE& exam)
{
    // Stations are created here for preprinted sheets and for no others.
    if (exam.fSheetDef == nullptr || !exam.fSheetDef->fPrePrinted) {
        return;
    }
    TtwExamTable stations(exam.fExamNo);
    stations.SetTableName(QStringLiteral("osce"));
    stations.SetIndexFieldNames(QStringLiteral("qnnumber"));
    stations.Open();
    const QString stationLabel = HasSession() ? Globals().ExamSettings().StationLabel : QStringLiteral("Station");
    // The global function of the same name creates the stations and gives back their numbers. Each
    // gets its own audit line, such as "Created Station 3 in", followed by the examination's label
    // and number.
    for (const int number : ::CreatePageStations(stations, exam, stationLabel, SessionUserName())) {
        SessionAudit(QStringLiteral("Created %1 %2 in %3 %4")
                         .arg(stationLabel)
                         .arg(number)
                         .arg(SessionTerms().ExamLabel)
                         .arg(exam.fExamNo),
                     exam.fExamNo);
    }
}

void TfrmExamChild::EditExam()
{
    TtwDataset* table = DataSet();
    if (table == nullptr || table->IsEmpty()) {
        return;
    }
    // Kept from before the edit, as the refresh at the end may leave the table on another row.
    const int selected = SelectedExamNo();
    const auto finish = qScopeGuard([this, selected] {
        AfterCommand([this, selected] {
            RefreshData(this);
            // The session's examination wins if it changed meanwhile. With 12 selected, a current
            // 15 positions on 15, while a current 0 or 12 positions on 12.
            PositionOn(HasSession() && Globals().CurrentExam() != selected && Globals().CurrentExam() != 0
                           ? Globals().CurrentExam()
                           : selected);
            SyncCurrentExam();
        });
    });
    // The editor starts from the row as stored, not from the list's copy, which may be older than another user's save.
    if (!table->RefreshRecord()) {
        TMessageBox::Warning(this, RowDeletedMessage(SessionTerms().ExamLabel));
        return;
    }
    TOSCE exam(&Globals(), table);
    exam.LoadFromFile();
    // Read as the save will read the stored row again, so that the two compare alike when nobody changed it.
    TOSCE before(&Globals(), table);
    before.LoadFromFile();
    TfrmExamEdit editor(this);
    editor.SetExam(&exam);
    editor.SetNewExam(false);
    // Any status but inactive opens the editor for reading only.
    editor.SetFormReadOnly(exam.fStatus != esInactive);
    // An entry that equals the stored one is not saved, so pressing OK without a change writes
    // nothing.
    if (editor.exec() != QDialog::Accepted || exam.Compare(&before)) {
        return;
    }
    try {
        SaveEditedExam(exam, selected, SessionUserName(), &before);
    } catch (const EExamChanged& changed) {
        // The save was refused because the stored examination no longer matches the copy read
        // before editing. The guard then shows the list as it is now.
        TMessageBox::Warning(this, changed.Message());
    }
}

void TfrmExamChild::EditExamTemplate()
{
    TtwDataset* table = DataSet();
    if (table == nullptr) {
        return;
    }
    // The template never becomes the current examination, so the list goes back to this one
    // afterwards and no sync is needed.
    const int current = HasSession() ? Globals().CurrentExam() : SelectedExamNo();
    dbgExams->setEnabled(false);
    const auto finish = qScopeGuard([this, current] {
        dbgExams->setEnabled(true);
        AfterCommand([this, current] {
            RefreshData(this);
            PositionOn(current);
        });
    });
    TOSCE exam(&Globals(), table);
    bool existing = false;
    {
        // As in NewExam, the filter must not hide examination 0 from the search.
        const TFilterLifted lifted(table);
        existing = exam.Find(0, false);
        if (existing) {
            exam.LoadFromFile();
        }
    }
    // The first time there is no template row. It gets number 0, today's date at midnight and the
    // user's name, and the editor treats it as new.
    if (!existing) {
        exam.fExamNo = 0;
        exam.fCreateDate = QDateTime(QDate::currentDate(), QTime(0, 0));
        exam.fCreator = SessionUserName();
    }
    TfrmExamEdit editor(this);
    editor.SetExam(&exam);
    editor.SetNewExam(!existing);
    editor.SetExamTemplate(true);
    if (editor.exec() != QDialog::Accepted) {
        return;
    }
    SaveExamTemplate(exam, SessionUserName());
}

// The verb serves the question and, with a "d" added, the audit line: "Delete" becomes "Deleted"
// and "Undelete" becomes "Undeleted". A new caller needs a verb that takes its past form the same
// way.
void TfrmExamChild::ChangeStatus(TExamStatus status, const QString& verb)
{
    TtwDataset* table = DataSet();
    // Read before the change and used for the audit, because afterwards another row may be the
    // marked one.
    const int examNo = SelectedExamNo();
    if (table == nullptr || table->IsEmpty()
        || !TMessageBox::Confirm(this,
                                 verb + QLatin1Char(' ') + SessionTerms().ExamLabel + QStringLiteral(" number ")
                                     + QString::number(examNo) + QLatin1Char('?'))) {
        return;
    }
    SetExamStatus(*table, examNo, status);
    // If the examination has left the list, this marks the row the table stands on, and the sync
    // makes that examination current.
    PositionOn(examNo);
    SyncCurrentExam();
    SessionAudit(SessionTerms().ExamLabel + QLatin1Char(' ') + QString::number(examNo) + QLatin1Char(' ') + verb
                     + QStringLiteral("d"),
                 examNo);
}

void TfrmExamChild::DeleteExam()
{
    ChangeStatus(esDeleted, QStringLiteral("Delete"));
}

void TfrmExamChild::UndeleteExam()
{
    ChangeStatus(esInactive, QStringLiteral("Undelete"));
}

void TfrmExamChild::LockSelectedExam()
{
    TtwDataset* table = DataSet();
    if (table == nullptr || table->IsEmpty()) {
        return;
    }
    const int examNo = SelectedExamNo();
    TOSCE::Lock(*table, Globals());
    PositionOn(examNo);
    // Reads the examination's new status without a sync, which would also clear the candidate
    // filters.
    ReloadCurrentExam(examNo);
    SetActions();
}

void TfrmExamChild::UnlockSelectedExam()
{
    TtwDataset* table = DataSet();
    if (table == nullptr || table->IsEmpty()) {
        return;
    }
    const int examNo = SelectedExamNo();
    // Read when asked: sheets another user read since this examination was chosen count too.
    const TdmOSCEData* data = TdmOSCEData::Instance();
    // The question is asked when responses are among the examination's records. Without them, or
    // without a session or data module, unlocking goes ahead at once.
    if (HasSession() && data != nullptr && TExamRecords::FromMask(data->ExamRecords(examNo, 0)).Contains(erResps)) {
        const QString e = SessionTerms().ExamLabel;
        const QString question =
            QStringLiteral("Are you sure you want to unlock the %1? Making changes to an %2 after scanning sheets may "
                           "corrupt %3 scores.")
                .arg(e, e, Globals().ExamSettings().CandLabel);
        if (!TMessageBox::Confirm(this, question)) {
            return;
        }
    }
    TOSCE::Unlock(*table, Globals());
    PositionOn(examNo);
    ReloadCurrentExam(examNo);
    SetActions();
}

// Expects the table to stand on the examination, which is why both callers position first.
void TfrmExamChild::ReloadCurrentExam(int examNo)
{
    // The main window's examination was loaded before its status changed: without reading it again the status bar
    // and the other views' commands would go on treating it as locked (or unlocked) until another examination was
    // chosen.
    TOSCE* exam = FMain != nullptr ? FMain->CurrentExamObject() : nullptr;
    // Another examination in the main window is not affected by the change and is left alone.
    if (exam == nullptr || examNo == 0 || exam->fExamNo != examNo) {
        return;
    }
    exam->SetExamTable(DataSet());
    exam->LoadFromFile();
    FMain->SetActions();
}

void TfrmExamChild::ViewExamAuditLog()
{
    if (HasSession()) {
        Globals().ViewAuditLog(SelectedExamNo());
    }
}

void TfrmExamChild::MergeExams()
{
    TtwDataset* table = DataSet();
    if (table == nullptr || table->IsEmpty()) {
        return;
    }
    // Stays 0 unless the merge is accepted. It is declared before the guard that refers to it, so
    // it still exists when the guard runs.
    int merged = 0;
    const auto finish = qScopeGuard([this, &merged] {
        AfterCommand([this, &merged] {
            SetActions();
            RefreshData(this);
            if (merged > 0) {
                // Marks the merged examination without making it current, as no sync follows.
                PositionOn(merged);
            }
        });
    });
    TfrmExamMerge merge(this);
    merge.SetExam1(SelectedExamNo(), table->FieldByName(QStringLiteral("examname")).AsString());
    if (merge.exec() == QDialog::Accepted) {
        merged = merge.MergedNo();
    }
}

void TfrmExamChild::SaveExamToBank()
{
    TtwDataset* table = DataSet();
    if (table != nullptr && !table->IsEmpty() && HasSession()) {
        ::SaveExamToBank(this, *table);
    }
}

void TfrmExamChild::ImportExamFromBank()
{
    TtwDataset* table = DataSet();
    if (table == nullptr || !HasSession()) {
        return;
    }
    // Stays 0 if the import throws; the guard then refreshes and syncs without looking for a new
    // row.
    int imported = 0;
    const auto finish = qScopeGuard([this, &imported] {
        AfterCommand([this, &imported] {
            RefreshData(this);
            if (imported > 0) {
                PositionOn(imported);
            }
            SyncCurrentExam();
        });
    });
    // The style chosen in the style tree beside the list, when it shows.
    TOSCEStyle style = osNone;
    if (FMain != nullptr) {
        if (auto* styles = qobject_cast<TfrmStyleChild*>(FMain->Child(TfrmOSCEMain::cvStyles));
            styles != nullptr && styles->isVisible()) {
            // A hidden style tree does not count, and the import then gets osNone.
            style = styles->Style();
        }
    }
    imported = ::ImportExamFromBank(this, *table, style);
}

void TfrmExamChild::ExportExamToFile()
{
    TtwDataset* table = DataSet();
    if (table == nullptr || table->IsEmpty() || !HasSession()) {
        return;
    }
    const int examNo = SelectedExamNo();
    // The leading colons call the free function; the bare name would find this method. If nothing
    // was exported, the list is not read again.
    if (::ExportExamToFile(this, examNo)) {
        RefreshData(this);
        PositionOn(examNo);
        SyncCurrentExam();
    }
}

void TfrmExamChild::ImportExamFromFile()
{
    if (DataSet() == nullptr || !HasSession()) {
        return;
    }
    // Any number above 0 is an imported examination, which becomes the current one. Otherwise the
    // list and the current examination stay untouched.
    if (const int examNo = ::ImportExamFromFile(this); examNo > 0) {
        RefreshData(this);
        PositionOn(examNo);
        SyncCurrentExam();
    }
}
