#include "update/PadFetch.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

#include <pugixml.hpp>

#include <string>

namespace {

const char *const ElementPaths[PadElementCount] = {
    "/XML_DIZ_INFO/Program_Info/Program_Name",         "/XML_DIZ_INFO/Program_Info/Program_Version",
    "/XML_DIZ_INFO/Program_Info/Program_Release_Year", "/XML_DIZ_INFO/Program_Info/Program_Release_Month",
    "/XML_DIZ_INFO/Program_Info/Program_Release_Day",  "/XML_DIZ_INFO/Web_Info/Download_URLs/Primary_Download_URL",
};

// The text content of a node: all text below it, as the DOM's text property gives it, without surrounding
// white space. Walks the subtree without recursion, so deep nesting cannot exhaust the stack.
QString textContent(const pugi::xml_node &ANode)
{
    struct TextCollector : pugi::xml_tree_walker
    {
        std::string text;
        bool for_each(pugi::xml_node &node) override
        {
            if (node.type() == pugi::node_pcdata || node.type() == pugi::node_cdata)
                text += node.value();
            return true;
        }
    };
    TextCollector collector;
    pugi::xml_node node = ANode;
    node.traverse(collector);
    return QString::fromUtf8(collector.text).trimmed();
}

} // namespace

extern "C" Q_DECL_EXPORT bool MarventoParsePadFile(const QByteArray &AText, bool AUtf8, TPadElements *AElements)
{
    // The default options leave the document type declaration out: entities declared there are never
    // expanded, and references to them stay as they are written.
    pugi::xml_document document;
    const pugi::xml_parse_result parsed =
        document.load_buffer(AText.constData(), static_cast<size_t>(AText.size()), pugi::parse_default,
                             AUtf8 ? pugi::encoding_utf8 : pugi::encoding_auto);
    if (!parsed)
        return false;
    for (int element = 0; element < PadElementCount; ++element) {
        const pugi::xpath_node found = document.select_node(ElementPaths[element]);
        (*AElements)[element] = found.node() ? std::optional<QString>(textContent(found.node())) : std::nullopt;
    }
    return true;
}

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
