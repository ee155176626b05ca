/*
 * A pseudo-terminal stands in for a serial headset. The constructor opens the pair, makes the
 * slave raw and the master non-blocking, and links the slave as ttyUSB0 in a temporary folder.
 * Notifiers on the master then read incoming bytes and flush queued output whenever the event loop
 * runs. The static builders assemble Kovrelina and Cognionics packets byte by byte.
 */
#include "support/SerialHeadsetPeer.h"

#include <QFile>
#include <QSocketNotifier>
#include <QtEndian>

#include <cerrno>
#include <fcntl.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

SerialHeadsetPeer::SerialHeadsetPeer()
{
    char name[256] = {};
    // On failure both descriptors become -1, so isOpen is false and no notifier is created; the
    // destructor then deletes null pointers and closes nothing.
    if (!m_Folder.isValid() || openpty(&m_Master, &m_Slave, name, nullptr, nullptr) != 0) {
        m_Master = m_Slave = -1;
        return;
    }
    m_SlavePath = QString::fromLocal8Bit(name);
    // Raw both ways from the start: no echo of what the headset sends, no line editing.
    termios raw {};
    tcgetattr(m_Slave, &raw);
    cfmakeraw(&raw);
    tcsetattr(m_Slave, TCSANOW, &raw);
    // A non-blocking master lets the read and write loops stop at "would block" instead of
    // stalling the test's event loop.
    fcntl(m_Master, F_SETFL, fcntl(m_Master, F_GETFL) | O_NONBLOCK);
    QFile::link(m_SlavePath, portPath());

    m_ReadNotifier = new QSocketNotifier(m_Master, QSocketNotifier::Read, this);
    connect(m_ReadNotifier, &QSocketNotifier::activated, this, [this] { readAvailable(); });
    m_WriteNotifier = new QSocketNotifier(m_Master, QSocketNotifier::Write, this);
    // A terminal is almost always writable, so the write notifier stays off unless bytes are
    // pending.
    m_WriteNotifier->setEnabled(false);
    connect(m_WriteNotifier, &QSocketNotifier::activated, this, [this] { writePending(); });
}

SerialHeadsetPeer::~SerialHeadsetPeer()
{
    delete m_ReadNotifier;
    delete m_WriteNotifier;
    if (m_Master >= 0)
        ::close(m_Master);
    if (m_Slave >= 0)
        ::close(m_Slave);
}

QString SerialHeadsetPeer::portPath() const
{
    return m_Folder.filePath(QStringLiteral("ttyUSB0"));
}

void SerialHeadsetPeer::send(const QByteArray& bytes)
{
    m_Pending.append(bytes);
    writePending();
}

void SerialHeadsetPeer::writePending()
{
    while (!m_Pending.isEmpty()) {
        // A partial write drops only the written prefix. EINTR retries, and any other error or
        // zero stops the loop and leaves the rest for the notifier.
        const ssize_t written = ::write(m_Master, m_Pending.constData(), size_t(m_Pending.size()));
        if (written > 0) {
            m_Pending.remove(0, int(written));
            continue;
        }
        if (written < 0 && errno == EINTR)
            continue;
        break;
    }
    if (m_WriteNotifier)
        m_WriteNotifier->setEnabled(!m_Pending.isEmpty());
}

void SerialHeadsetPeer::readAvailable()
{
    char chunk[4096];
    for (;;) {
        // The loop reads until the master would block, so one notification drains everything
        // available.
        const ssize_t got = ::read(m_Master, chunk, sizeof chunk);
        if (got > 0) {
            m_Received.append(chunk, int(got));
            continue;
        }
        if (got < 0 && errno == EINTR)
            continue;
        break;
    }
}

QByteArray SerialHeadsetPeer::received()
{
    // Bytes the notifier has not yet seen are read first, so the result does not depend on the
    // event loop having run.
    readAvailable();
    return m_Received;
}

QByteArray SerialHeadsetPeer::KovrelinaPacket(quint8 type, const QByteArray& fields)
{
    QByteArray packet;
    // The checksum is the sum of all bytes, sync byte included, modulo 256; type 0x20 with no
    // fields gives 0xAA + 0x00 + 0x20 = 0xCA.
    packet.append(char(0xAA)).append(char(0x00)).append(char(type)).append(fields);
    unsigned sum = 0;
    for (char byte : packet)
        sum += static_cast<unsigned char>(byte);
    packet.append(char(sum % 256));
    return packet;
}

QByteArray SerialHeadsetPeer::KovrelinaEeg(quint8 counter, quint32 systime, const QVector<KovrelinaSampleValues>& samples)
{
    // One sample gives type 0xA0 and two give 0xA1; any other count gives 0xA3.
    const quint8 type = samples.size() == 1 ? 0xA0 : samples.size() == 2 ? 0xA1 : 0xA3;
    QByteArray fields;
    fields.append(char(counter));
    char time[4];
    qToLittleEndian<quint32>(systime, time);
    fields.append(time, 4);
    for (const KovrelinaSampleValues& sample : samples) {
        // Status and channels are written as three big-endian bytes each. Only the low 24 bits are
        // kept, so -1 becomes FF FF FF.
        for (int shift : {16, 8, 0})
            fields.append(char((sample.status >> shift) & 0xFF));
        for (qint32 value : sample.channels) {
            const quint32 word = quint32(value) & 0xFFFFFF;
            for (int shift : {16, 8, 0})
                fields.append(char((word >> shift) & 0xFF));
        }
    }
    return KovrelinaPacket(type, fields);
}

QByteArray SerialHeadsetPeer::KovrelinaBattery(quint32 systime, quint16 charge)
{
    // The ten field bytes hold systime at 0 and charge at 4, both little-endian; the last four
    // stay zero.
    QByteArray fields(10, '\0');
    qToLittleEndian<quint32>(systime, fields.data());
    qToLittleEndian<quint16>(charge, fields.data() + 4);
    return KovrelinaPacket(0x20, fields);
}

SerialHeadsetPeer::KovrelinaSampleValues SerialHeadsetPeer::KovrelinaValues(int index)
{
    KovrelinaSampleValues values;
    // For index 3 the status is 0xA00003, channel 0 is 111 and channel 1 is -1111: odd channels
    // are negated.
    values.status = quint32(0xA00000 + index) & 0xFFFFFF;
    for (int ch = 0; ch < 8; ++ch)
        values.channels[ch] = ((index * 37 + ch * 1000) % 200000) * (ch % 2 ? -1 : 1);
    return values;
}

QByteArray SerialHeadsetPeer::CognionicsPacket(const CognionicsValues& values)
{
    QByteArray packet;
    packet.append(char(0xFF));
    packet.append(char(values.counter));
    for (const auto& channel : values.channelBytes)
        packet.append(reinterpret_cast<const char*>(channel), 3);
    packet.append(char(values.impedanceFlag));
    packet.append(char(values.battery));
    packet.append(char(values.trigger >> 8)).append(char(values.trigger & 0xFF));
    return packet;
}
