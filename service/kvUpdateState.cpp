/*
 * Decides when the next update check is due and counts how checks end, with the ini file as the
 * only store: an object holds just the file name and reads the file again on each call. LastDate,
 * Errors and Count take FileLock and then call ReadValues, which takes no lock itself; IsDue is
 * covered by the lock inside LastDate. Count is the one method that writes.
 */
#include "service/kvUpdateState.h"

#include <QDebug>
#include <QFileInfo>
#include <QLocale>
#include <QMutex>

#include "foundation/Exceptions.h"
#include "foundation/MemIniFile.h"
#include "service/kvClock.h"
#include "service/kvErrorCodes.h"

namespace
{
    // Shared by all objects of the class, since two of them may name the same file. It is not
    // recursive, so code that holds it must not call LastDate, Errors or IsDue.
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
    // With updateDays 7, a check 7 days ago gives 7 - 7 = 0 and is due, while yesterday's gives 1
    // - 7 = -6 and is not. A stored date in the future gives a negative count of days.
    return !last || last->daysTo(TkvClock::Today()) - updateDays >= 0;
}

int TkvUpdateState::Count(int code, int updateTimes) const
{
    // Held from the read to the write, so that two checks ending together cannot both add 1 to the
    // same old count.
    QMutexLocker locker(&FileLock);
    TValues values = ReadValues();
    if (code == kvErrorCodes::ecUpdateAvailable || code == kvErrorCodes::ecUpdateNotAvailable) {
        values.DateText = TkvClock::Today().toString(WrittenDateFormat);
        values.Errors = 0;
    } else {
        // A negative stored count is treated as 0. With updateTimes 3, the first two failures
        // store 1 and 2 and keep their code; the third stores 0 and returns ecTooManyUpdateErrors.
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
    // The first format that gives a valid date wins, so order settles ambiguous text: unless the
    // user's own format reads it first, 03/04/2024 is 3 April, and 12/25/2024 falls through to the
    // month-first formats.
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
    values.Exists = QFileInfo::exists(FFileName);
    const TMemIniFile ini(FFileName);
    values.DateText = ini.ReadString(Section, DateKey, QString()).trimmed();
    values.Errors = ini.ReadInteger(Section, ErrorsKey, 0);
    return values;
}

void TkvUpdateState::WriteValues(const TValues& values) const
{
    // Other sections and keys of the file stay as they were.
    TMemIniFile ini(FFileName);
    // A failure before any success has no date to keep; the key is then removed rather than
    // written empty.
    if (values.DateText.isEmpty()) {
        ini.DeleteKey(Section, DateKey);
    } else {
        ini.WriteString(Section, DateKey, values.DateText);
    }
    ini.WriteInteger(Section, ErrorsKey, values.Errors);
    try {
        ini.UpdateFile();
    } catch (const ETwError& error) {
        // The schedule is a convenience: a check that cannot record itself is tried again next time.
        qWarning().noquote() << error.Message();
    }
}
