#pragma once

#include "common/eeg/devices/AlertX24Packet.h"

#include <QByteArray>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVector>

#include <optional>

// The headset's vendor library as the device sees it: installed as the DynamicLibrary factory
// while it lives, it answers "BAlert.dll" with functions of the library's types that record
// every call with its arguments. Like the real library it keeps the packets of the last
// BAlertGetData alive until the next call. One at a time in a process.
class FakeAlertX24Library
{
public:
    struct Call
    {
        QString name;
        QVariantList arguments;
    };

    // What one BAlertGetData returns: the packets, or a count with a null pointer.
    struct Poll
    {
        QVector<AlertX24Packet> packets;
        bool nullPointer = false;
        std::optional<int> count; // the packets' count unless set
    };

    FakeAlertX24Library();
    ~FakeAlertX24Library();
    FakeAlertX24Library(const FakeAlertX24Library&) = delete;
    FakeAlertX24Library& operator=(const FakeAlertX24Library&) = delete;

    static FakeAlertX24Library* Instance();

    // A packet whose channel c (0-23) holds base + c, with a timestamp and tilts.
    static AlertX24Packet MakePacket(float base, float timestamp = 0);

    void queuePackets(const QVector<AlertX24Packet>& packets) { polls.append({packets, false, std::nullopt}); }
    QStringList callNames() const;
    QList<Call> callsOf(const QString& name) const;

    // Settings.
    bool loadFails = false;
    QSet<QString> missing;
    int deviceInfoResult = 1;
    int startResult = 1;
    int firmwareResult = 1;
    QByteArray firmware = "X24 fw 2.1";
    int battery = 77;
    int impedanceResult = 1;
    bool impedanceNull = false;
    QVector<int> impedances = QVector<int>(24, 10);
    QList<Poll> polls; // taken one per BAlertGetData; none left gives 0 packets

    // What the device did.
    QStringList loaded;
    QStringList resolved;
    QList<Call> calls;

    // Kept alive between polls, as the library's own buffer.
    QByteArray current;
};
