#pragma once

#include <memory>
#include <vector>

#include <QString>
#include <QStringList>

#include "reporting/ScoreSelection.h"

class TBankStatsChoice;
class TOSCE;
class TOSCEStation;
class TPrintSetup;
class TReportDocument;
class TReportSystem;

// The choices of the missing-papers report's dialog.
struct TMissingPapersChoice
{
    // The count of the copies read of every sheet instead of the missing and faulty sheets.
    bool PaperCount = false;
    // cstNone (by reference), cstNumber or cstName.
    TCandSortType Order = cstNone;
};

// A progress window that a report shows while it builds a list or computes; it closes when the object is freed.
class IReportProgress
{
public:
    virtual ~IReportProgress() = default;

    virtual void SetText(const QString& text) = 0;
    // 0 counts as 100.
    virtual void SetMaxValue(int value) = 0;
    virtual void SetValue(int value) = 0;

protected:
    IReportProgress() = default;
};

// What a report shows to the user: the scoring-style dialog, progress windows, the text viewer, the print set-up,
// the preview, the printer, the question whether to open a document, and whether Shift is held. The windows provide the
// real one and the start-up installs it (SetReportInteraction); without one no scoring style can be confirmed, nothing
// is shown and Shift counts as released.
class IReportInteraction
{
public:
    virtual ~IReportInteraction() = default;

    // The scoring-style dialog for the examination offering the options; true on OK, the selection then
    // holding the user's choice.
    virtual bool SelectScoringStyle(TOSCE& osce, TScoreSelectionOptions options, TScoreSelection& selection) = 0;
    // A progress window without Cancel showing the text; none when nothing can be shown.
    virtual std::unique_ptr<IReportProgress> ShowProgress(const QString& text) = 0;
    // The lines in the program's text viewer, without waiting for it to close.
    virtual void ViewLines(const QString& caption, const QStringList& lines) = 0;
    virtual bool ShiftKeyHeld() const = 0;
    // The print set-up window over the set-up; true on Print, the set-up then holding the choice (applied).
    virtual bool ShowPrintSetup(TPrintSetup& setup) = 0;
    // The recorded pages in the preview, which prints them through the set-up's printer.
    virtual void ShowPreview(const TReportDocument& document, TPrintSetup& setup) = 0;
    // The pages on the printer the system names, with its copies and page range.
    virtual void PrintPages(const TReportDocument& document, const TReportSystem& system) = 0;
    // Offers to open a document that a report has just written.
    virtual void AskToOpenExportedFile(const QString& fileName) = 0;
    // The station picker: all stations or one of the written, interactive and role-play stations given, option
    // preselecting (-1: all). True on OK, option then -1 or the chosen station's number.
    virtual bool SelectStation(const QString& title,
                               const QString& purpose,
                               const std::vector<TOSCEStation*>& stations,
                               int& option) = 0;
    // The station picker with the report's title to edit: reportTitle preselects and, after OK, holds what was
    // typed. Without the title field: the picker alone.
    virtual bool SelectStationAndTitle(const QString& title,
                                       const QString& purpose,
                                       const std::vector<TOSCEStation*>& stations,
                                       int& option,
                                       QString& reportTitle);
    // All examiners or only the one on the examiner list's current row, for the report of that title; current
    // preselects and, after OK, holds the choice. Without the dialog: Cancel.
    virtual bool SelectExaminer(const QString& title, const QString& purpose, bool& current);
    // The missing-papers report's form and order, choice preselecting; true on OK, choice then holding the user's.
    // Without the dialog: Cancel.
    virtual bool SelectMissingPapers(TMissingPapersChoice& choice);
    // "Save Exam Statistics": the test's number, date and description and the bank question of every station; true on
    // OK, the choice then validated with its bank questions locked. Without the dialog: Cancel.
    virtual bool ChooseBankQuestions(TBankStatsChoice& choice);

protected:
    IReportInteraction() = default;
};

// The installed report windows, or, when none is installed, a stand-in that confirms nothing and shows nothing.
// Never null.
IReportInteraction& ReportInteraction();
// Installs the report windows (nullptr uninstalls them); the caller keeps ownership.
void SetReportInteraction(IReportInteraction* interaction);
