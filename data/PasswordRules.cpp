/*
 * Tests a new password and words the messages for it. CanRepresent is a separate test that Check
 * does not make, so a caller that needs both must call both.
 */
#include "data/PasswordRules.h"

#include "foundation/AnsiCodec.h"

bool TPasswordRules::CanRepresent(const QString& password, const QString& confirmation)
{
    return IsAnsi(password) && IsAnsi(confirmation);
}

std::optional<QString> TPasswordRules::Check(const QString& password, const QString& confirmation, const QString& old)
{
    if (password != confirmation) {
        return NoMatch();
    }
    // Blanks are trimmed for the count only: "  abcd  " has eight characters but counts as four,
    // below the six required.
    if (password.trimmed().size() < MinLength) {
        return TooShort();
    }
    if (password == old) {
        return SameAsOld();
    }
    return std::nullopt;
}

QString TPasswordRules::InvalidPassword()
{
    return QStringLiteral("Invalid Password.");
}

QString TPasswordRules::NoMatch()
{
    return QStringLiteral("Your new passwords do not match.");
}

QString TPasswordRules::TooShort()
{
    return QStringLiteral("Your password must be at least %1 characters.").arg(MinLength);
}

QString TPasswordRules::SameAsOld()
{
    return QStringLiteral("Your new password is the same as the old one.");
}
