#include "reporting/ReportInteraction.h"

namespace
{
    // Without windows no scoring style is confirmed, nothing is shown and Shift is never held.
    class TNoInteraction final : public IReportInteraction
    {
    public:
        bool SelectScoringStyle(TOSCE&, TScoreSelectionOptions, TScoreSelection&) override
        {
            return false;
        }

        std::unique_ptr<IReportProgress> ShowProgress(const QString&) override
        {
            return nullptr;
        }

        void ViewLines(const QString&, const QStringList&) override {}

        bool ShiftKeyHeld() const override
        {
            return false;
        }
    };

    IReportInteraction* Installed = nullptr;
} // namespace

IReportInteraction& ReportInteraction()
{
    static TNoInteraction none;
    return Installed != nullptr ? *Installed : none;
}

void SetReportInteraction(IReportInteraction* interaction)
{
    Installed = interaction;
}
