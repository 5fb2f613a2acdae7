/*
 * Collects each request until its headers are complete, notes the path, and sends the prepared
 * answer from a timer so that the event loop keeps running during the delay.
 */
#include "tests/service/UpdateServer.h"

#include <QTcpSocket>
#include <QTimer>

TUpdateServer::TUpdateServer()
{
    // Without a port argument the system picks a free one, so clients must ask Port or Address for
    // it.
    FServer.listen(QHostAddress::LocalHost);
    connect(&FServer, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket* socket = FServer.nextPendingConnection()) {
            connect(socket, &QTcpSocket::readyRead, this, [this, socket] { Serve(socket); });
        }
    });
}

quint16 TUpdateServer::Port() const
{
    return FServer.serverPort();
}

QString TUpdateServer::Address(const QString& pathFormat) const
{
    // The path is added after arg has run, so that place markers such as %1 in it survive for the
    // caller.
    return QStringLiteral("http://127.0.0.1:%1").arg(Port()) + pathFormat;
}

void TUpdateServer::SetBody(const QByteArray& body)
{
    FBody = body;
}

void TUpdateServer::SetDelay(int milliseconds)
{
    FDelay = milliseconds;
}

int TUpdateServer::Requests() const
{
    return static_cast<int>(FPaths.size());
}

QStringList TUpdateServer::Paths() const
{
    return FPaths;
}

void TUpdateServer::Serve(QTcpSocket* socket)
{
    QByteArray request = socket->property("request").toByteArray() + socket->readAll();
    socket->setProperty("request", request);
    // The headers may arrive in several pieces. The text so far is kept on the socket until the
    // blank line that ends them.
    if (!request.contains("\r\n\r\n")) {
        return;
    }
    // "GET /a HTTP/1.1" gives "/a". The path is recorded before the delay, so Requests counts
    // requests not yet answered.
    FPaths.append(QString::fromLatin1(request.split(' ').value(1)));
    const QByteArray answer = "HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nContent-Length: "
                              + QByteArray::number(FBody.size()) + "\r\nConnection: close\r\n\r\n" + FBody;
    // With the socket as context, the answer is dropped if the socket is destroyed during the
    // delay.
    QTimer::singleShot(FDelay, socket, [socket, answer] {
        socket->write(answer);
        socket->disconnectFromHost();
    });
}
