// The HTTP classifier's JSON answers, as WebService::SendToClassifier reads them for each kind
// of request (calibration reset, results request, EEG block, other).
//
// The first byte picks the request's type word, the second the size of the pieces the reply
// arrives in; the rest is the reply.

#include "fuzz/WebServiceFeed.h"

#include <QtEndian>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    WebServiceFeed::Initialize();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2)
        return 0;
    static const quint16 Types[] = {100, 200, 0, 1, 11, 12, 300, 0xFFFF};
    static const int PieceSizes[] = {1, 3, 16, 256, 1024, 16384, 65536, 1 << 20};
    const QByteArray reply = FuzzSupport::Bytes(data + 2, size - 2);

    WebServiceFeed feed(reply, PieceSizes[data[1] & 7], true);
    QByteArray packet(46 + 32, '\0');
    qToLittleEndian<quint32>(5, packet.data());
    qToLittleEndian<quint16>(Types[data[0] & 7], packet.data() + 44);
    feed.service().SendToClassifier(packet, 0);
    return 0;
}
