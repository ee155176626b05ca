#pragma once

#include <QString>

// The console's electrode names: indices 0-7 the eight EEG electrodes in the order of the
// electrode replacement table, 8 the reference, 9 the ground. Read by the start window.
constexpr int ElectrodeNameCount = 10;
extern const QString ElectrodeNames[ElectrodeNameCount];
