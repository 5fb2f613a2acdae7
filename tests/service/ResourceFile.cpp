/*
 * Writes each entry to a file in the temporary folder, lists the files in test.qrc there, and has
 * rcc compile that list into test.rcc.
 */
#include "tests/service/ResourceFile.h"

#include <QFile>
#include <QProcess>
#include "tests/support/EventWait.h"

bool TResourceFile::Build(const QMap<QString, QByteArray>& entries)
{
    QString qrc = QStringLiteral("<RCC><qresource prefix=\"/\">");
    for (auto it = entries.cbegin(); it != entries.cend(); ++it) {
        QFile file(FDir.filePath(it.key()));
        if (!file.open(QIODevice::WriteOnly)) {
            return false;
        }
        file.write(it.value());
        qrc += QStringLiteral("<file>%1</file>").arg(it.key());
    }
    qrc += QStringLiteral("</qresource></RCC>");
    QFile qrcFile(FDir.filePath(QStringLiteral("test.qrc")));
    if (!qrcFile.open(QIODevice::WriteOnly)) {
        return false;
    }
    qrcFile.write(qrc.toUtf8());
    // Flushes the list to disk before rcc, a separate process, reads it.
    qrcFile.close();
    QProcess rcc;
    rcc.setWorkingDirectory(FDir.path());
    rcc.start(QStringLiteral(RCC_TOOL),
              {QStringLiteral("--binary"), QStringLiteral("-o"), FileName(), qrcFile.fileName()});
    // The exit code is looked at only once rcc has ended; a failed start or a timeout gives false.
    return rcc.waitForFinished(TestSupport::EventWaitMs) && rcc.exitCode() == 0;
}

// The folder is deleted with this object, so the object must outlive any use of the path.
QString TResourceFile::FileName() const
{
    return FDir.filePath(QStringLiteral("test.rcc"));
}
