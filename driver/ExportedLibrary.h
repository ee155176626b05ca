#pragma once

namespace qzd {

class DriverLibrary;

// The library that the loaded shared object's exports act on; null before loading and after
// unloading.
DriverLibrary* ExportedLibrary();

} // namespace qzd
