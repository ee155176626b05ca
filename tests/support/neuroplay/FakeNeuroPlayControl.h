#pragma once

#include <QList>
#include <QVector>
#include <QtPlugin>

// How a test scripts the stand-in NeuroPlay plugin (built as libNeuroPlayQt.so) and reads
// what the device asked of it. The test reaches it through a plugin loader of its own, which
// shares the device's instance.
class FakeNeuroPlayControl
{
public:
    struct Script
    {
        bool listDevice = true;         // the found-devices list holds one headset
        int readyAfterMs = -1;          // when deviceReady (or discoveryFinished) is emitted; -1: never
        bool finishedInsteadOfReady = false;
        int channelCount = 8;
        int batteryLevel = 77;
        QList<QVector<double>> reads;   // what each read copies, in turn; then reads give 0
    };

    struct Calls
    {
        QList<int> discoveryTimeouts;
        int stopDiscovery = 0;
        int startAcquisition = 0;
        int stopAcquisition = 0;
        QList<int> readCapacities;
        bool readBuffersZeroed = true;
    };

    virtual ~FakeNeuroPlayControl() = default;
    virtual void setScript(const Script& script) = 0;
    // More reads for a headset already found.
    virtual void addReads(const QList<QVector<double>>& reads) = 0;
    virtual Calls calls() const = 0;
};

#define FakeNeuroPlayControl_iid "org.sennovara.test.FakeNeuroPlayControl/1.0"
Q_DECLARE_INTERFACE(FakeNeuroPlayControl, FakeNeuroPlayControl_iid)
