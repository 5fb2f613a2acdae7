/*
 * Checks the command catalogue against a hand-written table of expected rows, and checks how a
 * hint text splits into its short and long parts. The table holds one row per command in id order,
 * so a row's index, the catalogue's index and the command's id must all agree. The first test
 * walks both side by side, turning the row's plain text into Qt strings and key sequences as it
 * compares. The radio and checked flags are not in the rows; the loop works them out by rule.
 */
#include <gtest/gtest.h>

#include "shell/ActionCatalogue.h"

namespace
{
    // One expected command. Rows are filled by position, so the order of the fields matters: a new
    // field belongs at the end, with a default, or every row has to change.
    struct TExpected
    {
        const char* Name;
        const char* Category;
        // A QString where the other texts are plain literals, because some captions are built at
        // run time with trailing blanks by Pad.
        QString Caption;
        const char* Hint;
        const char* Shortcut; // portable text; the Enter key is Return
        // Zero for all but three rows: 1 for actStationExaminer, 2 for actStationRolePlayer and -1
        // for actExportCustom. A row that needs Visible has to give Tag as well, since it comes
        // first.
        int Tag = 0;
        // Only actExportCustom sets this to false.
        bool Visible = true;
    };

    // Adds trailing blanks that are part of the caption and are compared exactly. Pad("Load from
    // Bank", 14) gives 14 letters and spaces plus 14 blanks, 28 characters in all; the station
    // command of the same caption has 19 blanks and so 33.
    QString Pad(const char* text, int blanks)
    {
        return QString::fromLatin1(text) + QString(blanks, QLatin1Char(' '));
    }

    // Keeps the caption column short. Latin-1 maps each byte to one character, so a caption with
    // characters outside that set would need another conversion.
    QString S(const char* text)
    {
        return QString::fromLatin1(text);
    }

    // The main window's commands as the program has always had them, in order.
    const std::vector<TExpected>& Expected()
    {
        // Built once, on the first call, and kept until the program ends, so the references to
        // rows taken in the loop below stay valid. A new command must go in at the position of its
        // id, as one row out of place makes the rows after it mismatch too. The same shortcut may
        // stand in several categories: Ins, for example, adds an exam, a station, a candidate or a
        // user.
        static const std::vector<TExpected> rows = {
            {"actAddDefinition", "File", S("Add Definition Files"), "", ""},
            {"actConvertDatabase", "File", S("Convert Other Database"), "", ""},
            {"actMergeDatabase", "File", S("Merge OSCE Database"), "", ""},
            {"actLogOff", "File", S("Log Off"), "Log Off User", ""},
            {"actFileExit", "File", S("E&xit"), "Exit", ""},
            {"actViewExams", "View", S("View Exams"), "View Examinations", "Ctrl+1"},
            {"actViewStations", "View", S("View Stations"), "View", "Ctrl+2"},
            {"actViewCands", "View", S("Candidates"), "View Candidates", "Ctrl+3"},
            {"actViewExaminers", "View", S("Examiners"), "View Examiners", "Ctrl+4"},
            {"actViewUsers", "View", S("Users"), "View Users", "Ctrl+5"},
            {"actExamNew", "Exam", S("Add"), "Add", "Ins"},
            {"actExamOpen", "Exam", S("Open"), "Open", "Return"},
            {"actExamEdit", "Exam", S("Properties"), "Properties", "Alt+Return"},
            {"actExamDelete", "Exam", S("Delete"), "Delete", "Del"},
            {"actExamLock", "Exam", S("Lock"), "Lock", "Ctrl+L"},
            {"actExamUnlock", "Exam", S("Unlock"), "Unlock", "Ctrl+U"},
            {"actExamLoadFromBN", "Exam", Pad("Load from Bank", 14), "Load Exam from Brenholt", "Ctrl+O"},
            {"actExamSaveToBN", "Exam", S("Save to Bank"), "Save to Brenholt", "Ctrl+S"},
            {"actExamZip", "Exam", S("Zip"), "Compress Exam files into one file", ""},
            {"actExamZipAndEmail", "Exam", S("Zip and Email"), "Compress Exam files and email", ""},
            {"actExamMerge", "Exam", S("Merge"), "", ""},
            {"actExamTemplate", "Exam", S("Template"), "", ""},
            {"actExamUndelete", "Exam", S("Undelete"), "", ""},
            {"actExamViewAuditLog", "Exam", S("View Audit Log"), "", ""},
            {"actExamImportFromFile", "Exam", S("Import from File"), "", ""},
            {"actExamExportToFile", "Exam", S("Export to File"), "", ""},
            {"actStationAdd", "Stations", S("Add"), "Add", "Ins"},
            {"actStationDelete", "Stations", S("Delete"), "Delete", "Del"},
            {"actStationUp", "Stations", S("Up"), "Move up the List", "Ctrl+Up"},
            {"actStationDown", "Stations", S("Down"), "Move down the List", "Ctrl+Down"},
            {"actStationOpen", "Stations", S("Open"), "Candidates' Sheet", "Return"},
            {"actStationEdit", "Stations", S("Properties"), "Properties", "Alt+Return"},
            {"actStationExaminer", "Stations", S("Examiner Sheet"), "Examiners' Mark Sheet", "Ctrl+E", 1},
            {"actStationRolePlayer", "Stations", S("Role Player Sheet"), "Role Players' Mark Sheet", "Ctrl+R", 2},
            {"actStationPrint", "Stations", S("Print Sheets"), "Print Sheets", "Ctrl+P"},
            {"actStationList", "Stations", S("Print List"), "", "Ctrl+Shift+P"},
            {"actStationScan", "Stations", S("Scan"), "Scan Sheets", "F4"},
            {"actStationSave", "Stations", S("Save to Bank"), "Save in Brenholt", "Ctrl+S"},
            {"actStationLoad", "Stations", Pad("Load from Bank", 19), "Load from Brenholt", "Ctrl+O"},
            {"actStationExamLock", "Stations", S("Lock Exam"), "Exam Lock", ""},
            {"actStationExamUnlock", "Stations", S("Unlock Exam"), "Exam Unlock", ""},
            {"actStationSetPassMarks", "Stations", S("Calculate Pass Marks"), "", ""},
            {"actCandsAdd", "Candidates", S("Add"), "Add", "Ins"},
            {"actCandsDelete", "Candidates", S("Delete"), "Delete", "Del"},
            {"actCandsEdit", "Candidates", S("Edit Details"), "Edit", "Alt+Return"},
            {"actCandsScores", "Candidates", S("Scores"), "View Scores", "Return"},
            {"actCandsImport", "Candidates", S("Import"), "Import List", ""},
            {"actCandsList", "Candidates", S("Candidate List"), "Print List", "Ctrl+P"},
            {"actCandsCheckList",
             "Candidates",
             S("Examiners Check List"),
             "Print Examiners Check List",
             "Ctrl+Shift+P"},
            {"actCandsExport", "Candidates", S("Export To Excel"), "", ""},
            {"actCandsSortByName", "Candidates", S("Sort by Name"), "Sort Candidates by Name", "Ctrl+Shift+1"},
            {"actCandsSortByNumber", "Candidates", S("Sort by Number"), "Sort Candidates by Number", "Ctrl+Shift+2"},
            {"actCandsSortByOrder",
             "Candidates",
             Pad("Sort by Import Order", 12),
             "Sort Candidates by Import Order",
             "Ctrl+Shift+3"},
            {"actUserAdd", "Users", S("Add"), "Add", "Ins"},
            {"actUserDelete", "Users", S("Delete"), "Delete", "Del"},
            {"actUserEdit", "Users", S("Properties"), "Properties", "Return"},
            {"actScoringSetup", "Reports", S("Configure Scoring"), "Set up Scoring Configuration", ""},
            {"actFeedbackSetup", "Reports", S("Configure Feedback"), "Set up Feedback Options", ""},
            {"actPrintMissing", "Reports", S("Missing Papers"), "Print Missing Papers Report", ""},
            {"actResultsList", "Reports", S("Results List"), "", ""},
            {"actPrintStationScores", "Reports", S("Station Scores"), "Print Scores Report", ""},
            {"actPercentileFeedback", "Reports", S("Percentile Feedback"), "Candidate Percentile Feedback", ""},
            {"actFeedback", "Reports", S("Narrative Feedback"), "Print Feedback Report", ""},
            {"actDomainFeedback", "Reports", S("Domain Feedback Report"), "", ""},
            {"actPrintStats", "Reports", S("Statistical Analysis"), "Print Statistical Analysis", ""},
            {"actPrintHistograms", "Reports", S("Station Histograms"), "Print Station Score Histograms", ""},
            {"actBoxWhisker", "Reports", S("Box Whisker Plot"), "Print Box and Whisker Diagram", ""},
            {"actGradeReport", "Reports", S("Grade Report"), "Objective Score versus Subjective Score", ""},
            {"actComparative", "Reports", S("Comparative Reports"), "Print Comparative Reports", ""},
            {"actEssentialsReport", "Reports", S("Failed Essentials Report"), "", ""},
            {"actExportScores", "Export", S("Export"), "Export Scores", ""},
            {"actExportStats", "Export", S("Export Statistics"), "Export Statistics", ""},
            {"actExportToBN", "Export", S("Export to Brenholt"), "Export Statistics to Brenholt", ""},
            {"actSaveStatsToBN", "Export", S("Save Statistics to Brenholt"), "", ""},
            {"actExportExaminersScores", "Export", S("Export Examiners' Scores"), "Export Examiners Scores", ""},
            {"actExportCustom", "Export", S("Custom Export"), "Custom Export", "", -1, false},
            {"actToolsOptions", "Tools", S("Options"), "System Configuration", "Ctrl+Shift+O"},
            {"actToolsExamTemplateOptions", "Tools", S("Exam Template Options"), "", "Ctrl+Shift+T"},
            {"actToolsMaintain", "Tools", S("Database Maintenance"), "", "Ctrl+Shift+M"},
            {"actToolsSheets", "Tools", S("Sheet and Exam Types"), "", ""},
            {"actToolsViewAuditLog", "Tools", S("View Audit Log"), "", ""},
            {"actToolsAuditMaintain", "Tools", S("Audit Maintenance"), "", ""},
            {"actHelp", "Help", S("Vantrel Help"), "", ""},
            {"actHelpUserGuide", "Help", S("Vantrel User Guide"), "", ""},
            {"actHelpWebsite", "Help", S("Web Site"), "", ""},
            {"actHelpSupport", "Help", S("Support"), "", ""},
            {"actCheckForUpdates", "Help", S("Check for Updates"), "", ""},
            {"actHelpAbout", "Help", S("About Vantrel"), "About Vantrel", ""},
        };
        return rows;
    }
} // namespace

TEST(ActionCatalogue, EveryCommandMatchesTheTableEntryByEntry)
{
    // Has to be an ASSERT: with fewer rows than ids, at() in the loop would throw instead of
    // giving a clear failure. The cast keeps both sides unsigned.
    ASSERT_EQ(Expected().size(), size_t(actCount));
    // Fixes the number itself, so a command added to both the ids and the table still fails here
    // until the count is changed on purpose.
    ASSERT_EQ(actCount, 88);
    for (int i = 0; i < actCount; ++i) {
        const TExpected& row = Expected().at(size_t(i));
        const TActionDef& def = ActionCatalogue().at(size_t(i));
        // Adds the command's name to each failure below, which would otherwise show only values.
        // The checks are EXPECTs, so one run reports all the differences.
        SCOPED_TRACE(row.Name);
        // The id must equal the position, counted from 0: actAddDefinition is 0 and actHelpAbout
        // is 87.
        EXPECT_EQ(int(def.Id), i);
        // Compares the characters; EXPECT_EQ on two C strings would compare their addresses.
        EXPECT_STREQ(def.Name, row.Name);
        EXPECT_EQ(def.Category, QString::fromLatin1(row.Category));
        EXPECT_EQ(def.Caption, row.Caption);
        EXPECT_EQ(def.Hint, QString::fromLatin1(row.Hint));
        // Both sides are compared as key sequences, not as text. Portable text reads the same
        // whatever the platform or the language of the key names.
        EXPECT_EQ(def.Shortcut,
                  QKeySequence::fromString(QString::fromLatin1(row.Shortcut), QKeySequence::PortableText));
        EXPECT_EQ(def.Tag, row.Tag);
        EXPECT_EQ(def.Visible, row.Visible);
        // The View commands, positions 5 to 9, are the radio ones; a command added to that
        // category is expected to be radio as well.
        EXPECT_EQ(def.Radio, def.Category == u"View");
        // Exactly one command starts checked, actViewStations at position 6, although actViewExams
        // comes before it in the group.
        EXPECT_EQ(def.Checked, def.Id == actViewStations);
    }
}

// With a bar, the short hint is the text before it and the long hint the text after it, neither
// keeping the bar.
TEST(ActionCatalogue, HintsSplitAtTheBar)
{
    EXPECT_EQ(ShortHint(QStringLiteral("Exams|View list of Exams")), QStringLiteral("Exams"));
    EXPECT_EQ(LongHint(QStringLiteral("Exams|View list of Exams")), QStringLiteral("View list of Exams"));
    // Without a bar, both functions give back the whole text, so a command with a plain hint such
    // as "Add" shows it in either place.
    EXPECT_EQ(ShortHint(QStringLiteral("Add")), QStringLiteral("Add"));
    EXPECT_EQ(LongHint(QStringLiteral("Add")), QStringLiteral("Add"));
    // A null string must pass through without trouble. QString treats null and empty as equal, so
    // this accepts either as the result.
    EXPECT_EQ(LongHint(QString()), QString());
}
