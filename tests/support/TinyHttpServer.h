#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QString>

#include <functional>
#include <utility>

class QTcpServer;
class QTcpSocket;

// What the server sends for one path.
struct HttpResponse
{
    enum class Mode
    {
        Whole,   // status, headers with Content-Length, body
        Silent,  // read the request, never answer
        Endless, // status and headers without Content-Length, then filler until the client leaves
        Trickle  // the body one byte at a time, with pauses
    };

    Mode mode = Mode::Whole;
    int status = 200;
    QByteArray body;
    QList<std::pair<QByteArray, QByteArray>> headers;

    static HttpResponse ok(const QByteArray &body);
    static HttpResponse error(int status);
    static HttpResponse redirect(const QByteArray &location);
    static HttpResponse silent();
    static HttpResponse endless();
    static HttpResponse trickle(const QByteArray &body);
};

// A minimal HTTP/1.1 server on 127.0.0.1 for the update check: one request per connection, answers by path,
// 404 for unknown paths. It lives on the test's thread; the check's local event loop serves its sockets.
class TinyHttpServer : public QObject
{
public:
    TinyHttpServer();
    ~TinyHttpServer() override;

    void serve(const QByteArray &path, const HttpResponse &response) { m_routes.insert(path, response); }
    QString url(const QString &path) const;

    const QList<QByteArray> &requestedPaths() const { return m_requestedPaths; }
    // Bytes of an endless body handed to the connection before the client went away.
    qint64 endlessBytesSent() const { return m_endlessBytesSent; }
    // Called when a complete request has arrived, before the answer.
    std::function<void()> onRequest;

private:
    void acceptConnections();
    void readRequest(QTcpSocket *socket);
    void answer(QTcpSocket *socket, const HttpResponse &response);
    void sendMoreFiller(QTcpSocket *socket);

    QTcpServer *m_server;
    QHash<QByteArray, HttpResponse> m_routes;
    QHash<QTcpSocket *, QByteArray> m_pending;
    QList<QByteArray> m_requestedPaths;
    qint64 m_endlessBytesSent = 0;
};
