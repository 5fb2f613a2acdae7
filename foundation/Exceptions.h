#pragma once

#include <stdexcept>

#include <QString>

// The base of every exception the program raises on purpose. The message is the text shown to the user.
class ETwError : public std::runtime_error
{
public:
    explicit ETwError(const QString& message);

    QString Message() const;

private:
    QString FMessage;
};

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
