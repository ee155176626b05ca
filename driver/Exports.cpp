// The exported functions and the library's load and unload. Only this file is special to the
// shared library; everything it calls is in the core that the tests link.
#include "QZDKTV.h"

#include "DriverLibrary.h"
#include "ExportedLibrary.h"
#include "QzdDevice.h"
#include "platform/UsbBus.h"

using qzd::CQZD;
using qzd::DriverLibrary;

namespace {

// The one library every export acts on: set by the load constructor and cleared by the unload
// destructor, so each export tests it and answers a fallback value when it is null.
DriverLibrary* g_library = nullptr;

// Loading lists the amplifiers from then on; unloading ends the scan thread by request and join
// and deletes every device, whose readers are joined in turn.
__attribute__((constructor)) void LoadLibrary()
{
    // The pointer is assigned before StartScan is called, so ExportedLibrary already answers this
    // object once the scan is running.
    g_library = new DriverLibrary(qzd::MakeSystemBus());
    g_library->StartScan();
}

__attribute__((destructor)) void UnloadLibrary()
{
    delete g_library;
    // Cleared only after the delete returns, so any export called later sees null and answers its
    // fallback (0 from the count and id queries, -1 from the rest) instead of reaching the deleted
    // object.
    g_library = nullptr;
}

} // namespace

// Hands other code the same pointer the exports use, so it is null outside the span from load to
// unload.
qzd::DriverLibrary* qzd::ExportedLibrary()
{
    return g_library;
}

namespace {

// The shared path of every per-device export: it passes the id and the operation to WithDevice and
// returns whatever that answers. With no library it answers -1 and the operation never runs.
template <typename Op>
int OnDevice(int id, Op op)
{
    return g_library ? g_library->WithDevice(id, op) : -1;
}

} // namespace

extern "C" {

// Answers 0 with no library, so a caller that counts and then loops over the indices does nothing.
int __stdcall QZDGetCount(void)
{
    return g_library ? g_library->Count() : 0;
}

// Like the count, this answers 0 when there is no library, whatever index is asked for.
int __stdcall QZDGetId(int index)
{
    return g_library ? g_library->IdAt(index) : 0;
}

// Opening is asked of the library itself, not of a CQZD reached through OnDevice, yet it answers
// the same -1 when there is none.
int __stdcall QZDOpen(int id)
{
    return g_library ? g_library->Open(id) : -1;
}

int __stdcall QZDClose(int id)
{
    // From here on each export wraps one CQZD method in a lambda and answers that method's result
    // as it is.
    return OnDevice(id, [](CQZD& d) { return d.Close(); });
}

int __stdcall QZDReset(int id)
{
    return OnDevice(id, [](CQZD& d) { return d.Reset(); });
}

int __stdcall QZDStart(int id)
{
    return OnDevice(id, [](CQZD& d) { return d.Start(); });
}

int __stdcall QZDStop(int id)
{
    return OnDevice(id, [](CQZD& d) { return d.Stop(); });
}

int __stdcall QZDPowerSupply(int id, int on)
{
    // Lambdas that forward arguments capture them by value ([=]). Caller pointers and buffers pass
    // through unchanged, so any check on them is left to the CQZD method.
    return OnDevice(id, [=](CQZD& d) { return d.PowerSupply(on); });
}

int __stdcall QZDGetData(int id, void* buffer, int bytes)
{
    // The data read is the device's ReadData, and its answer, whatever it counts, goes back to the
    // caller unchanged.
    return OnDevice(id, [=](CQZD& d) { return d.ReadData(buffer, bytes); });
}

int __stdcall QZDGetInformation(int id, QZDInformation* out)
{
    return OnDevice(id, [=](CQZD& d) { return d.GetInformation(out); });
}

int __stdcall QZDGetProperty(int id, float* out)
{
    return OnDevice(id, [=](CQZD& d) { return d.GetProperty(out); });
}

int __stdcall QZDStartImpedance(int id)
{
    return OnDevice(id, [](CQZD& d) { return d.StartImpedance(); });
}

int __stdcall QZDStopImpedance(int id)
{
    return OnDevice(id, [](CQZD& d) { return d.StopImpedance(); });
}

int __stdcall QZDGetImpedance(int id, int* values, int bytes)
{
    return OnDevice(id, [=](CQZD& d) { return d.GetImpedance(values, bytes); });
}

int __stdcall QZDStartTest(int id, int kind)
{
    return OnDevice(id, [=](CQZD& d) { return d.StartTest(kind); });
}

int __stdcall QZDStopTest(int id)
{
    return OnDevice(id, [](CQZD& d) { return d.StopTest(); });
}

int __stdcall QZDSetOut(int id, int on)
{
    return OnDevice(id, [=](CQZD& d) { return d.SetOut(on); });
}

int __stdcall QZDSetDisplayMode(int id, int mode)
{
    return OnDevice(id, [=](CQZD& d) { return d.SetDisplayMode(mode); });
}

int __stdcall QZDSetBitmap(int id, HBITMAP bitmap)
{
    return OnDevice(id, [=](CQZD& d) { return d.SetBitmap(bitmap); });
}

int __stdcall QZDSaveBitmap(int id, HBITMAP bitmap)
{
    return OnDevice(id, [=](CQZD& d) { return d.SaveBitmap(bitmap); });
}

int __stdcall QZDSetContrast(int id, int value)
{
    return OnDevice(id, [=](CQZD& d) { return d.SetContrast(value); });
}

int __stdcall QZDGetContrast(int id, int* out)
{
    return OnDevice(id, [=](CQZD& d) { return d.GetContrast(out); });
}

int __stdcall QZDGetUserData(int id, void* buffer, int bytes, int* outLength)
{
    return OnDevice(id, [=](CQZD& d) { return d.GetUserData(buffer, bytes, outLength); });
}

int __stdcall QZDSetUserData(int id, const void* data, int bytes, int* outLength)
{
    return OnDevice(id, [=](CQZD& d) { return d.SetUserData(data, bytes, outLength); });
}

int __stdcall QZDSetBootloader(int id, const void* data, int bytes)
{
    return OnDevice(id, [=](CQZD& d) { return d.SetBootloader(data, bytes); });
}

int __stdcall QZDGetBootloader(int id, void* buffer, int bytes)
{
    return OnDevice(id, [=](CQZD& d) { return d.GetBootloader(buffer, bytes); });
}

int __stdcall QZDSetProductionData(int id, const QZDInformation* information)
{
    return OnDevice(id, [=](CQZD& d) { return d.SetProductionData(information); });
}

int __stdcall QZDGetProductionData(int id, QZDInformation* out)
{
    return OnDevice(id, [=](CQZD& d) { return d.GetProductionData(out); });
}

int __stdcall QZDSetCalibrationData(int id, const QZDCalibration* calibration)
{
    return OnDevice(id, [=](CQZD& d) { return d.SetCalibrationData(calibration); });
}

int __stdcall QZDGetCalibrationData(int id, QZDCalibration* out)
{
    return OnDevice(id, [=](CQZD& d) { return d.GetCalibrationData(out); });
}

int __stdcall QZDCalibrationDataEnable(int id, int enable)
{
    return OnDevice(id, [=](CQZD& d) { return d.CalibrationDataEnable(enable); });
}

int __stdcall QZDGetDataState(int id, QZDDataState* inout)
{
    return OnDevice(id, [=](CQZD& d) { return d.GetDataState(inout); });
}

int __stdcall QZDGetDataMode(int id, int* mode)
{
    return OnDevice(id, [=](CQZD& d) { return d.GetDataMode(mode); });
}

// The mode and the config pointer travel together to SetDataMode; nothing here relates one to the
// other.
int __stdcall QZDSetDataMode(int id, int mode, const QZDChannelConfig* config)
{
    return OnDevice(id, [=](CQZD& d) { return d.SetDataMode(mode, config); });
}

int __stdcall QZDGetChannelName(int id, int index, char* name)
{
    return OnDevice(id, [=](CQZD& d) { return d.GetChannelName(index, name); });
}

int __stdcall QZDGetModel(int id, int* model)
{
    return OnDevice(id, [=](CQZD& d) { return d.GetModel(model); });
}

int __stdcall QZDGetPossibility(int id, QZDCapabilities* out)
{
    return OnDevice(id, [=](CQZD& d) { return d.GetPossibility(out); });
}

int __stdcall QZDGetNumberSets(int id, int* count)
{
    return OnDevice(id, [=](CQZD& d) { return d.GetNumberSets(count); });
}

int __stdcall QZDGetNumberProp(int id, int set, QZDSetProp* out)
{
    return OnDevice(id, [=](CQZD& d) { return d.GetNumberProp(set, out); });
}

// The third argument is handed to GetFiltersSets as it stands, under the name it has there.
int __stdcall QZDGetFiltersSets(int id, int numberSet, int ignored, int* count)
{
    return OnDevice(id, [=](CQZD& d) { return d.GetFiltersSets(numberSet, ignored, count); });
}

int __stdcall QZDGetFiltersProp(int id, int set, QZDSetProp* out)
{
    return OnDevice(id, [=](CQZD& d) { return d.GetFiltersProp(set, out); });
}

int __stdcall QZDGetChannelProp(int id, int set, int index, QZDChannelProp* out)
{
    return OnDevice(id, [=](CQZD& d) { return d.GetChannelProp(set, index, out); });
}

} // extern "C"
