/*
 * Asks a server whether a newer version exists and hands the outcome to the host's callback or,
 * when there is none, to the user. CheckForUpdates turns away overlapping and not yet due checks,
 * packs the settings into a TCall and runs Perform, either directly or on a thread of its own.
 * Perform fetches the answer, InterpretAnswer makes a code and a message of it, and TkvUpdateState
 * may replace the code before it is reported. WaitForBackground has to finish one thread before
 * the next takes its place.
 */
#include "service/kvUpdateChecker.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QThread>
#include <QWidget>

#include "foundation/AnsiCodec.h"
#include "foundation/Exceptions.h"
#include "service/kvConfiguration.h"
#include "service/kvDesktop.h"
#include "service/kvErrorCodes.h"
#include "service/kvHttp.h"
#include "service/kvLastError.h"
#include "service/kvMessages.h"
#include "service/kvProgressForm.h"
#include "service/kvUpdateState.h"

using namespace kvErrorCodes;

namespace
{
    constexpr int DefaultUpdateDays = 30;
    constexpr int DefaultUpdateTimes = 10;
    // An address that starts this far into the message is only opened when the user agrees.
    constexpr qsizetype AskFromIndex = 20;

    // The checker, once created; it lives until the process ends.
    std::atomic<TkvUpdateChecker*> Checker = nullptr;

    QWidget* FindWindow(TkvWindowHandle handle)
    {
        return handle != 0 ? QWidget::find(static_cast<WId>(handle)) : nullptr;
    }

    // Trims blanks and control characters at both ends.
    QString TrimControls(const QString& text)
    {
        qsizetype start = 0;
        qsizetype end = text.size();
        while (start < end && text.at(start).unicode() <= 0x20) {
            ++start;
        }
        while (end > start && text.at(end - 1).unicode() <= 0x20) {
            --end;
        }
        return text.mid(start, end - start);
    }

    void ShowResult(const TkvUpdateChecker::TCall& call, const QString& message, int code)
    {
        QWidget* parent = FindWindow(call.Parent);
        if (code == ecUpdateError) {
            const bool nothingArrived = TrimControls(message).isEmpty();
            TkvMessages::Information(
                parent, nothingArrived ? QStringLiteral("Error connecting to the update server.") : message);
            return;
        }
        if (code == ecTooManyUpdateErrors) {
            TkvMessages::Information(parent,
                                     QStringLiteral("There is a persistent problem connecting to the update server.\n"
                                                    "Please check the network and firewall settings."));
            return;
        }
        static const QRegularExpression link(QStringLiteral("https?://"), QRegularExpression::CaseInsensitiveOption);
        const qsizetype address = message.indexOf(link);
        if (address < 0) {
            TkvMessages::Information(parent, message);
            return;
        }
        // Below index 20 the address is opened without asking; from 20 on the text before it is
        // first shown as a question. Either way everything from the address to the end of the
        // message is passed on.
        if (address >= AskFromIndex) {
            const QString caption = TkvConfiguration::Instance().Settings().AppName;
            if (!TkvMessages::Question(parent, caption, message.left(address))) {
                return;
            }
        }
        TkvDesktop::OpenAddress(message.mid(address));
    }
} // namespace

TkvUpdateChecker& TkvUpdateChecker::Instance()
{
    static TkvUpdateChecker* const instance = [] {
        auto* checker = new TkvUpdateChecker;
        // Lets Shutdown find the checker without creating one.
        Checker = checker;
        return checker;
    }();
    return *instance;
}

void TkvUpdateChecker::Shutdown()
{
    if (TkvUpdateChecker* checker = Checker.load()) {
        checker->WaitForBackground();
    }
}

int TkvUpdateChecker::CheckForUpdates(std::intptr_t userValue, TkvWindowHandle parent, int flags)
{
    if (flags < 0) {
        throw ETwError(QStringLiteral("Invalid flags value %1").arg(flags));
    }
    QMutexLocker locker(&FLock);
    if (FBusy || FBackgroundRunning) {
        return ecCancelled;
    }
    TkvConfiguration& config = TkvConfiguration::Instance();
    // When the check is not yet due, the server is not asked and nothing is counted.
    if ((flags & ufWhenDue) != 0
        && !TkvUpdateState(StateFileName()).IsDue(config.ConfigInt(QStringLiteral("UpdateDays"), DefaultUpdateDays))) {
        return ecCancelled;
    }
    const TkvSettings settings = config.Settings();
    const QString format = config.ConfigValue(QStringLiteral("UpdateURL"));
    if (settings.UpdateAppCode.isEmpty() || format.isEmpty() || settings.UpdateVersion.isEmpty()) {
        return ecInvalidArgument;
    }
    const TCall call {FormatAddress(format, settings.UpdateAppCode, settings.UpdateVersion),
                      flags,
                      settings.UpdateCallback,
                      userValue,
                      parent};
    if ((flags & ufBackground) != 0) {
        // FBackgroundRunning is cleared just before the thread ends, so the last thread may still
        // be finishing, and a QThread must not be deleted while it runs.
        WaitForBackground();
        if (QCoreApplication* application = QCoreApplication::instance(); application != nullptr && !FQuitHooked) {
            QObject::connect(application, &QCoreApplication::aboutToQuit, application, &TkvUpdateChecker::Shutdown);
            FQuitHooked = true;
        }
        // Set before the start, or a quick check could clear it first and leave it stuck at true.
        FBackgroundRunning = true;
        FThread.reset(QThread::create([this, call] { RunInBackground(call); }));
        FThread->start();
        return ecNoError;
    }
    FBusy = true;
    const auto clearBusy = qScopeGuard([this] { FBusy = false; });
    return Perform(call);
}

// The guard clears the flag even when an exception passes. The code from Perform is dropped, as
// CheckForUpdates does not wait for it; the host learns the outcome from the callback, or the user
// from the message.
void TkvUpdateChecker::RunInBackground(const TCall& call)
{
    const auto finished = qScopeGuard([this] { FBackgroundRunning = false; });
    kvLastError::Guard("CheckForUpdates", [&] { return Perform(call); });
}

bool TkvUpdateChecker::BackgroundRunning() const
{
    return FBackgroundRunning;
}

void TkvUpdateChecker::WaitForBackground()
{
    if (FThread) {
        FThread->wait();
        FThread.reset();
    }
}

QString TkvUpdateChecker::StateFileName()
{
    // The name is appended as it is, so DataFolder has to end with a separator.
    return TkvConfiguration::Instance().DataFolder() + QStringLiteral("LastUpdate.ini");
}

QString TkvUpdateChecker::FormatAddress(const QString& format, const QString& code, const QString& version)
{
    const QStringList values = {code, version};
    qsizetype next = 0;
    QString result;
    for (qsizetype i = 0; i < format.size(); ++i) {
        const QChar ch = format.at(i);
        if (ch == QLatin1Char('%') && i + 1 < format.size()) {
            const QChar kind = format.at(i + 1).toLower();
            if (kind == QLatin1Char('s')) {
                result += next < values.size() ? values.at(next++) : QString();
                ++i;
                continue;
            }
            if (kind == QLatin1Char('%')) {
                result += ch;
                ++i;
                continue;
            }
        }
        result += ch;
    }
    return result;
}

// Only the first character is compared, so a mark of two or more characters never matches, and an
// empty answer is an error even when a mark is empty. With N as the new version mark, "N Version
// 2" gives ecUpdateAvailable and "Version 2"; an unmatched answer comes back whole as the error
// text.
std::pair<int, QString>
TkvUpdateChecker::InterpretAnswer(const QString& answer, const QString& newVersionMark, const QString& upToDateMark)
{
    const QString first = answer.left(1);
    if (!first.isEmpty() && first == newVersionMark) {
        return {ecUpdateAvailable, TrimControls(answer.mid(1))};
    }
    if (!first.isEmpty() && first == upToDateMark) {
        return {ecUpdateNotAvailable, TrimControls(answer.mid(1))};
    }
    return {ecUpdateError, answer};
}

void TkvUpdateChecker::ReportUpdateResult(const TCall& call, const QString& message, int code)
{
    if ((call.Flags & ufSilent) != 0 && code != ecUpdateAvailable) {
        return;
    }
    TkvMessages::OnGuiThread([call, message, code] { ShowResult(call, message, code); });
}

int TkvUpdateChecker::Perform(const TCall& call)
{
    TkvConfiguration& config = TkvConfiguration::Instance();
    const bool showProgress =
        (call.Flags & (ufSilent | ufBackground)) == 0 && TkvMessages::IsGuiThread() && TkvMessages::HasWidgets();
    // The window belongs to the host's window, which may go while the check waits for the server; the window
    // itself goes once the check has ended.
    QPointer<TkvProgressForm> progress;
    const auto dropProgress = qScopeGuard([&progress] {
        if (progress) {
            progress->hide();
            progress->deleteLater();
        }
    });
    if (showProgress) {
        progress = new TkvProgressForm(FindWindow(call.Parent));
        progress->SetDescription(config.ConfigValue(QStringLiteral("UpdateDescription")));
        progress->show();
    }

    QString answer;
    int code = ecUpdateError;
    QString message;
    if (kvHttp::HttpGetText(call.Address, answer)) {
        std::tie(code, message) = InterpretAnswer(answer,
                                                  config.ConfigValue(QStringLiteral("UpdateResultNewVersionAvailable")),
                                                  config.ConfigValue(QStringLiteral("UpdateResultUpToDate")));
    } else {
        // A failed request keeps ecUpdateError, and whatever HttpGetText left in answer becomes
        // the message; ShowResult has its own text for a blank one.
        message = answer;
    }
    if (progress) {
        progress->hide(); // before the result is shown
    }

    // Counted before reporting, so the callback, the message and the return value carry the same
    // code. Only here can ecTooManyUpdateErrors come in, as InterpretAnswer never gives it.
    code = TkvUpdateState(StateFileName())
               .Count(code, config.ConfigInt(QStringLiteral("UpdateTimes"), DefaultUpdateTimes));
    if (call.Callback != nullptr) {
        // The text lives only until the callback returns, so the host must copy what it wants to
        // keep. In a background check the callback runs on the worker thread, and ufSilent does
        // not hold it back.
        const QByteArray text = StringToAnsi(message);
        call.Callback(call.UserValue, call.Flags, text.constData(), code);
    } else {
        ReportUpdateResult(call, message, code);
    }
    return code;
}
