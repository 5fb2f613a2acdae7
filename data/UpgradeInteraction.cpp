#include "data/UpgradeInteraction.h"

namespace
{
    class TNoUpgradeInteraction final : public IUpgradeInteraction
    {
    public:
        void Warning(const QString&) override {}

        void WarningList(const TRowListMessage&) override {}

        void ErrorDetails(const QString&, const QString&) override {}

        // Without a log-on window nobody can prove to be an administrator, so the upgrade is refused.
        bool LoginAdministrator(QSqlDatabase&) override
        {
            return false;
        }

        bool RunDialog(TUpgradeDatabase&, const TUpgradeDialogSetup&) override
        {
            return false;
        }
    };

    IUpgradeInteraction* Installed = nullptr;
} // namespace

IUpgradeInteraction& UpgradeInteraction()
{
    static TNoUpgradeInteraction none;
    return Installed != nullptr ? *Installed : none;
}

void SetUpgradeInteraction(IUpgradeInteraction* interaction)
{
    Installed = interaction;
}
