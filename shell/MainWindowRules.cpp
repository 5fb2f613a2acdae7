/*
 * Turns the window's facts into captions, hints, visibility and enabling, without touching a
 * widget. ActionsFor covers the general commands, menus and side bar, ExamActionsFor the reports
 * and exports, StatusFor the status bar texts. Results are sparse: a part left unset in a
 * TCommandState is one the rule has no say in, so a caller should apply only the parts that hold a
 * value. The functions share no state and can be called in any order.
 */
#include "shell/MainWindowRules.h"

#include "shell/ActionCatalogue.h"

namespace
{
    QString Plural(const QString& label)
    {
        return label + QLatin1Char('s');
    }

    // "Exams|View list of Exams".
    QString ViewHint(const QString& label)
    {
        return Plural(label) + QStringLiteral("|View list of ") + Plural(label);
    }

    TSideBarItem ViewItem(const QString& label, int tag, int image, bool enabled)
    {
        return {Plural(label), ViewHint(label), tag, image, enabled};
    }

    TSideBarItem UsersItem()
    {
        return {QStringLiteral("Users"), ViewHint(QStringLiteral("User")), UsersTag, 0, true};
    }

    TSideBarItem BlankItem()
    {
        // A disabled item without text or image keeps the slot filled, since the side bar has a
        // fixed number of items.
        return {QString(), QString(), 0, -1, false};
    }

    std::array<TSideBarItem, SideBarItemCount> SideBarFor(const TMainWindowFacts& facts)
    {
        const bool examCurrent = facts.ExamNo != 0;
        const bool examinerNumbers = facts.ExaminerNoLength > 0;
        std::array<TSideBarItem, SideBarItemCount> items;
        items[0] = ViewItem(facts.ExamLabel, ExamsTag, 2, true);
        items[1] = ViewItem(facts.StationLabel, StationsTag, 1, examCurrent);
        items[2] = ViewItem(facts.CandLabel, CandidatesTag, 3, examCurrent);
        // Slots 3 and 4 depend on two facts. Examiner numbers and log-on: Examiners, then Users.
        // Examiner numbers only: Examiners, then blank. Log-on only: Users moves up to slot 3 and
        // slot 4 is blank. Neither: both blank.
        if (!examinerNumbers && !facts.Logon) {
            items[3] = BlankItem();
        } else if (!examinerNumbers) {
            items[3] = UsersItem();
        } else {
            items[3] = {QStringLiteral("Examiners"), ViewHint(facts.ExaminerLabel), ExaminersTag, 4, examCurrent};
        }
        items[4] = facts.Logon && examinerNumbers ? UsersItem() : BlankItem();
        return items;
    }
} // namespace

QString MissingServiceHint(const QString& what)
{
    return what + QStringLiteral(" not available|") + what
           + QStringLiteral(" is not available in this version of the program.");
}

TMainWindowState ActionsFor(const TMainWindowFacts& facts)
{
    const bool examCurrent = facts.ExamNo != 0;
    const bool examinerNumbers = facts.ExaminerNoLength > 0;
    // With log-on off there is no user whose rights could be asked, so everyone counts as
    // administrator.
    const bool administrator = !facts.Logon || facts.Administrator;
    TMainWindowState state;
    auto& actions = state.Actions;
    auto& items = state.MenuItems;

    items[miViewExams] = {Plural(facts.ExamLabel), ViewHint(facts.ExamLabel), {}, {}};
    items[miViewStations] = {Plural(facts.StationLabel), ViewHint(facts.StationLabel), {}, {}};
    items[miViewCands] = {Plural(facts.CandLabel), ViewHint(facts.CandLabel), {}, {}};
    actions[actViewStations].Enabled = examCurrent;
    actions[actViewCands].Enabled = examCurrent;
    // The order is caption, hint, visible, enabled: the command shows when the sheets carry
    // examiner numbers, but can be used only with a current examination.
    actions[actViewExaminers] = {{}, {}, examinerNumbers, examCurrent};

    items[miExamsMenu].Caption = Plural(facts.ExamLabel);
    items[miStationsMenu].Caption = Plural(facts.StationLabel);
    // This menu follows what the candidate window shows at the moment, so ActionsFor has to run
    // again when ShowingExaminers changes.
    items[miCandidatesMenu].Caption = Plural(facts.ShowingExaminers ? facts.ExaminerLabel : facts.CandLabel);

    // With the default term this gives "Candidates' Sheet"; the menu item and the station command
    // share the hint "Open Candidates' Sheet".
    const QString candSheet = Plural(facts.CandLabel) + QStringLiteral("' Sheet");
    items[miOpenCandSheet] = {candSheet, QStringLiteral("Open ") + candSheet, {}, {}};
    actions[actStationOpen].Hint = QStringLiteral("Open ") + candSheet;

    actions[actPrintStationScores].Caption = facts.StationLabel + QStringLiteral(" Scores");
    actions[actPrintHistograms].Caption = facts.StationLabel + QStringLiteral(" Histograms");
    actions[actDomainFeedback].Caption = facts.TopicsLabel + QStringLiteral(" Feedback");

    actions[actBoxWhisker].Visible = examinerNumbers;

    // The backup right alone is enough for maintenance, whereas the two audit commands below need
    // an administrator and auditing switched on.
    actions[actToolsMaintain].Visible = administrator || facts.CanBackup;
    actions[actToolsViewAuditLog].Visible = administrator && facts.AuditEnabled;
    actions[actToolsAuditMaintain].Visible = administrator && facts.AuditEnabled;

    state.SideBar = SideBarFor(facts);

    actions[actLogOff].Visible = facts.Logon;
    // A description such as "Reader" gives "&Log Off Reader"; the ampersand marks the shortcut
    // letter.
    actions[actLogOff].Caption =
        facts.UserDescription ? QStringLiteral("&Log Off ") + *facts.UserDescription : QStringLiteral("&Log Off");
    actions[actViewUsers].Visible = facts.Logon;

    for (const TActionId id :
         {actToolsOptions, actToolsExamTemplateOptions, actAddDefinition, actConvertDatabase, actMergeDatabase}) {
        actions[id].Visible = administrator;
    }
    items[miFileBreak].Visible = administrator;
    actions[actToolsSheets].Enabled = facts.DefinitionList;
    // The hint is set in both cases, so a missing-service text from an earlier pass gives way to
    // the catalogue's hint once the list is there.
    actions[actToolsSheets].Hint = facts.DefinitionList ? ActionDef(actToolsSheets).Hint
                                                        : MissingServiceHint(QStringLiteral("Sheet and Exam Types"));

    actions[actHelp].Enabled = facts.HasHelpFile;
    actions[actHelpUserGuide].Enabled = facts.HasUserGuide;
    return state;
}

TMainWindowState ExamActionsFor(const TMainWindowFacts& facts)
{
    TMainWindowState state;
    state.Actions[actEssentialsReport].Visible = facts.EnhancedScoring;
    state.MenuItems[miReportsMenu].Enabled = facts.HasResponses;
    for (const TActionId id : {actEssentialsReport,
                               actPrintMissing,
                               actPrintStationScores,
                               actPrintStats,
                               actPrintHistograms,
                               actPercentileFeedback,
                               actFeedback,
                               actGradeReport,
                               actResultsList,
                               actComparative,
                               actDomainFeedback,
                               actBoxWhisker,
                               actExportScores,
                               actExportStats,
                               actExportToBN,
                               actSaveStatsToBN}) {
        state.Actions[id].Enabled = facts.HasResponses;
    }
    // These two need examiners besides responses; with responses alone they stay disabled.
    for (const TActionId id : {actExportCustom, actExportExaminersScores}) {
        state.Actions[id].Enabled = facts.HasResponses && facts.HasExaminers;
    }
    return state;
}

TStatusTexts StatusFor(const TMainWindowFacts& facts)
{
    TStatusTexts texts;
    texts.User = facts.UserName + QStringLiteral(" (") + facts.DatabaseName + QLatin1Char(')');
    // The test is for the object, not the number: an examination object with number 0 still shows
    // "Exam 0", although ActionsFor treats it as no current examination.
    if (facts.HasExam) {
        texts.Exam = facts.ExamLabel + QLatin1Char(' ') + QString::number(facts.ExamNo);
        // One word covers both filters. Examination 12, filtered and locked, reads "Exam 12
        // Filtered Locked".
        if (facts.CandFiltered || facts.ExaminerFiltered) {
            texts.Exam += QStringLiteral(" Filtered");
        }
        if (facts.ExamLocked) {
            texts.Exam += QStringLiteral(" Locked");
        }
    }
    return texts;
}

bool DisablesHiddenChildAction(const QString& actionCategory,
                               const QString& childCategory,
                               bool childVisible,
                               bool updateLocked)
{
    // Equal categories, a hidden child and no lock give true. A visible child, a lock or a
    // different category gives false, which leaves the command's state to the other rules.
    return actionCategory == childCategory && !childVisible && !updateLocked;
}
