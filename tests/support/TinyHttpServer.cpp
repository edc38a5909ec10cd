/*
 * Serves canned HTTP responses on a loopback port. acceptConnections wires each socket to
 * readRequest, which buffers bytes until the blank line that ends the headers, records the path
 * and passes the route's response, or a 404, to answer. answer writes the status line and headers,
 * then either the whole body, nothing, filler paced by bytesWritten, or one byte per timer tick.
 */
#include "TinyHttpServer.h"

#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <memory>

namespace {

// Size of one filler write, and also the backlog below which sendMoreFiller queues another piece,
// so queued filler stays under two pieces.
constexpr qint64 FillerPiece = 64 * 1024;

// Unlisted codes get a generic phrase; error() also uses the phrase as its body.
QByteArray reasonPhrase(int status)
{
    switch (status) {
    case 200:
        return "OK";
    case 302:
        return "Found";
    case 404:
        return "Not Found";
    case 500:
        return "Internal Server Error";
    default:
        return "Status";
    }
}

} // namespace

HttpResponse HttpResponse::ok(const QByteArray &body)
{
    HttpResponse response;
    response.body = body;
    response.headers.emplace_back("Content-Type", "text/xml; charset=utf-8");
    return response;
}

HttpResponse HttpResponse::error(int status)
{
    HttpResponse response;
    response.status = status;
    response.body = reasonPhrase(status);
    return response;
}

HttpResponse HttpResponse::redirect(const QByteArray &location)
{
    HttpResponse response;
    response.status = 302;
    response.headers.emplace_back("Location", location);
    return response;
}

HttpResponse HttpResponse::silent()
{
    HttpResponse response;
    response.mode = Mode::Silent;
    return response;
}

HttpResponse HttpResponse::endless()
{
    HttpResponse response;
    response.mode = Mode::Endless;
    return response;
}

HttpResponse HttpResponse::trickle(const QByteArray &body)
{
    HttpResponse response = ok(body);
    response.mode = Mode::Trickle;
    return response;
}

TinyHttpServer::TinyHttpServer() : m_server(new QTcpServer(this))
{
    connect(m_server, &QTcpServer::newConnection, this, &TinyHttpServer::acceptConnections);
    // Port 0 lets the system pick a free port, which url() reads back. A server that cannot listen
    // aborts the whole test program.
    if (!m_server->listen(QHostAddress::LocalHost, 0))
        qFatal("The test server cannot listen on 127.0.0.1: %s", qPrintable(m_server->errorString()));
}

TinyHttpServer::~TinyHttpServer() = default;

QString TinyHttpServer::url(const QString &path) const
{
    return QStringLiteral("http://127.0.0.1:%1%2").arg(m_server->serverPort()).arg(path);
}

void TinyHttpServer::acceptConnections()
{
    // The loop drains every pending connection, since a single newConnection signal can stand for
    // several of them.
    while (QTcpSocket *socket = m_server->nextPendingConnection()) {
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { readRequest(socket); });
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
            // Removes any half-read request so the map keeps no key for a dead socket; deleteLater
            // avoids deleting the socket inside its own signal.
            m_pending.remove(socket);
            socket->deleteLater();
        });
    }
}

void TinyHttpServer::readRequest(QTcpSocket *socket)
{
    // Bytes that arrive after the answer, such as a request body, are ignored, because each
    // connection gets exactly one answer.
    if (socket->property("answered").toBool())
        return;
    QByteArray &request = m_pending[socket];
    request += socket->readAll();
    if (!request.contains("\r\n\r\n"))
        return;
    // For "GET /a.xml HTTP/1.1", splitting on spaces puts the path at index 1; a request line
    // without a second part falls back to "/". Any query string stays part of the path.
    const QList<QByteArray> requestLine = request.left(request.indexOf("\r\n")).split(' ');
    const QByteArray path = requestLine.size() >= 2 ? requestLine.at(1) : QByteArray("/");
    m_pending.remove(socket);
    socket->setProperty("answered", true);
    m_requestedPaths.append(path);
    if (onRequest)
        onRequest();
    // Routes match the exact path bytes; an unknown path gets status 404 with the body "Not
    // Found".
    answer(socket, m_routes.value(path, HttpResponse::error(404)));
}

void TinyHttpServer::answer(QTcpSocket *socket, const HttpResponse &response)
{
    // The socket stays open with no reply, so only the client's own time limit ends the exchange.
    if (response.mode == HttpResponse::Mode::Silent)
        return;

    QByteArray head = "HTTP/1.1 " + QByteArray::number(response.status) + ' ' + reasonPhrase(response.status) + "\r\n";
    for (const auto &[name, value] : response.headers)
        head += name + ": " + value + "\r\n";
    // Without a Content-Length, the client can only detect the end of the body when the connection
    // closes.
    if (response.mode != HttpResponse::Mode::Endless)
        head += "Content-Length: " + QByteArray::number(response.body.size()) + "\r\n";
    head += "Connection: close\r\n\r\n";

    switch (response.mode) {
    case HttpResponse::Mode::Whole:
        socket->write(head + response.body);
        socket->disconnectFromHost();
        break;
    case HttpResponse::Mode::Endless:
        socket->write(head);
        // Each finished write adds to endlessBytesSent and tops up the buffer, so filler flows
        // only as fast as the client reads, and it stops once the socket leaves ConnectedState.
        connect(socket, &QTcpSocket::bytesWritten, this, [this, socket](qint64 written) {
            m_endlessBytesSent += written;
            sendMoreFiller(socket);
        });
        sendMoreFiller(socket);
        break;
    case HttpResponse::Mode::Trickle: {
        socket->write(head);
        // The timer is parented to the socket, so it dies with the socket; the shared pointer
        // keeps the unsent bytes alive across ticks.
        auto *timer = new QTimer(socket);
        auto remaining = std::make_shared<QByteArray>(response.body);
        connect(timer, &QTimer::timeout, socket, [socket, timer, remaining] {
            if (remaining->isEmpty()) {
                timer->stop();
                socket->disconnectFromHost();
                return;
            }
            socket->write(remaining->left(1));
            remaining->remove(0, 1);
        });
        // At 20 ms per byte, a 400-byte body takes about 8 seconds to arrive.
        timer->start(20);
        break;
    }
    case HttpResponse::Mode::Silent:
        break;
    }
}

void TinyHttpServer::sendMoreFiller(QTcpSocket *socket)
{
    static const QByteArray filler(FillerPiece, ' ');
    if (socket->state() == QAbstractSocket::ConnectedState && socket->bytesToWrite() < FillerPiece)
        socket->write(filler);
}
