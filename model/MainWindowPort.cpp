#include "model/MainWindowPort.h"

namespace
{
    class TNoMainWindow final : public IMainWindowPort
    {
    public:
        void SetStatus(const QString&) override {}

        void SetEnabled(bool) override {}

        bool IsEnabled() const override
        {
            return true;
        }

        void RefreshChildActions() override {}

        void CloseChildForms() override {}

        int CurrentExam() const override
        {
            return 0;
        }

        void ShowCandidateColumns() override {}

        bool CanPickCandidates() const override
        {
            return false;
        }

        bool PickCandidates(TCandidatePick&) override
        {
            return false;
        }

        int ApplyMergingFilters() override
        {
            return -1;
        }
    };

    TNoMainWindow gNoMainWindow;
    IMainWindowPort* gMainWindow = nullptr;
} // namespace

IMainWindowPort& MainWindowPort()
{
    return gMainWindow != nullptr ? *gMainWindow : gNoMainWindow;
}

void SetMainWindowPort(IMainWindowPort* port)
{
    gMainWindow = port;
}
