#pragma once

#include "driver/include/QZDKTV.h"

class DynamicLibrary;

// The functions of the amplifier driver library that the QZD devices bind by name, in the
// order they are looked up. Only the types come from the driver's header: the library itself
// is loaded at run time.
struct QZDDriver
{
    decltype(&::QZDGetCount) QZDGetCount = nullptr;
    decltype(&::QZDGetId) QZDGetId = nullptr;
    decltype(&::QZDOpen) QZDOpen = nullptr;
    decltype(&::QZDClose) QZDClose = nullptr;
    decltype(&::QZDStart) QZDStart = nullptr;
    decltype(&::QZDStop) QZDStop = nullptr;
    decltype(&::QZDGetData) QZDGetData = nullptr;
    decltype(&::QZDGetInformation) QZDGetInformation = nullptr;
    decltype(&::QZDGetProperty) QZDGetProperty = nullptr;
    decltype(&::QZDGetPossibility) QZDGetPossibility = nullptr;
    decltype(&::QZDStartImpedance) QZDStartImpedance = nullptr;
    decltype(&::QZDStopImpedance) QZDStopImpedance = nullptr;
    decltype(&::QZDGetImpedance) QZDGetImpedance = nullptr;
    decltype(&::QZDStartTest) QZDStartTest = nullptr;
    decltype(&::QZDStopTest) QZDStopTest = nullptr;
    decltype(&::QZDSetOut) QZDSetOut = nullptr;
    decltype(&::QZDSetDisplayMode) QZDSetDisplayMode = nullptr;
    decltype(&::QZDSetBitmap) QZDSetBitmap = nullptr;
    decltype(&::QZDSaveBitmap) QZDSaveBitmap = nullptr;
    decltype(&::QZDGetContrast) QZDGetContrast = nullptr;
    decltype(&::QZDSetContrast) QZDSetContrast = nullptr;
    decltype(&::QZDGetUserData) QZDGetUserData = nullptr;
    decltype(&::QZDSetUserData) QZDSetUserData = nullptr;
    decltype(&::QZDGetDataMode) QZDGetDataMode = nullptr;
    decltype(&::QZDSetDataMode) QZDSetDataMode = nullptr;

    // Looks the 25 names up in order; false at the first one the library lacks, with the
    // table left as it was.
    bool Bind(DynamicLibrary& library);
};
