/*
 * Decides which pages the options dialog lists, under what captions and in which branch of its
 * tree. OptionPageFacts boils the examination down to a few flags; IsOptionPageListed applies them
 * to a page, and BuildOptionsTree and DefaultsShown build on its answer, so a listing rule is
 * changed in one place. What is fixed for a page stands in the Pages table.
 */
#include "shell/OptionPages.h"

#include <array>

#include "foundation/Plurals.h"
#include "model/ClientDef.h"
#include "model/OSCE.h"
#include "model/SheetDef.h"

namespace
{
    struct TPageRow
    {
        const char* Name;
        const char* Caption;
        TExamTemplateOption Group;
        // Picks both the tree branch and the kind of listing rule. In the table it is false for
        // exactly the pages whose Group is etoNone.
        bool UnderExam;
    };

    // In page order; an empty caption is a term's plural.
    constexpr std::array<TPageRow, OptionPageCount> Pages {{
        {"tbsFolders", "Folders", etoNone, false},
        {"tsSecurity", "Security", etoNone, false},
        {"tsExams", "", etoNone, false},
        {"tsQuestions", "", etoQuestions, true},
        {"tsStatistics", "Statistics", etoNone, false},
        {"tbsFont", "Fonts", etoFonts, true},
        {"tbsNames", "Names", etoNames, true},
        {"tbsHeader", "Header Sheet", etoHeader, true},
        {"tbsCover", "Cover Sheet", etoCover, true},
        {"tbsExaminers", "", etoExaminers, true},
        {"tsScanner", "Scanner", etoNone, false},
        {"tsPort", "Communications", etoNone, false},
        {"tsScanOptions", "Error Handling", etoNone, false},
        {"tbsExamGeneral", "General", etoGeneral, true},
    }};

    const TPageRow& Row(TOptionPage page)
    {
        // The page's enum value is the row index, so the rows must stay in the order of
        // TOptionPage; at() throws std::out_of_range for a value past the table.
        return Pages.at(static_cast<std::size_t>(page));
    }
} // namespace

TOptionPageFacts OptionPageFacts(bool editTemplate, const TOSCE* osce, bool scanningPages)
{
    TOptionPageFacts facts;
    facts.EditTemplate = editTemplate;
    facts.ScanningPages = scanningPages;
    facts.HasExam = osce != nullptr;
    if (osce == nullptr) {
        return facts;
    }
    // Either definition may be absent; its flags then keep the initial values of TOptionPageFacts.
    if (const TClientDef* client = osce->fClientDef.get()) {
        facts.StationHeader = client->fStationHeader;
        facts.CoverSheet = client->fExamHeader;
        facts.RolePlayerSheet = client->fRolePlayerSheet;
    }
    if (const TSheetDef* sheet = osce->fSheetDef.get()) {
        facts.ExaminerNumbers = sheet->fExaminerNoLength > 0;
    }
    return facts;
}

QString OptionPageName(TOptionPage page)
{
    return QString::fromLatin1(Row(page).Name);
}

QString OptionPageCaption(TOptionPage page, const TExamSettings& labels)
{
    // The three pages with an empty caption in the table get their term here; another page with an
    // empty caption would need its own case.
    switch (page) {
    case opgExams:
        return Pluralise(labels.ExamLabel);
    case opgQuestions:
        return Pluralise(labels.QuestionLabel);
    case opgExaminers:
        return Pluralise(labels.ExaminerLabel);
    default:
        return QString::fromLatin1(Row(page).Caption);
    }
}

TExamTemplateOption OptionPageGroup(TOptionPage page)
{
    return Row(page).Group;
}

bool IsExamOptionPage(TOptionPage page)
{
    return Row(page).UnderExam;
}

bool IsScanningOptionPage(TOptionPage page)
{
    return page == opgScanner || page == opgPort || page == opgScanOptions;
}

bool IsOptionPageListed(TOptionPage page, const TOptionPageFacts& facts)
{
    if (!IsExamOptionPage(page)) {
        // Template editing hides the application's own pages. Otherwise they are listed, the three
        // scanning ones only with ScanningPages.
        return !facts.EditTemplate && (facts.ScanningPages || !IsScanningOptionPage(page));
    }
    // This comes before the HasExam tests, so the template can be edited in full without an
    // examination.
    if (facts.EditTemplate) {
        return true;
    }
    switch (page) {
    case opgHeader:
        return facts.HasExam && facts.StationHeader;
    case opgCover:
        return facts.HasExam && facts.CoverSheet;
    case opgExaminers:
        return facts.HasExam && facts.ExaminerNumbers;
    default:
        return facts.HasExam;
    }
}

bool RolePlayerGroupsShown(const TOptionPageFacts& facts)
{
    return facts.EditTemplate || (facts.HasExam && facts.RolePlayerSheet);
}

bool DefaultsShown(TOptionPage page, const TOptionPageFacts& facts)
{
    return !facts.EditTemplate && OptionPageGroup(page) != etoNone && IsOptionPageListed(page, facts);
}

TOptionsTree BuildOptionsTree(const TOptionPageFacts& facts, const TExamSettings& labels, int examNo)
{
    TOptionsTreeRoot application {QStringLiteral("Application Options"), {}};
    TOptionsTreeRoot exam;
    // Examination 12 gives "Exam 12 Options" with the term "Exam". With neither examination nor
    // template the caption is not seen, because the branch then has no pages and is dropped below.
    exam.Caption = !facts.HasExam || facts.EditTemplate
                       ? QStringLiteral("Exam Options")
                       : labels.ExamLabel + QLatin1Char(' ') + QString::number(examNo) + QStringLiteral(" Options");
    TOptionsTree tree;
    for (int index = 0; index < OptionPageCount; ++index) {
        const auto page = static_cast<TOptionPage>(index);
        if (!IsOptionPageListed(page, facts)) {
            continue;
        }
        (IsExamOptionPage(page) ? exam : application).Pages.push_back(page);
        // The first listed page in page order gets the focus, whichever branch it falls in.
        if (!tree.FocusPage) {
            tree.FocusPage = page;
        }
    }
    for (TOptionsTreeRoot* root : {&application, &exam}) {
        // A branch without pages is left out: the application's while the template is edited, the
        // examination's when there is none. The local roots are moved from here and must not be
        // read after the loop.
        if (!root->Pages.empty()) {
            tree.Roots.push_back(std::move(*root));
        }
    }
    return tree;
}
