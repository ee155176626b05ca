#pragma once

#include "fuzz/FuzzSupport.h"

#include "common/services/CLogger.h"
#include "common/services/WebService.h"
#include "common/services/WebServiceTransport.h"

#include <curl/curl.h>

#include <algorithm>
#include <cstring>
#include <memory>

// A WebService whose requests are answered from the fuzzer's bytes instead of a network: the
// first request gets a good login reply when asked for, the next one the input, delivered to
// WriteCallback in pieces as libcurl delivers a reply; later requests get no bytes.
class WebServiceFeed
{
public:
    static constexpr const char* LoginReply = R"({"status":"OK","token":"0123456789abcdef","user_id":42})";

    static void Initialize()
    {
        FuzzSupport::Quiet();
        FuzzSupport::EnsureApplication();
        // Held for the whole run, so that each service's own init and clean-up stay cheap.
        curl_global_init(CURL_GLOBAL_ALL);
    }

    WebServiceFeed(const QByteArray& reply, int pieceSize, bool loggedIn)
        : m_Reply(reply)
        , m_PieceSize(std::max(1, pieceSize))
    {
        // Never opened: the reply is still prepared for the log, as with a real log.
        static CLogger* logger = new CLogger;
        m_Service = std::make_unique<WebService>(QStringLiteral("fuzz"), logger);
        m_Service->setAutoTick(false);
        m_Service->setTransfer([this](ReplyBuffer* buffer) { return Answer(buffer); });
        m_Service->Init(QStringLiteral("http://127.0.0.1:9"), false, QStringLiteral("http://127.0.0.1:9/classify"),
                        QString(), 4, false);
        if (loggedIn) {
            m_LoginPending = true;
            m_Service->Login(QStringLiteral("user"), QStringLiteral("password"));
        }
    }

    WebService& service() { return *m_Service; }

private:
    int Answer(ReplyBuffer* buffer)
    {
        if (m_LoginPending) {
            m_LoginPending = false;
            const size_t size = std::strlen(LoginReply);
            WebServiceTransport::WriteCallback(LoginReply, 1, size, buffer);
            return CURLE_OK;
        }
        if (m_Answered)
            return CURLE_OK;
        m_Answered = true;
        for (int offset = 0; offset < m_Reply.size(); offset += m_PieceSize) {
            const int piece = std::min(m_PieceSize, int(m_Reply.size()) - offset);
            // libcurl ends the transfer when the callback takes fewer bytes than it gave.
            if (WebServiceTransport::WriteCallback(m_Reply.constData() + offset, 1, size_t(piece), buffer) != size_t(piece))
                return CURLE_WRITE_ERROR;
        }
        return CURLE_OK;
    }

    QByteArray m_Reply;
    int m_PieceSize = 1;
    bool m_LoginPending = false;
    bool m_Answered = false;
    std::unique_ptr<WebService> m_Service;
};
