/*
 * Shows a candidate's responses in an editable grid with running totals and puts the edits back.
 * While scanning, the rows point into the caller's question list, which is written on OK.
 * Otherwise stored responses are loaded by station and marking person, and changed rows are saved
 * through FStore before a tab or candidate change. Loading runs from FillStations through
 * StationChange and PersonChange to FinishFill. FRows runs parallel to the grid's rows, and
 * fFilling keeps the signal handlers quiet while the code itself changes tabs and cells.
 */
#include "scanning/ui/frmViewResp.h"

#include <algorithm>

#include <QHeaderView>
#include <QKeyEvent>
#include <QScrollBar>
#include <QShowEvent>
#include <QTabBar>

#include "platform/base/TwError.h"
#include "foundation/NumberFormat.h"
#include "foundation/ui/CheckComboBox.h"
#include "foundation/ui/ErrorDetails.h"
#include "foundation/ui/MessageBox.h"
#include "foundation/ui/fraButtons.h"
#include "data/twDataset.h"
#include "model/CandResp.h"
#include "model/Candidate.h"
#include "model/Globals.h"
#include "model/ModelNames.h"
#include "model/OSCE.h"
#include "model/OSCEStation.h"
#include "model/RichTextTools.h"
#include "model/TextChecks.h"
#include "scanning/RespGridRules.h"
#include "scanning/RespList.h"
#include "scanning/ui/RespGridDelegate.h"
#include "ui_frmViewResp.h"

namespace
{
    // These are the grid's column numbers, and they also index the header labels, the cells built
    // in AddResponseRow and the widths from ColumnWidths, so all of them must change together.
    enum TColumn
    {
        colDesc,
        colBoxes,
        colText,
        colScore
    };

    // The session's terms and number printing, or the defaults without a session.

    bool AllowGradeChange()
    {
        return TGlobals::Instance() != nullptr && Globals().Options().AllowGradeChange;
    }

    // A box score as the combo offers it.
    QString UserScore(const QString& fixed)
    {
        // The result goes into the combo's values, which ComboAggregate reads back with
        // UserNumberFormat, so the two formats have to agree.
        return ConvertDecimalSeparator(fixed.trimmed(), true);
    }

    // Searches by number and not by position, so gaps in the numbering do no harm. Numbers count
    // from 0 here and from 1 in the stored rows: stored response 3 is looked up as 2. Null means
    // the definition has no such response.
    const TCustomOSCEResponse* FindResponse(const TCustomOSCEResponseList& list, int responseNo)
    {
        for (int i = 0; i < list.Count(); ++i) {
            if (list[i].fResponseNo == responseNo) {
                return &list[i];
            }
        }
        return nullptr;
    }

    // The same lookup for the specials, which hang on the station by person type instead of on an
    // item.
    const TCustomOSCEResponse* FindSpecial(const TOSCEStation& station, TPersonType person, int responseNo)
    {
        const auto& specials = station.fSpecials[static_cast<std::size_t>(person)];
        for (int i = 0; i < specials.Count(); ++i) {
            if (specials[i].fResponseNo == responseNo) {
                return &specials[i];
            }
        }
        return nullptr;
    }
} // namespace

TfrmViewResp::TfrmViewResp(QWidget* parent)
    : TfrmBaseSizeableDialog(parent)
    , FUi(std::make_unique<Ui::frmViewResp>())
{
    FUi->setupUi(this);
    TTwStringGrid* grid = FUi->sgResponses;
    grid->setColumnCount(4);
    grid->setHorizontalHeaderLabels({QString(), QString(), QStringLiteral("Response(s)"), QStringLiteral("Score")});
    grid->verticalHeader()->hide();
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::EditKeyPressed);
    // The delegate gets the cell texts through this callback at the time it asks, so it sees edits
    // that have not reached the item yet.
    grid->setItemDelegate(new TRespGridDelegate(
        [this](int row) {
            TRespRowView view;
            // A grid row can exist before its entry in FRows, because the rows are inserted first;
            // such a row yields a view without an item.
            if (row >= 0 && row < int(FRows.size())) {
                view.Item = FRows[std::size_t(row)].Item;
                view.TextCell = CellText(row, colText);
                view.ScoreCell = CellText(row, colScore);
            }
            return view;
        },
        grid));
    grid->installEventFilter(this);
    // One combo serves all cells. As a child of the viewport it shares the coordinates of
    // visualItemRect, which PlaceCombo relies on.
    cbxResponses = new TCheckComboBox(grid->viewport());
    cbxResponses->setObjectName(QStringLiteral("cbxResponses"));
    cbxResponses->hide();
    cbxResponses->SetOnAggregate([this](TCheckComboBox*, QString& value) { ComboAggregate(value); });
    connect(cbxResponses, &TCheckComboBox::Change, this, &TfrmViewResp::ComboChanged);
    // Covers the choice in a plain combo; in check mode this signal is ignored and Change alone
    // reports.
    connect(cbxResponses, QOverload<int>::of(&QComboBox::activated), this, [this] {
        if (!cbxResponses->CheckCombo()) {
            ComboChanged();
        }
    });
    connect(grid, &QTableWidget::currentCellChanged, this, [this] {
        if (!fFilling) {
            PlaceCombo();
        }
    });
    // Covers text typed straight into a cell as well as the cells written by ComboChanged.
    connect(grid, &QTableWidget::cellChanged, this, [this] {
        if (!fFilling) {
            UpdateTotals();
        }
    });
    // The combo belongs to one cell, so scrolling puts it away; the next change of cell or a
    // resize places it again.
    connect(grid->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { HideCombo(); });
    connect(grid->horizontalScrollBar(), &QScrollBar::valueChanged, this, [this] { HideCombo(); });

    connect(FUi->tbbNextError, &QToolButton::clicked, this, &TfrmViewResp::tbbNextErrorClick);
    connect(FUi->tbbPrevError, &QToolButton::clicked, this, &TfrmViewResp::tbbPrevErrorClick);
    connect(FUi->tbbNextCand, &QToolButton::clicked, this, &TfrmViewResp::tbbNextCandClick);
    connect(FUi->tbbPrevCand, &QToolButton::clicked, this, &TfrmViewResp::tbbPrevCandClick);

    // A tab change saves the tab shown first; a failed save keeps it.
    connect(FUi->tabResponses, &QTabBar::currentChanged, this, [this](int index) {
        if (fFilling || index < 0) {
            return;
        }
        if (!SaveShown()) {
            // The bar has already moved when this signal arrives, so the old tab must be put back.
            // The blocker keeps that step from calling this handler again.
            const QSignalBlocker block(FUi->tabResponses);
            for (int i = 0; i < FUi->tabResponses->count(); ++i) {
                if (FUi->tabResponses->tabData(i).toInt() == fShownStation) {
                    FUi->tabResponses->setCurrentIndex(i);
                }
            }
            return;
        }
        StationChange();
    });
    connect(FUi->tabPerson, &QTabBar::currentChanged, this, [this](int index) {
        if (fFilling || index < 0) {
            return;
        }
        if (!SaveShown()) {
            const QSignalBlocker block(FUi->tabPerson);
            // Entry i of FPersons belongs to tab i, so finding the person shown last also finds
            // the tab.
            for (int i = 0; i < int(FPersons.size()); ++i) {
                if (FPersons[std::size_t(i)] == FShownPerson) {
                    FUi->tabPerson->setCurrentIndex(i);
                }
            }
            return;
        }
        PersonChange();
    });
}

TfrmViewResp::~TfrmViewResp() = default;

bool TfrmViewResp::Scanning() const
{
    return fScanning;
}

void TfrmViewResp::SetScanning(bool scanning)
{
    fScanning = scanning;
}

void TfrmViewResp::SetCand(TCandidate* cand)
{
    fCand = cand;
}

void TfrmViewResp::SetOSCE(const TOSCE* osce)
{
    fOSCE = osce;
}

void TfrmViewResp::SetQuestionList(TCandQuestionList* list)
{
    fQuestionList = list;
}

void TfrmViewResp::SetViewStationNo(int stationNo)
{
    fStationNo = stationNo;
}

void TfrmViewResp::SetViewSheetNo(int sheetNo)
{
    fSheetNo = sheetNo;
}

void TfrmViewResp::SetViewPerson(TPersonType person)
{
    fPerson = person;
}

void TfrmViewResp::SetExaminerTable(TtwDataset* table)
{
    fExaminerTable = table;
}

void TfrmViewResp::SetCandTable(TtwDataset* table)
{
    fCandTable = table;
}

void TfrmViewResp::SetConnectionName(const QString& connectionName)
{
    fConnectionName = connectionName;
}

void TfrmViewResp::SetCandidateLock(TCandidateLock lock)
{
    fCandidateLock = std::move(lock);
}

void TfrmViewResp::SetFormReadOnly(bool value)
{
    // Keeps the exam's own state apart from the candidate lock, so that moving to an unlocked
    // candidate lifts the lock without making a read-only exam editable.
    fExamReadOnly = value;
    UpdateReadOnly();
}

void TfrmViewResp::UpdateReadOnly()
{
    // The base version is called by name: the method of this class would overwrite fExamReadOnly
    // with the combined value.
    TfrmBaseSizeableDialog::SetFormReadOnly(fExamReadOnly || !fLockMessage.isEmpty());
}

void TfrmViewResp::HandleReadOnlyComponent(QObject* component, bool readOnly, bool& handled)
{
    // Only the grid follows the read-only mode: the tabs, the navigation and the buttons stay usable.
    if (component == this) {
        return;
    }
    // Marking every other component as handled keeps the base class from switching it.
    handled = true;
    if (component == FUi->sgResponses) {
        // An empty FRows also disables the grid, so UpdateReadOnly has to run after the rows are
        // added, not before.
        FUi->sgResponses->setEnabled(!readOnly && !FRows.empty());
        if (readOnly) {
            HideCombo();
        }
    }
}

QString TfrmViewResp::GetHashSuffix(QWidget*) const
{
    return fScanning ? QStringLiteral("SCANNING") : QStringLiteral("EDITING");
}

// --- showing -------------------------------------------------------------------------------------------------------

void TfrmViewResp::showEvent(QShowEvent* event)
{
    TfrmBaseSizeableDialog::showEvent(event);
    // Spontaneous show events come from the window system, for example on restoring a minimised
    // window. Loading happens once, at the first real show, so the setters have to be called
    // before it.
    if (fShown || event->spontaneous()) {
        return;
    }
    fShown = true;
    const QString label = CurrentExamTerms().CandLabel;
    FUi->tbbPrevCand->setToolTip(QStringLiteral("Previous ") + label);
    FUi->tbbNextCand->setToolTip(QStringLiteral("Next ") + label);
    FUi->sgResponses->horizontalHeaderItem(colBoxes)->setText(QStringLiteral("Scanned"));
    if (fScanning) {
        FUi->tabResponses->hide();
        FUi->tabPerson->hide();
        FUi->tbbPrevCand->hide();
        FUi->tbbNextCand->hide();
        FillScanning();
    } else {
        // The store exists in this mode only; while scanning FStore stays null and nothing is read
        // from or saved to it.
        FStore = std::make_unique<TStoredResponses>(
            fConnectionName,
            fOSCE != nullptr ? fOSCE->fExamNo : 0,
            fOSCE != nullptr && fOSCE->fClientDef ? &fOSCE->fClientDef->ExtraFields() : nullptr);
        ApplyCandidateLock();
        UpdateCandidateButtons();
        // PersonChange derives the length of its descriptions from the column width, so the widths
        // must be set before the stations are filled.
        UpdateColumnWidths();
        FillStations();
    }
}

void TfrmViewResp::FillScanning()
{
    fFilling = true;
    ClearGrid();
    FUi->lbPanel0->setText(CandidatePanelText(fStationNo) + QStringLiteral(", Sheet No. ") + QString::number(fSheetNo));
    // The rows point straight at the items in the list, so the caller must keep the list alive and
    // unchanged in size while the window is open.
    if (fQuestionList != nullptr) {
        for (int q = 0; q < fQuestionList->Count(); ++q) {
            TCandQuestionItem& question = (*fQuestionList)[q];
            // Responses under question number 0 appear without a header row.
            if (question.QuestionNo > 0) {
                AddHeaderRow(question.QuestionDesc);
            }
            for (int r = 0; r < question.CandRespList.Count(); ++r) {
                AddResponseRow(&question.CandRespList[r], nullptr, 0);
            }
        }
    }
    fFilling = false;
    // Only now does FRows hold the rows that decide whether the grid is enabled.
    UpdateReadOnly();
    FUi->sgResponses->setFocus();
    FinishFill();
}

void TfrmViewResp::FillStations()
{
    // Removing and adding tabs emits currentChanged. With the handlers muted, StationChange is
    // called once by hand at the end.
    fFilling = true;
    while (FUi->tabResponses->count() > 0) {
        FUi->tabResponses->removeTab(0);
    }
    FStationKeys = FStore->Stations();
    // The first station is shown when none was asked for or the one asked for is not in the list.
    int selected = 0;
    for (const TStationKey& key : FStationKeys) {
        const int index = FUi->tabResponses->addTab(QString::number(key.Number));
        FUi->tabResponses->setTabData(index, key.Number);
        if (fStationNo > 0 && key.Number == fStationNo) {
            selected = index;
        }
    }
    FUi->tabResponses->setCurrentIndex(selected);
    fFilling = false;
    StationChange();
}

void TfrmViewResp::StationChange()
{
    fFilling = true;
    while (FUi->tabPerson->count() > 0) {
        FUi->tabPerson->removeTab(0);
    }
    FPersons.clear();
    const int index = FUi->tabResponses->currentIndex();
    // The tab carries the station number, which need not equal its position. -1 stands for no
    // station and leads PersonChange to the "No data" line.
    fShownStation = index >= 0 ? FUi->tabResponses->tabData(index).toInt() : -1;
    FUi->lbPanel0->setText(CandidatePanelText(fShownStation));
    if (fCand != nullptr && fShownStation >= 0) {
        FPersons = FStore->MarkingPersons(fCand->fCandRef, fShownStation);
    }
    for (const TMarkingPerson& person : FPersons) {
        // The type indexes the captions, so a value outside the range is moved to the nearer end,
        // 0 or ptAll.
        QString name = PersonTypeCaptions[std::size_t(std::clamp(int(person.Type), 0, int(ptAll)))];
        QString number = QString::number(person.ExaminerNo);
        // Without an open examiner table, or without a record for this person, the tab keeps the
        // plain examiner number. The name replaces the type caption only for a person of type
        // ptCandidate.
        if (fExaminerTable != nullptr && fExaminerTable->Active()
            && fExaminerTable->Locate(QStringLiteral("candref"), person.ExaminerNo)) {
            TCandidate examiner(fOSCE != nullptr && fOSCE->fClientDef ? &fOSCE->fClientDef->ExtraFields() : nullptr);
            examiner.LoadFromFile(fExaminerTable);
            number = examiner.fCandNo;
            if (person.Type == ptCandidate) {
                name = examiner.fCandName;
            }
        }
        FUi->tabPerson->addTab(name + QLatin1Char(' ') + number);
    }
    // A single person needs no tab bar. With no person at all the index is -1, and PersonChange
    // falls back to examiner number 0.
    FUi->tabPerson->setVisible(FPersons.size() >= 2);
    FUi->tabPerson->setCurrentIndex(FPersons.empty() ? -1 : 0);
    fFilling = false;
    PersonChange();
}

const TOSCEStation* TfrmViewResp::Station(int stationNo)
{
    // Loaded definitions stay in fStations, which owns them, so going back to a station or on to
    // another candidate does not load them again. A failed load is not kept and is tried again at
    // the next call.
    if (const auto found = fStations.find(stationNo); found != fStations.end()) {
        return found->second.get();
    }
    for (const TStationKey& key : FStationKeys) {
        if (key.Number != stationNo || fOSCE == nullptr) {
            continue;
        }
        auto station = std::make_unique<TOSCEStation>(fOSCE);
        if (!station->PartialLoadFromDatabase(
                fConnectionName, fOSCE->fExamNo, key.Number, key.Version, key.Language, TCustomItem::LevelAll)) {
            return nullptr;
        }
        return fStations.emplace(stationNo, std::move(station)).first->second.get();
    }
    return nullptr;
}

bool TfrmViewResp::AskMissingDefinition(const QString& key)
{
    return TMessageBox::Show(this,
                             QMessageBox::Critical,
                             QString(),
                             QStringLiteral("Missing Definition - %1. Do you want to continue?").arg(key),
                             QMessageBox::Yes | QMessageBox::No)
           == QMessageBox::Yes;
}

void TfrmViewResp::PersonChange()
{
    // Joins each stored row with the station's definition. The row brings the marks, text and
    // score; the definition brings the rules and the description.
    const int tab = FUi->tabPerson->currentIndex();
    const bool hasTab = tab >= 0 && tab < int(FPersons.size());
    FShownPerson = hasTab ? FPersons[std::size_t(tab)] : TMarkingPerson {0, ptExaminer};
    fFilling = true;
    ClearGrid();
    const TOSCEStation* station = fShownStation >= 0 ? Station(fShownStation) : nullptr;
    if (station == nullptr || fCand == nullptr) {
        fFilling = false;
        ShowNoData();
        return;
    }
    const TPersonType person = FShownPerson.Type;
    const int examNo = fOSCE != nullptr ? fOSCE->fExamNo : 0;
    // A sixth of the column width: 300 pixels give a cut of 50 for the descriptions.
    const int cut = FUi->sgResponses->columnWidth(colDesc) / 6;
    const TExamSettings& terms = CurrentExamTerms();
    int previousItem = 0;
    for (TStoredResponse& stored : FStore->Rows(fCand->fCandRef, fShownStation, FShownPerson)) {
        const TCandResp& row = *stored.Row;
        const int itemNo = row.fQuestionNo;
        // Stored numbers count from 1 and definitions from 0: question 3, response 2 is looked up
        // as item 2, response 1. Question 0 marks a special, which is looked up on the station
        // itself.
        const TCustomOSCEItem* item = itemNo > 0 ? station->Find(person, itemNo - 1) : nullptr;
        const TCustomOSCEResponse* response =
            itemNo > 0 ? (item != nullptr ? FindResponse(item->Responses(), row.fResponseNo - 1) : nullptr)
                       : FindSpecial(*station, person, row.fResponseNo - 1);
        if ((itemNo > 0 && item == nullptr) || response == nullptr) {
            // With exam 5, station 2 and question 3, an item that is not defined is named E5S2I3,
            // and response 1 not defined within it E5S2I3R1.
            const QString key =
                item == nullptr && itemNo > 0
                    ? QStringLiteral("E%1S%2I%3").arg(examNo).arg(fShownStation).arg(itemNo)
                    : QStringLiteral("E%1S%2I%3R%4").arg(examNo).arg(fShownStation).arg(itemNo).arg(row.fResponseNo);
            // Yes leaves out this one row and goes on; No ends the loading but keeps the rows
            // added so far.
            if (AskMissingDefinition(key)) {
                continue;
            }
            break;
        }
        // A header is added when the question number changes, so the rows must arrive grouped by
        // question or headers would repeat. Specials get none.
        if (itemNo != 0 && itemNo != previousItem) {
            QString header = GetTextLine(item->fText, cut);
            if (header.isEmpty()) {
                header = terms.QuestionLabel + QLatin1Char(' ') + QString::number(itemNo);
            }
            AddHeaderRow(header);
        }
        previousItem = itemNo;
        // The grid works on a merged copy of its own, which AddResponseRow hands to FRows to keep
        // for as long as the row is shown.
        auto owned = std::make_unique<TCandRespItem>();
        owned->Assign(row);
        owned->Assign(*response);
        owned->ResponseDesc = GetTextLine(response->fText, cut);
        if (owned->ResponseDesc.isEmpty()) {
            owned->ResponseDesc = itemNo == 0 ? QStringLiteral("Special ") + QString::number(row.fResponseNo)
                                              : terms.ItemLabel + QLatin1Char(' ') + QString::number(row.fResponseNo);
        }
        ApplyGradeKind(*owned, response->fKind, AllowGradeChange());
        // The plain pointer is taken beforehand, because owned is moved from in the call below and
        // the order in which arguments are evaluated is not fixed.
        TCandRespItem* shown = owned.get();
        AddResponseRow(shown, std::move(owned), stored.Id, itemNo);
    }
    fFilling = false;
    if (FRows.empty()) {
        ShowNoData();
        return;
    }
    UpdateReadOnly();
    FinishFill();
}

void TfrmViewResp::ClearGrid()
{
    // The combo goes first: its handler reads the item of its row, and those items are destroyed
    // with FRows.
    HideCombo();
    // The span that ShowNoData lays across the four columns must not remain for the rows that
    // follow.
    FUi->sgResponses->clearSpans();
    FUi->sgResponses->setRowCount(0);
    FRows.clear();
    fErrorRow = -1;
    // Starts from the sheet's column count, or 0 without a sheet definition, and grows in
    // AddResponseRow when a response has more boxes.
    fMaxResps = fOSCE != nullptr && fOSCE->fSheetDef ? fOSCE->fSheetDef->fNoOfColumns : 0;
    fRespDecimals = false;
    fFirstIn = true;
}

void TfrmViewResp::AddHeaderRow(const QString& text)
{
    TTwStringGrid* grid = FUi->sgResponses;
    const int row = grid->rowCount();
    grid->insertRow(row);
    auto* cell = new QTableWidgetItem(text);
    cell->setFlags(Qt::ItemIsEnabled);
    grid->setItem(row, colDesc, cell);
    for (int col = colBoxes; col <= colScore; ++col) {
        auto* empty = new QTableWidgetItem();
        empty->setFlags(Qt::ItemIsEnabled);
        grid->setItem(row, col, empty);
    }
    // An entry without an item marks a header. It keeps FRows in step with the grid, and code that
    // goes through the rows must test Item for null.
    FRows.push_back(TGridRow {});
}

// The item must not be null. owned holds it when this window made the copy and is empty while
// scanning, when the question list owns it. An id of 0 means there is no stored row to save to.
void TfrmViewResp::AddResponseRow(TCandRespItem* item, std::unique_ptr<TCandRespItem> owned, qint64 id, int itemNo)
{
    TTwStringGrid* grid = FUi->sgResponses;
    const int row = grid->rowCount();
    grid->insertRow(row);
    const Qt::ItemFlags fixed = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    // Only scanned responses may be edited; the others are shown for reading.
    const Qt::ItemFlags editable = item->Scanned ? fixed | Qt::ItemIsEditable : fixed;
    const QString score = FormatGridScore(item->Score);
    const QPair<QString, Qt::ItemFlags> cells[] = {
        {item->ResponseDesc, fixed}, {item->Responses, fixed}, {item->Text, editable}, {score, editable}};
    for (int col = colDesc; col <= colScore; ++col) {
        auto* cell = new QTableWidgetItem(cells[col].first);
        cell->setFlags(cells[col].second);
        grid->setItem(row, col, cell);
    }
    TGridRow gridRow;
    gridRow.Item = item;
    gridRow.Owned = std::move(owned);
    gridRow.Id = id;
    gridRow.ItemNo = itemNo;
    // What the cells show now, kept to recognise edits later. ShownValue holds the score in full,
    // as the cell text is rounded.
    gridRow.ShownText = item->Text;
    gridRow.ShownScore = score;
    gridRow.ShownValue = item->Score;
    FRows.push_back(std::move(gridRow));
    fMaxResps = std::max(fMaxResps, item->BoxCount());
    const QChar separator = FixedNumberFormat().decimalPoint().at(0);
    for (const QString& boxScore : item->ScoreList) {
        // One box score with decimals is enough to set the mark, which ColumnWidths receives
        // together with the largest box count.
        fRespDecimals = fRespDecimals || boxScore.contains(separator);
    }
    // Keeps the first row in error only, which is where GoToErrorOrFirst puts the cursor.
    if (fErrorRow < 0 && item->Scanned && TCandResp::IsErrorInResponse(item->Text)) {
        fErrorRow = row;
    }
}

void TfrmViewResp::ShowNoData()
{
    TTwStringGrid* grid = FUi->sgResponses;
    fFilling = true;
    ClearGrid();
    grid->insertRow(0);
    auto* cell = new QTableWidgetItem(QStringLiteral("No data for this ") + CurrentExamTerms().StationLabel);
    cell->setFlags(Qt::ItemIsEnabled);
    grid->setItem(0, colDesc, cell);
    grid->setSpan(0, colDesc, 1, 4);
    FRows.push_back(TGridRow {});
    fFilling = false;
    // The message row stays in the grid but has no entry in FRows, so it is neither editable nor
    // counted or saved, and later calls of UpdateReadOnly leave the grid disabled.
    FRows.clear();
    grid->setEnabled(false);
    FUi->lbPanel1->clear();
    FUi->lbPanel2->clear();
    UpdatePanelWidths();
}

void TfrmViewResp::FinishFill()
{
    // The cast relies on the delegate that the constructor installs.
    auto* delegate = static_cast<TRespGridDelegate*>(FUi->sgResponses->itemDelegate());
    delegate->SetNoOfColumns(fOSCE != nullptr && fOSCE->fSheetDef ? fOSCE->fSheetDef->fNoOfColumns : 0);
    // The widths come before the cursor, because selecting a cell lays the combo over it at its
    // present size.
    UpdateColumnWidths();
    UpdateTotals();
    GoToErrorOrFirst();
}

void TfrmViewResp::GoToErrorOrFirst()
{
    TTwStringGrid* grid = FUi->sgResponses;
    // Makes the next error search include the current row, since the cursor may already stand on
    // an error.
    fFirstIn = true;
    FUi->tbbNextError->setEnabled(true);
    FUi->tbbPrevError->setEnabled(true);
    int row = fErrorRow;
    // Without an error the first response that has a score is chosen; if there is none, the
    // selection is left as it is.
    for (int r = 0; row < 0 && r < int(FRows.size()); ++r) {
        if (FRows[std::size_t(r)].Item != nullptr && !CellText(r, colScore).isEmpty()) {
            row = r;
        }
    }
    if (row >= 0) {
        grid->setCurrentCell(row, colScore);
        grid->scrollToItem(grid->item(row, colScore), QAbstractItemView::PositionAtCenter);
    }
}

QString TfrmViewResp::CandidatePanelText(int stationNo) const
{
    const TExamSettings& terms = CurrentExamTerms();
    const QString number = fCand != nullptr ? fCand->fCandNo : QString();
    const QString name = fCand != nullptr ? fCand->fCandName : QString();
    return terms.CandLabel + QStringLiteral(" No. ") + number + QStringLiteral(" - ") + name + QStringLiteral(",  ")
           + terms.StationLabel + QStringLiteral(" No. ") + QString::number(stationNo);
}

QString TfrmViewResp::RowName(const TGridRow& row) const
{
    // Names the row for the save, for example the question label with 3 and the item label with 1,
    // or "Special 2" for a row without a question.
    const TExamSettings& terms = CurrentExamTerms();
    const int response = row.Item != nullptr ? row.Item->ResponseNo : 0;
    const QString where = row.ItemNo == 0 ? QStringLiteral("Special ") + QString::number(response)
                                          : terms.QuestionLabel + QLatin1Char(' ') + QString::number(row.ItemNo)
                                                + QStringLiteral(", ") + terms.ItemLabel + QLatin1Char(' ')
                                                + QString::number(response);
    return CandidatePanelText(fShownStation) + QStringLiteral(", ") + where;
}

// --- totals and layout ---------------------------------------------------------------------------------------------

void TfrmViewResp::UpdateTotals()
{
    QList<TRespTotalRow> rows;
    for (int r = 0; r < int(FRows.size()); ++r) {
        if (const TCandRespItem* item = FRows[std::size_t(r)].Item) {
            // RowScore supplies the unrounded score, so the totals do not gather the rounding of
            // the cells.
            rows.append({RowScore(r), item->ScoringEnabled(), item->InitialScore, item->Grade});
        }
    }
    const TRespTotals totals = Totals(rows);
    const TExamSettings& terms = CurrentExamTerms();
    FUi->lbPanel1->setText(terms.StationLabel + QStringLiteral(" Score:  ")
                           + terms.Print(float(totals.Score), ppStatsRaw, {}));
    FUi->lbPanel2->setText(totals.HasGrade
                               ? QStringLiteral("Grade:  ") + terms.Print(float(totals.Grade), ppStatsGrade, {})
                               : QStringLiteral("No Grade"));
    UpdatePanelWidths();
}

// A cell shows 6 significant digits. While its text is still the one shown at loading, the full
// value counts: 12.34567 appears as 12.3457 but adds 12.34567. Once edited, the number in the cell
// counts.
std::optional<double> TfrmViewResp::RowScore(int row) const
{
    const TGridRow& gridRow = FRows[std::size_t(row)];
    const QString cell = CellText(row, colScore);
    if (gridRow.Item != nullptr && !cell.isEmpty() && cell == gridRow.ShownScore) {
        return gridRow.ShownValue;
    }
    return ScoreCellValue(cell);
}

void TfrmViewResp::UpdatePanelWidths()
{
    // In a bar 1000 pixels wide each filled panel takes 200; an empty one is hidden and leaves its
    // room free.
    const int fifth = FUi->sbInfo->width() / 5;
    for (QLabel* panel : {FUi->lbPanel1, FUi->lbPanel2}) {
        panel->setFixedWidth(panel->text().isEmpty() ? 0 : fifth);
        panel->setVisible(!panel->text().isEmpty());
    }
}

void TfrmViewResp::UpdateColumnWidths()
{
    TTwStringGrid* grid = FUi->sgResponses;
    int available = grid->viewport()->width();
    const std::array<int, 4> widths = ColumnWidths(available, grid->showGrid() ? 1 : 0, fMaxResps, fRespDecimals);
    for (int col = colDesc; col <= colScore; ++col) {
        grid->setColumnWidth(col, widths[std::size_t(col)]);
    }
    // The open combo has to follow the new cell geometry; PlaceCombo rebuilds it from the cell
    // texts, so no choice is lost.
    if (grid->currentColumn() == colText || grid->currentColumn() == colScore) {
        PlaceCombo();
    }
}

void TfrmViewResp::resizeEvent(QResizeEvent* event)
{
    TfrmBaseSizeableDialog::resizeEvent(event);
    UpdateColumnWidths();
    UpdatePanelWidths();
}

// --- errors --------------------------------------------------------------------------------------------------------

bool TfrmViewResp::FindError(bool forward, bool fromCurrent)
{
    TTwStringGrid* grid = FUi->sgResponses;
    const int count = int(FRows.size());
    const int current = grid->currentRow();
    // With row 4 current, Next starts at 5 and Previous at 3, or both at 4 when the current row
    // counts. Without a current row, a search that includes it starts at the first or the last
    // row.
    int row = forward ? (fromCurrent ? std::max(current, 0) : current + 1)
                      : (fromCurrent ? (current < 0 ? count - 1 : current) : current - 1);
    for (; row >= 0 && row < count; row += forward ? 1 : -1) {
        const TCandRespItem* item = FRows[std::size_t(row)].Item;
        // Tests the text in the cell and not the item's, so an error already corrected in the grid
        // is passed over.
        if (item != nullptr && item->Scanned && TCandResp::IsErrorInResponse(CellText(row, colText))) {
            grid->setCurrentCell(row, colScore);
            const QRect shown = grid->visualItemRect(grid->item(row, colScore));
            if (!grid->viewport()->rect().contains(shown)) {
                grid->scrollToItem(grid->item(row, colScore), QAbstractItemView::PositionAtCenter);
            }
            return true;
        }
    }
    // The selection has not moved in this case.
    return false;
}

void TfrmViewResp::NavigateError(bool forward)
{
    // The first press after a fill may find the row the cursor is on; later presses move past it.
    const bool found = FindError(forward, fFirstIn);
    fFirstIn = false;
    QToolButton* pressed = forward ? FUi->tbbNextError : FUi->tbbPrevError;
    QToolButton* other = forward ? FUi->tbbPrevError : FUi->tbbNextError;
    // The button pressed goes off when nothing more lies in its direction. A hit turns the other
    // one on again, as there may now be errors behind the cursor.
    pressed->setEnabled(found);
    if (found) {
        other->setEnabled(true);
    }
}

void TfrmViewResp::tbbNextErrorClick()
{
    NavigateError(true);
}

void TfrmViewResp::tbbPrevErrorClick()
{
    NavigateError(false);
}

// --- candidates ----------------------------------------------------------------------------------------------------

void TfrmViewResp::ApplyCandidateLock()
{
    fLockMessage.clear();
    if (fCandidateLock && fCand != nullptr) {
        // A non-empty message locks the candidate and is shown as a warning, unless the exam is
        // read-only anyway. Without a callback no candidate is locked.
        fLockMessage = fCandidateLock(*fCand);
        if (!fLockMessage.isEmpty() && !fExamReadOnly) {
            TMessageBox::Warning(this, fLockMessage);
        }
    }
    UpdateReadOnly();
}

void TfrmViewResp::UpdateCandidateButtons()
{
    const bool rows = fCandTable != nullptr && fCandTable->Active() && !fCandTable->IsEmpty();
    // Record numbers count from 1, so Previous is off on record 1 and Next on the last record.
    FUi->tbbPrevCand->setEnabled(rows && fCandTable->RecNo() > 1);
    FUi->tbbNextCand->setEnabled(rows && fCandTable->RecNo() < fCandTable->RecordCount());
}

void TfrmViewResp::MoveCandidate(bool forward)
{
    // Saving comes first because the load below overwrites fCand, whose reference the save needs.
    // A failed save keeps the candidate.
    if (fCandTable == nullptr || fCand == nullptr || !SaveShown()) {
        return;
    }
    const int before = fCandTable->RecNo();
    if (forward) {
        fCandTable->Next();
    } else {
        fCandTable->Prior();
    }
    // At either end of the table the record number stays the same and nothing is reloaded.
    if (fCandTable->RecNo() != before) {
        // fCand is the caller's object and is refilled in place, so the caller sees the candidate
        // moved to.
        fCand->LoadFromFile(fCandTable);
        ApplyCandidateLock();
        // The station tabs stay as they are; only the persons and responses are loaded again for
        // the new candidate.
        StationChange();
    }
    UpdateCandidateButtons();
}

void TfrmViewResp::tbbNextCandClick()
{
    MoveCandidate(true);
}

void TfrmViewResp::tbbPrevCandClick()
{
    MoveCandidate(false);
}

// --- saving --------------------------------------------------------------------------------------------------------

bool TfrmViewResp::SaveShown()
{
    // True means that the caller may move on, also when there is nothing to save; false comes only
    // from a save that failed.
    if (fScanning || FormReadOnly() || FStore == nullptr || fCand == nullptr) {
        return true;
    }
    QList<TResponseEdit> edits;
    for (int r = 0; r < int(FRows.size()); ++r) {
        const TGridRow& row = FRows[std::size_t(r)];
        const QString text = CellText(r, colText);
        const QString score = CellText(r, colScore);
        // Rows shown unchanged are left alone: the grid shows a score to 6 significant digits only.
        if (row.Item == nullptr || row.Id == 0 || (text == row.ShownText && score == row.ShownScore)) {
            continue;
        }
        TResponseEdit edit;
        edit.Id = row.Id;
        edit.Name = RowName(row);
        edit.Text = text;
        // A cell without a usable number leaves the score of the edit unset.
        if (const std::optional<double> value = ScoreCellValue(score)) {
            edit.Score = float(*value);
        }
        edits.append(edit);
    }
    if (edits.isEmpty()) {
        return true;
    }
    try {
        FStore->Save(fCand->fCandRef, edits);
    } catch (const ETwError& error) {
        ShowException(this, error);
        return false;
    } catch (const std::exception& error) {
        TMessageBox::Error(this, QString::fromLocal8Bit(error.what()));
        return false;
    }
    // The saved cells become the new starting point, so the next save passes over them unless they
    // are edited again.
    for (int r = 0; r < int(FRows.size()); ++r) {
        TGridRow& row = FRows[std::size_t(r)];
        // Must come before ShownScore is replaced. After an edit from 2 to 3, RowScore sees a
        // changed cell and returns 3; with ShownScore already "3" it would take the cell as
        // unchanged and return the old 2.
        row.ShownValue = RowScore(r).value_or(row.ShownValue);
        row.ShownText = CellText(r, colText);
        row.ShownScore = CellText(r, colScore);
    }
    return true;
}

void TfrmViewResp::AcceptDialog()
{
    HideCombo();
    if (!fScanning) {
        // A failed save leaves the dialog open, with the edits still in the grid.
        if (SaveShown()) {
            TfrmBaseSizeableDialog::AcceptDialog();
        }
        return;
    }
    if (!FormReadOnly()) {
        fFirstIn = true;
        // Without a current row the forward search begins at row 0 and so covers the whole sheet.
        FUi->sgResponses->setCurrentCell(-1, -1);
        const bool errors = FindError(true, true) || FindError(false, true);
        // After No the dialog stays open with the cursor on the error that FindError selected.
        if (errors
            && TMessageBox::Show(this,
                                 QMessageBox::Critical,
                                 QString(),
                                 QStringLiteral("This sheet still has data errors.\r\nSave anyway?"),
                                 QMessageBox::Yes | QMessageBox::No)
                   != QMessageBox::Yes) {
            return;
        }
        // The items belong to the caller's list and are written only here, so Cancel leaves the
        // list untouched. A cell without a score is stored as 0.
        for (int r = 0; r < int(FRows.size()); ++r) {
            if (TCandRespItem* item = FRows[std::size_t(r)].Item) {
                item->Text = CellText(r, colText);
                item->Score = float(RowScore(r).value_or(0));
            }
        }
    }
    TfrmBaseSizeableDialog::AcceptDialog();
}

// --- cells and the check combo -------------------------------------------------------------------------------------

QString TfrmViewResp::CellText(int row, int col) const
{
    const QTableWidgetItem* cell = FUi->sgResponses->item(row, col);
    return cell != nullptr ? cell->text() : QString();
}

void TfrmViewResp::SetCellText(int row, int col, const QString& text)
{
    if (QTableWidgetItem* cell = FUi->sgResponses->item(row, col)) {
        // Raises cellChanged, so the totals are updated as well unless a fill is under way.
        cell->setText(text);
    }
}

bool TfrmViewResp::IsEditableCell(int row, int col) const
{
    return row >= 0 && row < int(FRows.size()) && (col == colText || col == colScore)
           && FRows[std::size_t(row)].Item != nullptr && FRows[std::size_t(row)].Item->Scanned;
}

void TfrmViewResp::HideCombo()
{
    cbxResponses->hide();
    // Row -1 makes ComboChanged ignore a signal that arrives after the combo was put away.
    fComboRow = -1;
    fComboCol = -1;
}

void TfrmViewResp::PlaceCombo()
{
    TTwStringGrid* grid = FUi->sgResponses;
    const int row = grid->currentRow();
    const int col = grid->currentColumn();
    if (FormReadOnly() || !IsEditableCell(row, col)) {
        HideCombo();
        return;
    }
    const TCandRespItem& item = *FRows[std::size_t(row)].Item;
    // Where several marks can count, the combo offers check boxes; otherwise exactly one entry is
    // chosen.
    const bool several = item.MultiMark || item.TakeLast;
    fComboRow = row;
    fComboCol = col;
    // Filling the combo must not reach ComboChanged, which would write half-built values into the
    // cells.
    const QSignalBlocker block(cbxResponses);
    cbxResponses->Clear();
    cbxResponses->SetCheckCombo(several);
    QStringList values;
    // A response of one box offers no mark as well.
    if (item.BoxCount() <= 1) {
        cbxResponses->addItem(QString());
        values.append(QStringLiteral("0"));
    }
    for (int box = 0; box < item.BoxCount(); ++box) {
        const QString score = UserScore(item.ScoreList.at(box));
        const QString text = box < item.TextList.size() ? item.TextList.at(box) : QString();
        // A plain combo on the score column lists scores; in the other cases it lists the box
        // texts. The values run parallel to the entries either way.
        cbxResponses->addItem(!several && col == colScore ? score : text);
        values.append(score);
    }
    cbxResponses->SetValues(values);
    // The marks are set through the caption, since boxes may share a score. Only the plain combo
    // on the score column is set by its value.
    if (col == colText || several) {
        cbxResponses->SetCaption(CellText(row, colText));
    } else {
        cbxResponses->SetValue(CellText(row, colScore));
    }
    cbxResponses->setGeometry(grid->visualItemRect(grid->item(row, col)));
    cbxResponses->show();
}

void TfrmViewResp::ComboAggregate(QString& value)
{
    // The combo can ask for its value while no row is assigned to it; the current row is taken
    // then.
    const int row = fComboRow >= 0 ? fComboRow : FUi->sgResponses->currentRow();
    const bool takeLast = IsEditableCell(row, colScore) && FRows[std::size_t(row)].Item->TakeLast;
    QList<double> chosen;
    const QStringList values = cbxResponses->Values();
    for (int i = 0; i < cbxResponses->count(); ++i) {
        if (cbxResponses->GetChecked(i) && i < values.size()) {
            // Gathers the scores of the checked entries in list order: checks on boxes worth 1 and
            // 3 pass 1, 3 to ChoiceValue, which also learns whether the last one counts.
            chosen.append(UserNumberFormat().toDouble(values.at(i)));
        }
    }
    value = CurrentExamTerms().Print(float(ChoiceValue(chosen, takeLast)), ppRaw, {});
}

void TfrmViewResp::ComboChanged()
{
    if (fComboRow < 0 || fComboCol < 0) {
        return;
    }
    const int row = fComboRow;
    // Text and score always change together, whichever of the two cells the combo covers, so the
    // row does not show marks that disagree with its score.
    const TCandRespItem& item = *FRows[std::size_t(row)].Item;
    const bool several = cbxResponses->CheckCombo();
    const QString value = cbxResponses->Value();
    if (fComboCol == colScore) {
        SetCellText(row, colScore, value);
        if (several || cbxResponses->currentIndex() < 0) {
            SetCellText(row, colText, cbxResponses->Caption());
        } else {
            // In a row of one box, entry 0 gives box -1 and an empty text, and entry 1 gives box
            // 0. With more boxes the entry number is the box number.
            const int offset = item.BoxCount() <= 1 ? 1 : 0;
            const int box = cbxResponses->currentIndex() - offset;
            SetCellText(row, colText, box >= 0 && box < item.TextList.size() ? item.TextList.at(box) : QString());
        }
    } else {
        SetCellText(row, colText, cbxResponses->Caption());
        SetCellText(row, colScore, value);
    }
    UpdateTotals();
    // The delegate receives both cell texts of a row, so cells whose own text did not change may
    // need drawing again too.
    FUi->sgResponses->viewport()->update();
}

bool TfrmViewResp::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == FUi->sgResponses) {
        // Returning true swallows the key before the grid could start an edit with it.
        if (event->type() == QEvent::KeyPress && TRespGridDelegate::IsIgnoredKey(*static_cast<QKeyEvent*>(event))) {
            return true;
        }
        // Brings the totals up to date when the focus leaves the grid, except during a fill, when
        // FRows is still incomplete.
        if (event->type() == QEvent::FocusOut && !fFilling) {
            UpdateTotals();
        }
    }
    return TfrmBaseSizeableDialog::eventFilter(watched, event);
}
