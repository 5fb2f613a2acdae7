/*
 * Loads the recorder library and turns its text record into a list of calls.
 */
#include "tests/shell/ServiceRecorder.h"

TServiceRecorder::TServiceRecorder()
    : FLibrary(FileName())
{
    FLibrary.load();
}

QStringList TServiceRecorder::Take()
{
    using TRecorded = const char* (*)(int);
    const auto recorded = reinterpret_cast<TRecorded>(FLibrary.resolve("RecordedServiceCalls"));
    if (recorded == nullptr) {
        return {QStringLiteral("the stand-in service library did not load")};
    }
    // Passing 1 empties the record; skipping empty parts drops the one after the final newline.
    return QString::fromLatin1(recorded(1)).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

QString TServiceRecorder::FileName()
{
    return QStringLiteral(SERVICE_RECORDER);
}
