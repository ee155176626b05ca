// The older QZu interface's exports: each maps onto the device interface through the QZu layer;
// the functions the QZD amplifiers do not support answer fixed results.
#include "QZDKTV.h"

#include "DriverLibrary.h"
#include "ExportedLibrary.h"
#include "LastResult.h"
#include "QzuLayer.h"

namespace qzu = qzd::qzu;

namespace {

// Every call sets the last result; without a loaded library there is no device to find.
template <typename Call>
int OnLibrary(Call call, int unloaded = -1)
{
    // OnLibrary writes g_lastResult itself only when no library is loaded; otherwise the call's
    // own result is returned unchanged.
    qzd::DriverLibrary* library = qzd::ExportedLibrary();
    if (!library) {
        qzd::g_lastResult = unloaded;
        return unloaded;
    }
    return call(*library);
}

int Unsupported()
{
    qzd::g_lastResult = -1;
    return -1;
}

} // namespace

extern "C" {

int __stdcall GetQZuCount(void)
{
    // Without a library, the count and the id return 0 rather than -1.
    return OnLibrary([](qzd::DriverLibrary& l) { return qzu::GetCount(l); }, 0);
}

int __stdcall GetQZuID(int index)
{
    // The lambdas capture their arguments by value and run at once, before the export returns.
    return OnLibrary([=](qzd::DriverLibrary& l) { return qzu::GetId(l, index); }, 0);
}

int __stdcall QZuOpen(int id)
{
    return OnLibrary([=](qzd::DriverLibrary& l) { return qzu::Open(l, id); });
}

int __stdcall QZuClose(int id)
{
    return OnLibrary([=](qzd::DriverLibrary& l) { return qzu::Close(l, id); });
}

int __stdcall QZuStart(int id)
{
    return OnLibrary([=](qzd::DriverLibrary& l) { return qzu::Start(l, id); });
}

int __stdcall QZuStop(int id)
{
    return OnLibrary([=](qzd::DriverLibrary& l) { return qzu::Stop(l, id); });
}

int __stdcall QZuRead(int id, void* buffer, int bytes, int* outBytes)
{
    // Without a library, QZuRead reports -1 through outBytes yet returns 0, and it leaves
    // g_lastResult untouched.
    qzd::DriverLibrary* library = qzd::ExportedLibrary();
    if (!library) {
        if (outBytes)
            *outBytes = -1;
        return 0;
    }
    return qzu::Read(*library, id, buffer, bytes, outBytes);
}

int __stdcall QZuReset(int)
{
    // The amplifier is not reset through the older interface.
    qzd::g_lastResult = 0;
    return 0;
}

int __stdcall QZuWriteUserEEPROM(int id, const void* data, int bytes)
{
    return OnLibrary([=](qzd::DriverLibrary& l) { return qzu::WriteUserEeprom(l, id, data, bytes); });
}

int __stdcall QZuReadUserEEPROM(int id, void* buffer, int bytes)
{
    return OnLibrary([=](qzd::DriverLibrary& l) { return qzu::ReadUserEeprom(l, id, buffer, bytes); });
}

int __stdcall QZuInfo(int id, QZuInfoRecord* out)
{
    return OnLibrary([=](qzd::DriverLibrary& l) { return qzu::Info(l, id, out); });
}

int __stdcall QZuMeasureImpedanceStart(int id)
{
    return OnLibrary([=](qzd::DriverLibrary& l) { return qzu::MeasureImpedanceStart(l, id); });
}

int __stdcall QZuMeasureImpedanceStop(int id)
{
    return OnLibrary([=](qzd::DriverLibrary& l) { return qzu::MeasureImpedanceStop(l, id); });
}

int __stdcall QZuMeasureImpedanceRead(int id, int* values, int bytes)
{
    return OnLibrary([=](qzd::DriverLibrary& l) { return qzu::MeasureImpedanceRead(l, id, values, bytes); });
}

int __stdcall QZuLCD(int id, const char* text)
{
    return OnLibrary([=](qzd::DriverLibrary& l) { return qzu::Lcd(l, id, text); });
}

int __stdcall QZuGetSampling(int id, int* hz)
{
    return OnLibrary([=](qzd::DriverLibrary& l) { return qzu::GetSampling(l, id, hz); });
}

int __stdcall QZuSetSampling(int id, int hz)
{
    return OnLibrary([=](qzd::DriverLibrary& l) { return qzu::SetSampling(l, id, hz); });
}

int __stdcall QZuGetSync(int, int* a, int* b)
{
    // Sync values read as zero, and a null pointer is simply skipped.
    qzd::g_lastResult = 0;
    if (a)
        *a = 0;
    if (b)
        *b = 0;
    return 0;
}

int __stdcall QZuSetSync(int, int, int)
{
    // Setting sync is accepted and discarded, whatever the arguments.
    qzd::g_lastResult = 0;
    return 0;
}

// Each of these answers -1, both as its return value and as the last result.
int __stdcall QZuInternalInfo(int, void*, int) { return Unsupported(); }
int __stdcall QZuPullUp(int, void*, int) { return Unsupported(); }
int __stdcall QZuReadSystemEEPROM(int, void*, int) { return Unsupported(); }
int __stdcall QZuWriteSystemEEPROM(int, void*, int) { return Unsupported(); }
int __stdcall QZuDebugMode(int, void*) { return Unsupported(); }
int __stdcall QZuDebugState(int, void*) { return Unsupported(); }
int __stdcall QZuGetAnalogConfig(int, void*) { return Unsupported(); }
int __stdcall QZuSetAnalogConfig(int, void*) { return Unsupported(); }
int __stdcall QZuGetCalibrateFlag(int, void*) { return Unsupported(); }
int __stdcall QZuSetCalibrateFlag(int, void*) { return Unsupported(); }
int __stdcall QZuGetImpedanceRef(int, void*) { return Unsupported(); }
int __stdcall QZuSetImpedanceRef(int, void*) { return Unsupported(); }
int __stdcall QZuGetUartBound(int, void*) { return Unsupported(); }
int __stdcall QZuSetUartBound(int, void*) { return Unsupported(); }
int __stdcall QZuMasterClockConfig(int, void*) { return Unsupported(); }
int __stdcall QZuUartRead(int, void*, int, int*) { return Unsupported(); }

} // extern "C"
