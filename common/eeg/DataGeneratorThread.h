#pragma once

#include "common/eeg/devices/AlertX24Packet.h"

#include <QMutex>
#include <QThread>
#include <QVector>

#include <atomic>

// Makes synthetic AlertX24 packets at a sample rate on a thread of its own: a counter, the
// time of day, a sine on channel 1, random channels and tilts. Owned by AlertX24DummyDevice,
// which takes the packets on every poll.
class DataGeneratorThread : public QThread
{
public:
    DataGeneratorThread(int rate, QObject* parent = nullptr);
    // Asks the loop to end and waits for it, so the buffer outlives the thread.
    ~DataGeneratorThread() override;

    // The packets made since the previous call, oldest first.
    QVector<AlertX24Packet> TakeSamples();

    int Period() const { return m_Period; }

protected:
    void run() override;

private:
    // Counts the packets of every generator in the process.
    static std::atomic<quint32> s_PacketCounter;

    int m_Period = 1;
    QVector<AlertX24Packet> m_Buffer;
    QMutex m_BufferMutex;
};
