// WebService: upload of a calibration recording with its stimulus log (job 14).

#include "common/services/WebService.h"
#include "common/services/WebServiceLog.h"

#include <QFile>
#include <QFileInfo>

#include <curl/curl.h>

void WebService::QueueCalibrationUpload(CalibrationUploadRequest request)
{
    QMutexLocker lock(&m_QueueMutex);
    m_Uploads.append(request);
    m_Jobs.append(JobCalibrationUpload);
}

bool WebService::UploadCalibration(CalibrationUploadRequest request)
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

    QMutexLocker lock(&m_Mutex);
    const QByteArray url = (m_Host + QStringLiteral("/core/api/classificatorbdf/")).toUtf8();
    curl_easy_setopt(m_Curl, CURLOPT_URL, url.constData());

    curl_mime* form = curl_mime_init(m_Curl);
    const QByteArray user = QByteArray::number(m_UserId.load());
    const QByteArray meta = request.m_Meta.toUtf8();
    const QByteArray bdf = QFile::encodeName(request.m_BdfFile);
    const QByteArray csv = QFile::encodeName(request.m_CsvFile);
    curl_mimepart* part = curl_mime_addpart(form);
    curl_mime_name(part, "record_type");
    curl_mime_data(part, "1", CURL_ZERO_TERMINATED);
    part = curl_mime_addpart(form);
    curl_mime_name(part, "user");
    curl_mime_data(part, user.constData(), size_t(user.size()));
    part = curl_mime_addpart(form);
    curl_mime_name(part, "meta");
    curl_mime_data(part, meta.constData(), size_t(meta.size()));
    // The file parts are streamed from disk; the recording goes under its own name.
    part = curl_mime_addpart(form);
    curl_mime_name(part, "bdf_file");
    curl_mime_filedata(part, bdf.constData());
    part = curl_mime_addpart(form);
    curl_mime_name(part, "csv_file");
    curl_mime_filedata(part, csv.constData());
    curl_mime_filename(part, "csv_file");
    curl_easy_setopt(m_Curl, CURLOPT_MIMEPOST, form);
    SetLowSpeedLimits();
    NewRequestId();
    WS_INFO("[%08X] WebService.Отправка калибровки: POST на хост '%s'\n", m_RequestId, url.constData());

    rapidjson::Document document;
    const int r = PerformWithHeaders(document);
    curl_easy_setopt(m_Curl, CURLOPT_MIMEPOST, static_cast<curl_mime*>(nullptr));
    curl_mime_free(form);
    FreeReply();
    if (r != ResultOk) {
        WS_WARNING("[%08X] WebService.Отправка калибровки: калибровка не отправлена (код %i)\n", m_RequestId, r);
        // A lost connection puts the upload back behind a connection check, as for every job;
        // a refusal by the server is final.
        if (r == ResultCurlError || r == ResultNoReply)
            NoteTransportFailure(true);
    }
    return r == ResultOk;
}
