// config.cfg: the settings and work schemes as ProgramConfig::Load reads them.

#include "fuzz/FuzzSupport.h"

#include "common/config/ProgramConfig.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    FuzzSupport::Quiet();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    ProgramConfig config;
    if (config.ReadSettings(FuzzSupport::Bytes(data, size))) {
        // The window's first use of what was read: the scheme the file points at.
        const WorkScheme scheme = config.CurrentScheme();
        for (int i = 0; i < WorkScheme::ColorCount; ++i)
            (void)scheme.Color(i);
    }
    return 0;
}
