/*
 * Answers questions about the session from the global object when one exists, and otherwise with a
 * default or by doing nothing.
 */
#include "shell/ui/SessionFacts.h"

#include "model/Globals.h"

const TExamSettings& SessionTerms()
{
    // Static because a reference to it is returned.
    static const TExamSettings defaults;
    return TGlobals::Instance() != nullptr ? Globals().ExamSettings() : defaults;
}

QString SessionUserName()
{
    return TGlobals::Instance() != nullptr ? Globals().User().fUserName : QString();
}

void SessionAudit(const QString& text, int examNo)
{
    if (TGlobals::Instance() != nullptr && Globals().Options().AuditEnabled) {
        Globals().Audit(text, examNo);
    }
}

std::unique_ptr<TExamAudit> SessionSaveAudit(int examNo)
{
    return TGlobals::Instance() != nullptr ? Globals().SaveAudit(examNo) : nullptr;
}

TUserPrivs SessionPrivileges()
{
    return TGlobals::Instance() != nullptr ? Globals().User().fPrivileges : TUserPrivs();
}

bool SessionMayModifyStations()
{
    // Refused only to a logged-on user without fCanModifyQn; with no session or no log-on the
    // answer is true.
    return !(TGlobals::Instance() != nullptr && Globals().Logon() && !SessionPrivileges().fCanModifyQn);
}
