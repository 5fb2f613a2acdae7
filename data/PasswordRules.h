#pragma once

#include <optional>

#include <QString>

// The rules a new password must meet, and their messages. Passwords are case-sensitive.
class TPasswordRules final
{
public:
    TPasswordRules() = delete;

    static constexpr int MinLength = 6;
    // The edits take at most this many characters.
    static constexpr int MaxLength = 20;

    // Whether both texts can be kept in the ANSI code page (the OK button waits for it).
    static bool CanRepresent(const QString& password, const QString& confirmation);
    // The first rule the new password breaks, as its message, or none: the two entries differ, the password
    // is shorter than MinLength (blanks at both ends do not count, as they are never stored), or it equals
    // the old one.
    static std::optional<QString> Check(const QString& password, const QString& confirmation, const QString& old);

    static QString InvalidPassword();
    static QString NoMatch();
    static QString TooShort();
    static QString SameAsOld();
};
