/*
 * Appends reports to one text file by two separate paths. Append builds the whole text with Qt and
 * writes it at once; AppendSignalReport writes piece by piece to a file descriptor, from stack
 * buffers and from the fixed arrays that Prepare filled. Prepare has to come first: without a file
 * name both paths return without writing. Both use the same separator and label column, so their
 * reports look alike in the file.
 */
#include "platform/crashreport/ReportWriter.h"

#include <array>
#include <csignal>
#include <cstring>
#include <ctime>

#include <cxxabi.h>
#include <execinfo.h>
#include <fcntl.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "platform/base/Folders.h"

namespace
{
    // Texts the signal handlers write, prepared while the program is still sound.
    std::array<char, 4096> PreparedPath {};
    std::array<char, 2048> PreparedIdentity {};
    QString PreparedFileName;

    const char* const Separator = "----------------------------------------------------------------------\n";

    // Cuts the text to N - 1 bytes to leave room for the terminator: of a longer identity, 2047
    // bytes are kept.
    template <size_t N> void CopyInto(std::array<char, N>& target, const QByteArray& text)
    {
        const size_t length = std::min(N - 1, size_t(text.size()));
        std::memcpy(target.data(), text.constData(), length);
        target[length] = '\0';
    }

    // Labels are padded to 19 columns, the width Append gives its facts. The single arg call with
    // four texts fills all places at once, so a "%1" inside a path is not replaced again.
    QString Identity()
    {
        return QStringLiteral("program            : %1 %2\nexecutable         : %3\nprocess id         : %4\n")
            .arg(QCoreApplication::applicationName(),
                 QCoreApplication::applicationVersion(),
                 QCoreApplication::applicationFilePath(),
                 QString::number(QCoreApplication::applicationPid()));
    }

    // --- safe inside a signal handler ------------------------------------------------------------------------------

    void WriteText(int fd, const char* text)
    {
        // write may take only part of the text, so the loop goes on with the rest; on an error it
        // gives up, as nothing better can be done in a handler.
        size_t left = std::strlen(text);
        while (left > 0) {
            const ssize_t written = ::write(fd, text, left);
            if (written <= 0) {
                return;
            }
            text += written;
            left -= size_t(written);
        }
    }

    // Digits of a number not below 0, at least width of them.
    void WriteNumber(int fd, long long value, int width = 1)
    {
        // Digits are gathered lowest first, then reversed: 7 with width 2 becomes '7', '0' and is
        // written as "07". The do loop makes 0 print one digit, and the limit of 23 leaves room
        // for the terminator.
        char digits[24];
        int count = 0;
        do {
            digits[count++] = char('0' + value % 10);
            value /= 10;
        } while (value > 0 && count < 23);
        while (count < width && count < 23) {
            digits[count++] = '0';
        }
        char text[25];
        for (int i = 0; i < count; ++i) {
            text[i] = digits[count - 1 - i];
        }
        text[count] = '\0';
        WriteText(fd, text);
    }

    // The UTC date and time of now, computed without the C library's time zone code.
    void WriteUtcNow(int fd)
    {
        timespec now {};
        ::clock_gettime(CLOCK_REALTIME, &now);
        const long long seconds = now.tv_sec;
        long long days = seconds / 86400;
        const long long secondOfDay = seconds % 86400;
        // Civil date from the count of days since 1970-01-01 (proleptic Gregorian calendar).
        days += 719468;
        // The shift made the count start at 1 March of year 0, so a leap day falls at the end of
        // its year. An era is 400 years, or 146097 days. For 2024-02-29, day 19782 becomes 739250:
        // era 5, day of era 8765.
        const long long era = days / 146097;
        const long long dayOfEra = days - era * 146097;
        // Takes out the leap days before dividing: (8765 - 6 + 0 - 0) / 365 = 23, which leaves day
        // of year 8765 - (8395 + 5 - 0) = 365.
        const long long yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
        const long long dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
        // Five months from March on have 153 days: (5 * 365 + 2) / 153 = 11, and the day is 365 -
        // 337 + 1 = 29.
        const long long monthIndex = (5 * dayOfYear + 2) / 153;
        const long long day = dayOfYear - (153 * monthIndex + 2) / 5 + 1;
        // Index 0 is March; 10 and 11 are January and February, which belong to the next calendar
        // year. Index 11 gives month 2 and year 23 + 2000 + 1 = 2024.
        const long long month = monthIndex < 10 ? monthIndex + 3 : monthIndex - 9;
        const long long year = yearOfEra + era * 400 + (month <= 2 ? 1 : 0);
        WriteNumber(fd, year, 4);
        WriteText(fd, "-");
        WriteNumber(fd, month, 2);
        WriteText(fd, "-");
        WriteNumber(fd, day, 2);
        WriteText(fd, " ");
        WriteNumber(fd, secondOfDay / 3600, 2);
        WriteText(fd, ":");
        // Second 3725 of the day gives 01:02:05.
        WriteNumber(fd, secondOfDay / 60 % 60, 2);
        WriteText(fd, ":");
        WriteNumber(fd, secondOfDay % 60, 2);
        WriteText(fd, " UTC");
    }

    const char* SignalName(int signalNumber)
    {
        switch (signalNumber) {
        case SIGSEGV:
            return "SIGSEGV (invalid memory access)";
        case SIGBUS:
            return "SIGBUS (bus error)";
        case SIGFPE:
            return "SIGFPE (arithmetic error)";
        case SIGILL:
            return "SIGILL (illegal instruction)";
        case SIGABRT:
            return "SIGABRT (aborted)";
        default:
            return "fatal signal";
        }
    }
} // namespace

namespace ReportWriter
{
    void Prepare(const QString& fileName)
    {
        PreparedFileName = fileName;
        // The signal handlers cannot make folders.
        MakeFolders(QFileInfo(fileName).absolutePath(), PrivateFolderMode);
        CopyInto(PreparedPath, QFile::encodeName(fileName));
        // The identity is fixed here for signal reports: an application name or version set later
        // appears only in those of Append.
        CopyInto(PreparedIdentity, Identity().toUtf8());
        // The first call of backtrace loads the unwinder; doing it now keeps memory allocation out of the handlers.
        void* frames[2];
        ::backtrace(frames, 2);
    }

    QString FileName()
    {
        return PreparedFileName;
    }

    bool Append(const QString& title, const QList<QPair<QString, QString>>& facts, const QStringList& stack)
    {
        if (PreparedFileName.isEmpty()) {
            return false;
        }
        // The folder may have been removed since Prepare.
        MakeFolders(QFileInfo(PreparedFileName).absolutePath(), PrivateFolderMode);
        QFile file(PreparedFileName);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text)) {
            return false;
        }
        QString text = QString::fromLatin1(Separator) + title + QLatin1Char('\n');
        text += QStringLiteral("date/time          : %1\n")
                    .arg(QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))
                         + QStringLiteral(" UTC"));
        text += Identity();
        for (const auto& [name, value] : facts) {
            text += name.leftJustified(19) + QStringLiteral(": ") + value + QLatin1Char('\n');
        }
        if (!stack.isEmpty()) {
            text += QStringLiteral("stack:\n");
            for (const QString& line : stack) {
                text += QStringLiteral("  ") + line + QLatin1Char('\n');
            }
        }
        const QByteArray bytes = text.toUtf8();
        // QFile buffers, so a full disk may show only in the flush; both have to succeed.
        return file.write(bytes) == bytes.size() && file.flush();
    }

    // Gives one line per frame, an empty one if the symbols could not be had. The symbols are a
    // single allocation, freed as a whole and not string by string.
    QStringList StackLines(void* const* frames, int count)
    {
        QStringList lines;
        char** symbols = ::backtrace_symbols(frames, count);
        for (int i = 0; i < count; ++i) {
            QString line = symbols != nullptr ? QString::fromLocal8Bit(symbols[i]) : QString();
            // "module(mangled+0x12) [0x...]": show the function's readable name.
            const qsizetype open = line.indexOf(QLatin1Char('('));
            const qsizetype plus = line.indexOf(QLatin1Char('+'), open);
            // "prog(_Z3foov+0x12)" has its bracket at 4 and its plus at 12, so 7 characters are
            // demangled and the line reads "prog(foo()+0x12)". "prog(+0x12)" holds no name and
            // stays as it is.
            if (open >= 0 && plus > open + 1) {
                const QByteArray mangled = line.mid(open + 1, plus - open - 1).toLatin1();
                int status = 0;
                char* readable = abi::__cxa_demangle(mangled.constData(), nullptr, nullptr, &status);
                if (status == 0 && readable != nullptr) {
                    line.replace(open + 1, plus - open - 1, QString::fromLatin1(readable));
                }
                std::free(readable);
            }
            lines.append(line);
        }
        std::free(symbols);
        return lines;
    }

    QStringList CurrentStack(int skipFrames)
    {
        void* frames[ReportWriter::MaxFrames];
        const int count = ::backtrace(frames, ReportWriter::MaxFrames);
        // The extra frame is this function's own; a skip of 1 drops its caller too. The minimum
        // keeps the remaining count from going below 0 on a short stack.
        const int skip = std::min(count, skipFrames + 1);
        return StackLines(frames + skip, count - skip);
    }

    // Each piece goes straight to the file, and the stack comes last, so the signal and the
    // identity are already written if unwinding a damaged stack fails.
    void AppendSignalReport(int signalNumber)
    {
        if (PreparedPath[0] == '\0') {
            return;
        }
        // The mode counts only when the file is created here: readable and writable by its owner
        // alone.
        const int fd = ::open(PreparedPath.data(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
        if (fd < 0) {
            return;
        }
        WriteText(fd, Separator);
        WriteText(fd, "The program ended on a fatal signal.\n");
        WriteText(fd, "date/time          : ");
        WriteUtcNow(fd);
        WriteText(fd, "\n");
        WriteText(fd, PreparedIdentity.data());
        WriteText(fd, "signal             : ");
        WriteText(fd, SignalName(signalNumber));
        WriteText(fd, "\nstack:\n");
        void* frames[ReportWriter::MaxFrames];
        const int count = ::backtrace(frames, ReportWriter::MaxFrames);
        ::backtrace_symbols_fd(frames, count, fd);
        ::close(fd);
        WriteText(STDERR_FILENO, "A fatal error ended the program; the report is in ");
        WriteText(STDERR_FILENO, PreparedPath.data());
        WriteText(STDERR_FILENO, "\n");
    }
} // namespace ReportWriter
