#pragma once

#include "common/eeg/EegDeviceTypes.h"

#include <QMutex>
#include <QString>

#include <memory>

// One physical amplifier or serial port gets one turn at a time in the whole program: whatever
// an earlier device object still does with it (an open given up, a stop, its deletion) is over
// before a new open of it begins, so that the old object never stops or closes it under the new.
// Held by the facade's device worker around its jobs.
class DeviceLanes
{
public:
    // The turn of the device `type` opens at `address`; null for a device that shares nothing
    // with another object of its kind (a network headset gets a connection of its own).
    static std::shared_ptr<QMutex> For(VEXO_EEG_DEVICES type, const QString& address);
};
