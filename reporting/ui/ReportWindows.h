#pragma once

#include "reporting/ReportInteraction.h"

class QWidget;

// The windows a report shows: the scoring-style dialog, a progress window without Cancel, the text viewer, the
// print set-up, the preview and the question whether to open a document; and the printer. The start-up installs one
// with SetReportInteraction.
class TReportWindows final : public IReportInteraction
{
public:
    // Dialogs open over the parent (none: the active window).
    explicit TReportWindows(QWidget* parent = nullptr);

    bool SelectScoringStyle(TOSCE& osce, TScoreSelectionOptions options, TScoreSelection& selection) override;
    std::unique_ptr<IReportProgress> ShowProgress(const QString& text) override;
    void ViewLines(const QString& caption, const QStringList& lines) override;
    bool ShiftKeyHeld() const override;
    bool ShowPrintSetup(TPrintSetup& setup) override;
    void ShowPreview(const TReportDocument& document, TPrintSetup& setup) override;
    void PrintPages(const TReportDocument& document, const TReportSystem& system) override;
    void AskToOpenExportedFile(const QString& fileName) override;
    bool SelectStation(const QString& title,
                       const QString& purpose,
                       const std::vector<TOSCEStation*>& stations,
                       int& option) override;
    bool SelectStationAndTitle(const QString& title,
                               const QString& purpose,
                               const std::vector<TOSCEStation*>& stations,
                               int& option,
                               QString& reportTitle) override;
    bool SelectExaminer(const QString& title, const QString& purpose, bool& current) override;
    bool SelectMissingPapers(TMissingPapersChoice& choice) override;
    bool ChooseBankQuestions(TBankStatsChoice& choice) override;

private:
    QWidget* Parent() const;

    QWidget* FParent = nullptr;
};
