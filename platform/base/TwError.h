#pragma once

#include <stdexcept>

#include <QString>

// The base of every exception the program raises on purpose, in every layer: one catch of ETwError takes them
// all. The message is the text shown to the user.
class ETwError : public std::runtime_error
{
public:
    explicit ETwError(const QString& message);

    QString Message() const;

private:
    QString FMessage;
};

// A refusal the program explains: a condition it checks (a file that others may change, a setting it cannot use)
// and whose message tells the user all there is to it and what to do. It is shown as its message alone, without the
// class name, and writes no crash report: the crash reporter is for what the program did not expect.
class ERefusal : public ETwError
{
public:
    using ETwError::ETwError;
};
