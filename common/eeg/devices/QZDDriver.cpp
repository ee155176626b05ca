/*
 * Fills a QZDDriver table with the driver library's functions, looked up by name. Bind resolves
 * each name into a local copy through bindOne and overwrites this object only when every name was
 * found, so a failed bind leaves the previous pointers untouched.
 */
#include "common/eeg/devices/QZDDriver.h"

#include "common/platform/DynamicLibrary.h"

namespace {

template <typename Function>
bool bindOne(DynamicLibrary& library, const char* name, Function& out)
{
    // A null result from Resolve counts as a missing name.
    out = DynamicLibrary::Resolve<Function>(library, name);
    return out != nullptr;
}

} // namespace

bool QZDDriver::Bind(DynamicLibrary& library)
{
    // A scratch table, so a lookup failing partway never leaves this object half bound.
    QZDDriver table;
    // The && chain stops at the first missing name, and no name after it is looked up.
    const bool bound = bindOne(library, "QZDGetCount", table.QZDGetCount)
        && bindOne(library, "QZDGetId", table.QZDGetId) && bindOne(library, "QZDOpen", table.QZDOpen)
        && bindOne(library, "QZDClose", table.QZDClose) && bindOne(library, "QZDStart", table.QZDStart)
        && bindOne(library, "QZDStop", table.QZDStop) && bindOne(library, "QZDGetData", table.QZDGetData)
        && bindOne(library, "QZDGetInformation", table.QZDGetInformation)
        && bindOne(library, "QZDGetProperty", table.QZDGetProperty)
        && bindOne(library, "QZDGetPossibility", table.QZDGetPossibility)
        && bindOne(library, "QZDStartImpedance", table.QZDStartImpedance)
        && bindOne(library, "QZDStopImpedance", table.QZDStopImpedance)
        && bindOne(library, "QZDGetImpedance", table.QZDGetImpedance)
        && bindOne(library, "QZDStartTest", table.QZDStartTest)
        && bindOne(library, "QZDStopTest", table.QZDStopTest) && bindOne(library, "QZDSetOut", table.QZDSetOut)
        && bindOne(library, "QZDSetDisplayMode", table.QZDSetDisplayMode)
        && bindOne(library, "QZDSetBitmap", table.QZDSetBitmap)
        && bindOne(library, "QZDSaveBitmap", table.QZDSaveBitmap)
        && bindOne(library, "QZDGetContrast", table.QZDGetContrast)
        && bindOne(library, "QZDSetContrast", table.QZDSetContrast)
        && bindOne(library, "QZDGetUserData", table.QZDGetUserData)
        && bindOne(library, "QZDSetUserData", table.QZDSetUserData)
        && bindOne(library, "QZDGetDataMode", table.QZDGetDataMode)
        && bindOne(library, "QZDSetDataMode", table.QZDSetDataMode);
    // The whole table is copied at once, replacing every pointer together.
    if (bound)
        *this = table;
    return bound;
}
