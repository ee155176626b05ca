#pragma once

#include <QList>
#include <QMetaType>
#include <QObject>
#include <QtPlugin>

// What NeuroPlayDeviceV2 needs of the headset maker's Qt plugin: its device class and its
// discovery interface, each with the operations the device calls, in the order the plugin
// declares them (the plugin is bound through these tables).

// The first field is all the device reads of a headset's channel information.
struct NeuroPlayChannelInfo
{
    qint32 channelCount = 0;
};

// One headset found by the plugin.
class NeuroPlayDevice
{
public:
    virtual ~NeuroPlayDevice() = default;
    virtual NeuroPlayChannelInfo channelInfo() = 0;
    virtual void startAcquisition() = 0;
    virtual void stopAcquisition() = 0;
    // Copies up to `capacity` values (frames of channelCount values, oldest first) and
    // returns how many it copied.
    virtual int readSamples(double* buffer, int capacity) = 0;
    virtual int batteryLevel() = 0;
};

// The plugin's root: finds headsets and reports through its notifier, which emits
// deviceReady(NeuroPlayDevice*) and discoveryFinished(), possibly from a thread of its own.
class NeuroPlayDiscovery
{
public:
    virtual ~NeuroPlayDiscovery() = default;
    virtual void startDiscovery(int timeoutMs) = 0;
    virtual void stopDiscovery() = 0;
    virtual QList<NeuroPlayDevice*> foundDevices() = 0;
    virtual QObject* notifier() = 0;
};

#define NeuroPlayDiscovery_iid "org.sennovara.NeuroPlayDiscovery/1.0"
Q_DECLARE_INTERFACE(NeuroPlayDiscovery, NeuroPlayDiscovery_iid)
Q_DECLARE_METATYPE(NeuroPlayDevice*)
