#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace TestSupport
{
    // A stand-in for the desktop's opener (xdg-open), first on PATH while the object lives: it records each address
    // or file it is given, one a line, and ends with the exit code set; 3 is the real opener's answer when it finds
    // no program for the file.
    class TDesktopOpener final
    {
    public:
        static constexpr int FindsNoProgram = 3;

        explicit TDesktopOpener(int exitCode = 0);
        ~TDesktopOpener();
        TDesktopOpener(const TDesktopOpener&) = delete;
        TDesktopOpener& operator=(const TDesktopOpener&) = delete;

        void SetExitCode(int exitCode);
        // What the opener was given, in order. It runs on its own: wait for it (QTRY_COMPARE).
        QStringList Opened() const;

    private:
        QTemporaryDir FDir;
        QByteArray FOldPath;
    };
} // namespace TestSupport
