#pragma once

#include "common/eeg/EegDeviceTypes.h"

#include <functional>

class BaseEegDevice;
class VexoEegDevice;

// The table of device classes behind VexoEegDevice::CreateDevice: one creator per type
// code. Tests and the simulator replace a code's class with their own.
class EegDeviceFactory
{
public:
    using Creator = std::function<BaseEegDevice*(VexoEegDevice* owner)>;

    // The new device of the code, owned by the caller; null for a code outside 1-12 or
    // whose class this build does not have.
    static BaseEegDevice* Create(int type, VexoEegDevice* owner);
    static bool IsKnownType(int type);

    // Replaces the class created for a known code; an empty creator restores the built-in one.
    static bool SetCreator(int type, Creator creator);
};
