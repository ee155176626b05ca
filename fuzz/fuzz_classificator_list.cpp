// The server's list of classification services as the console's WebService reads it, from the
// bytes its transfer delivered.
//
// The first byte picks the size of the pieces the reply arrives in; the rest is the reply.

#include "fuzz/WebServiceFeed.h"

#include <QVector>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    WebServiceFeed::Initialize();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    static const int PieceSizes[] = {1, 3, 16, 256, 1024, 16384, 65536, 1 << 20};
    const QByteArray reply = FuzzSupport::Bytes(data + 1, size - 1);
    WebServiceFeed feed(reply, PieceSizes[data[0] & 7], false);
    QVector<ClassificatorListItem> list;
    feed.service().GetClassificatorList(&list);
    // Every item taken has its three fields; ping times and figures start unknown.
    for (const ClassificatorListItem& item : list) {
        if (item.pingAverage != -1 || item.cl0 != -1 || item.cl1 != -1)
            __builtin_trap();
    }
    return 0;
}
