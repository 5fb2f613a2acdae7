/*
 * Fetches text over HTTP or HTTPS through a network module loaded on demand. HttpGetText checks
 * the address, obtains the module's function from ModuleGet, calls it and turns the received bytes
 * into text with AnswerText.
 */
#include "service/kvHttp.h"

#include <QLibrary>
#include <QUrl>

#include "foundation/AnsiCodec.h"
#include "service/kvHttpModule.h"
#include "service/kvResources.h"

namespace kvHttp
{
    namespace
    {
        constexpr qsizetype ChunkSize = 1025;

        // The network module, loaded on the first GET and kept; null (logged once) when it cannot be loaded.
        kvHttpModule::TGet ModuleGet()
        {
            // The initialiser of a local static runs once, even with several threads calling, so a
            // failed load is not tried again in this process.
            static const kvHttpModule::TGet get = [] {
                const QString name = QString::fromLatin1(kvHttpModule::FileName);
                const QString path = TkvResources::Locate(name);
                // When Locate finds no file, the bare name leaves the search to the system's
                // loader.
                static QLibrary module(path.isEmpty() ? name : path);
                auto* function = reinterpret_cast<kvHttpModule::TGet>(module.resolve(kvHttpModule::GetFunction));
                if (function == nullptr) {
                    qWarning("The update check cannot reach the network: %s", qPrintable(module.errorString()));
                }
                return function;
            }();
            return get;
        }
    } // namespace

    bool HttpGetText(const QString& address, QString& text)
    {
        text.clear();
        const QUrl url(address);
        const QString scheme = url.scheme().toLower();
        if (!url.isValid() || url.host().isEmpty()
            || (scheme != QLatin1String("http") && scheme != QLatin1String("https"))) {
            return false;
        }
        const kvHttpModule::TGet get = ModuleGet();
        if (get == nullptr) {
            return false;
        }
        QByteArray answer;
        const bool answered = get(address, answer);
        // Converted after a failure too, so text may be filled although the result is false.
        text = AnswerText(answer);
        return answered;
    }

    QString AnswerText(const QByteArray& bytes)
    {
        QByteArray result;
        for (qsizetype start = 0; start < bytes.size(); start += ChunkSize) {
            const QByteArray chunk = bytes.mid(start, ChunkSize);
            // A zero byte drops only the rest of its own chunk: of 1030 bytes with a single zero
            // at index 10, bytes 0 to 9 and 1025 to 1029 remain.
            const qsizetype zero = chunk.indexOf('\0');
            result.append(zero < 0 ? chunk : chunk.left(zero));
        }
        return AnsiToString(result);
    }
} // namespace kvHttp
