#include "service/kvUpdateState.h"

#include <QFile>
#include <QLocale>
#include <QMutex>
#include <QSaveFile>

#include "service/kvClock.h"
#include "service/kvErrorCodes.h"

namespace
{
    QMutex FileLock;

    const QString Section = QStringLiteral("AutoUpdate");
    const QString DateKey = QStringLiteral("Date");
    const QString ErrorsKey = QStringLiteral("Errors");
    // Written so that any locale reads it back without losing the century.
    const QString WrittenDateFormat = QStringLiteral("yyyy-MM-dd");
} // namespace

TkvUpdateState::TkvUpdateState(QString fileName)
    : FFileName(std::move(fileName))
{}

bool TkvUpdateState::IsDue(int updateDays) const
{
    const std::optional<QDate> last = LastDate();
    return !last || last->daysTo(TkvClock::Today()) - updateDays >= 0;
}

int TkvUpdateState::Count(int code, int updateTimes) const
{
    QMutexLocker locker(&FileLock);
    TValues values = ReadValues();
    if (code == kvErrorCodes::ecUpdateAvailable || code == kvErrorCodes::ecUpdateNotAvailable) {
        values.DateText = TkvClock::Today().toString(WrittenDateFormat);
        values.Errors = 0;
    } else {
        values.Errors = std::max(values.Errors, 0) + 1;
        if (values.Errors >= updateTimes) {
            values.Errors = 0;
            code = kvErrorCodes::ecTooManyUpdateErrors;
        }
    }
    WriteValues(values);
    return code;
}

std::optional<QDate> TkvUpdateState::LastDate() const
{
    QMutexLocker locker(&FileLock);
    const TValues values = ReadValues();
    return values.Exists ? ParseDate(values.DateText) : std::nullopt;
}

int TkvUpdateState::Errors() const
{
    QMutexLocker locker(&FileLock);
    return ReadValues().Errors;
}

std::optional<QDate> TkvUpdateState::ParseDate(const QString& text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty()) {
        return std::nullopt;
    }
    // Each format in its two-digit and its shortest form.
    const QStringList formats = {QLocale().dateFormat(QLocale::ShortFormat),
                                 QStringLiteral("dd/MM/yyyy"),
                                 QStringLiteral("d/M/yyyy"),
                                 QStringLiteral("yyyy-MM-dd"),
                                 QStringLiteral("yyyy-M-d"),
                                 QStringLiteral("MM/dd/yyyy"),
                                 QStringLiteral("M/d/yyyy")};
    for (const QString& format : formats) {
        const QDate date = QDate::fromString(trimmed, format);
        if (date.isValid()) {
            return date;
        }
    }
    return std::nullopt;
}

TkvUpdateState::TValues TkvUpdateState::ReadValues() const
{
    TValues values;
    QFile file(FFileName);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        return values;
    }
    values.Exists = true;
    bool inSection = false;
    const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    for (const QString& rawLine : lines) {
        const QString line = rawLine.trimmed();
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
            inSection = line.mid(1, line.size() - 2).trimmed().compare(Section, Qt::CaseInsensitive) == 0;
            continue;
        }
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        if (!inSection || equals <= 0) {
            continue;
        }
        const QString key = line.left(equals).trimmed();
        const QString value = line.mid(equals + 1).trimmed();
        if (key.compare(DateKey, Qt::CaseInsensitive) == 0) {
            values.DateText = value;
        } else if (key.compare(ErrorsKey, Qt::CaseInsensitive) == 0) {
            bool ok = false;
            const int errors = value.toInt(&ok);
            values.Errors = ok ? errors : 0;
        }
    }
    return values;
}

void TkvUpdateState::WriteValues(const TValues& values) const
{
    QString text = QLatin1Char('[') + Section + QStringLiteral("]\n");
    if (!values.DateText.isEmpty()) {
        text += DateKey + QLatin1Char('=') + values.DateText + QLatin1Char('\n');
    }
    text += ErrorsKey + QLatin1Char('=') + QString::number(values.Errors) + QLatin1Char('\n');
    QSaveFile file(FFileName);
    if (file.open(QIODevice::WriteOnly | QIODevice::Text)) {
        file.write(text.toUtf8());
        file.commit();
    }
}
