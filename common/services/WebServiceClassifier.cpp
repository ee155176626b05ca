// WebService: the classifier over HTTP (job 12). The link's datagrams are posted unchanged and
// the JSON answers become the same signals as the UDP replies.

#include "common/services/ServerJson.h"
#include "common/services/WebService.h"
#include "common/services/WebServiceLog.h"

#include <QtEndian>

#include <curl/curl.h>

#include <climits>

using ServerJson::Member;

namespace {

// The request datagram's header: packet number, 20 stimulus ids, type word.
constexpr int PacketHeaderSize = 46;
constexpr quint16 TypeCalibrationReset = 100;
constexpr quint16 TypeResultsRequest = 200;
constexpr quint16 LastEegBlockType = 11;

const char* EegTypeName(int eegType)
{
    switch (eegType) {
    case 1:
        return "abm";
    case 2:
        return "maket";
    case 3:
        return "qzd500";
    case 4:
        return "maket_p_500";
    default:
        return "invalid";
    }
}

int ToInt(const rapidjson::Value& value)
{
    return int(qBound<qint64>(INT_MIN, ServerJson::Int64(value), INT_MAX));
}

} // namespace

void WebService::RequestClassification(QByteArray packet)
{
    QMutexLocker lock(&m_QueueMutex);
    // A block the classifier gets long after its flash is worthless, and an outage must not
    // use up the memory: the oldest waiting packet gives way, with one of the queued jobs.
    if (m_ClassifierPackets.size() >= MaxClassifierPackets) {
        const QByteArray dropped = m_ClassifierPackets.takeFirst();
        m_Jobs.removeOne(JobClassification);
        WS_WARNING("WebService.Отправка классификатору: слишком много пакетов в очереди, пакет %u забыт\n",
                   dropped.size() >= 4 ? qFromLittleEndian<quint32>(dropped.constData()) : 0u);
    }
    m_ClassifierPackets.append(packet);
    m_Jobs.append(JobClassification);
}

bool WebService::SendToClassifier(QByteArray packet, int timeoutSeconds)
{
    // A request that never goes out counts as unanswered.
    m_LastRequestResult.store(ResultNoReply);
    m_LastRequestDurationMs.store(0);
    WS_REQUIRE_LOGIN("Отправка классификатору");
    // The packet number and the type word are read from the header; a shorter packet has none.
    if (packet.size() < PacketHeaderSize) {
        WS_ERROR("WebService.Отправка классификатору: пакет длиной %i байт короче заголовка\n", int(packet.size()));
        return false;
    }
    const uchar* header = reinterpret_cast<const uchar*>(packet.constData());
    const quint32 packetNumber = qFromLittleEndian<quint32>(header);
    const quint16 type = qFromLittleEndian<quint16>(header + 44);

    enum class Outcome { Error, Accepted, Calibration, Cell, Done };
    Outcome outcome = Outcome::Error;
    int cl0 = 0;
    int cl1 = 0;
    int cell = -1;
    bool unauthorized = false;
    int r = ResultOk;
    {
        QMutexLocker lock(&m_Mutex);
        QString query = m_ClassifierParams;
        if (type == TypeCalibrationReset) {
            if (!query.isEmpty())
                query += QLatin1Char('&');
            query += QStringLiteral("eeg_type=") + QLatin1String(EegTypeName(m_EegType));
        }
        QString url = m_ClassifierUrl + QStringLiteral("?token=") + QString::number(m_UserId.load());
        if (!query.isEmpty())
            url += QLatin1Char('&') + query;
        const QByteArray urlBytes = url.toUtf8();

        curl_mime* form = curl_mime_init(m_Curl);
        curl_mimepart* part = curl_mime_addpart(form);
        curl_mime_name(part, "data");
        curl_mime_filename(part, "data");
        curl_mime_data(part, packet.constData(), size_t(packet.size()));
        curl_easy_setopt(m_Curl, CURLOPT_URL, urlBytes.constData());
        curl_easy_setopt(m_Curl, CURLOPT_MIMEPOST, form);
        SetLowSpeedLimits();
        if (timeoutSeconds > 0)
            curl_easy_setopt(m_Curl, CURLOPT_TIMEOUT, long(timeoutSeconds));

        NewRequestId();
        WS_INFO("[%08X] WebService.Отправка классификатору: POST на хост '%s', тип запроса: %i, номер пакета: %i\n",
                m_RequestId, urlBytes.constData(), int(qint16(type)), int(packetNumber));

        rapidjson::Document document;
        r = Perform(document);
        if (timeoutSeconds > 0)
            curl_easy_setopt(m_Curl, CURLOPT_TIMEOUT, 0L);
        // The handle keeps its options; it must not point at the form once that is freed.
        curl_easy_setopt(m_Curl, CURLOPT_MIMEPOST, static_cast<curl_mime*>(nullptr));
        curl_mime_free(form);

        if (r != ResultOk) {
            const rapidjson::Value* error = document.HasParseError() ? nullptr : Member(document, "error");
            unauthorized = ServerJson::Text(error) == QLatin1String("Not authorized");
        } else if (type == TypeCalibrationReset) {
            outcome = Outcome::Accepted;
        } else if (type == TypeResultsRequest) {
            const rapidjson::Value* first = Member(document, "cl0");
            const rapidjson::Value* second = Member(document, "cl1");
            outcome = Outcome::Done;
            if (first && first->IsNumber() && second && second->IsNumber()) {
                cl0 = ToInt(*first);
                cl1 = ToInt(*second);
                outcome = Outcome::Calibration;
            }
        } else if (type <= LastEegBlockType) {
            const rapidjson::Value* id = Member(document, "stimulus_id");
            outcome = Outcome::Done;
            if (id && id->IsNumber() && ToInt(*id) >= 0) {
                cell = ToInt(*id);
                outcome = Outcome::Cell;
            }
        } else {
            outcome = Outcome::Done;
        }
        FreeReply();
    }

    // Signals go out without the locks: a directly connected receiver may call back in.
    switch (outcome) {
    case Outcome::Error:
        if (unauthorized)
            m_ClassifierAuthorized = false;
        emit classificatorError();
        break;
    case Outcome::Accepted:
        emit classificatonOk();
        emit classificatorSuccess();
        break;
    case Outcome::Calibration:
        emit calibrationEnd(cl0, cl1);
        emit classificatorSuccess();
        break;
    case Outcome::Cell: {
        // A chosen cell makes every packet still waiting pointless.
        {
            QMutexLocker lock(&m_QueueMutex);
            m_ClassifierPackets.clear();
            if (m_CurrentJob == JobClassification)
                m_CurrentJob = JobNone;
            m_Jobs.removeAll(JobClassification);
        }
        QMap<int, int> map;
        map.insert(cell, cell);
        emit newClassificationData(map);
        emit classificatorSuccess();
        break;
    }
    case Outcome::Done:
        emit classificatorSuccess();
        break;
    }
    return r == ResultOk;
}
