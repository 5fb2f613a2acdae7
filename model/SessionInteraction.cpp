#include "model/SessionInteraction.h"

namespace
{
    class TNoSessionInteraction final : public ISessionInteraction
    {
    public:
        bool LogOn(TUser&, TtwDataset&, bool) override
        {
            return false;
        }

        void ShowAuditLog(TExamAudit&) override {}

        bool RunDatabaseConversion(bool) override
        {
            return false;
        }
    };

    ISessionInteraction* Installed = nullptr;
} // namespace

ISessionInteraction& SessionInteraction()
{
    static TNoSessionInteraction none;
    return Installed != nullptr ? *Installed : none;
}

void SetSessionInteraction(ISessionInteraction* interaction)
{
    Installed = interaction;
}
