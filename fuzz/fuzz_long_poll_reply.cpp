// The long-polling loops' replies: parsed as the loop parses them, then read for the
// notification they carry, on the own channel and on the open chats'.

#include "fuzz/FuzzSupport.h"

#include "common/services/ServerJson.h"
#include "common/services/WebServiceLongPoll.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    FuzzSupport::Quiet();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // libcurl's buffer ends in a NUL byte, as the reply buffer's does.
    const QByteArray reply(reinterpret_cast<const char*>(data), int(size));
    rapidjson::Document document;
    ServerJson::Parse(document, reply.constData(), size_t(reply.size()));
    if (document.HasParseError() || !document.IsObject())
        return 0;
    for (const bool ownChannel : {true, false}) {
        qint64 from = 0;
        WebServiceLongPoll::ReadNotice(document, ownChannel, &from);
    }
    return 0;
}
