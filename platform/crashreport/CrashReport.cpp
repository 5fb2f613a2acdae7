#include "platform/crashreport/CrashReport.h"

#include <csignal>
#include <cstdlib>
#include <typeinfo>

#include <cxxabi.h>

#include "platform/crashreport/ReportWriter.h"

namespace
{
    bool Installed = false;

    constexpr int FatalSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};

    // A stack of its own for the signal handlers, so that a stack overflow can still be reported.
    alignas(16) char AlternateStack[64 * 1024];

    extern "C" void FatalSignalHandler(int signalNumber, siginfo_t*, void*)
    {
        ReportWriter::AppendSignalReport(signalNumber);
        // The handler was reset to the default when it was entered: the signal now ends the program as it would
        // have without a report.
        ::raise(signalNumber);
    }

    [[noreturn]] void TerminateHandler()
    {
        const std::exception_ptr error = std::current_exception();
        TCrashReport::ReportException(error,
                                      error ? QStringLiteral("An exception was not handled; the program ends.")
                                            : QStringLiteral("The program was terminated."));
        // The report is written: the abort that follows must not write a second one.
        std::signal(SIGABRT, SIG_DFL);
        std::abort();
    }

    QString Demangled(const char* name)
    {
        int status = 0;
        char* readable = abi::__cxa_demangle(name, nullptr, nullptr, &status);
        const QString result =
            status == 0 && readable != nullptr ? QString::fromLatin1(readable) : QString::fromLatin1(name);
        std::free(readable);
        return result;
    }
} // namespace

void TCrashReport::Install(const QString& fileName)
{
    ReportWriter::Prepare(fileName);
    if (Installed) {
        return;
    }
    Installed = true;
    stack_t stack {};
    stack.ss_sp = AlternateStack;
    stack.ss_size = sizeof(AlternateStack);
    ::sigaltstack(&stack, nullptr);

    struct sigaction action
    {
    };

    action.sa_sigaction = FatalSignalHandler;
    action.sa_flags = SA_SIGINFO | SA_RESETHAND | SA_ONSTACK;
    sigemptyset(&action.sa_mask);
    for (const int signalNumber : FatalSignals) {
        ::sigaction(signalNumber, &action, nullptr);
    }
    std::set_terminate(TerminateHandler);
}

bool TCrashReport::IsInstalled()
{
    return Installed;
}

QString TCrashReport::FileName()
{
    return ReportWriter::FileName();
}

QString TCrashReport::DescribeException(std::exception_ptr error)
{
    if (!error) {
        return QStringLiteral("no exception");
    }
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return Demangled(typeid(e).name()) + QStringLiteral(": ") + QString::fromUtf8(e.what());
    } catch (...) {
        const std::type_info* type = abi::__cxa_current_exception_type();
        return type != nullptr ? Demangled(type->name()) : QStringLiteral("unknown exception");
    }
}

QString TCrashReport::ReportException(std::exception_ptr error, const QString& context)
{
    const bool written = ReportWriter::Append(
        context, {{QStringLiteral("exception"), DescribeException(error)}}, ReportWriter::CurrentStack(1));
    return written ? ReportWriter::FileName() : QString();
}
