/*
 * Display names of the ten electrodes, in impedance-key order.
 */
#include "admin/console/ElectrodeNames.h"

namespace ElectrodeNames {
const std::array<const char*, Count> Names = {{"P3", "Po7", "O1", "Pz", "Oz", "O2", "Po8", "P4", "REF", "GND"}};
}
