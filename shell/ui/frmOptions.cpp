/*
 * Moves option values between the session, a working record (FState) and the controls of a paged
 * modal dialog. Each show event refreshes captions, loads the record from the session, copies it
 * into the controls and rebuilds the tree, in that order. Fonts and the background colour are
 * edited straight in the record; the other values stay in their controls until ReadControls
 * gathers them. OK copies the record into the session, confirms the scanning pages and saves, and
 * a scope guard puts the session back when a step fails. Tree nodes and stacked widgets are tied
 * together by the TOptionPage number, which indexes FPages.
 */
#include "shell/ui/frmOptions.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFileDialog>
#include <QFontDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QSlider>
#include <QSplitter>
#include <QStackedWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "foundation/DatabaseIniFile.h"
#include "foundation/StandardFolders.h"
#include "foundation/ui/ErrorDetails.h"
#include "foundation/ui/MessageBox.h"
#include "foundation/ui/fraButtons.h"
#include "data/User.h"
#include "data/dmOSCEADOData.h"
#include "data/ui/frmDataLink.h"
#include "model/Globals.h"
#include "model/OSCE.h"
#include "scanning/ui/ScanningPort.h"
#include "shell/OptionsState.h"
#include "shell/ui/frmOSCEMain.h"

namespace
{
    // Item data that ties a tree node to its page. Page nodes hold their TOptionPage value, root
    // nodes hold -1, and NodeSelected ignores negative values.
    constexpr int PageRole = Qt::UserRole;

    const QString LogoFilter = QStringLiteral("Bitmap Files (*.bmp);;JPEG Files (*.jpg);;Windows Metafiles (*.wmf)");

    // Gives the dialog its real modal choosers. Pickers() returns the stored set by reference, so
    // a caller can replace single entries before a button uses them.
    TOptionsPickers DefaultPickers()
    {
        TOptionsPickers pickers;
        pickers.Folder = [](QWidget* parent, const QString& caption, const QString& folder) {
            return QFileDialog::getExistingDirectory(parent, caption, folder);
        };
        pickers.Logo = [](QWidget* parent, const QString& fileName, const QString& filter) {
            return QFileDialog::getOpenFileName(parent, QString(), fileName, filter);
        };
        pickers.Font = [](QWidget* parent, const QFont& font) -> std::optional<QFont> {
            bool ok = false;
            const QFont chosen = QFontDialog::getFont(&ok, font, parent, QString(), QFontDialog::ScalableFonts);
            // On cancel QFontDialog returns the font it started with, so the flag is what
            // separates a cancelled choice from picking the same font again.
            return ok ? std::optional<QFont>(chosen) : std::nullopt;
        };
        pickers.Colour = [](QWidget* parent, const QColor& colour) { return QColorDialog::getColor(colour, parent); };
        pickers.DataLink = [](QWidget* parent, const QString& fileName) {
            TfrmDataLink editor(fileName, parent);
            return editor.exec() == QDialog::Accepted;
        };
        return pickers;
    }

    // An index outside the list clears the selection instead of being clamped to a neighbour: with
    // three entries, 2 selects the last one, while 3 or -1 leaves the box blank. ReadControls then
    // reads a blank box back as -1.
    void SelectEntry(QComboBox* list, int index)
    {
        list->setCurrentIndex(index >= 0 && index < list->count() ? index : -1);
    }

    // Paints a control through its style sheet, since a palette colour may be ignored by the
    // platform style. The name has the form #rrggbb, so pure red gives "background-color:
    // #ff0000;" and any alpha is dropped.
    void Swatch(QWidget* control, const QColor& colour)
    {
        control->setStyleSheet(QStringLiteral("background-color: %1;").arg(colour.name()));
    }
} // namespace

TfrmOptions::TfrmOptions(QWidget* parent)
    : TfrmBaseDialog(parent)
    , FState(std::make_unique<TOptionsState>())
    , FPickers(DefaultPickers())
    , tvOptions(new QTreeWidget(this))
    , pgcConfigure(new QStackedWidget(this))
    , btnDefaults(new QPushButton(QStringLiteral("Defaults"), this))
    , fraButtons(new TfraButtons(this))
{
    setObjectName(QStringLiteral("frmOptions"));
    setWindowTitle(QStringLiteral("Options"));
    tvOptions->setObjectName(QStringLiteral("tvOptions"));
    tvOptions->header()->hide();
    tvOptions->setSelectionBehavior(QAbstractItemView::SelectRows);
    tvOptions->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tvOptions->setMinimumWidth(170);
    pgcConfigure->setObjectName(QStringLiteral("pgcConfigure"));
    btnDefaults->setObjectName(QStringLiteral("btnDefaults"));
    // Keeps the Enter key from pressing "Defaults" when the focus passes over it; Qt makes push
    // buttons in a dialog auto-default otherwise.
    btnDefaults->setAutoDefault(false);

    // The page builders create the controls that the rest of the constructor uses: btnViewLog is
    // connected below, and the three scanning group boxes are handed to the scanning port. The
    // first page built also becomes the stack's current one. Values and most term-dependent
    // captions wait for showEvent.
    BuildFoldersPage();
    BuildSecurityPage();
    BuildExamsPage();
    BuildQuestionsPage();
    BuildStatisticsPage();
    BuildFontsPage();
    BuildNamesPage();
    BuildHeaderPage();
    BuildCoverPage();
    BuildExaminersPage();
    BuildScanningPages();
    BuildGeneralPage();

    auto* body = new QHBoxLayout;
    body->addWidget(tvOptions);
    body->addWidget(pgcConfigure, 1);
    auto* foot = new QHBoxLayout;
    foot->addWidget(btnDefaults);
    foot->addStretch(1);
    foot->addWidget(fraButtons);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(body, 1);
    layout->addLayout(foot);

    connect(tvOptions, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* node) { NodeSelected(node); });
    connect(btnDefaults, &QPushButton::clicked, this, &TfrmOptions::DefaultsClicked);
    connect(btnViewLog, &QPushButton::clicked, this, [this] {
        try {
            Globals().ViewAuditLog(0);
        } catch (const std::exception& error) {
            ShowException(error);
        }
    });

    // The scanning windows' pages live in their group boxes; without the scanning windows they are not listed.
    if (IScanningPort* port = ScanningPort()) {
        TScanOptionsStore store;
        // The false argument fetches the named connection without opening it, so constructing the
        // dialog does not itself trigger a database connection here.
        store.Connection = QSqlDatabase::database(TdmOSCEADOData::dbOSCEMain(), false);
        // The session or its machine settings may be absent, for instance when the dialog is built
        // on its own; the store's Root then keeps its initial value.
        if (TGlobals* session = TGlobals::Instance(); session && session->MachineIni()) {
            store.Root = session->MachineIni()->Root();
        }
        FScanPages = port->CreateOptionPages(gbPort, gbScanner, gbErrorHandling, store);
    }
}

// Defined here because the header only forward-declares TOptionsState and IScanOptionPages, and
// unique_ptr needs the complete types to delete them. Members go before the base class deletes
// child widgets, so FScanPages is destroyed while its group boxes still exist.
TfrmOptions::~TfrmOptions() = default;

bool TfrmOptions::EditTemplate() const
{
    return FEditTemplate;
}

void TfrmOptions::SetEditTemplate(bool value)
{
    FEditTemplate = value;
}

TOSCE* TfrmOptions::OSCE() const
{
    return FOSCE;
}

void TfrmOptions::SetOSCE(TOSCE* osce)
{
    FOSCE = osce;
}

TDatabaseType TfrmOptions::OldDataType() const
{
    return FOldDataType;
}

void TfrmOptions::SetOldDataType(TDatabaseType value)
{
    FOldDataType = value;
}

QString TfrmOptions::OldDatabase() const
{
    return FOldDatabase;
}

// A value set before the dialog is shown does not last: the full load in showEvent replaces it
// with the session's DatabaseDir.
void TfrmOptions::SetOldDatabase(const QString& value)
{
    FOldDatabase = value;
}

TDatabaseType TfrmOptions::NewDataType() const
{
    return FNewDataType;
}

QString TfrmOptions::NewDatabase() const
{
    return FNewDatabase;
}

bool TfrmOptions::BrowsePressed() const
{
    return FBrowsePressed;
}

// Finds the page by the position of the current widget in FPages, as that array is indexed by
// TOptionPage: a match in slot 3 is the page with value 3. The order within the stack plays no
// part. Without a match the folders page is reported.
TOptionPage TfrmOptions::ActivePage() const
{
    const auto found = std::find(FPages.begin(), FPages.end(), pgcConfigure->currentWidget());
    return found == FPages.end() ? opgFolders : static_cast<TOptionPage>(found - FPages.begin());
}

void TfrmOptions::SetActivePage(TOptionPage page)
{
    pgcConfigure->setCurrentWidget(FPages.at(static_cast<std::size_t>(page)));
    // Looks through both tree levels for the node that carries this page. A page without a node is
    // still shown, but the tree selection then stays where it was.
    for (int root = 0; root < tvOptions->topLevelItemCount(); ++root) {
        QTreeWidgetItem* rootNode = tvOptions->topLevelItem(root);
        for (int child = 0; child < rootNode->childCount(); ++child) {
            if (rootNode->child(child)->data(0, PageRole).toInt() == page) {
                tvOptions->setCurrentItem(rootNode->child(child));
            }
        }
    }
    // Called directly because the tree sends no currentItemChanged when the node is already
    // current or the page has no node.
    UpdateDefaults();
}

TExamTemplateOption TfrmOptions::ActiveTemplateOption() const
{
    return OptionPageGroup(ActivePage());
}

bool TfrmOptions::IsPageListed(TOptionPage page) const
{
    return IsOptionPageListed(page, Facts());
}

void TfrmOptions::SetMainWindow(TfrmOSCEMain* mainWindow)
{
    FMainWindow = mainWindow;
}

TOptionsPickers& TfrmOptions::Pickers()
{
    return FPickers;
}

// The suffix depends on the page in front, not on the control asked about. It equals the object
// name that AddPage gives the page widget.
QString TfrmOptions::GetHashSuffix(QWidget* /*control*/) const
{
    return OptionPageName(ActivePage());
}

TOptionPageFacts TfrmOptions::Facts() const
{
    return OptionPageFacts(FEditTemplate, FOSCE, FScanPages != nullptr);
}

// Runs the whole load again each time the dialog is shown, so edits left in FState by an earlier
// Cancel are overwritten from the session. SetCaptions must precede LoadControls: it refills the
// combined-action list, which drops that list's selection, and ShowState then selects the stored
// entry. The focus page is known only after BuildOptionsTree, hence the page switch at the end.
void TfrmOptions::showEvent(QShowEvent* event)
{
    FBrowsePressed = false;
    if (FScanPages) {
        FScanPages->Initialize();
    }
    SetCaptions();
    LoadControls({});
    BuildOptionsTree();
    TfrmBaseDialog::showEvent(event);
    if (fFocusPage) {
        SetActivePage(*fFocusPage);
        tvOptions->setFocus();
    }
}

void TfrmOptions::SetCaptions()
{
    const TExamSettings& labels = Globals().ExamSettings();
    const TOptionCaptions captions = OptionCaptions(labels, GetCompanyName());
    gbExams->setTitle(captions.ExamsGroup);
    cbShowStyles->setText(captions.ShowStyles);
    cbShowDeleted->setText(captions.ShowDeleted);
    cbAutoExamMaxScore->setText(captions.AutoExamMaxScore);
    gbQuestions->setTitle(captions.QuestionsGroup);
    cbKeepTogether->setText(captions.KeepTogether);
    cbEnhancedScoring->setText(captions.EnhancedScoring);
    cbReadExaminerNo->setText(captions.ReadExaminerNo);
    gbScoring->setTitle(captions.ScoringGroup);
    gbExaminer->setTitle(captions.ExaminerGroup);
    rbSingleExaminer->setText(captions.SingleExaminer);
    rbMultipleExaminers->setText(captions.MultipleExaminers);
    gbRolePlayer->setTitle(captions.RolePlayerGroup);
    rbSingleRolePlayer->setText(captions.SingleRolePlayer);
    rbMultipleRolePlayers->setText(captions.MultipleRolePlayers);
    gbExaminerRolePlayer->setTitle(captions.ExaminerRolePlayerGroup);
    cbLegacyDesigner->setText(captions.LegacyDesigner);
    // Cleared first because the dialog may be shown more than once; adding without clearing would
    // repeat the entries and shift nothing back to the stored index range.
    cbExaminerRolePlayerAction->clear();
    cbExaminerRolePlayerAction->addItems(CombinedActionEntries(labels));
}

// An empty set of groups means everything. Only such a full load takes the session's database
// folder as the old database, which AcceptDialog later hands on as the new one.
void TfrmOptions::LoadControls(TExamTemplateOptions groups)
{
    TGlobals& session = Globals();
    LoadOptionsState(session, groups, *FState);
    if (groups.IsEmpty()) {
        FOldDatabase = session.DatabaseDir();
    }
    ShowState(groups);
}

// Copies the record into the controls. With an empty set it fills all of them; with {etoFonts},
// say, it touches just the four font boxes, so unsaved input on other pages survives "Defaults".
void TfrmOptions::ShowState(TExamTemplateOptions groups)
{
    const TOptionsState& state = *FState;
    const bool all = groups.IsEmpty();
    const auto wanted = [all, groups](TExamTemplateOption group) { return all || groups.Contains(group); };
    if (all) {
        const TGlobals& session = Globals();
        edImportDir->setText(state.ImportDir);
        edExportDir->setText(state.ExportDir);
        cbLogon->setChecked(state.Logon);
        cbLogon->setEnabled(LogonEditable(session.Logon(), session.User().fPrivileges.fCanEditUser));
        cbAudit->setChecked(state.AuditEnabled);
        // Set explicitly because toggled is sent only on a change: an unticked box that is set to
        // unticked again would leave the button enabled. The same holds for pnlCompress below.
        btnViewLog->setEnabled(state.AuditEnabled);
        cbShowScanSummary->setChecked(state.ShowScanSummary);
        cbCompress->setChecked(state.Compression.Enabled);
        // Comes after the tick is set, because ticking can make CompressToggled choose the default
        // entry; this line then puts the stored choice in its place.
        SelectEntry(cbCompressAction, state.Compression.ActionIndex);
        seCompressSize->setValue(state.Compression.SizeMB);
        pnlCompress->setEnabled(state.Compression.Enabled);
        cbShowStyles->setChecked(state.ShowStyles);
        cbShowDeleted->setChecked(state.DeletedVisible);
        cbShowDeleted->setEnabled(session.UserLevel() == ulAdministrator);
        cbAutoExamMaxScore->setChecked(state.AutoExamMaxScore);
        cbEnhancedScoring->setChecked(state.EnhancedScoring);
        cbAllowGradeChange->setChecked(state.AllowGradeChange);
        ShowDesignerColour();
        tbShading->setValue(state.ShadingPosition);
        // A slider at 0 that is given position 0 sends no valueChanged, so the sample is painted
        // here as well as from the signal.
        ShowShading();
        cbPointMeasure->setChecked(state.PointMeasure);
    }
    if (wanted(etoQuestions)) {
        cbKeepTogether->setChecked(state.KeepTogether);
        cbStripSpaces->setChecked(state.StripSpaces);
        seQuestionIndent->setValue(state.QuestionIndent);
        seResponseIndent->setValue(state.ResponseIndent);
    }
    if (wanted(etoFonts)) {
        for (int index = 0; index < static_cast<int>(edFonts.size()); ++index) {
            ShowFont(index);
        }
    }
    if (wanted(etoNames)) {
        for (std::size_t index = 0; index < edNames.size(); ++index) {
            edNames.at(index)->setText(state.Names.at(index));
        }
    }
    if (wanted(etoHeader)) {
        for (std::size_t index = 0; index < edHeaderLabels.size(); ++index) {
            edHeaderLabels.at(index)->setText(state.HeaderLabels.at(index));
        }
    }
    if (wanted(etoCover)) {
        edLogoFile->setText(state.LogoFile);
        edAdditionalText->setText(state.AdditionalText);
    }
    if (wanted(etoExaminers)) {
        cbReadExaminerNo->setChecked(state.ReadExaminerNo);
        (state.MultipleExaminers ? rbMultipleExaminers : rbSingleExaminer)->setChecked(true);
        SelectEntry(cbExaminerAction, state.ExaminerAction);
        (state.MultipleRolePlayers ? rbMultipleRolePlayers : rbSingleRolePlayer)->setChecked(true);
        SelectEntry(cbRolePlayerAction, state.RolePlayerAction);
        SelectEntry(cbExaminerRolePlayerAction, state.ExaminerRolePlayerAction);
        const bool rolePlayers = RolePlayerGroupsShown(Facts());
        gbRolePlayer->setVisible(rolePlayers);
        gbExaminerRolePlayer->setVisible(rolePlayers);
        // The radio buttons and the check box are connected through clicked, which setChecked does
        // not send. The enabled states must therefore be worked out here, once all the values the
        // rule reads are in place.
        ApplyExaminerRule();
    }
    if (wanted(etoGeneral)) {
        cbLegacyDesigner->setChecked(state.LegacyDesigner);
    }
}

// Reads every control, including those on pages that are not listed or are disabled, so the
// controls must have been filled by ShowState before. Combo boxes without a selection give -1.
void TfrmOptions::ReadControls(TOptionsState& state) const
{
    // The fonts and the background colour are kept in the record by their choosers.
    state.ImportDir = edImportDir->text();
    state.ExportDir = edExportDir->text();
    state.Logon = cbLogon->isChecked();
    state.AuditEnabled = cbAudit->isChecked();
    state.ShowScanSummary = cbShowScanSummary->isChecked();
    // The braces fill the structure by position: enabled, action index, size in MB. Changing the
    // member order would mix the values up.
    state.Compression = {cbCompress->isChecked(), cbCompressAction->currentIndex(), seCompressSize->value()};
    state.ShowStyles = cbShowStyles->isChecked();
    state.DeletedVisible = cbShowDeleted->isChecked();
    state.AutoExamMaxScore = cbAutoExamMaxScore->isChecked();
    state.EnhancedScoring = cbEnhancedScoring->isChecked();
    state.AllowGradeChange = cbAllowGradeChange->isChecked();
    state.ShadingPosition = tbShading->value();
    state.KeepTogether = cbKeepTogether->isChecked();
    state.StripSpaces = cbStripSpaces->isChecked();
    state.QuestionIndent = seQuestionIndent->value();
    state.ResponseIndent = seResponseIndent->value();
    state.PointMeasure = cbPointMeasure->isChecked();
    for (std::size_t index = 0; index < edNames.size(); ++index) {
        state.Names.at(index) = edNames.at(index)->text();
    }
    for (std::size_t index = 0; index < edHeaderLabels.size(); ++index) {
        state.HeaderLabels.at(index) = edHeaderLabels.at(index)->text();
    }
    state.LogoFile = edLogoFile->text();
    state.AdditionalText = edAdditionalText->text();
    state.ReadExaminerNo = cbReadExaminerNo->isChecked();
    state.MultipleExaminers = rbMultipleExaminers->isChecked();
    state.ExaminerAction = cbExaminerAction->currentIndex();
    state.MultipleRolePlayers = rbMultipleRolePlayers->isChecked();
    state.RolePlayerAction = cbRolePlayerAction->currentIndex();
    state.ExaminerRolePlayerAction = cbExaminerRolePlayerAction->currentIndex();
    state.LegacyDesigner = cbLegacyDesigner->isChecked();
}

// Rebuilds the tree from the current facts and remembers the page to open first. Signals are
// blocked because clearing and refilling can change the current item, which would make
// NodeSelected switch pages midway. The leading :: picks the free function of the same name
// instead of this method.
void TfrmOptions::BuildOptionsTree()
{
    const TExamSettings& labels = Globals().ExamSettings();
    const TOptionsTree tree = ::BuildOptionsTree(Facts(), labels, FOSCE != nullptr ? FOSCE->fExamNo : 0);
    const QSignalBlocker block(tvOptions);
    tvOptions->setUpdatesEnabled(false);
    const auto resume = qScopeGuard([this] { tvOptions->setUpdatesEnabled(true); });
    tvOptions->clear();
    for (const TOptionsTreeRoot& root : tree.Roots) {
        auto* rootNode = new QTreeWidgetItem(tvOptions, {root.Caption});
        rootNode->setData(0, PageRole, -1);
        for (const TOptionPage page : root.Pages) {
            // Page captions can carry an & as a shortcut mark; a tree item would display it as a
            // plain character, so it is taken out.
            auto* node = new QTreeWidgetItem(rootNode, {OptionPageCaption(page, labels).remove(QLatin1Char('&'))});
            node->setData(0, PageRole, static_cast<int>(page));
        }
        rootNode->setExpanded(true);
    }
    fFocusPage = tree.FocusPage;
}

// A null node arrives when the tree loses its current item, and a root carries -1. In both cases
// the page in front stays.
void TfrmOptions::NodeSelected(QTreeWidgetItem* node)
{
    if (node == nullptr || node->data(0, PageRole).toInt() < 0) {
        return;
    }
    pgcConfigure->setCurrentWidget(FPages.at(static_cast<std::size_t>(node->data(0, PageRole).toInt())));
    UpdateDefaults();
}

void TfrmOptions::ShowFont(int index)
{
    const QFont& font = FState->Fonts.at(static_cast<std::size_t>(index)).Font;
    QLineEdit* box = edFonts.at(static_cast<std::size_t>(index));
    box->setText(FontBoxText(font));
    box->setFont(FontBoxFont(font));
}

// Writes the chosen font into the working record at once, since the read-only box shows just a
// description that ReadControls does not read back. The session sees the font when OK stores the
// record; a cancelled chooser changes nothing.
void TfrmOptions::EditFont(int index)
{
    TStoredFont& working = FState->Fonts.at(static_cast<std::size_t>(index));
    if (const std::optional<QFont> chosen = FPickers.Font(this, working.Font)) {
        working.Font = *chosen;
        ShowFont(index);
        UpdateDefaults();
    }
}

void TfrmOptions::UpdateDefaults()
{
    btnDefaults->setVisible(DefaultsShown(ActivePage(), Facts()));
    btnDefaults->setEnabled(true);
}

// Derives the enabled states from the examiner-number box and the two "multiple" buttons. The
// person groups lie inside gbScoring, so a disabled group also disables its combo box, even if the
// lines below enable that box itself.
void TfrmOptions::ApplyExaminerRule()
{
    const TExaminerControls controls = ExaminerControls(
        cbReadExaminerNo->isChecked(), rbMultipleExaminers->isChecked(), rbMultipleRolePlayers->isChecked());
    for (QWidget* control : {static_cast<QWidget*>(gbScoring),
                             static_cast<QWidget*>(gbExaminer),
                             static_cast<QWidget*>(gbRolePlayer),
                             static_cast<QWidget*>(gbExaminerRolePlayer)}) {
        control->setEnabled(controls.ScoringGroups);
    }
    cbExaminerAction->setEnabled(controls.ExaminerActions);
    cbRolePlayerAction->setEnabled(controls.RolePlayerActions);
    UpdateDefaults();
}

// Replaces one page's values with those of the examination template after a confirmation whose
// preset answer is No. Pages that belong to no template group stop at the first test, before any
// question is asked. The result lands in the record and the controls; the session is written on
// OK.
void TfrmOptions::DefaultsClicked()
{
    const TExamTemplateOption group = ActiveTemplateOption();
    if (group == etoNone
        || TMessageBox::Show(this,
                             QMessageBox::Warning,
                             QString(),
                             QStringLiteral("Are you sure you want to reset current settings to default settings "
                                            "from Exam Template?"),
                             QMessageBox::Yes | QMessageBox::No,
                             QMessageBox::No)
               != QMessageBox::Yes) {
        return;
    }
    try {
        // What was typed on the other pages stays; only the active page takes the template's values.
        ReadControls(*FState);
        LoadTemplateDefaults(Globals(), group, *FState);
        ShowState({group});
        UpdateDefaults();
    } catch (const std::exception& error) {
        ShowException(error);
    }
}

void TfrmOptions::BrowseFolder(QLineEdit* edit, const QString& caption)
{
    const QString folder = FPickers.Folder(this, caption, edit->text());
    if (!folder.isEmpty()) {
        // Brings the path to one form with native separators and a closing one: on Windows
        // "C:/Work/../Import" becomes "C:\Import\". An empty result means cancelled and leaves the
        // edit alone.
        edit->setText(QDir::toNativeSeparators(QDir::cleanPath(folder)) + QDir::separator());
    }
}

void TfrmOptions::BrowseLogo()
{
    const QString fileName = FPickers.Logo(this, edLogoFile->text(), LogoFilter);
    if (!fileName.isEmpty()) {
        edLogoFile->setText(fileName);
    }
}

void TfrmOptions::ChooseDesignerColour()
{
    const QColor colour = FPickers.Colour(this, ColourOfValue(FState->DesignerColor));
    if (colour.isValid()) {
        FState->DesignerColor = ValueOfColour(colour);
        ShowDesignerColour();
    }
}

void TfrmOptions::ShowDesignerColour()
{
    Swatch(btnDesignerColour, ColourOfValue(FState->DesignerColor));
}

void TfrmOptions::ShowShading()
{
    Swatch(pnlShading, ColourOfValue(ShadingColour(tbShading->value())));
}

void TfrmOptions::CompressToggled(bool checked)
{
    pnlCompress->setEnabled(checked);
    if (checked && cbCompressAction->currentIndex() < 0) {
        // The default constant counts from one while the combo box counts from zero, so a default
        // of 1 selects entry 0. An existing choice is kept, and unticking does not clear it.
        cbCompressAction->setCurrentIndex(PictureSizeActionDefault - 1);
    }
}

// Tells the main window for as long as the editor is open. The scope guard withdraws the notice on
// every way out, including an exception from the editor. FBrowsePressed concerns the examination
// database alone and stays set until the next show, even if the dialog is then cancelled, because
// the link file has already been written.
void TfrmOptions::ConfigureDataLink(bool examDatabase)
{
    if (FMainWindow != nullptr) {
        FMainWindow->SetShowingDatabaseConfiguration(true);
    }
    const auto cleared = qScopeGuard([this] {
        if (FMainWindow != nullptr) {
            FMainWindow->SetShowingDatabaseConfiguration(false);
        }
    });
    try {
        const TGlobals& session = Globals();
        const bool written = FPickers.DataLink(this, examDatabase ? session.UDLFileName() : session.BNDataLinkFile());
        // An editor left without writing keeps the connection as it is: nothing to connect to again.
        if (examDatabase && written) {
            FBrowsePressed = true;
        }
    } catch (const std::exception& error) {
        ShowException(error);
    }
}

// Confirms the pages in a fixed order and stops at the first that throws. That page is brought to
// the front before the message appears, so the user sees what the message is about. The result
// false tells AcceptDialog to give up this OK.
bool TfrmOptions::ConfirmScanningPages()
{
    // The pages are not listed in template mode: their settings are not the template's to save.
    if (!FScanPages || FEditTemplate) {
        return true;
    }
    constexpr std::array<std::pair<IScanOptionPages::TPage, TOptionPage>, IScanOptionPages::PageCount> order {{
        {IScanOptionPages::opPort, opgPort},
        {IScanOptionPages::opScanner, opgScanner},
        {IScanOptionPages::opErrorHandling, opgScanOptions},
    }};
    for (const auto& [scanPage, page] : order) {
        try {
            FScanPages->ConfirmPage(scanPage);
        } catch (const std::exception& error) {
            SetActivePage(page);
            ShowException(error);
            return false;
        }
    }
    return true;
}

// Takes the values through record, session and storage in that order. The snapshot must be taken
// before StoreOptionsState changes the session, and the guard is declared after it so that it runs
// while the snapshot still exists. The new database values are set even if the OK then fails.
void TfrmOptions::AcceptDialog()
{
    FNewDatabase = FOldDatabase;
    FNewDataType = dtMSDE;
    TGlobals& session = Globals();
    // A failure below leaves the session as the dialog found it, so that Cancel keeps nothing of this OK.
    const TOptionsSnapshot snapshot(session);
    bool saved = false;
    const auto restore = qScopeGuard([&saved, &snapshot, &session] {
        if (!saved) {
            snapshot.Restore(session);
        }
    });
    try {
        ReadControls(*FState);
        StoreOptionsState(*FState, session);
        if (!ConfirmScanningPages()) {
            // The user has already seen the message. As saved is still false, leaving here makes
            // the guard restore the session, and the dialog stays open.
            return;
        }
        SaveOptions(session, FEditTemplate, FOSCE != nullptr);
    } catch (const std::exception& error) {
        ShowException(error);
        return;
    }
    // From here on the guard leaves the session alone. Setting this any earlier would keep unsaved
    // values after a failed SaveOptions.
    saved = true;
    // The reader-settings file only once the database part is stored: an OK that failed there wrote nothing.
    if (FScanPages && !FEditTemplate) {
        FScanPages->StoreTakenPages();
    }
    TfrmBaseDialog::AcceptDialog();
}
