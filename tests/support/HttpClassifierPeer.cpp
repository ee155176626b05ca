/*
 * Serves the classifier over an HttpPeer by installing a POST route on one path. The route pulls
 * the multipart "data" part out of each request, parses it with ClassifierPeer::parse and passes
 * the result to the current Responder. Every answer* method replaces the previous route.
 * `requests` rereads the peer's log for this path.
 */
#include "support/HttpClassifierPeer.h"

HttpClassifierPeer::HttpClassifierPeer(HttpPeer& peer, const QByteArray& path)
    : m_Peer(peer)
    , m_Path(path)
{
    // A default answer is installed, so requests that arrive before a test chooses one still get
    // an OK.
    answerAccepted();
}

QString HttpClassifierPeer::url() const
{
    return m_Peer.url() + QString::fromLatin1(m_Path);
}

void HttpClassifierPeer::answerAccepted()
{
    answerJson("{\"status\":\"OK\"}");
}

void HttpClassifierPeer::answerCell(int stimulusId)
{
    answerJson("{\"status\":\"OK\",\"stimulus_id\":" + QByteArray::number(stimulusId) + "}");
}

void HttpClassifierPeer::answerCalibration(int cl0, int cl1)
{
    answerJson("{\"status\":\"OK\",\"cl0\":" + QByteArray::number(cl0) + ",\"cl1\":" + QByteArray::number(cl1) + "}");
}

// The error text is pasted into the JSON string as is.
void HttpClassifierPeer::answerError(const QByteArray& error, int httpStatus)
{
    answerJson("{\"status\":\"error\",\"error\":\"" + error + "\"}", httpStatus);
}

void HttpClassifierPeer::answerNotAuthorized()
{
    answerError("Not authorized", 401);
}

void HttpClassifierPeer::answerJson(const QByteArray& json, int httpStatus, int delayMs)
{
    HttpPeerReply reply;
    reply.status = httpStatus;
    reply.body = json;
    reply.delayMs = delayMs;
    // The reply is captured by value, so the same fixed answer goes to every later request.
    answerWith([reply](const ClassifierRequest&) { return reply; });
}

void HttpClassifierPeer::answerWith(Responder responder)
{
    // The route is called on the peer's server thread, so the Responder runs there too.
    m_Peer.route("POST", m_Path, [responder](const HttpPeerRequest& request) {
        return responder(ClassifierPeer::parse(dataPart(request)));
    });
}

// Returns the first part named "data".
QByteArray HttpClassifierPeer::dataPart(const HttpPeerRequest& request)
{
    for (const HttpPeerPart& part : request.parts) {
        if (part.name == "data")
            return part.content;
    }
    return QByteArray();
}

QList<HttpClassifierRequest> HttpClassifierPeer::requests() const
{
    QList<HttpClassifierRequest> out;
    for (const HttpPeerRequest& request : m_Peer.requests(m_Path)) {
        HttpClassifierRequest entry;
        entry.http = request;
        entry.data = dataPart(request);
        entry.packet = ClassifierPeer::parse(entry.data);
        out << entry;
    }
    return out;
}

int HttpClassifierPeer::count() const
{
    return m_Peer.count(m_Path);
}
