/*
 * Maps the older QZu calls onto the device library, each inside Tracked so that g_lastResult holds
 * its outcome even where the QZu function returns something else. Calls on one amplifier hand a
 * lambda on its CQZD object to library.WithDevice through OnDevice. The two enumeration calls go
 * through Retried, which asks up to kEnumerationTries times and pauses after each zero answer. The
 * pause comes in as a parameter, so the wait can be replaced.
 */
#include "QzuLayer.h"

#include "DriverLibrary.h"
#include "LastResult.h"
#include "ModelTables.h"
#include "QzdDevice.h"

#include <chrono>
#include <cstring>
#include <thread>

namespace qzd::qzu {

namespace {

// Sets the last result to -1, runs the call and keeps its result.
template <typename Call>
int Tracked(Call call)
{
    g_lastResult = -1;
    const int result = call();
    g_lastResult = result;
    return result;
}

// Every per-amplifier call below goes through here, so each one leaves WithDevice's answer in
// g_lastResult.
template <typename Op>
int OnDevice(DriverLibrary& library, int id, Op op)
{
    return Tracked([&] { return library.WithDevice(id, op); });
}

// Asks until the answer is nonzero, pausing after each zero.
template <typename Ask>
int Retried(Ask ask, const Pause& pause)
{
    return Tracked([&] {
        // With 10 tries and 400 ms pauses, an answer that stays zero pauses 10 times, about 4
        // seconds with DefaultPause, before 0 is given.
        for (int attempt = 0; attempt < kEnumerationTries; ++attempt) {
            if (const int answer = ask())
                return answer;
            pause(kEnumerationPauseMs);
        }
        return 0;
    });
}

} // namespace

void DefaultPause(int ms)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

int GetCount(DriverLibrary& library, const Pause& pause)
{
    return Retried([&] { return library.Count(); }, pause);
}

int GetId(DriverLibrary& library, int index, const Pause& pause)
{
    return Retried([&] { return library.IdAt(index); }, pause);
}

int Open(DriverLibrary& library, int id)
{
    return Tracked([&] { return library.Open(id); });
}

int Close(DriverLibrary& library, int id)
{
    return OnDevice(library, id, [](CQZD& d) { return d.Close(); });
}

int Start(DriverLibrary& library, int id)
{
    return OnDevice(library, id, [](CQZD& d) { return d.Start(); });
}

int Stop(DriverLibrary& library, int id)
{
    return OnDevice(library, id, [](CQZD& d) { return d.Stop(); });
}

int Read(DriverLibrary& library, int id, void* buffer, int bytes, int* outBytes)
{
    // Without a place for the count nothing is read: records taken could not be used.
    if (!outBytes)
        return Tracked([] { return 0; });
    *outBytes = OnDevice(library, id, [&](CQZD& d) { return d.ReadCompact(buffer, bytes); });
    // The function itself answers 0 here. ReadCompact's answer goes into *outBytes and, through
    // Tracked, into g_lastResult.
    return 0;
}

int WriteUserEeprom(DriverLibrary& library, int id, const void* data, int bytes)
{
    // Receives the stored length, which the QZu form does not hand back. Only SetUserData's result
    // is returned.
    int length = 0;
    return OnDevice(library, id, [&](CQZD& d) { return d.SetUserData(data, bytes, &length); });
}

int ReadUserEeprom(DriverLibrary& library, int id, void* buffer, int bytes)
{
    int length = 0;
    return OnDevice(library, id, [&](CQZD& d) { return d.GetUserData(buffer, bytes, &length); });
}

int Info(DriverLibrary& library, int id, QZuInfoRecord* out)
{
    // A null record answers -3 without asking the device, still through Tracked.
    if (!out)
        return Tracked([] { return -3; });
    // Zero-initialised, so a failed GetInformation leaves zeros in the record rather than stack
    // contents.
    QZDInformation information{};
    const int result = OnDevice(library, id, [&](CQZD& d) { return d.GetInformation(&information); });
    // Starts at -1 so that a model left untouched fails the range check.
    int model = -1;
    const int modelResult = OnDevice(library, id, [&](CQZD& d) { return d.GetModel(&model); });
    QZuInfoRecord record{};
    record.value1 = information.value1;
    record.value2 = information.value2;
    record.productionDate = information.productionDate;
    // An unknown model has no channel count to give.
    const bool known = modelResult == 0 && model >= 0 && model <= 3;
    // Models 0 and 1 give 24 channels, and 2 and 3 give 40. For example, model 3 gives 40.
    record.channelCount = known ? (model <= 1 ? 24 : 40) : 0;
    record.voltsPerCount = kVoltsPerCount;
    // The record is written even when either device call failed.
    std::memcpy(out, &record, sizeof record);
    // Answers 0 whenever the model is known, else the information call's result. This last Tracked
    // overwrites what the two device calls left in g_lastResult.
    return Tracked([&] { return known ? 0 : result; });
}

int MeasureImpedanceStart(DriverLibrary& library, int id)
{
    return OnDevice(library, id, [](CQZD& d) { return d.StartImpedance(); });
}

int MeasureImpedanceStop(DriverLibrary& library, int id)
{
    return OnDevice(library, id, [](CQZD& d) { return d.StopImpedance(); });
}

int MeasureImpedanceRead(DriverLibrary& library, int id, int* values, int bytes)
{
    return OnDevice(library, id, [&](CQZD& d) { return d.GetImpedance(values, bytes); });
}

int Lcd(DriverLibrary& library, int id, const char* text)
{
    return OnDevice(library, id, [&](CQZD& d) { return d.ShowText(text); });
}

int GetSampling(DriverLibrary& library, int id, int* hz)
{
    return OnDevice(library, id, [&](CQZD& d) { return d.GetSampling(hz); });
}

int SetSampling(DriverLibrary& library, int id, int hz)
{
    return OnDevice(library, id, [&](CQZD& d) { return d.SetSampling(hz); });
}

} // namespace qzd::qzu
