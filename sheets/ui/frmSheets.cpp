/*
 * Shows the rows of the sheets table for one kind of definition at a time, with a property list
 * for the current row and commands that change it. Showing the window or switching the kind leads
 * to LoadList, which queries again, hands the dataset to the grid model and selects the first row;
 * a row change then leads to ShowProperties. Grid and dataset keep separate positions, so the
 * commands move the dataset's record to the grid's row before they read or edit fields. FLastId
 * saves loading the same definition twice, and FLoading keeps showEvent's own radio button change
 * from starting an extra query.
 */
#include "sheets/ui/frmSheets.h"

#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "foundation/CommandLineSwitches.h"
#include "foundation/ui/DesktopHelpers.h"
#include "foundation/ui/MessageBox.h"
#include "foundation/ui/TwDBGrid.h"
#include "foundation/ui/fraButtons.h"
#include "foundation/ui/frmViewFile.h"
#include "data/DatasetTableModel.h"
#include "data/twQuery.h"
#include "model/ClientDef.h"
#include "model/Globals.h"
#include "sheets/DefinitionListRules.h"
#include "sheets/ui/frmSheetEdit.h"

namespace
{
    // Describes one grid column. LoadList and ArrangeColumns look the row up by field name and
    // skip it when the query has no such field.
    struct TSheetColumn
    {
        const char* Field;
        const char* Title;
        // Counted in average character widths; ArrangeColumns turns it into pixels with the grid's
        // font.
        int Width;
    };

    // The columns shown, in this order; every other column of the row stays hidden.
    const TSheetColumn SheetColumns[] = {{"id", "Id", 8},
                                         {"filename", "Code", 20},
                                         {"status", "Status", 20},
                                         {"description", "Name", 50},
                                         {"title", "Title", 50}};

    // Zero alone is active: 1 gives "Hidden" and so does any other value, which agrees with the
    // test in UpdateActions.
    const char* StatusText(int status)
    {
        return status == 0 ? "Active" : "Hidden";
    }
} // namespace

// Builds the widgets without running a query: the model starts with no dataset, and LoadList
// creates the query once the window is shown.
TfrmSheets::TfrmSheets(const QString& connectionName, bool administrator, QWidget* parent)
    : TfrmBaseSizeableDialog(parent)
    , dgSheets(new TTwDBGrid(this))
    , rbSheetTypes(new QRadioButton(QStringLiteral("Sheet Types"), this))
    , rbExamTypes(new QRadioButton(QStringLiteral("Exam Types"), this))
    , veProps(new QTableWidget(0, 2, this))
    , fraButtons(new TfraButtons(this))
    , pmSheets(new QMenu(this))
    , acHideSheet(new QAction(QStringLiteral("Hide"), this))
    , acDeleteSheet(new QAction(QStringLiteral("Delete"), this))
    , acEditSQL(new QAction(QStringLiteral("Edit SQL"), this))
    , FConnection(connectionName)
    , FAdministrator(administrator)
    , FModel(new TDatasetTableModel(nullptr, this))
{
    setObjectName(QStringLiteral("frmSheets"));
    setWindowTitle(QStringLiteral("Available Sheet and Exam Types"));
    dgSheets->setObjectName(QStringLiteral("dgSheets"));
    dgSheets->setEditTriggers(QAbstractItemView::NoEditTriggers);
    dgSheets->setSelectionBehavior(QAbstractItemView::SelectRows);
    dgSheets->setSelectionMode(QAbstractItemView::SingleSelection);
    dgSheets->setContextMenuPolicy(Qt::CustomContextMenu);
    // Has to come before the selectionModel() connection further down, because setModel gives the
    // view a new selection model and a connection to the earlier one would stay silent.
    dgSheets->setModel(FModel);
    // Swaps the stored number for a word while drawing, so the dataset keeps the integer that
    // HideSheet and UpdateActions read. The value is taken by row, since the row being drawn need
    // not be the current record.
    dgSheets->SetBeforeDrawCell([this](QStyleOptionViewItem& cell, int col, int row) {
        const int field = FModel->FieldIndex(col);
        if (FDataSet && field >= 0
            && FDataSet->Fields(field).FieldName().compare(u"status", Qt::CaseInsensitive) == 0) {
            cell.text = QString::fromLatin1(StatusText(FDataSet->ValueAt(row, field).toInt()));
            cell.displayAlignment = Qt::AlignLeft | Qt::AlignVCenter;
        }
    });

    auto* selection = new QGroupBox(QStringLiteral("Selection"), this);
    selection->setObjectName(QStringLiteral("rgSheetClient"));
    auto* selectionLayout = new QHBoxLayout(selection);
    rbSheetTypes->setObjectName(QStringLiteral("rbSheetTypes"));
    rbExamTypes->setObjectName(QStringLiteral("rbExamTypes"));
    selectionLayout->addWidget(rbSheetTypes);
    selectionLayout->addWidget(rbExamTypes);

    veProps->setObjectName(QStringLiteral("veProps"));
    veProps->setHorizontalHeaderLabels({QStringLiteral("Key"), QStringLiteral("Value")});
    veProps->horizontalHeader()->setStretchLastSection(true);
    veProps->verticalHeader()->hide();
    veProps->setEditTriggers(QAbstractItemView::NoEditTriggers);

    acHideSheet->setObjectName(QStringLiteral("acHideSheet"));
    acDeleteSheet->setObjectName(QStringLiteral("acDeleteSheet"));
    acEditSQL->setObjectName(QStringLiteral("acEditSQL"));
    pmSheets->setObjectName(QStringLiteral("pmSheets"));
    pmSheets->addActions({acHideSheet, acDeleteSheet, acEditSQL});
    // Editing the enciphered SQL text is for those who ship definitions, who start the program with "/x".
    acEditSQL->setVisible(TCommandLineSwitches(QCoreApplication::arguments()).DefinitionSqlEditing());

    // Stretch factors 3 and 2 give the grid about three fifths of the width: of 900 pixels, some
    // 540 against 360 for the side.
    auto* lists = new QHBoxLayout;
    lists->addWidget(dgSheets, 3);
    auto* side = new QVBoxLayout;
    side->addWidget(selection);
    side->addWidget(veProps);
    lists->addLayout(side, 2);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(lists);
    layout->addWidget(fraButtons);
    resize(900, 420);

    // The window only lists: OK is hidden and Cancel closes.
    fraButtons->btnOK->hide();
    fraButtons->btnCancel->setText(QStringLiteral("&Close"));

    connect(dgSheets->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] { ShowProperties(); });
    // One connection serves both buttons, as they exclude each other: checking Exam Types sends
    // true here, and checking Sheet Types unchecks it and sends false.
    connect(rbExamTypes, &QRadioButton::toggled, this, [this](bool checked) {
        if (!FLoading) {
            SetClient(checked);
        }
    });
    connect(dgSheets, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
        UpdateActions();
        pmSheets->popup(dgSheets->viewport()->mapToGlobal(pos));
    });
    connect(dgSheets, &TTwDBGrid::DoubleClick, this, [this] {
        if (QApplication::keyboardModifiers().testFlag(Qt::ShiftModifier)) {
            EditRaw();
        }
    });
    connect(acHideSheet, &QAction::triggered, this, [this] { HideSheet(); });
    connect(acDeleteSheet, &QAction::triggered, this, [this] { DeleteSheet(); });
    connect(acEditSQL, &QAction::triggered, this, [this] { EditSQL(); });
}

TfrmSheets::~TfrmSheets()
{
    // FDataSet is a member and is destroyed before the model, which goes later with the window's
    // child objects. Detaching it here keeps the model from pointing at a deleted dataset.
    FModel->SetDataset(nullptr);
}

bool TfrmSheets::Client() const
{
    return FClient;
}

// Before the window is visible this just records the kind, and showEvent loads it. On a visible
// window the list is reloaded at once, even for an unchanged kind.
void TfrmSheets::SetClient(bool client)
{
    FClient = client;
    if (isVisible()) {
        LoadList();
    }
}

void TfrmSheets::showEvent(QShowEvent* event)
{
    TfrmBaseSizeableDialog::showEvent(event);
    // setChecked emits toggled, which would reach SetClient and could load the list; the flag
    // holds that back, so the list is loaded by the call below.
    FLoading = true;
    (FClient ? rbExamTypes : rbSheetTypes)->setChecked(true);
    FLoading = false;
    LoadList();
}

void TfrmSheets::LoadList()
{
    if (!FDataSet) {
        FDataSet = std::make_unique<TtwQuery>();
        FDataSet->SetDatabaseName(FConnection);
        FDataSet->SetUpdateTable(QStringLiteral("sheets"));
    }
    // The model lets go of the dataset before it is closed and refilled, and gets it back after
    // field visibility and labels are set.
    FModel->SetDataset(nullptr);
    FDataSet->Close();
    FDataSet->SQL() = {QStringLiteral("SELECT * FROM sheets WHERE filetype = ? ORDER BY id")};
    // Exam types are the rows with filetype 2, sheet types those with 1.
    FDataSet->Params() = {FClient ? 2 : 1};
    FDataSet->Open();
    for (int i = 0; i < FDataSet->FieldCount(); ++i) {
        FDataSet->Fields(i).SetVisible(false);
    }
    for (const TSheetColumn& column : SheetColumns) {
        if (TtwField* field = FDataSet->FindField(QString::fromLatin1(column.Field))) {
            field->SetVisible(true);
            field->SetDisplayLabel(QString::fromLatin1(column.Title));
        }
    }
    FModel->SetDataset(FDataSet.get());
    ArrangeColumns();
    // Forgetting the id makes ShowProperties load afresh even if the first row is the definition
    // shown before. Selecting the row can already do that through the selection signal; the
    // explicit calls below matter for an empty list, where the properties are cleared and the
    // commands disabled.
    FLastId = 0;
    if (!FDataSet->IsEmpty()) {
        dgSheets->selectRow(0);
    }
    ShowProperties();
    UpdateActions();
}

void TfrmSheets::ArrangeColumns()
{
    QHeaderView* header = dgSheets->horizontalHeader();
    const int charWidth = dgSheets->fontMetrics().averageCharWidth();
    int visual = 0;
    for (const TSheetColumn& column : SheetColumns) {
        const int logical = FModel->ColumnOf(QString::fromLatin1(column.Field));
        if (logical < 0) {
            continue;
        }
        // moveSection takes visual positions, and earlier moves may have shifted this column, so
        // its present position is looked up anew. A missing field uses up no position. With an
        // average character of 7 pixels, the Id column is first set to 8 * 7 + 8 = 64 pixels.
        header->moveSection(header->visualIndex(logical), visual++);
        dgSheets->setColumnWidth(logical, column.Width * charWidth + 8);
        dgSheets->FitColumnToContents(logical);
    }
}

int TfrmSheets::CurrentRow() const
{
    // Without a current cell this gives row 0, which exists only if OnRow holds, so the callers
    // test OnRow first.
    const QModelIndex current = dgSheets->currentIndex();
    return current.isValid() ? current.row() : 0;
}

bool TfrmSheets::OnRow() const
{
    return FDataSet && FDataSet->Active() && !FDataSet->IsEmpty();
}

void TfrmSheets::ShowProperties()
{
    if (!OnRow()) {
        veProps->setRowCount(0);
        FLastId = 0;
        return;
    }
    // Records count from 1 and grid rows from 0: row 4 is record 5.
    FDataSet->SetRecNo(CurrentRow() + 1);
    const int id = FDataSet->FieldByName(QStringLiteral("id")).AsInteger();
    if (id == FLastId) {
        return;
    }
    FLastId = id;
    TDefinitionProperties properties;
    if (FClient) {
        TClientDef client(FConnection);
        client.LoadFromDatabase(FDataSet.get(), {sloFields});
        properties = ClientDefinitionProperties(client);
    } else {
        TSheetDef sheet(FConnection);
        sheet.LoadFromDatabase(FDataSet.get(), {sloFields});
        properties = SheetDefinitionProperties(sheet);
    }
    veProps->setRowCount(int(properties.size()));
    for (int row = 0; row < properties.size(); ++row) {
        veProps->setItem(row, 0, new QTableWidgetItem(properties.at(row).first));
        veProps->setItem(row, 1, new QTableWidgetItem(properties.at(row).second));
    }
    UpdateActions();
}

void TfrmSheets::UpdateActions()
{
    // The commands need both the administrator's right and a row. HideSheet, DeleteSheet and
    // EditSQL repeat the test themselves.
    const bool enabled = FAdministrator && OnRow();
    for (QAction* action : {acHideSheet, acDeleteSheet, acEditSQL}) {
        action->setEnabled(enabled);
    }
    if (enabled) {
        FDataSet->SetRecNo(CurrentRow() + 1);
        const bool hidden = FDataSet->FieldByName(QStringLiteral("status")).AsInteger() != 0;
        acHideSheet->setText(hidden ? QStringLiteral("Unhide") : QStringLiteral("Hide"));
    }
}

void TfrmSheets::HideSheet()
{
    if (!FAdministrator || !OnRow()) {
        return;
    }
    const int row = CurrentRow();
    FDataSet->SetRecNo(row + 1);
    TtwField& status = FDataSet->FieldByName(QStringLiteral("status"));
    // Any nonzero status counts as hidden, so 0 becomes 1, while 1 or 2 goes back to 0.
    const int hidden = status.AsInteger() == 0 ? 1 : 0;
    FDataSet->Edit();
    status.SetAsInteger(hidden);
    FDataSet->Post();
    dgSheets->selectRow(row);
    // The id has not changed, so ShowProperties would return early and leave the menu caption as
    // it was; this call switches it between Hide and Unhide.
    UpdateActions();
}

void TfrmSheets::DeleteSheet()
{
    if (!FAdministrator || !OnRow()) {
        return;
    }
    FDataSet->SetRecNo(CurrentRow() + 1);
    const QString fileName = FDataSet->FieldByName(QStringLiteral("filename")).AsString();
    const int id = FDataSet->FieldByName(QStringLiteral("id")).AsInteger();
    // Use is looked up by file name, and a definition in use is refused before the user is asked
    // anything.
    const int inUse = ExamsUsingDefinition(FConnection, FClient, fileName);
    if (inUse > 0) {
        const QString examLabel =
            TGlobals::Instance() != nullptr ? Globals().ExamSettings().ExamLabel : QStringLiteral("Exam");
        TMessageBox::Warning(this, DefinitionInUseWarning(inUse, examLabel));
        return;
    }
    const QString archive = DefinitionArchiveFile(FClient, fileName);
    const bool archiveExists = QFile::exists(archive);
    if (!TMessageBox::Confirm(this, DeleteDefinitionQuestion(archiveExists))) {
        return;
    }
    if (archiveExists) {
        QFile::remove(archive);
    }
    // Deletes by id on the connection, past FDataSet, so the list has to be queried again to lose
    // the row.
    TSheetDef::DeleteSheet(FConnection, id);
    LoadList();
}

void TfrmSheets::EditSQL()
{
    if (!FAdministrator || !OnRow()) {
        return;
    }
    FDataSet->SetRecNo(CurrentRow() + 1);
    std::unique_ptr<TSheetDef> definition =
        FClient ? std::make_unique<TClientDef>(FConnection) : std::make_unique<TSheetDef>(FConnection);
    definition->LoadFromDatabase(FDataSet.get(), {sloFields});
    // The user edits a copy; cancelling or leaving the text unchanged ends here with nothing
    // written.
    QStringList lines = definition->fSQL;
    if (!EditStrings(lines, QStringLiteral("Sheet SQL"), QString()) || lines == definition->fSQL) {
        return;
    }
    definition->fSQL = lines;
    // The database is written before the question about a file, so answering No there skips the
    // export and keeps the edit.
    definition->SaveToDatabase(*FDataSet, {ssoFields});
    if (!TMessageBox::Confirm(this, QStringLiteral("Would you like to save encoded query text?"))) {
        return;
    }
    QFileDialog dialog(this);
    dialog.setObjectName(QStringLiteral("dlgSQL"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setNameFilter(QStringLiteral("Ini Files (*.ini)"));
    dialog.setDefaultSuffix(QStringLiteral("ini"));
    if (ExecuteSaveDialog(&dialog) && !dialog.selectedFiles().isEmpty()) {
        definition->SaveToFile(dialog.selectedFiles().constFirst());
    }
}

void TfrmSheets::EditRaw()
{
    if (!OnRow()) {
        return;
    }
    FDataSet->SetRecNo(CurrentRow() + 1);
    TfrmSheetEdit editor(FConnection, FDataSet->FieldByName(QStringLiteral("id")).AsInteger(), this);
    editor.exec();
    // The editor's result is not looked at: the list is reloaded either way, and the selection
    // returns to the first row.
    LoadList();
}
