#pragma once

#include <array>
#include <map>
#include <optional>

#include <QString>

#include "shell/ActionCatalogue.h"

// The rules by which the main window shows its commands, menus, side bar and status bar, as functions of one record
// of facts that the window gathers from the session, the user and the current examination.

struct TMainWindowFacts
{
    // The session's terms.
    QString ExamLabel = QStringLiteral("Exam");
    QString StationLabel = QStringLiteral("Station");
    QString CandLabel = QStringLiteral("Candidate");
    QString ExaminerLabel = QStringLiteral("Examiner");
    QString TopicsLabel = QStringLiteral("Learning Objective");

    // The window holds an examination object, and its number (0: no examination is current).
    bool HasExam = false;
    int ExamNo = 0;
    // The examiner numbers of the examination's sheet definition; 0 or less: the sheets have none.
    int ExaminerNoLength = 0;
    bool ExamLocked = false;
    // The candidate or the examiner table carries a filter of its own.
    bool CandFiltered = false;
    bool ExaminerFiltered = false;
    // The candidate window shows examiners.
    bool ShowingExaminers = false;

    // Users must log on.
    bool Logon = true;
    bool Administrator = false;
    bool CanBackup = false;
    // The user logged on, when there is one.
    std::optional<QString> UserDescription;
    QString UserName;
    QString DatabaseName;

    bool AuditEnabled = true;
    bool EnhancedScoring = false;
    // The current examination has candidate responses, and examiners.
    bool HasResponses = false;
    bool HasExaminers = false;

    // The marking-sheet windows are there to list the installed sheet and exam types.
    bool DefinitionList = false;

    bool HasHelpFile = false;
    bool HasUserGuide = false;
};

// What a rule sets of a command, menu item or side bar item: only the parts it names.
struct TCommandState
{
    std::optional<QString> Caption;
    std::optional<QString> Hint;
    std::optional<bool> Visible;
    std::optional<bool> Enabled;
};

// Menu items whose looks the rules set themselves rather than through their command.
enum TMenuItemId : int
{
    miViewExams,
    miViewStations,
    miViewCands,
    miExamsMenu,
    miStationsMenu,
    miCandidatesMenu,
    miOpenCandSheet,
    miFileBreak,
    miReportsMenu
};

struct TSideBarItem
{
    QString Caption;
    QString Hint;
    int Tag = 0;
    // The large image; -1 for none.
    int Image = -1;
    bool Enabled = true;
};

inline constexpr int SideBarItemCount = 5;
// The tags of the side bar items, which name the view they open.
inline constexpr int ExamsTag = 10;
inline constexpr int StationsTag = 20;
inline constexpr int CandidatesTag = 30;
inline constexpr int ExaminersTag = 40;
inline constexpr int UsersTag = 50;

struct TMainWindowState
{
    std::map<TActionId, TCommandState> Actions;
    std::map<TMenuItemId, TCommandState> MenuItems;
    std::optional<std::array<TSideBarItem, SideBarItemCount>> SideBar;
};

// Labels, visibility and enabling of the window's own commands, menus and side bar.
TMainWindowState ActionsFor(const TMainWindowFacts& facts);
// The hint of a command that waits for a service not in this version: the short part for the tool tip ("<what> not
// available"), the long one for the status bar.
QString MissingServiceHint(const QString& what);
// The report and export commands, by the records the current examination has.
TMainWindowState ExamActionsFor(const TMainWindowFacts& facts);

struct TStatusTexts
{
    QString Exam;
    QString User;
};

// The texts of the examination and user panels of the status bar.
TStatusTexts StatusFor(const TMainWindowFacts& facts);

// Whether the update pass disables a command: one of the child window's category while that window is hidden,
// unless the action update is locked (the candidate window floats in a dialog as a picker). It never enables.
bool DisablesHiddenChildAction(const QString& actionCategory,
                               const QString& childCategory,
                               bool childVisible,
                               bool updateLocked);
