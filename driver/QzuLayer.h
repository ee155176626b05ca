#pragma once

#include "QZDKTV.h"

#include <functional>

namespace qzd {

class DriverLibrary;

// The older QZu interface on top of the device interface: retries for the enumeration, compact
// records for reads, and fixed answers for what the QZD amplifiers do not support. Every call
// sets the last result to -1 on entry and then to its device call's result.
namespace qzu {

constexpr int kEnumerationTries = 10;
constexpr int kEnumerationPauseMs = 400;
constexpr double kVoltsPerCount = 4.8828125e-8;

// How the enumeration waits between tries; tests may shorten it.
using Pause = std::function<void(int ms)>;
void DefaultPause(int ms);

int GetCount(DriverLibrary& library, const Pause& pause = DefaultPause);
int GetId(DriverLibrary& library, int index, const Pause& pause = DefaultPause);
int Open(DriverLibrary& library, int id);
int Close(DriverLibrary& library, int id);
int Start(DriverLibrary& library, int id);
int Stop(DriverLibrary& library, int id);
int Read(DriverLibrary& library, int id, void* buffer, int bytes, int* outBytes);
int WriteUserEeprom(DriverLibrary& library, int id, const void* data, int bytes);
int ReadUserEeprom(DriverLibrary& library, int id, void* buffer, int bytes);
int Info(DriverLibrary& library, int id, QZuInfoRecord* out);
int MeasureImpedanceStart(DriverLibrary& library, int id);
int MeasureImpedanceStop(DriverLibrary& library, int id);
int MeasureImpedanceRead(DriverLibrary& library, int id, int* values, int bytes);
int Lcd(DriverLibrary& library, int id, const char* text);
int GetSampling(DriverLibrary& library, int id, int* hz);
int SetSampling(DriverLibrary& library, int id, int hz);

} // namespace qzu

} // namespace qzd
