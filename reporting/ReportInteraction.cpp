#include "reporting/ReportInteraction.h"

namespace
{
    // Without windows no scoring style or print set-up is confirmed, nothing is shown or printed and Shift is never
    // held.
    class TNoInteraction final : public IReportInteraction
    {
    public:
        bool SelectScoringStyle(TOSCE&, TScoreSelectionOptions, TScoreSelection&) override
        {
            return false;
        }

        std::unique_ptr<IReportProgress> ShowProgress(const QString&) override
        {
            // Callers get an empty pointer here, so they must test it before they set a text or a
            // value.
            return nullptr;
        }

        void ViewLines(const QString&, const QStringList&) override {}

        bool ShiftKeyHeld() const override
        {
            return false;
        }

        bool SelectStation(const QString&, const QString&, const std::vector<TOSCEStation*>&, int&) override
        {
            return false;
        }

        bool ShowPrintSetup(TPrintSetup&) override
        {
            return false;
        }

        void ShowPreview(const TReportDocument&, TPrintSetup&) override {}

        void PrintPages(const TReportDocument&, const TReportSystem&) override {}

        void AskToOpenExportedFile(const QString&) override {}
    };

    // Not owned: the installed object must stay alive until it is replaced or uninstalled with
    // nullptr.
    IReportInteraction* Installed = nullptr;
} // namespace

bool IReportInteraction::SelectStationAndTitle(const QString& title,
                                               const QString& purpose,
                                               const std::vector<TOSCEStation*>& stations,
                                               int& option,
                                               QString&)
{
    // The title parameter is left untouched, so the caller's report title stands even after OK.
    return SelectStation(title, purpose, stations, option);
}

bool IReportInteraction::SelectExaminer(const QString&, const QString&, bool&)
{
    return false;
}

bool IReportInteraction::SelectMissingPapers(TMissingPapersChoice&)
{
    return false;
}

bool IReportInteraction::ChooseBankQuestions(TBankStatsChoice&)
{
    return false;
}

IReportInteraction& ReportInteraction()
{
    // Built on the first call and kept until the program ends, so the reference stays valid. The
    // pointer is read on each call, so a later installation takes effect at the next one.
    static TNoInteraction none;
    return Installed != nullptr ? *Installed : none;
}

void SetReportInteraction(IReportInteraction* interaction)
{
    Installed = interaction;
}
