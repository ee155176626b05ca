/*
 * Sends classifier datagrams, fetches the list of classifiers and uploads calibration recordings,
 * all over the session's shared transport and under the session mutex. Send reads the packet
 * number and type word from the little-endian header, builds a URL from the user token and the
 * session's classifier parameters, posts the packet as a one-part form, then maps the JSON reply
 * onto an Answer according to the packet's type. The other two methods follow the same order: set
 * the URL and options, take a new request id, perform, restore the changed options, free the
 * reply. Every per-request setting (timeout, form) is put back before the lock is released, so the
 * next request on the handle starts clean.
 */
#include "common/services/WebServiceClassifier.h"

#include "common/services/ServerJson.h"
#include "common/services/WebService.h"
#include "common/services/WebServiceLog.h"
#include "common/services/WebServiceSession.h"

#include <QFile>
#include <QFileInfo>
#include <QtEndian>

#include <climits>

using ServerJson::Member;

namespace {

// The request datagram's header: packet number, 20 stimulus ids, type word.
constexpr int PacketHeaderSize = 46;
// Type words that Send handles on their own: 100 resets calibration and 200 asks for results. Any
// other type at or below 11 is read as an EEG block whose reply may name a stimulus.
constexpr quint16 TypeCalibrationReset = 100;
constexpr quint16 TypeResultsRequest = 200;
constexpr quint16 LastEegBlockType = 11;

// Gives the eeg_type query value for the session's eegType. Any number outside 1..4 gives
// "invalid".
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

// Clamps the server's 64-bit number into int range, so a huge value cannot wrap. For example,
// 5000000000 becomes INT_MAX.
int ToInt(const rapidjson::Value& value)
{
    return int(qBound<qint64>(INT_MIN, ServerJson::Int64(value), INT_MAX));
}

} // namespace

WebServiceClassifier::WebServiceClassifier(WebServiceSession& session)
    : m_Session(session)
    , m_Transport(session.transport)
    , m_Logger(session.logger)
{
}

// Returns true only when the transport reports ResultOk. The answer is reset first, so after an
// early return its outcome is NotSent and SendToClassifier emits nothing.
bool WebServiceClassifier::Send(const QByteArray& packet, int timeoutSeconds, Answer* answer)
{
    *answer = Answer();
    // A request that never goes out counts as unanswered.
    m_Transport.SetLastResult(WebService::ResultNoReply, 0);
    WS_REQUIRE_LOGIN("Отправка классификатору");
    // The packet number and the type word are read from the header; a shorter packet has none.
    if (packet.size() < PacketHeaderSize) {
        WS_ERROR("WebService.Отправка классификатору: пакет длиной %i байт короче заголовка\n", int(packet.size()));
        return false;
    }
    const uchar* header = reinterpret_cast<const uchar*>(packet.constData());
    // The packet number is the first four bytes, little-endian. The type word is the two bytes at
    // offset 44, right after the 20 two-byte stimulus ids that fill bytes 4..43.
    const quint32 packetNumber = qFromLittleEndian<quint32>(header);
    const quint16 type = qFromLittleEndian<quint16>(header + 44);

    // From here on, any failure leaves the outcome at Error, which SendToClassifier turns into
    // classificatorError.
    answer->outcome = Outcome::Error;
    int r = WebService::ResultOk;
    {
        QMutexLocker lock(&m_Session.mutex);
        QString query = m_Session.classifierParams;
        if (type == TypeCalibrationReset) {
            if (!query.isEmpty())
                query += QLatin1Char('&');
            // For example, params "a=1" with eegType 3 give "a=1&eeg_type=qzd500". Empty params
            // give just "eeg_type=qzd500".
            query += QStringLiteral("eeg_type=") + QLatin1String(EegTypeName(m_Session.eegType));
        }
        // The user id travels as the token, and the query follows after "&", as in
        // "<classifierUrl>?token=42&a=1".
        QString url = m_Session.classifierUrl + QStringLiteral("?token=") + QString::number(m_Session.userId.load());
        if (!query.isEmpty())
            url += QLatin1Char('&') + query;
        const QByteArray urlBytes = url.toUtf8();

        // The whole packet, header included, goes as one form part named "data" with the file name
        // "data".
        m_Transport.SetMultipartForm({{"data", packet, "data", QByteArray()}});
        m_Transport.SetUrl(urlBytes);
        m_Transport.SetLowSpeedLimits();
        // Zero or a negative value keeps the handle's current timeout. A positive value applies to
        // this request only and is set back to 0 after Perform.
        if (timeoutSeconds > 0)
            m_Transport.SetTimeoutSeconds(timeoutSeconds);

        m_Transport.NewRequestId(m_Session.owner);
        WS_INFO("[%08X] WebService.Отправка классификатору: POST на хост '%s', тип запроса: %i, номер пакета: %i\n",
                m_Transport.RequestId(), urlBytes.constData(), int(qint16(type)), int(packetNumber));

        rapidjson::Document document;
        r = m_Transport.Perform(document);
        if (timeoutSeconds > 0)
            m_Transport.SetTimeoutSeconds(0);
        // The form is dropped while the lock is still held, so the next request on the handle does
        // not post this packet again.
        m_Transport.ClearForm();

        if (r != WebService::ResultOk) {
            // On failure, a parsed body with error "Not authorized" marks the answer unauthorized.
            // SendToClassifier then clears its classifier authorization.
            const rapidjson::Value* error = document.HasParseError() ? nullptr : Member(document, "error");
            answer->unauthorized = ServerJson::Text(error) == QLatin1String("Not authorized");
        } else if (type == TypeCalibrationReset) {
            answer->outcome = Outcome::Accepted;
        } else if (type == TypeResultsRequest) {
            const rapidjson::Value* first = Member(document, "cl0");
            const rapidjson::Value* second = Member(document, "cl1");
            answer->outcome = Outcome::Done;
            // Both cl0 and cl1 must be numbers to give Calibration. Otherwise the successful
            // request still counts as Done.
            if (first && first->IsNumber() && second && second->IsNumber()) {
                answer->cl0 = ToInt(*first);
                answer->cl1 = ToInt(*second);
                answer->outcome = Outcome::Calibration;
            }
        } else if (type <= LastEegBlockType) {
            const rapidjson::Value* id = Member(document, "stimulus_id");
            answer->outcome = Outcome::Done;
            // A missing or negative stimulus_id means no cell was chosen. For example, -1 gives
            // Done and 7 gives Cell with cell 7.
            if (id && id->IsNumber() && ToInt(*id) >= 0) {
                answer->cell = ToInt(*id);
                answer->outcome = Outcome::Cell;
            }
        } else {
            answer->outcome = Outcome::Done;
        }
        m_Transport.FreeReply();
    }
    return r == WebService::ResultOk;
}

bool WebServiceClassifier::GetClassificatorList(QVector<ClassificatorListItem>* out)
{
    // As in the WebService version, the last result reads as unanswered if the method returns
    // before a request.
    m_Transport.SetLastResult(WebService::ResultNoReply, 0);
    if (!m_Session.initialized) {
        WS_ERROR("WebService.СписокКлассификаторов: сервис не инициализирован\n");
        return false;
    }
    QMutexLocker lock(&m_Session.mutex);
    const QByteArray url = (m_Session.host + QStringLiteral("/core/api/classificator/")).toUtf8();
    m_Transport.SetUrl(url);
    m_Transport.SetGet();
    m_Transport.SetTimeoutSeconds(3);
    m_Transport.NewRequestId(m_Session.owner);
    WS_INFO("[%08X] WebService.СписокКлассификаторов: GET на хост '%s'\n", m_Transport.RequestId(), url.constData());

    rapidjson::Document document;
    const int r = m_Transport.Perform(document);
    m_Transport.SetTimeoutSeconds(0);
    // What parsed is taken even when the status is not "OK"; an element lacking a field is no
    // classifier.
    const rapidjson::Value* results =
        document.HasParseError() || !document.IsObject() ? nullptr : Member(document, "results");
    if (results && results->IsArray()) {
        for (const rapidjson::Value& element : results->GetArray()) {
            if (!element.IsObject())
                continue;
            const rapidjson::Value* id = Member(element, "id");
            const rapidjson::Value* itemUrl = Member(element, "url");
            const rapidjson::Value* description = Member(element, "description");
            if (!id || !id->IsNumber() || !ServerJson::IsText(itemUrl) || !ServerJson::IsText(description))
                continue;
            out->append(ClassificatorListItem(ServerJson::Int64(*id), ServerJson::Text(itemUrl),
                                              ServerJson::Text(description)));
        }
    }
    m_Transport.FreeReply();
    return r == WebService::ResultOk;
}

// Returns false without any request when either file is not a readable regular file. Otherwise it
// returns true only on ResultOk.
bool WebServiceClassifier::UploadCalibration(const CalibrationUploadRequest& request)
{
    WS_INFO("WebService.Отправка калибровки: запрос\n");
    WS_REQUIRE_LOGIN("Отправка калибровки");
    // A missing file would fail every retry the same way; it is no connection problem.
    for (const QString& path : {request.m_BdfFile, request.m_CsvFile}) {
        const QFileInfo file(path);
        if (!file.isFile() || !file.isReadable()) {
            WS_ERROR("WebService.Отправка калибровки: файл не читается: '%s'\n", path.toUtf8().constData());
            return false;
        }
    }

    // The lock is taken only after the file checks, so a bad path never waits behind another
    // request.
    QMutexLocker lock(&m_Session.mutex);
    const QByteArray url = (m_Session.host + QStringLiteral("/core/api/classificatorbdf/")).toUtf8();
    m_Transport.SetUrl(url);

    const QByteArray user = QByteArray::number(m_Session.userId.load());
    // The file parts are streamed from disk; the recording goes under its own name.
    m_Transport.SetMultipartForm({{"record_type", "1", QByteArray(), QByteArray()},
                                  {"user", user, QByteArray(), QByteArray()},
                                  {"meta", request.m_Meta.toUtf8(), QByteArray(), QByteArray()},
                                  {"bdf_file", QByteArray(), QByteArray(), QFile::encodeName(request.m_BdfFile)},
                                  {"csv_file", QByteArray(), "csv_file", QFile::encodeName(request.m_CsvFile)}});
    m_Transport.SetLowSpeedLimits();
    m_Transport.NewRequestId(m_Session.owner);
    WS_INFO("[%08X] WebService.Отправка калибровки: POST на хост '%s'\n", m_Transport.RequestId(), url.constData());

    rapidjson::Document document;
    const int r = m_Transport.PerformWithHeaders(document);
    // The form is cleared before the lock goes, so the next request on the handle does not stream
    // these files again.
    m_Transport.ClearForm();
    m_Transport.FreeReply();
    if (r != WebService::ResultOk) {
        WS_WARNING("[%08X] WebService.Отправка калибровки: калибровка не отправлена (код %i)\n",
                   m_Transport.RequestId(), r);
        // A lost connection puts the upload back behind a connection check, as for every job;
        // a refusal by the server is final.
        if (r == WebService::ResultCurlError || r == WebService::ResultNoReply)
            m_Transport.NoteFailure(true);
    }
    return r == WebService::ResultOk;
}
