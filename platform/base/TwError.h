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
