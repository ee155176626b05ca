// WebService: the list of classification services that the server offers to the console.

#include "common/services/ServerJson.h"
#include "common/services/WebService.h"
#include "common/services/WebServiceLog.h"

#include <curl/curl.h>

using ServerJson::Member;

// Fills out with the server's classifiers and returns true only for ResultOk. Items are appended,
// so anything out already holds stays in front of them.
bool WebService::GetClassificatorList(QVector<ClassificatorListItem>* out)
{
    // These are reset first, so a return before any request reads as unanswered with no duration.
    m_LastRequestResult.store(ResultNoReply);
    m_LastRequestDurationMs.store(0);
    if (!m_Initialized) {
        WS_ERROR("WebService.СписокКлассификаторов: сервис не инициализирован\n");
        return false;
    }
    QMutexLocker lock(&m_Mutex);
    const QByteArray url = (m_Host + QStringLiteral("/core/api/classificator/")).toUtf8();
    curl_easy_setopt(m_Curl, CURLOPT_URL, url.constData());
    curl_easy_setopt(m_Curl, CURLOPT_HTTPGET, 1L);
    curl_easy_setopt(m_Curl, CURLOPT_TIMEOUT, 3L);
    NewRequestId();
    WS_INFO("[%08X] WebService.СписокКлассификаторов: GET на хост '%s'\n", m_RequestId, url.constData());

    rapidjson::Document document;
    const int r = Perform(document);
    curl_easy_setopt(m_Curl, CURLOPT_TIMEOUT, 0L);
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
            // The id goes through ServerJson::Int64, and url and description go through as text.
            out->append(ClassificatorListItem(ServerJson::Int64(*id), ServerJson::Text(itemUrl),
                                              ServerJson::Text(description)));
        }
    }
    // This runs only after every item has been copied out of the document.
    FreeReply();
    return r == ResultOk;
}
