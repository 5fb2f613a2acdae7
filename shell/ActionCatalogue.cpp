/*
 * Holds the fixed description of the program's commands: caption, hint, shortcut, grouping and
 * initial state. The descriptions are written as a table in reading order and copied once into an
 * array indexed by command id, so a lookup needs no search. The array is built on the first call
 * of ActionCatalogue and is constant from then on; ActionDef reads single entries from it. Two
 * helpers split a hint text at its first bar into a short and a long part.
 */
#include "shell/ActionCatalogue.h"

namespace
{
    // Gives a run of blanks to put behind a caption, which makes the text longer without showing
    // anything. "Load from Bank" has 14 characters, so with Blanks(14) the exam command's caption
    // is 28 long. The blanks are part of the stored caption: code that compares or displays it
    // elsewhere has to trim it first.
    QString Blanks(int count)
    {
        return QString(count, QLatin1Char(' '));
    }

    // Builds the catalogue in two steps: a table that is easy to read and extend, then an array
    // ordered by id. Table entries are positional, and members left off at the end take their
    // defaults. To set a late member the ones before it have to be written out too: the custom
    // export entry gives a tag of -1 in order to reach visible, which it sets to false. A new
    // command needs an id and exactly one entry here.
    std::array<TActionDef, actCount> MakeCatalogue()
    {
        // These categories are named only within this function, while exams, stations, candidates
        // and users take theirs from constants declared outside it. Entries of one group share the
        // same string, so a category cannot be misspelt in a single entry.
        const QString file = QStringLiteral("File");
        const QString view = QStringLiteral("View");
        const QString reports = QStringLiteral("Reports");
        const QString exportCategory = QStringLiteral("Export");
        const QString tools = QStringLiteral("Tools");
        const QString help = QStringLiteral("Help");
        // An empty key sequence, which Qt treats as no shortcut at all. It is written out in the
        // table because shortcut comes before tag and the state members.
        const QKeySequence none;
        // Insert stands for Add in four categories: exams, stations, candidates and users. A
        // shortcut therefore does not identify a command. Within one category no shortcut is
        // repeated, and a new entry should keep to that: when two enabled actions in the same
        // context share a key, Qt reports it as ambiguous and triggers neither.
        const QKeySequence ins(Qt::Key_Insert);
        const QKeySequence del(Qt::Key_Delete);
        // The Return key of the main keyboard; Qt has a separate code, Key_Enter, for the one on
        // the keypad. It opens the selected exam or station, shows a candidate's scores and edits
        // a user.
        const QKeySequence enter(Qt::Key_Return);
        // Opens the properties or details of an exam, a station or a candidate, where plain Return
        // is already taken by another command. Users have no such second command, so their
        // Properties entry uses Return itself.
        const QKeySequence altEnter(Qt::ALT | Qt::Key_Return);
        // Joins the modifier and the key into a single chord, not two keys pressed in turn. On
        // macOS Qt maps this modifier to the Command key.
        const auto ctrl = [](Qt::Key key) { return QKeySequence(Qt::CTRL | key); };
        // Used where the plain Ctrl chord already has a meaning: for stations Ctrl+P prints the
        // sheets and Ctrl+Shift+P the list, and Ctrl+1 switches to the exams while Ctrl+Shift+1
        // sorts candidates by name.
        const auto ctrlShift = [](Qt::Key key) { return QKeySequence(Qt::CTRL | Qt::SHIFT | key); };
        // Reads each byte as one Latin-1 character. The texts in the table are plain ASCII; a
        // letter beyond that, stored as UTF-8 in the source, would come out as two wrong
        // characters. An ampersand in a caption marks the next letter as its keyboard mnemonic, as
        // in "E&xit".
        const auto s = [](const char* text) { return QString::fromLatin1(text); };

        // Id, name, category, caption, hint, shortcut, tag, visible, radio, checked.
        const TActionDef table[] = {
            {actAddDefinition, "actAddDefinition", file, s("Add Definition Files"), {}, none},
            {actConvertDatabase, "actConvertDatabase", file, s("Convert Other Database"), {}, none},
            {actMergeDatabase, "actMergeDatabase", file, s("Merge OSCE Database"), {}, none},
            {actLogOff, "actLogOff", file, s("Log Off"), s("Log Off User"), none},
            {actFileExit, "actFileExit", file, s("E&xit"), s("Exit"), none},

            {actViewExams,
             "actViewExams",
             view,
             s("View Exams"),
             s("View Examinations"),
             ctrl(Qt::Key_1),
             0,
             true,
             true},
            {actViewStations,
             "actViewStations",
             view,
             s("View Stations"),
             s("View"),
             ctrl(Qt::Key_2),
             0,
             true,
             true,
             true},
            {actViewCands, "actViewCands", view, s("Candidates"), s("View Candidates"), ctrl(Qt::Key_3), 0, true, true},
            {actViewExaminers,
             "actViewExaminers",
             view,
             s("Examiners"),
             s("View Examiners"),
             ctrl(Qt::Key_4),
             0,
             true,
             true},
            {actViewUsers, "actViewUsers", view, s("Users"), s("View Users"), ctrl(Qt::Key_5), 0, true, true},

            {actExamNew, "actExamNew", ExamCategory, s("Add"), s("Add"), ins},
            {actExamOpen, "actExamOpen", ExamCategory, s("Open"), s("Open"), enter},
            {actExamEdit, "actExamEdit", ExamCategory, s("Properties"), s("Properties"), altEnter},
            {actExamDelete, "actExamDelete", ExamCategory, s("Delete"), s("Delete"), del},
            {actExamLock, "actExamLock", ExamCategory, s("Lock"), s("Lock"), ctrl(Qt::Key_L)},
            {actExamUnlock, "actExamUnlock", ExamCategory, s("Unlock"), s("Unlock"), ctrl(Qt::Key_U)},
            {actExamLoadFromBN,
             "actExamLoadFromBN",
             ExamCategory,
             s("Load from Bank") + Blanks(14),
             s("Load Exam from Brenholt"),
             ctrl(Qt::Key_O)},
            {actExamSaveToBN,
             "actExamSaveToBN",
             ExamCategory,
             s("Save to Bank"),
             s("Save to Brenholt"),
             ctrl(Qt::Key_S)},
            {actExamZip, "actExamZip", ExamCategory, s("Zip"), s("Compress Exam files into one file"), none},
            {actExamZipAndEmail,
             "actExamZipAndEmail",
             ExamCategory,
             s("Zip and Email"),
             s("Compress Exam files and email"),
             none},
            {actExamMerge, "actExamMerge", ExamCategory, s("Merge"), {}, none},
            {actExamTemplate, "actExamTemplate", ExamCategory, s("Template"), {}, none},
            {actExamUndelete, "actExamUndelete", ExamCategory, s("Undelete"), {}, none},
            {actExamViewAuditLog, "actExamViewAuditLog", ExamCategory, s("View Audit Log"), {}, none},
            {actExamImportFromFile, "actExamImportFromFile", ExamCategory, s("Import from File"), {}, none},
            {actExamExportToFile, "actExamExportToFile", ExamCategory, s("Export to File"), {}, none},

            {actStationAdd, "actStationAdd", StationsCategory, s("Add"), s("Add"), ins},
            {actStationDelete, "actStationDelete", StationsCategory, s("Delete"), s("Delete"), del},
            {actStationUp, "actStationUp", StationsCategory, s("Up"), s("Move up the List"), ctrl(Qt::Key_Up)},
            {actStationDown,
             "actStationDown",
             StationsCategory,
             s("Down"),
             s("Move down the List"),
             ctrl(Qt::Key_Down)},
            {actStationOpen, "actStationOpen", StationsCategory, s("Open"), s("Candidates' Sheet"), enter},
            {actStationEdit, "actStationEdit", StationsCategory, s("Properties"), s("Properties"), altEnter},
            {actStationExaminer,
             "actStationExaminer",
             StationsCategory,
             s("Examiner Sheet"),
             s("Examiners' Mark Sheet"),
             ctrl(Qt::Key_E),
             1},
            {actStationRolePlayer,
             "actStationRolePlayer",
             StationsCategory,
             s("Role Player Sheet"),
             s("Role Players' Mark Sheet"),
             ctrl(Qt::Key_R),
             2},
            {actStationPrint,
             "actStationPrint",
             StationsCategory,
             s("Print Sheets"),
             s("Print Sheets"),
             ctrl(Qt::Key_P)},
            {actStationList, "actStationList", StationsCategory, s("Print List"), {}, ctrlShift(Qt::Key_P)},
            {actStationScan, "actStationScan", StationsCategory, s("Scan"), s("Scan Sheets"), QKeySequence(Qt::Key_F4)},
            {actStationSave,
             "actStationSave",
             StationsCategory,
             s("Save to Bank"),
             s("Save in Brenholt"),
             ctrl(Qt::Key_S)},
            {actStationLoad,
             "actStationLoad",
             StationsCategory,
             s("Load from Bank") + Blanks(19),
             s("Load from Brenholt"),
             ctrl(Qt::Key_O)},
            {actStationExamLock, "actStationExamLock", StationsCategory, s("Lock Exam"), s("Exam Lock"), none},
            {actStationExamUnlock, "actStationExamUnlock", StationsCategory, s("Unlock Exam"), s("Exam Unlock"), none},
            {actStationSetPassMarks, "actStationSetPassMarks", StationsCategory, s("Calculate Pass Marks"), {}, none},

            {actCandsAdd, "actCandsAdd", CandidatesCategory, s("Add"), s("Add"), ins},
            {actCandsDelete, "actCandsDelete", CandidatesCategory, s("Delete"), s("Delete"), del},
            {actCandsEdit, "actCandsEdit", CandidatesCategory, s("Edit Details"), s("Edit"), altEnter},
            {actCandsScores, "actCandsScores", CandidatesCategory, s("Scores"), s("View Scores"), enter},
            {actCandsImport, "actCandsImport", CandidatesCategory, s("Import"), s("Import List"), none},
            {actCandsList, "actCandsList", CandidatesCategory, s("Candidate List"), s("Print List"), ctrl(Qt::Key_P)},
            {actCandsCheckList,
             "actCandsCheckList",
             CandidatesCategory,
             s("Examiners Check List"),
             s("Print Examiners Check List"),
             ctrlShift(Qt::Key_P)},
            {actCandsExport, "actCandsExport", CandidatesCategory, s("Export To Excel"), {}, none},
            {actCandsSortByName,
             "actCandsSortByName",
             CandidatesCategory,
             s("Sort by Name"),
             s("Sort Candidates by Name"),
             ctrlShift(Qt::Key_1)},
            {actCandsSortByNumber,
             "actCandsSortByNumber",
             CandidatesCategory,
             s("Sort by Number"),
             s("Sort Candidates by Number"),
             ctrlShift(Qt::Key_2)},
            {actCandsSortByOrder,
             "actCandsSortByOrder",
             CandidatesCategory,
             s("Sort by Import Order") + Blanks(12),
             s("Sort Candidates by Import Order"),
             ctrlShift(Qt::Key_3)},

            {actUserAdd, "actUserAdd", UsersCategory, s("Add"), s("Add"), ins},
            {actUserDelete, "actUserDelete", UsersCategory, s("Delete"), s("Delete"), del},
            {actUserEdit, "actUserEdit", UsersCategory, s("Properties"), s("Properties"), enter},

            {actScoringSetup,
             "actScoringSetup",
             reports,
             s("Configure Scoring"),
             s("Set up Scoring Configuration"),
             none},
            {actFeedbackSetup,
             "actFeedbackSetup",
             reports,
             s("Configure Feedback"),
             s("Set up Feedback Options"),
             none},
            {actPrintMissing, "actPrintMissing", reports, s("Missing Papers"), s("Print Missing Papers Report"), none},
            {actResultsList, "actResultsList", reports, s("Results List"), {}, none},
            {actPrintStationScores,
             "actPrintStationScores",
             reports,
             s("Station Scores"),
             s("Print Scores Report"),
             none},
            {actPercentileFeedback,
             "actPercentileFeedback",
             reports,
             s("Percentile Feedback"),
             s("Candidate Percentile Feedback"),
             none},
            {actFeedback, "actFeedback", reports, s("Narrative Feedback"), s("Print Feedback Report"), none},
            {actDomainFeedback, "actDomainFeedback", reports, s("Domain Feedback Report"), {}, none},
            {actPrintStats, "actPrintStats", reports, s("Statistical Analysis"), s("Print Statistical Analysis"), none},
            {actPrintHistograms,
             "actPrintHistograms",
             reports,
             s("Station Histograms"),
             s("Print Station Score Histograms"),
             none},
            {actBoxWhisker, "actBoxWhisker", reports, s("Box Whisker Plot"), s("Print Box and Whisker Diagram"), none},
            {actGradeReport,
             "actGradeReport",
             reports,
             s("Grade Report"),
             s("Objective Score versus Subjective Score"),
             none},
            {actComparative, "actComparative", reports, s("Comparative Reports"), s("Print Comparative Reports"), none},
            {actEssentialsReport, "actEssentialsReport", reports, s("Failed Essentials Report"), {}, none},

            {actExportScores, "actExportScores", exportCategory, s("Export"), s("Export Scores"), none},
            {actExportStats, "actExportStats", exportCategory, s("Export Statistics"), s("Export Statistics"), none},
            {actExportToBN,
             "actExportToBN",
             exportCategory,
             s("Export to Brenholt"),
             s("Export Statistics to Brenholt"),
             none},
            {actSaveStatsToBN, "actSaveStatsToBN", exportCategory, s("Save Statistics to Brenholt"), {}, none},
            {actExportExaminersScores,
             "actExportExaminersScores",
             exportCategory,
             s("Export Examiners' Scores"),
             s("Export Examiners Scores"),
             none},
            {actExportCustom,
             "actExportCustom",
             exportCategory,
             s("Custom Export"),
             s("Custom Export"),
             none,
             -1,
             false},

            {actToolsOptions, "actToolsOptions", tools, s("Options"), s("System Configuration"), ctrlShift(Qt::Key_O)},
            {actToolsExamTemplateOptions,
             "actToolsExamTemplateOptions",
             tools,
             s("Exam Template Options"),
             {},
             ctrlShift(Qt::Key_T)},
            {actToolsMaintain, "actToolsMaintain", tools, s("Database Maintenance"), {}, ctrlShift(Qt::Key_M)},
            {actToolsSheets, "actToolsSheets", tools, s("Sheet and Exam Types"), {}, none},
            {actToolsViewAuditLog, "actToolsViewAuditLog", tools, s("View Audit Log"), {}, none},
            {actToolsAuditMaintain, "actToolsAuditMaintain", tools, s("Audit Maintenance"), {}, none},

            {actHelp, "actHelp", help, s("Vantrel Help"), {}, none},
            {actHelpUserGuide, "actHelpUserGuide", help, s("Vantrel User Guide"), {}, none},
            {actHelpWebsite, "actHelpWebsite", help, s("Web Site"), {}, none},
            {actHelpSupport, "actHelpSupport", help, s("Support"), {}, none},
            {actCheckForUpdates, "actCheckForUpdates", help, s("Check for Updates"), {}, none},
            {actHelpAbout, "actHelpAbout", help, s("About Vantrel"), s("About Vantrel"), none},
        };
        // Stops the build when the number of entries and the number of ids differ, for example
        // after adding an id without its entry. It compares numbers only, so ids must also be
        // unique: one listed twice would overwrite its own slot and leave another id's slot with
        // default values.
        static_assert(std::size(table) == actCount, "one entry per command");
        std::array<TActionDef, actCount> catalogue;
        for (const TActionDef& def : table) {
            // The id is the position in the result, so the table may be grouped for reading
            // without following the order of the ids. The index is not checked at run time, which
            // requires every id used in the table to be below actCount.
            catalogue[def.Id] = def;
        }
        return catalogue;
    }
} // namespace

// Gives access to the one shared catalogue. The reference stays valid until the program ends, so
// callers may keep pointers to entries. Since the entries are constant, a state that changes while
// the program runs, such as which view is checked, has to be kept elsewhere; the values here are
// the starting ones.
const std::array<TActionDef, actCount>& ActionCatalogue()
{
    // Initialised on the first call and not again; the language guarantees this even if two
    // threads arrive together. Later calls cost no more than returning the reference.
    static const std::array<TActionDef, actCount> catalogue = MakeCatalogue();
    return catalogue;
}

const TActionDef& ActionDef(TActionId id)
{
    // at() checks the range, so an id outside the catalogue, such as actCount itself, throws
    // std::out_of_range instead of reading past the array.
    return ActionCatalogue().at(id);
}

// Gives the part before the first bar: "Open|Open the selected exam" yields "Open". A hint without
// a bar serves as both the short and the long text and is returned whole, as is an empty one. A
// hint that starts with a bar has an empty short part.
QString ShortHint(const QString& hint)
{
    const qsizetype bar = hint.indexOf(QLatin1Char('|'));
    return bar < 0 ? hint : hint.left(bar);
}

// The counterpart of ShortHint, giving what follows the first bar. Later bars belong to the text:
// "A|B|C" splits into "A" and "B|C".
QString LongHint(const QString& hint)
{
    const qsizetype bar = hint.indexOf(QLatin1Char('|'));
    // The + 1 leaves out the bar itself: in "Open|Open the exam" the bar is at 4 and the long part
    // starts at 5. With the bar as the last character, mid starts at the end of the text and gives
    // an empty string. The hints in the table above have no bar, so for them both functions return
    // the same text.
    return bar < 0 ? hint : hint.mid(bar + 1);
}
