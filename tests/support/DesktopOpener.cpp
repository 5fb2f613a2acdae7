/*
 * Puts a shell script named xdg-open in a temporary folder and that folder first on PATH, so that
 * a program started by that name is the script. The object and the script talk through two files
 * there: SetExitCode writes code, which each run reads as it ends, and each run appends its
 * argument to opened, which Opened reads back. The destructor lets running children end before it
 * restores PATH and the folder goes.
 */
#include "tests/support/DesktopOpener.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>

namespace TestSupport
{
    namespace
    {
        constexpr qint64 EndWaitMs = 30000;
    } // namespace

    TDesktopOpener::TDesktopOpener(int exitCode)
        : FOldPath(qgetenv("PATH"))
    {
        QFile script(FDir.filePath(QStringLiteral("xdg-open")));
        if (script.open(QIODevice::WriteOnly)) {
            script.write(QStringLiteral("#!/bin/sh\nprintf '%s\\n' \"$1\" >> '%1/opened'\nexit \"$(cat '%1/code')\"\n")
                             .arg(FDir.path())
                             .toUtf8());
            script.close();
            script.setPermissions(script.permissions() | QFile::ExeOwner);
        }
        SetExitCode(exitCode);
        qputenv("PATH", QFile::encodeName(FDir.path()) + ':' + FOldPath);
    }

    TDesktopOpener::~TDesktopOpener()
    {
        // An opener still running ends here, with this stand-in's answer: once the stand-in is gone it would fail
        // and tell a later test that nothing opened its file.
        QElapsedTimer waited;
        waited.start();
        const auto running = [] {
            return !QCoreApplication::instance()->findChildren<QProcess*>(Qt::FindDirectChildrenOnly).isEmpty();
        };
        while (running() && waited.elapsed() < EndWaitMs) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
            // processEvents leaves deleteLater requests waiting; without this a finished QProcess
            // that asked for its deletion would count as running until the time is up.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        qputenv("PATH", FOldPath);
    }

    void TDesktopOpener::SetExitCode(int exitCode)
    {
        QFile code(FDir.filePath(QStringLiteral("code")));
        // WriteOnly truncates, so 10 followed by 3 leaves 3 and no old digit.
        if (code.open(QIODevice::WriteOnly)) {
            code.write(QByteArray::number(exitCode));
        }
    }

    QStringList TDesktopOpener::Opened() const
    {
        QFile opened(FDir.filePath(QStringLiteral("opened")));
        if (!opened.open(QIODevice::ReadOnly)) {
            return {};
        }
        return QFile::decodeName(opened.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }
} // namespace TestSupport
