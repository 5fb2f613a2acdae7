/*
 * Builds the main window's menu bar and its four tool bars once, in the constructor, with each
 * command item made by TActionRegistry::NewItem. The same command can thus stand in a menu, a
 * submenu and a tool bar as separate items. Menus, bars and a few chosen items are stored in
 * FMenus, FCoolBars, FToolBars and FItems, from which the getters answer. Several menus and all
 * the bars start out hidden, and the getters give access to them for showing. Opening a top-level
 * menu first runs TActionRegistry::Update.
 */
#include "shell/ui/MainMenus.h"

#include <QFrame>
#include <QLayout>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>

#include "shell/ui/ActionRegistry.h"

// The window's layout takes the menu bar, while barsPanel must already have a layout of its own,
// since BuildToolBars adds the frames to it.
TMainMenus::TMainMenus(TActionRegistry& actions, QWidget* window, QLayout* layout, QWidget* barsPanel)
    : FActions(actions)
{
    BuildMenus(window, layout);
    BuildToolBars(barsPanel);
}

QMenu* TMainMenus::Menu(TMainMenu menu) const
{
    return FMenus[menu];
}

QAction* TMainMenus::Item(TMenuItemId item) const
{
    // Covers just the items that BuildMenus stores; a new TMenuItemId needs its assignment there
    // before it can be asked for.
    return FItems.at(item);
}

QFrame* TMainMenus::CoolBar(TToolBarId bar) const
{
    return FCoolBars[bar];
}

QToolBar* TMainMenus::ToolBar(TToolBarId bar) const
{
    return FToolBars[bar];
}

void TMainMenus::SetMenusEnabled(bool enabled)
{
    // Acts on the entries in the menu bar: a disabled menu cannot be opened, while its items keep
    // their own enabled state and the tool bars are untouched.
    for (QMenu* menu : FMenus) {
        menu->menuAction()->setEnabled(enabled);
    }
}

// Works in two stages, first the top-level menus from a table, then their items, because the item
// code reaches the menus through FMenus. SetMenusEnabled likewise relies on every slot being
// filled.
void TMainMenus::BuildMenus(QWidget* window, QLayout* layout)
{
    auto* bar = new QMenuBar(window);
    bar->setObjectName(QStringLiteral("mnuMain"));
    layout->setMenuBar(bar);

    struct TMenuDef
    {
        const char* Name;
        QString Caption;
        bool Visible;
    };

    // The rows must follow the order of TMainMenu, because the loop stores row i in FMenus[i]. The
    // seventh row, i = 6, becomes the menu that the code below reaches as mmReports, although its
    // object name is mnuPrint. A missing row would leave an untitled hidden menu at the end; one
    // too many does not compile.
    const TMenuDef menus[mmCount] = {
        {"mnuFile", QStringLiteral("File"), true},
        {"mnuView", QStringLiteral("View"), true},
        {"mnuExams", QStringLiteral("Examinations"), false},
        {"mnuStations", QStringLiteral("Stations"), false},
        {"mnuCandidates", QStringLiteral("Candidates"), false},
        {"mnuUsers", QStringLiteral("Users"), false},
        {"mnuPrint", QStringLiteral("Reports"), false},
        {"mnuTools", QStringLiteral("Tools"), true},
        {"mnuHelp", QStringLiteral("&Help"), true},
    };
    for (int i = 0; i < mmCount; ++i) {
        QMenu* menu = bar->addMenu(menus[i].Caption);
        menu->setObjectName(QString::fromLatin1(menus[i].Name));
        menu->menuAction()->setVisible(menus[i].Visible);
        // The menus show the commands as the update pass leaves them.
        QObject::connect(menu, &QMenu::aboutToShow, &FActions, &TActionRegistry::Update);
        FMenus[i] = menu;
    }
    // These are the menus' own entries in the bar, so showing or hiding one of them through Item
    // affects the whole menu.
    FItems[miExamsMenu] = FMenus[mmExams]->menuAction();
    FItems[miStationsMenu] = FMenus[mmStations]->menuAction();
    FItems[miCandidatesMenu] = FMenus[mmCandidates]->menuAction();
    FItems[miReportsMenu] = FMenus[mmReports]->menuAction();

    // An empty caption leaves the wording to NewItem. The item is returned so that it can also be
    // stored in FItems or made a menu's default.
    const auto add = [this](QMenu* menu, TActionId id, const QString& caption = QString()) {
        QAction* item = FActions.NewItem(id, menu, caption);
        menu->addAction(item);
        return item;
    };
    const auto separator = [](QMenu* menu) { return menu->addSeparator(); };

    QMenu* file = FMenus[mmFile];
    for (const TActionId id : {actAddDefinition, actConvertDatabase, actMergeDatabase}) {
        add(file, id);
    }
    separator(file);
    add(file, actExportScores, QStringLiteral("Export Scores"));
    for (const TActionId id :
         {actExportStats, actExportExaminersScores, actExportToBN, actSaveStatsToBN, actExportCustom}) {
        add(file, id);
    }
    // Unlike the other separators this one is stored and named, so Item(miFileBreak) or the object
    // name can reach it.
    FItems[miFileBreak] = separator(file);
    FItems[miFileBreak]->setObjectName(QStringLiteral("mnuFileBreak"));
    add(file, actLogOff);
    add(file, actFileExit);

    QMenu* view = FMenus[mmView];
    FItems[miViewExams] = add(view, actViewExams, QStringLiteral("Examinations"));
    FItems[miViewStations] = add(view, actViewStations, QStringLiteral("Stations"));
    FItems[miViewCands] = add(view, actViewCands, QStringLiteral("Candidates"));
    add(view, actViewExaminers);
    add(view, actViewUsers);

    QMenu* exams = FMenus[mmExams];
    add(exams, actExamNew);
    add(exams, actExamEdit);
    exams->setDefaultAction(add(exams, actExamOpen));
    add(exams, actExamDelete);
    add(exams, actExamMerge);
    separator(exams);
    add(exams, actExamSaveToBN);
    add(exams, actExamLoadFromBN);
    separator(exams);
    add(exams, actExamImportFromFile);
    add(exams, actExamExportToFile);
    separator(exams);
    add(exams, actExamTemplate);
    add(exams, actExamZip);
    add(exams, actExamZipAndEmail);
    separator(exams);
    add(exams, actExamLock);
    add(exams, actExamUnlock);

    QMenu* stations = FMenus[mmStations];
    for (const TActionId id : {actStationAdd, actStationDelete, actStationUp, actStationDown}) {
        add(stations, id);
    }
    separator(stations);
    QMenu* open = stations->addMenu(QStringLiteral("Open"));
    open->setObjectName(QStringLiteral("mnuStationOpenSheets"));
    open->menuAction()->setStatusTip(QStringLiteral("Candidates' Sheet"));
    FItems[miOpenCandSheet] = add(open, actStationOpen, QStringLiteral("Candidate Sheet"));
    add(open, actStationExaminer);
    add(open, actStationRolePlayer);
    // actStationOpen is in this menu twice: in the submenu as Candidate Sheet, and here as a
    // direct item marked as the default. They are two items, and only the submenu's is kept as
    // miOpenCandSheet, so a caption or visibility set through that one leaves this one alone.
    stations->setDefaultAction(add(stations, actStationOpen));
    add(stations, actStationEdit);
    separator(stations);
    add(stations, actStationSave);
    add(stations, actStationLoad);
    separator(stations);
    for (const TActionId id : {actStationSetPassMarks, actStationPrint, actStationList, actStationScan}) {
        add(stations, id);
    }

    QMenu* cands = FMenus[mmCandidates];
    add(cands, actCandsAdd);
    add(cands, actCandsDelete);
    separator(cands);
    add(cands, actCandsEdit);
    // The caption applies to this menu item; the Candidates tool bar passes none for the same
    // command.
    add(cands, actCandsScores, QStringLiteral("View Scores"));
    separator(cands);
    add(cands, actCandsImport);
    separator(cands);
    add(cands, actCandsList);
    add(cands, actCandsCheckList);
    add(cands, actCandsExport);
    separator(cands);
    QMenu* sort = cands->addMenu(QStringLiteral("Sort  ..."));
    sort->setObjectName(QStringLiteral("mnuCandsSort"));
    for (const TActionId id : {actCandsSortByName, actCandsSortByNumber, actCandsSortByOrder}) {
        add(sort, id);
    }

    for (const TActionId id : {actUserAdd, actUserDelete, actUserEdit}) {
        add(FMenus[mmUsers], id);
    }

    QMenu* reports = FMenus[mmReports];
    add(reports, actScoringSetup);
    add(reports, actFeedbackSetup);
    separator(reports);
    // A further report takes only its action id in this list, and its position decides its place
    // in the menu.
    for (const TActionId id : {actPrintMissing,
                               actResultsList,
                               actPrintStationScores,
                               actPercentileFeedback,
                               actFeedback,
                               actDomainFeedback,
                               actPrintStats,
                               actPrintHistograms,
                               actBoxWhisker,
                               actGradeReport,
                               actComparative,
                               actEssentialsReport}) {
        add(reports, id);
    }

    for (const TActionId id : {actToolsOptions,
                               actToolsExamTemplateOptions,
                               actToolsMaintain,
                               actToolsSheets,
                               actToolsViewAuditLog,
                               actToolsAuditMaintain}) {
        add(FMenus[mmTools], id);
    }

    QMenu* help = FMenus[mmHelp];
    for (const TActionId id : {actHelp, actHelpUserGuide, actHelpWebsite, actCheckForUpdates}) {
        add(help, id);
    }
    separator(help);
    add(help, actHelpAbout);
}

void TMainMenus::BuildToolBars(QWidget* barsPanel)
{
    struct TBarDef
    {
        TToolBarId Bar;
        const char* CoolBar;
        const char* ToolBar;
        QList<std::pair<TActionId, QString>> Items; // actCount: a separator
    };

    // actCount names no command and must not reach NewItem, so the loop below tests for it first.
    const std::pair<TActionId, QString> separator {actCount, QString()};
    // The row order gives the order of the bars in the panel, while Bar picks the slot in
    // FCoolBars and FToolBars, so rows can be moved without upsetting the getters. Captions such
    // as Print or List apply to the bar's item alone.
    const TBarDef bars[] = {
        {tbExams,
         "cbExams",
         "tbExams",
         {{actExamNew, {}},
          {actExamDelete, {}},
          separator,
          {actExamOpen, {}},
          {actExamEdit, {}},
          separator,
          {actExamLoadFromBN, {}},
          separator,
          {actExamLock, {}},
          {actExamUnlock, {}}}},
        {tbStations,
         "cbStations",
         "tbStations",
         {{actStationAdd, {}},
          {actStationDelete, {}},
          separator,
          {actStationOpen, {}},
          {actStationEdit, {}},
          separator,
          {actStationUp, {}},
          {actStationDown, {}},
          separator,
          {actStationPrint, QStringLiteral("Print")},
          {actStationScan, {}},
          separator,
          {actStationExamLock, {}},
          {actStationExamUnlock, {}}}},
        {tbCandidates,
         "cbCandidates",
         "tbCandidates",
         {{actCandsAdd, {}},
          {actCandsDelete, {}},
          separator,
          {actCandsEdit, {}},
          {actCandsScores, {}},
          separator,
          {actCandsImport, {}},
          separator,
          {actCandsList, QStringLiteral("List")},
          {actCandsCheckList, QStringLiteral("Check")}}},
        {tbUsers, "cbUsers", "tbUsers", {{actUserAdd, {}}, {actUserDelete, {}}, separator, {actUserEdit, {}}}},
    };
    for (const TBarDef& def : bars) {
        auto* coolBar = new QFrame(barsPanel);
        coolBar->setObjectName(QString::fromLatin1(def.CoolBar));
        coolBar->setFrameShape(QFrame::StyledPanel);
        auto* layout = new QVBoxLayout(coolBar);
        layout->setContentsMargins(0, 0, 0, 0);
        auto* toolBar = new QToolBar(coolBar);
        toolBar->setObjectName(QString::fromLatin1(def.ToolBar));
        toolBar->setIconSize(QSize(32, 32));
        toolBar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        for (const auto& [id, caption] : def.Items) {
            if (id == actCount) {
                toolBar->addSeparator();
            } else {
                toolBar->addAction(FActions.NewItem(id, toolBar, caption));
            }
        }
        layout->addWidget(toolBar);
        barsPanel->layout()->addWidget(coolBar);
        // Only the frame is hidden, not the tool bar inside it, so showing what CoolBar returns
        // brings up both.
        coolBar->hide();
        // Ownership stays with the Qt parents; these pointers are valid only as long as barsPanel
        // and its children live.
        FCoolBars[def.Bar] = coolBar;
        FToolBars[def.Bar] = toolBar;
    }
}
