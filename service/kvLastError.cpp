/*
 * Keeps one error text for the whole process behind a mutex and fills it from the exception being
 * handled. Record sorts that exception by type and Replace swaps the text, while Text returns a
 * copy made under the same lock.
 */
#include "service/kvLastError.h"

#include <exception>

#include <QDebug>
#include <QMutex>

#include "foundation/Exceptions.h"
#include "service/kvErrorCodes.h"

namespace kvLastError
{
    namespace
    {
        QMutex Lock;
        QString LastError;

        void Replace(const QString& text, bool logPrevious)
        {
            QMutexLocker locker(&Lock);
            if (logPrevious) {
                qDebug().noquote() << QStringLiteral("Corbelin previous error: ") + LastError;
            }
            LastError = text;
        }
    } // namespace

    QString Text()
    {
        QMutexLocker locker(&Lock);
        return LastError;
    }

    int Record(const char* exportName)
    {
        const QString name = QString::fromLatin1(exportName);
        try {
            // Rethrows the exception the caller is handling so that its type can be told apart
            // here; with none being handled, a bare throw ends the process through std::terminate.
            throw;
        } catch (const ETwError& error) {
            Replace(name + QStringLiteral(": ") + error.Message(), true);
        } catch (const std::exception& error) {
            Replace(name + QStringLiteral(": ") + QString::fromLocal8Bit(error.what()), true);
        } catch (...) {
            Replace(QStringLiteral("Unknown exception in ") + name, false);
        }
        return kvErrorCodes::ecUnhandledException;
    }
} // namespace kvLastError
