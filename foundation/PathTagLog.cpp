/*
 * Appends entries to a log file whose name doubles as the switch: an empty name means off. The
 * name sits behind one mutex, and the file is opened and closed again for each entry.
 */
#include "foundation/PathTagLog.h"

#include <mutex>

#include <QDateTime>
#include <QFile>

#include "foundation/InOutError.h"

namespace
{
    struct TLogState
    {
        std::mutex Lock;
        QString FileName;
    };

    TLogState& LogState()
    {
        static TLogState state;
        return state;
    }
} // namespace

void TPathTagLog::Start(const QString& fileName)
{
    std::lock_guard guard(LogState().Lock);
    LogState().FileName = fileName.trimmed();
}

void TPathTagLog::Stop()
{
    Start(QString());
}

bool TPathTagLog::IsOn()
{
    return !FileName().isEmpty();
}

QString TPathTagLog::FileName()
{
    std::lock_guard guard(LogState().Lock);
    return LogState().FileName;
}

void TPathTagLog::Write(const QString& label, const QString& input, const QString& output)
{
    // Held until the line is written, so entries of several threads do not mix. The mutex is not
    // recursive: calling IsOn or FileName from here would lock it twice, hence the direct look at
    // the name.
    std::lock_guard guard(LogState().Lock);
    if (LogState().FileName.isEmpty()) {
        return;
    }
    const QString line = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss.zzz"))
                         + QLatin1Char(' ') + label + QStringLiteral(": ") + input + QStringLiteral(" -> ") + output
                         + QStringLiteral("\r\n");
    QFile file(LogState().FileName);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append) || file.write(line.toUtf8()) < 0) {
        throw EInOutError(
            QStringLiteral("Cannot write the path log %1: %2").arg(LogState().FileName, file.errorString()));
    }
}
