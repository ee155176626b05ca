// WebService: quick actions for the carers (job 8), and the bodies of the jobs that send
// something to the server without a result for the owner (jobs 8, 13 and 14).

#include "common/services/WebService.h"
#include "common/services/WebServiceLog.h"

#include <curl/curl.h>

void WebService::RequestQuickAction(int action)
{
    // One lock covers both lists, so an action and its job are appended as one step; each
    // JobQuickAction job later takes the oldest waiting action.
    QMutexLocker lock(&m_QueueMutex);
    m_QuickActions.append(action);
    m_Jobs.append(JobQuickAction);
}

bool WebService::SendQuickAction(int action)
{
    WS_REQUIRE_LOGIN("Быстрое действие");
    QMutexLocker lock(&m_Mutex);
    const QByteArray url = (m_Host + QStringLiteral("/api/actionsms/")).toUtf8();
    curl_easy_setopt(m_Curl, CURLOPT_URL, url.constData());
    const QByteArray body = "action=" + QByteArray::number(action);
    SetFormBody(body);
    SetLowSpeedLimits();
    NewRequestId();
    WS_INFO("[%08X] WebService.Быстрое действие: POST на хост '%s' параметры '%s'\n", m_RequestId, url.constData(),
            body.constData());

    rapidjson::Document document;
    const bool ok = Perform(document) == ResultOk;
    // True only when Perform returned ResultOk; a reply whose status is not OK counts as a failure
    // too.
    m_QuickActionOk = ok;
    FreeReply();
    return ok;
}

void WebService::RunOutboundJob(RequestType job)
{
    switch (job) {
    case JobQuickAction:
        // Cleared before the queue is read, so a job that finds no action leaves the flag false.
        m_QuickActionOk = false;
        {
            QMutexLocker lock(&m_QueueMutex);
            if (m_QuickActions.isEmpty())
                return;
            // The action is taken out under the queue lock and sent without it, so more actions
            // can be queued while this one is on its way.
            m_CurrentQuickAction = m_QuickActions.takeFirst();
        }
        SendQuickAction(m_CurrentQuickAction);
        break;
    // Events and uploads follow the same pattern: an empty queue ends the job without any request.
    case JobEvent:
        {
            QMutexLocker lock(&m_QueueMutex);
            if (m_Events.isEmpty())
                return;
            m_CurrentEvent = m_Events.takeFirst();
        }
        SendEventNow(m_CurrentEvent.m_UserId, m_CurrentEvent.m_Code, m_CurrentEvent.m_ExtraData);
        break;
    case JobCalibrationUpload:
        {
            QMutexLocker lock(&m_QueueMutex);
            if (m_Uploads.isEmpty())
                return;
            m_CurrentUpload = m_Uploads.takeFirst();
        }
        UploadCalibration(m_CurrentUpload);
        break;
    default:
        break;
    }
}
