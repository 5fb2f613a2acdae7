/*
 * Collects the driver's bytes into commands in OnByte, then records and answers each complete one
 * in OnCommand. A sheet is announced once the reader is armed and a sheet is queued, whichever
 * comes last, so both QueueSheet and the arm command call SendSheet. SendSheet moves the sheet's
 * data to FData, where a later "+S" query finds it.
 */
#include "tests/scanning/DRSReader.h"

namespace
{
    QByteArray Three(int value)
    {
        return QByteArray::number(value).rightJustified(3, '0');
    }
} // namespace

TDRSReader::TDRSReader(int comNumber)
    : TReaderSimulator(comNumber)
{}

TDRSReader::~TDRSReader()
{
    Stop();
}

void TDRSReader::QueueSheet(int front, int rear, const QByteArray& data)
{
    {
        const std::lock_guard guard(FStateLock);
        FSheets.append(TSheet {front, rear, data});
    }
    // Called with the lock released, because SendSheet takes the same non-recursive mutex.
    SendSheet();
}

QList<QByteArray> TDRSReader::Commands() const
{
    const std::lock_guard guard(FStateLock);
    return FCommands;
}

QList<QByteArray> TDRSReader::DecodeLines() const
{
    const std::lock_guard guard(FStateLock);
    return FDecodeLines;
}

void TDRSReader::SendSheet()
{
    QByteArray reply;
    {
        const std::lock_guard guard(FStateLock);
        if (!FArmed || FSheets.isEmpty()) {
            return;
        }
        // One arm command lets out one sheet; the next sheet waits for another.
        FArmed = false;
        const TSheet sheet = FSheets.takeFirst();
        FData = sheet.Data;
        reply = '\x02' + QByteArray("S") + Three(sheet.Front) + ' ' + Three(sheet.Rear) + '\x03';
    }
    Send(reply);
}

void TDRSReader::OnByte(char byte)
{
    if (Silent) {
        return;
    }
    if (FCommand.isEmpty() && byte != '+') {
        // The wake-up pattern.
        if (byte == '*') {
            Asleep = false;
        }
        return;
    }
    FCommand += byte;
    const bool single = FCommand.size() == 2 && QByteArray("#^ZGBUAIO").contains(FCommand.at(1));
    const bool query = FCommand.endsWith("+=%");
    const bool arm = FCommand.startsWith("+P") && FCommand.endsWith('\x03');
    // The closing "+" counts from the third byte on, so "+H12+" is complete at its fifth byte.
    const bool line = FCommand.size() > 2 && QByteArray("HVl&t").contains(FCommand.at(1)) && FCommand.endsWith('+');
    if (single || query || arm || line) {
        const QByteArray command = FCommand;
        FCommand.clear();
        OnCommand(command);
    }
}

void TDRSReader::OnCommand(const QByteArray& command)
{
    std::unique_lock guard(FStateLock);
    FCommands.append(command);
    // Tested before the flag is dropped below, so the query or arm command that ends a download is
    // itself the last line kept.
    if (FDownloading && command != "+Z") {
        FDecodeLines.append(command);
    }
    if (command == "+Z") {
        FDownloading = true;
        FDecodeLines.clear();
        CheckSum = CheckSumAfterDownload.load();
        return;
    }
    if (command.startsWith("+P")) {
        FDownloading = false;
        FArmed = true;
        guard.unlock();
        SendSheet();
        return;
    }
    if (command.endsWith("+=%")) {
        FDownloading = false;
        QByteArray reply = "%";
        // While asleep, only the bare "+=%" goes unanswered; the longer queries still get their
        // reply.
        if (command == "+=%" && Asleep) {
            return;
        }
        if (command.startsWith("+M")) {
            reply = QByteArray::number(Model.load()) + '%';
        } else if (command.startsWith("+C")) {
            reply = QByteArray::number(CheckSum.load()) + '%';
        } else if (command.startsWith("+Q")) {
            reply = "25%";
        } else if (command.startsWith("+S")) {
            // The length stands between the first five and the last four characters: an 11-byte
            // command leaves two digits, and "80" with no ExtraData gives exactly 80 data bytes,
            // cut or padded with blanks.
            const int length = command.mid(5, command.size() - 9).toInt() + ExtraData;
            reply = "\r" + FData.leftJustified(length, ' ', true) + '%';
        }
        guard.unlock();
        Send(reply);
        return;
    }
    // "t" is missing from this set: such a line is completed by OnByte and recorded, but gets no
    // answer.
    if (command.size() > 2 && QByteArray("HVl&").contains(command.at(1))) {
        guard.unlock();
        Send("1\r");
    }
}
