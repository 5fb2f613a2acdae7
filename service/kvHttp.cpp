#include "service/kvHttp.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkProxyFactory>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrl>

#include "foundation/AnsiCodec.h"

namespace kvHttp
{
    namespace
    {
        constexpr int TransferTimeout = 5000;
        constexpr qsizetype ChunkSize = 1025;

        // The system's proxy settings for this manager alone; the host's own network settings stay untouched.
        class TSystemProxyFactory final : public QNetworkProxyFactory
        {
        public:
            QList<QNetworkProxy> queryProxy(const QNetworkProxyQuery& query) override
            {
                return systemProxyForQuery(query);
            }
        };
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
        QNetworkAccessManager manager;
        manager.setProxyFactory(new TSystemProxyFactory);
        QNetworkRequest request(url);
        request.setHeader(QNetworkRequest::UserAgentHeader, QStringLiteral("Tarnwick"));
        request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
        request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
        request.setTransferTimeout(TransferTimeout);

        QNetworkReply* reply = manager.get(request); // the manager's, freed with it
        QEventLoop loop;
        QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
        if (!reply->isFinished()) {
            loop.exec();
        }
        text = AnswerText(reply->readAll());
        return reply->error() == QNetworkReply::NoError;
    }

    QString AnswerText(const QByteArray& bytes)
    {
        QByteArray result;
        for (qsizetype start = 0; start < bytes.size(); start += ChunkSize) {
            const QByteArray chunk = bytes.mid(start, ChunkSize);
            const qsizetype zero = chunk.indexOf('\0');
            result.append(zero < 0 ? chunk : chunk.left(zero));
        }
        return AnsiToString(result);
    }
} // namespace kvHttp
