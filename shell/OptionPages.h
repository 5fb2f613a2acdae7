#pragma once

#include <optional>
#include <vector>

#include <QString>

#include "model/ExamSettings.h"

class TOSCE;

// The pages of the options dialog in the order its page control holds them.
enum TOptionPage : int
{
    opgFolders,
    opgSecurity,
    opgExams,
    opgQuestions,
    opgStatistics,
    opgFonts,
    opgNames,
    opgHeader,
    opgCover,
    opgExaminers,
    opgScanner,
    opgPort,
    opgScanOptions,
    opgExamGeneral
};

inline constexpr int OptionPageCount = opgExamGeneral + 1;

// What decides which pages the dialog lists: the template mode and the examination shown, with what its sheet and
// examination types print.
struct TOptionPageFacts
{
    bool EditTemplate = false;
    bool HasExam = false;
    // The examination type has a station header sheet, a cover (examination header) sheet, a role-player sheet.
    bool StationHeader = false;
    bool CoverSheet = false;
    bool RolePlayerSheet = false;
    // The sheet type reads examiner numbers.
    bool ExaminerNumbers = false;
    // The scanning windows are registered, so that their reader, port and scan-error pages exist.
    bool ScanningPages = false;
};

TOptionPageFacts OptionPageFacts(bool editTemplate, const TOSCE* osce, bool scanningPages);

// Whether the page is one of the scanning windows' pages.
bool IsScanningOptionPage(TOptionPage page);

// The page's component name, which is also its help-context suffix ("tbsFolders").
QString OptionPageName(TOptionPage page);
// The caption of the page: fixed, or the plural of a term label.
QString OptionPageCaption(TOptionPage page, const TExamSettings& labels);
// The examination setting group a page edits; etoNone for the application pages.
TExamTemplateOption OptionPageGroup(TOptionPage page);
// Whether the page sits under the examination root of the tree (else under "Application Options").
bool IsExamOptionPage(TOptionPage page);
bool IsOptionPageListed(TOptionPage page, const TOptionPageFacts& facts);
// The role-player group and the examiner-and-role-player group of the examiners page are shown.
bool RolePlayerGroupsShown(const TOptionPageFacts& facts);
// "Defaults" is offered on a page of an examination's settings, never for the template itself.
bool DefaultsShown(TOptionPage page, const TOptionPageFacts& facts);

// One root of the options tree with its pages in page order.
struct TOptionsTreeRoot
{
    QString Caption;
    std::vector<TOptionPage> Pages;
};

// The options tree: the roots that have pages ("Application Options" first), and the page selected when the
// dialog becomes active (the first listed).
struct TOptionsTree
{
    std::vector<TOptionsTreeRoot> Roots;
    std::optional<TOptionPage> FocusPage;
};

// examNo: the number of the examination shown (ignored without one or in template mode).
TOptionsTree BuildOptionsTree(const TOptionPageFacts& facts, const TExamSettings& labels, int examNo);
