// .schm: one work scheme as WorkScheme::LoadFromFile reads it. A scheme read from any file
// must come back unchanged once saved and read again, or the next start shows other settings.

#include "fuzz/FuzzSupport.h"

#include "common/config/ProgramConfig.h"
#include "common/config/WorkScheme.h"

#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    FuzzSupport::Quiet();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    WorkScheme scheme;
    if (!scheme.ReadFile(FuzzSupport::Bytes(data, size)))
        return 0;
    // As SaveToFile writes it.
    QByteArray saved;
    WorkScheme::WriteInt(&saved, ProgramConfig::CurrentVersion);
    scheme.Write(&saved);
    WorkScheme again;
    if (!again.ReadFile(saved) || again != scheme)
        std::abort();
    return 0;
}
