#pragma once

#include <array>

// The ten electrodes of the console's head diagram, in the order of the impedance keys 12-21:
// the eight signal electrodes P3, Po7, O1, Pz, Oz, O2, Po8, P4, then REF and GND.
namespace ElectrodeNames {
constexpr int Count = 10;
constexpr int SignalCount = 8;
// The EEG key that carries electrode 0's impedance in kOhm; electrode i is under FirstImpedanceKey + i.
constexpr int FirstImpedanceKey = 12;
extern const std::array<const char*, Count> Names;
} // namespace ElectrodeNames
