// The classifier's UDP replies and the management port's cell ids, as each socket of
// DataNetworkWorker delivers one datagram to its handler.
//
// The first byte picks the port and the sender; the rest is the datagram. Three requests
// (numbers 1 to 3) wait for their replies, as after the client has sent its first epochs.

#include "fuzz/FuzzSupport.h"

#include "common/services/DataNetworkWorker.h"

#include <QHostAddress>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    FuzzSupport::Quiet();
    FuzzSupport::EnsureApplication();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    const quint8 setup = data[0];
    const QByteArray datagram = FuzzSupport::Bytes(data + 1, size - 1);

    // Not bound: the requests are kept as pending but go nowhere.
    DataNetworkWorker worker;
    StimulusEpoch epoch;
    epoch.stimulusIds = {1, 2, 3};
    epoch.rows.append(SampleRow{});
    worker.SendEegBlock(nullptr, &epoch);
    worker.SendControlPacket(nullptr, 0);
    worker.SendEegBlock(nullptr, &epoch);

    // The unbound worker's classifier address is the null one.
    static const QHostAddress Senders[] = {QHostAddress(), QHostAddress(QHostAddress::LocalHost),
                                           QHostAddress(QStringLiteral("192.0.2.7")),
                                           QHostAddress(QHostAddress::LocalHostIPv6)};
    const QHostAddress& sender = Senders[(setup >> 1) & 3];
    if (setup & 1)
        worker.HandleManageDatagram(sender, datagram);
    else
        worker.HandleMainDatagram(sender, datagram);
    return 0;
}
