#pragma once

#include <array>

#include <QString>

#include "foundation/PrintTypes.h"
#include "model/EnumSet.h"
#include "model/ModelDefs.h"
#include "model/StoredFont.h"

class TMemIniFile;

// The groups of examination settings that can be taken from the examination template instead.
enum TExamTemplateOption : int
{
    etoNone,
    etoQuestions,
    etoFonts,
    etoNames,
    etoHeader,
    etoCover,
    etoExaminers,
    etoGeneral
};

using TExamTemplateOptions = TEnumSet<TExamTemplateOption>;

// What a printed number is: each purpose has its own number of decimals.
enum TNumberPrintPurpose : int
{
    ppUnknown,
    ppRaw,
    ppPercent,
    ppStatsRaw,
    ppStatsPercent,
    ppGrade,
    ppAnalysis,
    ppStatsGrade
};

inline constexpr int NumberPrintPurposeCount = ppStatsGrade + 1;

enum TNumberPrintOption : int
{
    // A missing value prints as nothing, else as "n/a" with poNaN, else as "--".
    poBlankNaN,
    poNaN,
    // The decimals are the base decimals (those of ppUnknown) plus the purpose's step.
    poDelta,
    poTrailingZeroes,
    // The fixed number format of stored numbers instead of the user's.
    poInternal
};

using TNumberPrintOptions = TEnumSet<TNumberPrintOption>;

// What is kept per examination (and in the examination template): the term labels, the four sheet fonts, the
// layout, examiner, report and candidate options, and the decimals of printed numbers. The session object is one.
class TExamSettings
{
public:
    TExamSettings();

    // Reads the settings from a store; a group whose option is given is read from the store's template (only a
    // settings-table store has one).
    void GetExamGlobals(TMemIniFile& ini, TExamTemplateOptions defaults);
    // Writes the settings into a store and updates it, also when a write failed.
    void SetExamGlobals(TMemIniFile& ini) const;

    int Decimals(TNumberPrintPurpose purpose) const;
    void SetDecimals(TNumberPrintPurpose purpose, int decimals);
    int PrintDecimals(TNumberPrintPurpose purpose, TNumberPrintOptions options) const;
    QString Print(float number, TNumberPrintPurpose purpose, TNumberPrintOptions options) const;
    static QString Print(float number, int digits, TNumberPrintOptions options);

    // --- term labels ------------------------------------------------------------------------------------------
    QString BankLabel = QStringLiteral("Bank");
    QString ExamLabel = QStringLiteral("Exam");
    QString StationLabel = QStringLiteral("Station");
    QString QuestionLabel = QStringLiteral("Question");
    QString ItemLabel = QStringLiteral("Response");
    QString CandLabel = QStringLiteral("Candidate");
    QString SessionLabel = QStringLiteral("Session");
    QString CircuitLabel = QStringLiteral("Circuit");
    QString MarkerLabel = QStringLiteral("Marker");
    QString ExaminerLabel = QStringLiteral("Examiner");
    QString RolePlayerLabel = QStringLiteral("Role Player");
    QString TitleLabel = QStringLiteral("Title");
    QString SynopsisLabel = QStringLiteral("Synopsis");
    QString SkillLabel = QStringLiteral("Skill");
    QString SubjectLabel = QStringLiteral("Subject");
    QString TimeLabel = QStringLiteral("Time for completion");
    QString PersonnelLabel = QStringLiteral("Personnel");
    QString EquipmentLabel = QStringLiteral("Equipment");
    QString TopicsLabel = QStringLiteral("Learning Objective");
    QString PassMarkLabel = QStringLiteral("Pass Mark");
    QString PredictedLabel = QStringLiteral("Predicted Mark");

    // --- sheet fonts ------------------------------------------------------------------------------------------
    TStoredFont Font;
    TStoredFont ReadAreaFont;
    TStoredFont HeaderFont;
    TStoredFont CoverFont;

    // --- layout -----------------------------------------------------------------------------------------------
    bool LegacyDesigner = true;
    bool KeepTogether = false;
    bool StripSpaces = false;
    float QuestionIndent = 0;
    float ResponseIndent = 0;
    QString LogoFile;
    QString AdditionalText = QStringLiteral("PTO");

    // --- examiners and role players ---------------------------------------------------------------------------
    bool ReadExaminerNo = true;
    bool MultipleExaminers = false;
    bool MultipleRolePlayers = false;
    TMultipleAction ExaminerAction = maAdd;
    TMultipleAction RolePlayerAction = maAdd;
    TMultipleAction ExaminerRolePlayerAction = maAdd;
    bool MultipleExaminerAsked = false;
    bool MultipleRolePlayerAsked = false;

    // --- reports ----------------------------------------------------------------------------------------------
    bool SeparateFiles = false;
    TTwOutputDevice OutputDevice = sodPrinter;
    bool FirstSheet = true;
    int FeedbackReport = 0;
    int FeedbackSpecialCount = 3;
    bool ShowCandName = true;
    bool ReportDomainSplitByStation = false;
    bool ReportDomainSplitNewPage = false;
    bool ReportDomainShowMaxMark = true;
    bool ReportDomainShowMeanMark = true;
    bool ReportDomainShowTotals = true;
    bool ReportDomainShowPerformance = false;

    // --- candidates -------------------------------------------------------------------------------------------
    int LastCandRef = 0;
    // Whether a list of candidates, or of examiners, was ever imported into the examination (rather than typed in).
    bool CandsImported = false;
    bool ExaminersImported = false;

private:
    void WriteKeys(TMemIniFile& ini) const;

    std::array<int, NumberPrintPurposeCount> FDecimals;
};
