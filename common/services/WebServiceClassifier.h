#pragma once

#include "common/services/CalibrationUploadRequest.h"
#include "common/services/ClassificatorListItem.h"

#include <QByteArray>
#include <QVector>

class CLogger;
class WebServiceTransport;
struct WebServiceSession;

// The server client's classifier over HTTP (the link's datagrams posted unchanged, the JSON
// answers read into what the UDP replies say), the list of classifiers the server offers and
// the upload of a calibration recording, on the main handle. Owned by WebService.
class WebServiceClassifier
{
public:
    enum class Outcome { NotSent, Error, Accepted, Calibration, Cell, Done };
    // What the classifier answered; WebService turns it into its signals.
    struct Answer
    {
        Outcome outcome = Outcome::NotSent;
        bool unauthorized = false;
        int cl0 = 0;
        int cl1 = 0;
        int cell = -1;
    };

    explicit WebServiceClassifier(WebServiceSession& session);

    bool Send(const QByteArray& packet, int timeoutSeconds, Answer* answer);
    bool GetClassificatorList(QVector<ClassificatorListItem>* out);
    bool UploadCalibration(const CalibrationUploadRequest& request);

private:
    WebServiceSession& m_Session;
    WebServiceTransport& m_Transport;
    CLogger* const m_Logger;
};
