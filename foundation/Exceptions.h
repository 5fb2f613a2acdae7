#pragma once

#include "platform/base/TwError.h"

// Bad or unexpected input: a damaged file, a value out of range, a text that does not parse.
class EConvertError : public ETwError
{
public:
    using ETwError::ETwError;
};

// A database statement or connection failed.
class EDatabaseError : public ETwError
{
public:
    using ETwError::ETwError;
};

// A database statement failed because the connection to the database server is gone (the server restarted, or the
// session was ended): every later statement fails too until the program connects again. The message is what failed,
// in the server's words.
class EConnectionLost final : public EDatabaseError
{
public:
    explicit EConnectionLost(const QString& message, QString serverWords = QString());

    // What the server said as the connection was lost, heard by the first statement that met it, whichever statement
    // failed here (the later ones find the connection closed); empty when none were heard.
    QString ServerWords() const;

private:
    QString FServerWords;
};
