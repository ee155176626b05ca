#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QTemporaryDir>
#include <QVector>

class QSocketNotifier;

// A serial headset for the tests: a pseudo-terminal pair whose master end is the headset.
// The device reaches the slave end as "ttyUSB0" of a device folder of this peer's own (so
// "COM1"). Bytes to send are queued and written as the terminal takes them; every byte the
// device writes is recorded. Lives on the test's thread: it works while the test waits
// with the event loop running. It also builds the headsets' packets, with checksums
// computed here apart from the devices.
class SerialHeadsetPeer : public QObject
{
    Q_OBJECT

public:
    SerialHeadsetPeer();
    ~SerialHeadsetPeer() override;

    bool isOpen() const { return m_Master >= 0; }
    QString deviceFolder() const { return m_Folder.path(); }
    // The link the device opens, and the terminal it leads to.
    QString portPath() const;
    QString slavePath() const { return m_SlavePath; }

    void send(const QByteArray& bytes);
    // True once every queued byte went to the terminal.
    bool sent() const { return m_Pending.isEmpty(); }
    QByteArray received();

    // Kovrelina: sync, 0x00, type, fields and the checksum.
    static QByteArray KovrelinaPacket(quint8 type, const QByteArray& fields);
    struct KovrelinaSampleValues
    {
        quint32 status = 0;
        qint32 channels[8] = {};
    };
    static QByteArray KovrelinaEeg(quint8 counter, quint32 systime, const QVector<KovrelinaSampleValues>& samples);
    static QByteArray KovrelinaBattery(quint32 systime, quint16 charge);
    // The sample of a test stream: channel k of sample `index`.
    static KovrelinaSampleValues KovrelinaValues(int index);

    // Cognionics: 0xFF and 110 bytes; `channel` gives the three 7-bit bytes of channel c.
    struct CognionicsValues
    {
        quint8 counter = 0;
        quint8 channelBytes[35][3] = {};
        quint8 impedanceFlag = 0;
        quint8 battery = 100;
        quint16 trigger = 0;
    };
    static QByteArray CognionicsPacket(const CognionicsValues& values);

private:
    void writePending();
    void readAvailable();

    QTemporaryDir m_Folder;
    int m_Master = -1;
    int m_Slave = -1;
    QString m_SlavePath;
    QSocketNotifier* m_ReadNotifier = nullptr;
    QSocketNotifier* m_WriteNotifier = nullptr;
    QByteArray m_Pending;
    QByteArray m_Received;
};
