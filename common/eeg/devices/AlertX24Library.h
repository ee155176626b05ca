#pragma once

#include <array>

// The functions of the headset's vendor library "BAlert.dll", in the order the device binds
// them (the order of its function table). Only the calls, arguments and results the device
// relies on are fixed here; the test fake implements the same types.
namespace AlertX24Library {

constexpr const char* FileName = "BAlert.dll";

// Size of the block BAlertGetDeviceInfo fills and of the firmware text buffer.
constexpr int DeviceInfoSize = 756;
constexpr int FirmwareBufferSize = 50;

// (zero-filled 756-byte block, channel count 24) -> 1 when the headset is there.
typedef int (*GetDeviceInfoFunction)(void* info, int channels);
// Bound but never called.
typedef int (*CheckImpedancesFunction)(void);
// (1) -> ignored.
typedef int (*StopImpedanceFunction)(int mode);
// (1, zero-filled 50-byte buffer) -> 1 when the buffer holds a zero-terminated text.
typedef int (*GetFirmwareVerFunction)(int mode, char* buffer);
typedef int (*CloseSessionFunction)(void);
// (&count) -> count consecutive 136-byte packets, owned by the library.
typedef const void* (*GetDataFunction)(int* count);
// Bound but never called.
typedef int (*WaitForDataFunction)(void);
// () -> nonzero when the acquisition runs.
typedef int (*StartAcquisitionFunction)(void);
typedef int (*StopAcquisitionFunction)(void);
// (-1.0) -> battery level in percent.
typedef int (*GetBatteryPercentageFunction)(float mode);
// (0, &values) -> 1 when values addresses at least 24 impedance values.
typedef int (*FlexMeasureImpedancesFunction)(int mode, int** values);

constexpr int FunctionCount = 11;
constexpr std::array<const char*, FunctionCount> FunctionNames = {
    "BAlertGetDeviceInfo",
    "BAlertCheckImpedances",
    "BAlertStopImpedance",
    "BAlertGetFirmwareVer",
    "BAlertCloseSession",
    "BAlertGetData",
    "BAlertWaitForData",
    "BAlertStartAcquisition",
    "BAlertStopAcquisition",
    "BAlertGetBatteryPercentage",
    "BAlertFlexMeasureImpedances",
};

// The bound functions, each null until bound.
struct Functions
{
    GetDeviceInfoFunction getDeviceInfo = nullptr;
    CheckImpedancesFunction checkImpedances = nullptr;
    StopImpedanceFunction stopImpedance = nullptr;
    GetFirmwareVerFunction getFirmwareVer = nullptr;
    CloseSessionFunction closeSession = nullptr;
    GetDataFunction getData = nullptr;
    WaitForDataFunction waitForData = nullptr;
    StartAcquisitionFunction startAcquisition = nullptr;
    StopAcquisitionFunction stopAcquisition = nullptr;
    GetBatteryPercentageFunction getBatteryPercentage = nullptr;
    FlexMeasureImpedancesFunction flexMeasureImpedances = nullptr;
};

} // namespace AlertX24Library
