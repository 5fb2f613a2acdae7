#include "tests/support/DesktopOpener.h"

#include <QFile>

namespace TestSupport
{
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
        qputenv("PATH", FOldPath);
    }

    void TDesktopOpener::SetExitCode(int exitCode)
    {
        QFile code(FDir.filePath(QStringLiteral("code")));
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
