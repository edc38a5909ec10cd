#include "update/PadFetch.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

// Waits in a local event loop that still repaints but takes no user input.
extern "C" Q_DECL_EXPORT bool MarventoFetchPadFile(const TPadFetchRequest &ARequest, QByteArray *ABody)
{
    QNetworkAccessManager manager;
    // Never from https to http; the request limits the number of hops.
    manager.setRedirectPolicy(QNetworkRequest::NoLessSafeRedirectPolicy);
    QNetworkRequest request(ARequest.Url);
    request.setMaximumRedirectsAllowed(ARequest.MaxRedirects);
    request.setTransferTimeout(static_cast<int>(ARequest.Timeout.count()));
    request.setHeader(QNetworkRequest::UserAgentHeader, ARequest.UserAgent);

    QNetworkReply *reply = manager.get(request);
    // Keeps the network thread from buffering far more than the program would ever accept.
    reply->setReadBufferSize(ARequest.MaxSize + 1);

    QEventLoop loop;
    QByteArray body;
    bool refused = false;
    const auto refuse = [&refused, reply] {
        refused = true;
        reply->abort();
    };
    const auto takeArrived = [&body, &refuse, &ARequest, reply] {
        body += reply->readAll();
        if (body.size() > ARequest.MaxSize)
            refuse();
    };
    QObject::connect(reply, &QNetworkReply::metaDataChanged, &loop, [&refuse, &ARequest, reply] {
        bool known = false;
        const qint64 announced = reply->header(QNetworkRequest::ContentLengthHeader).toLongLong(&known);
        if (known && announced > ARequest.MaxSize)
            refuse();
    });
    QObject::connect(reply, &QNetworkReply::readyRead, &loop, takeArrived);
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    // The transfer timeout only bounds a silent connection; this bounds the whole fetch, also a slow trickle.
    QTimer deadline;
    deadline.setSingleShot(true);
    QObject::connect(&deadline, &QTimer::timeout, &loop, refuse);
    deadline.start(ARequest.Timeout);

    if (!reply->isFinished())
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    deadline.stop();

    if (refused || reply->error() != QNetworkReply::NoError)
        return false;
    takeArrived();
    if (refused)
        return false;
    *ABody = std::move(body);
    return true;
}
