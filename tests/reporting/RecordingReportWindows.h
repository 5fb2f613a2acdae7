#pragma once

#include <functional>
#include <memory>
#include <optional>

#include <QString>
#include <QStringList>

#include "platform/reportcanvas/ReportDocument.h"
#include "model/MainWindowPort.h"
#include "reporting/ReportInteraction.h"

// The printed lines of a report page, each as the texts of its runs joined by "|".
QStringList ReportPageLines(const TReportPage& page);

// The report windows for tests: the scoring-style dialog answers as told (and sets the axis when confirmed),
// progress windows record their captions and are counted while open; the print set-up runs the script given (none:
// Cancel), and the preview, the printer and the question to open a document record what they got.
class TRecordingReportWindows final : public IReportInteraction
{
public:
    bool SelectScoringStyle(TOSCE& osce, TScoreSelectionOptions options, TScoreSelection& selection) override;
    std::unique_ptr<IReportProgress> ShowProgress(const QString& text) override;
    void ViewLines(const QString& caption, const QStringList& lines) override;
    bool ShiftKeyHeld() const override;
    bool ShowPrintSetup(TPrintSetup& setup) override;
    void ShowPreview(const TReportDocument& document, TPrintSetup& setup) override;
    void PrintPages(const TReportDocument& document, const TReportSystem& system) override;
    void AskToOpenExportedFile(const QString& fileName) override;
    // Records the title; answers the station choice when one is set, else Cancel.
    bool SelectStation(const QString& title,
                       const QString& purpose,
                       const std::vector<TOSCEStation*>& stations,
                       int& option) override;
    // As SelectStation; on OK the report title becomes StationReportTitle.
    bool SelectStationAndTitle(const QString& title,
                               const QString& purpose,
                               const std::vector<TOSCEStation*>& stations,
                               int& option,
                               QString& reportTitle) override;
    // Answers the missing-papers choice when one is set, else Cancel; records what was preselected.
    bool SelectMissingPapers(TMissingPapersChoice& choice) override;
    // Answers the examiner choice when one is set (true: the current examiner), else Cancel; counts the questions.
    bool SelectExaminer(const QString& title, const QString& purpose, bool& current) override;
    // Answers through BankQuestions when it is set, else Cancel; counts the dialogs.
    bool ChooseBankQuestions(TBankStatsChoice& choice) override;

    // The printed lines of every previewed page, in order (see ReportPageLines).
    QStringList PreviewedLines() const;

    bool ConfirmScoring = false;
    // Fills in the user's choice and answers true for Print.
    std::function<bool(TPrintSetup&)> PrintSetup;
    int PrintSetups = 0;
    QList<TReportDocument> Previewed;
    QList<TReportDocument> Printed;
    QStringList AskedToOpen;
    std::optional<int> StationChoice;
    QStringList StationTitles;
    // The option each station picker opened on: the number of stations for all of them, -1 for none.
    QList<int> StationPresets;
    QStringList StationPurposes;
    QString StationReportTitle;
    std::optional<TMissingPapersChoice> MissingPapers;
    int MissingPapersAsked = 0;
    std::optional<bool> CurrentExaminer;
    int ExaminerAsked = 0;
    // Fills in the choice and answers true for OK.
    std::function<bool(TBankStatsChoice&)> BankQuestions;
    int BankQuestionsAsked = 0;
    TScoreAxis Axis = saRaw;
    QStringList Progress;
    int OpenProgress = 0;
    // Called with every value a progress window is set to.
    std::function<void(int)> ProgressValue;
};

// The main window for tests: its status texts, enabled states and candidate-column layouts, recorded.
class TRecordingMainWindow final : public TIdleMainWindow
{
public:
    void SetStatus(const QString& text) override;
    void SetEnabled(bool enabled) override;
    bool IsEnabled() const override;
    int CurrentExam() const override;
    void ShowCandidateColumns() override;

    // Offered only when the test gives an answer to it.
    bool CanPickCandidates() const override;
    bool PickCandidates(TCandidatePick& pick) override;

    bool Enabled = true;
    int ExamNo = 0;
    QList<bool> EnabledStates;
    QStringList Statuses;
    int ColumnLayouts = 0;
    // The candidate picker's answer: what it leaves on the table, and true for OK.
    std::function<bool(TCandidatePick&)> Pick;
};
