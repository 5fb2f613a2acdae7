#pragma once

#include <QByteArray>
#include <QStringList>
#include <QTcpServer>

// A tiny HTTP server on 127.0.0.1 that answers every GET with one fixed body, optionally after a delay.
class TUpdateServer final : public QObject
{
    Q_OBJECT

public:
    TUpdateServer();

    quint16 Port() const;
    // "http://127.0.0.1:<port>" followed by the path format.
    QString Address(const QString& pathFormat) const;
    void SetBody(const QByteArray& body);
    void SetDelay(int milliseconds);
    int Requests() const;
    QStringList Paths() const;

private:
    void Serve(QTcpSocket* socket);

    QTcpServer FServer;
    QByteArray FBody;
    int FDelay = 0;
    QStringList FPaths;
};
