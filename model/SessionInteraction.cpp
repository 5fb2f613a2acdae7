/*
 * Keeps one process-wide pointer to the installed session windows and hands out a do-nothing
 * object while it is null, so callers need no null check.
 */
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

    ISessionInteraction* InstalledInteraction = nullptr;
} // namespace

ISessionInteraction& SessionInteraction()
{
    // A local static outlives each call, so the returned reference stays valid.
    static TNoSessionInteraction none;
    return InstalledInteraction != nullptr ? *InstalledInteraction : none;
}

void SetSessionInteraction(ISessionInteraction* interaction)
{
    InstalledInteraction = interaction;
}
