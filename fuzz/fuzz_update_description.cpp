// The update server's description of its newest release, as the console's updater reads it.

#include "admin/console/SennovaraLauncher.h"
#include "admin/console/UpdateDescription.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const UpdateDescription description = ParseUpdateDescription(FuzzSupport::Bytes(data, size));
    // Whatever the server sent, only a plain dotted version may become part of a file name.
    if (IsPlainVersion(description.version)
        && (description.version.contains(QLatin1Char('/')) || description.version.contains(QLatin1Char('\\'))))
        __builtin_trap();
    SennovaraLauncher::IsNewerVersion(QStringLiteral("1.0.13.1"), description.version);
    return 0;
}
