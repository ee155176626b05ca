#pragma once

#include "support/ClassifierPeer.h"
#include "support/HttpPeer.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <functional>

// One classifier request as it arrived over HTTP.
struct HttpClassifierRequest
{
    HttpPeerRequest http;
    // The posted "data" part; empty when the request carried none.
    QByteArray data;
    // That part read as the link's request datagram.
    ClassifierRequest packet;
};

// The classification service's HTTP form on a local HttpPeer: takes the link's packet from
// the multipart post, records it and answers with the JSON it is told to give.
class HttpClassifierPeer
{
public:
    // Builds the reply body for one request.
    using Responder = std::function<HttpPeerReply(const ClassifierRequest&)>;

    explicit HttpClassifierPeer(HttpPeer& peer, const QByteArray& path = "/classifier/");

    // The classifier URL to give the server client.
    QString url() const;

    // {"status":"OK"}
    void answerAccepted();
    // {"status":"OK","stimulus_id":id}
    void answerCell(int stimulusId);
    // {"status":"OK","cl0":cl0,"cl1":cl1}
    void answerCalibration(int cl0, int cl1);
    // A refused exchange whose "error" is the text, as the service reports its failures.
    void answerError(const QByteArray& error, int httpStatus = 400);
    void answerNotAuthorized();
    void answerJson(const QByteArray& json, int httpStatus = 200, int delayMs = 0);
    void answerWith(Responder responder);

    QList<HttpClassifierRequest> requests() const;
    int count() const;

    static QByteArray dataPart(const HttpPeerRequest& request);

private:
    HttpPeer& m_Peer;
    QByteArray m_Path;
};
