#include "service/kvHttpModule.h"

#include <type_traits>

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkProxyFactory>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrl>

namespace
{
    constexpr int TransferTimeout = 5000;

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

// The module's one export: a GET with the system's proxy settings, no cached answer, a 5 s transfer time-out and
// verified certificates, run to its end on the calling thread with a network manager of its own.
extern "C" Q_DECL_EXPORT bool CorbelinHttpGet(const QString& address, QByteArray& answer)
{
    static_assert(std::is_same_v<decltype(&CorbelinHttpGet), kvHttpModule::TGet>);
    QNetworkAccessManager manager;
    manager.setProxyFactory(new TSystemProxyFactory);
    QNetworkRequest request {QUrl(address)};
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
    answer = reply->readAll();
    return reply->error() == QNetworkReply::NoError;
}
