#pragma once

#include <array>

#include <QKeySequence>
#include <QString>

// Every command of the main window, in the order of the main window's action list. The order counts: a shortcut
// that several commands share goes to the first of them that is enabled.
enum TActionId : int
{
    // File
    actAddDefinition,
    actConvertDatabase,
    actMergeDatabase,
    actLogOff,
    actFileExit,
    // View
    actViewExams,
    actViewStations,
    actViewCands,
    actViewExaminers,
    actViewUsers,
    // Exam
    actExamNew,
    actExamOpen,
    actExamEdit,
    actExamDelete,
    actExamLock,
    actExamUnlock,
    actExamLoadFromBN,
    actExamSaveToBN,
    actExamZip,
    actExamZipAndEmail,
    actExamMerge,
    actExamTemplate,
    actExamUndelete,
    actExamViewAuditLog,
    actExamImportFromFile,
    actExamExportToFile,
    // Stations
    actStationAdd,
    actStationDelete,
    actStationUp,
    actStationDown,
    actStationOpen,
    actStationEdit,
    actStationExaminer,
    actStationRolePlayer,
    actStationPrint,
    actStationList,
    actStationScan,
    actStationSave,
    actStationLoad,
    actStationExamLock,
    actStationExamUnlock,
    actStationSetPassMarks,
    // Candidates
    actCandsAdd,
    actCandsDelete,
    actCandsEdit,
    actCandsScores,
    actCandsImport,
    actCandsList,
    actCandsCheckList,
    actCandsExport,
    actCandsSortByName,
    actCandsSortByNumber,
    actCandsSortByOrder,
    // Users
    actUserAdd,
    actUserDelete,
    actUserEdit,
    // Reports
    actScoringSetup,
    actFeedbackSetup,
    actPrintMissing,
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
    actEssentialsReport,
    // Export
    actExportScores,
    actExportStats,
    actExportToBN,
    actSaveStatsToBN,
    actExportExaminersScores,
    actExportCustom,
    // Tools
    actToolsOptions,
    actToolsExamTemplateOptions,
    actToolsMaintain,
    actToolsSheets,
    actToolsViewAuditLog,
    actToolsAuditMaintain,
    // Help
    actHelp,
    actHelpUserGuide,
    actHelpWebsite,
    actHelpSupport,
    actCheckForUpdates,
    actHelpAbout,

    actCount
};

// A command as the main window defines it at design: the caption may end in blanks, which menus keep; the hint
// is "short|long" or one text for both.
struct TActionDef
{
    TActionId Id = actCount;
    const char* Name = "";
    QString Category;
    QString Caption;
    QString Hint;
    QKeySequence Shortcut;
    int Tag = 0;
    bool Visible = true;
    // The View commands form one radio group; one of them is checked at design.
    bool Radio = false;
    bool Checked = false;
};

const std::array<TActionDef, actCount>& ActionCatalogue();
const TActionDef& ActionDef(TActionId id);

// The categories whose commands belong to a child list window.
inline const QString ExamCategory = QStringLiteral("Exam");
inline const QString StationsCategory = QStringLiteral("Stations");
inline const QString CandidatesCategory = QStringLiteral("Candidates");
inline const QString UsersCategory = QStringLiteral("Users");

// The parts of a hint: before the "|" the short one (a tool tip), after it the long one (the status bar); a hint
// without "|" is both.
QString ShortHint(const QString& hint);
QString LongHint(const QString& hint);
