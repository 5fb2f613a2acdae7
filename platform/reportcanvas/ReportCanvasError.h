#pragma once

#include <stdexcept>

#include <QString>

// The report canvas was used wrongly (a tab past the last stop, a new page inside a page event) or a page
// snapshot could not be read or written. The layer below the foundation cannot use the program's own error
// classes, so callers above it turn this into their own error where they catch it.
class EReportCanvasError : public std::runtime_error
{
public:
    explicit EReportCanvasError(const QString& message);

    QString Message() const;

private:
    QString FMessage;
};
