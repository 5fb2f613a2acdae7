/*
 * Keeps the message as QString beside the std::string handed to the base.
 */
#include "platform/reportcanvas/ReportCanvasError.h"

EReportCanvasError::EReportCanvasError(const QString& message)
    : std::runtime_error(message.toStdString())
    , FMessage(message)
{}

QString EReportCanvasError::Message() const
{
    return FMessage;
}
