#pragma once

#include <optional>

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include "data/User.h"
#include "model/SessionInteraction.h"

class TtwDataset;

// Who may use a command, as the guide says it, held against users of each kind logged on: every kind the page
// names has the command, and a user with everything else but none of the rights named does not.
namespace WhoMayUse
{
    struct TUserKind
    {
        // The user's log-on name (a column of 20 characters).
        QString Name;
        // As the check's messages name the user.
        QString Description;
        TUserLevel Level = ulViewer;
        TUserPrivs Privileges;
    };

    // The kind of user of a name of GuideMarks::WhoKinds().
    TUserKind Kind(const QString& who);
    // The user who has every privilege but those the guide names, below the administrator's level; none where the
    // guide says everyone.
    std::optional<TUserKind> Denied(const QStringList& who);

    // What is wrong with the guide's word on who may use a command, given which kinds of user (by name) could use
    // it; empty when it holds. A kind not tried counts as a failure.
    QStringList Failures(const QStringList& who, const QMap<QString, bool>& usable);

    // The log-on answered as a user of the kind, whose row is added to the user table on the first log-on.
    class TKindLogOn final : public ISessionInteraction
    {
    public:
        explicit TKindLogOn(TUserKind kind);

        bool LogOn(TUser& user, TtwDataset& userTable, bool) override;
        void ShowAuditLog(TExamAudit&) override;
        bool RunDatabaseConversion(bool) override;

    private:
        TUserKind FKind;
    };
} // namespace WhoMayUse
