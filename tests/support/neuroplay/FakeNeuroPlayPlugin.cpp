// The stand-in for the NeuroPlay maker's plugin: discovers one scripted headset, reports it
// from a thread of its own after a scripted delay, and hands out scripted reads.

#include "common/eeg/devices/NeuroPlayPlugin.h"
#include "support/neuroplay/FakeNeuroPlayControl.h"

#include <QMutex>
#include <QMutexLocker>
#include <QObject>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

// Its signals are emitted from the reporter thread, not from the thread that called
// startDiscovery.
class FakeNeuroPlayNotifier : public QObject
{
    Q_OBJECT

signals:
    void deviceReady(NeuroPlayDevice* device);
    void discoveryFinished();
};

class FakeNeuroPlayHeadset : public NeuroPlayDevice
{
public:
    FakeNeuroPlayControl::Script script;
    FakeNeuroPlayControl::Calls calls;
    // Guards script and calls, which device calls and the test's control calls reach from
    // different threads.
    QMutex mutex;

    NeuroPlayChannelInfo channelInfo() override
    {
        QMutexLocker lock(&mutex);
        NeuroPlayChannelInfo info;
        info.channelCount = script.channelCount;
        return info;
    }
    void startAcquisition() override
    {
        QMutexLocker lock(&mutex);
        ++calls.startAcquisition;
    }
    void stopAcquisition() override
    {
        QMutexLocker lock(&mutex);
        ++calls.stopAcquisition;
    }
    int readSamples(double* buffer, int capacity) override
    {
        QMutexLocker lock(&mutex);
        calls.readCapacities.append(capacity);
        // Any nonzero value in the buffer before the copy clears readBuffersZeroed for good, so
        // tests see whether every buffer handed in was zeroed.
        if (std::any_of(buffer, buffer + capacity, [](double v) { return v != 0.0; }))
            calls.readBuffersZeroed = false;
        if (script.reads.isEmpty())
            return 0;
        const QVector<double> read = script.reads.takeFirst();
        // A read longer than capacity is cut short: a 10-value read into capacity 8 copies 8
        // values, and the other 2 are dropped, not kept for the next read.
        const int count = std::min(capacity, read.size());
        std::copy(read.constBegin(), read.constBegin() + count, buffer);
        return count;
    }
    int batteryLevel() override
    {
        QMutexLocker lock(&mutex);
        return script.batteryLevel;
    }
};

class FakeNeuroPlayPlugin : public QObject, public NeuroPlayDiscovery, public FakeNeuroPlayControl
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID NeuroPlayDiscovery_iid)
    Q_INTERFACES(NeuroPlayDiscovery FakeNeuroPlayControl)

public:
    // Joined before the members are destroyed, because the reporter reads m_Cancel and emits
    // through m_Notifier.
    ~FakeNeuroPlayPlugin() override { endReporter(); }

    void startDiscovery(int timeoutMs) override
    {
        // Any reporter from an earlier discovery is cancelled and joined first. This keeps at most
        // one thread running and lets m_Reporter be assigned again without it still being
        // joinable.
        endReporter();
        int delay = -1;
        bool finished = false;
        {
            QMutexLocker lock(&m_Headset.mutex);
            m_Headset.calls.discoveryTimeouts.append(timeoutMs);
            m_Listed = m_Headset.script.listDevice;
            delay = m_Headset.script.readyAfterMs;
            finished = m_Headset.script.finishedInsteadOfReady;
        }
        if (delay < 0)
            return;
        // Cleared again before the new thread starts, since endReporter left it true.
        m_Cancel = false;
        m_Reporter = std::thread([this, delay, finished] {
            std::unique_lock<std::mutex> lock(m_WaitMutex);
            // Returns early, emitting nothing, only when m_Cancel is set. Otherwise it emits one
            // signal after the delay.
            if (m_Wake.wait_for(lock, std::chrono::milliseconds(delay), [this] { return m_Cancel; }))
                return;
            if (finished)
                emit m_Notifier.discoveryFinished();
            else
                emit m_Notifier.deviceReady(&m_Headset);
        });
    }
    void stopDiscovery() override
    {
        {
            QMutexLocker lock(&m_Headset.mutex);
            ++m_Headset.calls.stopDiscovery;
        }
        // Because of the join, no signal is emitted after stopDiscovery returns.
        endReporter();
    }
    QList<NeuroPlayDevice*> foundDevices() override
    {
        QMutexLocker lock(&m_Headset.mutex);
        if (!m_Listed)
            return {};
        return {&m_Headset};
    }
    QObject* notifier() override { return &m_Notifier; }

    void setScript(const Script& script) override
    {
        // Stopping the reporter first keeps a signal from the old script from arriving after the
        // new one. The headset stays unlisted until the next startDiscovery.
        endReporter();
        QMutexLocker lock(&m_Headset.mutex);
        m_Headset.script = script;
        m_Headset.calls = Calls();
        m_Listed = false;
    }
    void addReads(const QList<QVector<double>>& reads) override
    {
        QMutexLocker lock(&m_Headset.mutex);
        m_Headset.script.reads += reads;
    }
    Calls calls() const override
    {
        QMutexLocker lock(&m_Headset.mutex);
        return m_Headset.calls;
    }

private:
    // m_Cancel is set under m_WaitMutex, so a reporter cannot miss the wake between checking its
    // predicate and going to sleep.
    void endReporter()
    {
        {
            std::lock_guard<std::mutex> lock(m_WaitMutex);
            m_Cancel = true;
        }
        m_Wake.notify_all();
        if (m_Reporter.joinable())
            m_Reporter.join();
    }

    // Mutable so that the const calls() can lock its mutex.
    mutable FakeNeuroPlayHeadset m_Headset;
    FakeNeuroPlayNotifier m_Notifier;
    bool m_Listed = false;
    std::thread m_Reporter;
    std::mutex m_WaitMutex;
    std::condition_variable m_Wake;
    bool m_Cancel = false;
};

#include "FakeNeuroPlayPlugin.moc"
